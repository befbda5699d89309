#pragma once

#include "FmxEnvelopeEdits.h"
#include "FmxProgramEdits.h"
#include "FmxSoundAccess.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class VantuAudioProcessor;

namespace kvui
{
// The editor of an FMX sound's program on the FM page: matrix, operator table, knobs, LFO
// waves, nine envelopes with loops and slopes, key curves and MONO / POLY. Every edit goes
// into the processor's editFmxProgram and is committed at once, in one hold of the slot
// lock; the view paints the copy that the commit or the last refresh left. Message thread.
class FmxView : public juce::Component
{
public:
    explicit FmxView (VantuAudioProcessor* processor);
    ~FmxView() override;

    // Called after every committed edit when set.
    std::function<void()> onEdit;

    // Reads the program and brings the controls into line with it; false, and nothing
    // changes, on a DX sound. A program that another part of the editor, the host or a
    // program change put there drops the copies LOOP kept.
    bool refreshControls();
    void updateButtons();

    // What a press at (x, y) hits.
    struct Hit
    {
        enum Area
        {
            none,
            matrix,
            table,
            tab,
            envelope,
            curve
        };
        Area area = none;
        int index = -1;   // matrix or table row, tab, or point (-1: the graph, no point)
        int column = -1;  // matrix or table column
    };
    Hit hitAt (float x, float y) const;

    // The LOOP button's switch of the selected envelope.
    void toggleLoop();
    // Item id (1..6) of the point menu opened on point p of envelope e while the program was
    // stored as `bytes`; 0 (dismissed) does nothing, and so does any item once another
    // program came or the point is gone.
    void applyPointMenuItem (int id, int e, int p, const std::vector<uint8_t>& bytes);

    int getSelectedEnvelope() const noexcept { return selectedEnvelope; }
    // The text of the envelope's status line.
    juce::String statusText() const;
    const std::optional<FmxSoundCopy>& getShown() const noexcept { return shown; }

    // Tests without a display: who shows the point menu in place of JUCE's popup menu. An
    // empty function restores JUCE's.
    using MenuPresenter = std::function<void (const juce::PopupMenu& menu, juce::Component& target, std::function<void (int item)> chosen)>;
    static void setMenuPresenterForTesting (MenuPresenter presenter);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    std::vector<std::unique_ptr<juce::Slider>> knobs;  // one per fmxKnobSpecs entry
    juce::ComboBox lfo1Wave, lfo2Wave;
    juce::TextButton monoButton { "POLY" }, loopButton { "LOOP" }, tempoButton { "TEMPO" };

private:
    // edit (xdsp::FmxProgram&) -> bool on the processor's program, committed with it; then
    // the copy, a repaint and onEdit. With a guard, only while the program is still stored
    // as the guarded bytes, which then follow the commit.
    template <typename Edit>
    bool commitEdit (Edit&& edit, std::vector<uint8_t>* guard = nullptr);
    void showPointMenu (int point, juce::Point<int> screenPosition);
    bool pitchSelected() const noexcept { return selectedEnvelope == fmxedit::kPitchEnvelope; }
    double currentTimeScale() const;
    void paintMatrix (juce::Graphics&, const xdsp::FmxProgram&) const;
    void paintOperatorTable (juce::Graphics&, const xdsp::FmxProgram&) const;
    void paintKnobTexts (juce::Graphics&, const xdsp::FmxProgram&) const;
    void paintEnvelope (juce::Graphics&, const xdsp::FmxProgram&) const;
    void paintCurve (juce::Graphics&, const xdsp::FmxProgram&) const;

    VantuAudioProcessor* const processor;
    std::optional<FmxSoundCopy> shown;  // what the view paints and hit-tests
    int selectedEnvelope = 0;           // 0..5 A-F, 6 X, 7 Z, 8 pitch
    int dragMode = 0;                   // 0 none, 1 matrix cell, 2 table value, 3 envelope point, 4 curve point
    int hitIndex = -1, hitColumn = -1;
    float downX = 0.0f, downY = 0.0f;
    double dragStartValue = 0.0;
    double timeScale = 1.0;             // frozen while a point is dragged
    std::vector<uint8_t> dragBytes;     // the program a drag started on
    xdsp::FmxEnvelope savedEnvelopes[xdsp::kFmxUnits] {};
    bool hasSavedEnvelope[xdsp::kFmxUnits] {};
    bool updatingControls = false;

    JUCE_DECLARE_NON_COPYABLE (FmxView)
};
} // namespace kvui
