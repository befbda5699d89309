#pragma once

#include "ui/framework/DxChoice.h"
#include "ui/framework/DxKnob.h"
#include "ui/framework/DxToggle.h"
#include "ui/framework/XPage.h"

#include <memory>

struct OperatorLevelsRecord;

namespace kvui
{
class AlgoView;
class FmxView;
class DxEnvEditor;
class KbdScaleView;
class MatrixView;
class OpRow;

// The FM page: the DX7 side of the sound. Algorithm (or the free matrix), feedback,
// transpose, tune, oscillator sync and voice mode; the DX LFO; the pitch envelope; the six
// operator rows with live meters; the selected operator's envelope and keyboard scaling.
// A sound with an FMX program shows the FMX view over the whole page instead. Every edit
// goes through a parameter object or a matrix template. Message thread.
class FmPage : public XPage
{
public:
    explicit FmPage (VantuAudioProcessor* processor);
    ~FmPage() override;

    // Every widget and view in line with the processor: values, matrix mode, FMX view.
    void refresh() override;
    // Every tick the live views (updateLiveViews) follow the sound, then XPage's tick.
    void tick (bool changed) override;
    // Makes operator n (clamped to 1..6) the one the detail section edits.
    void selectOperator (int n);
    int getCurrentOperator() const noexcept { return currentOperator; }

    // The meters and the views that follow the voice, each tick while this page is current.
    // Does nothing (and stops the meters' levels) while not showing.
    void updateLiveViews();
    // One tick of the six meters from a snapshot of the newest note's levels.
    void showOperatorLevels (const OperatorLevelsRecord& levels);

    void paint (juce::Graphics&) override;
    void visibilityChanged() override;

    // The parts, for tests and the picture tool.
    OpRow& getRow (int n) const { return *rows[juce::jlimit (1, 6, n) - 1]; }
    AlgoView& getAlgoView() const { return *algoView; }
    MatrixView& getMatrixView() const { return *matrixView; }
    DxEnvEditor& getPitchEnvelope() const { return *pitchEnvelope; }
    DxEnvEditor& getOperatorEnvelope() const { return *operatorEnvelope; }
    KbdScaleView& getKeyScaling() const { return *keyScaling; }
    FmxView& getFmxView() const { return *fmxView; }
    DxKnob& getGlobalKnob (int i) const { return *globalKnobs[i]; }  // ALGORITHM .. P.SENS

    // A LabelToggle, so that the lamp of matrix mode never runs into "MATRIX ON".
    LabelToggle matrixButton { "MATRIX ON", "MATRIX" };
    juce::ComboBox templateBox;

private:
    void addGlobalControls();
    void addLfoControls();
    void addOperatorControls();
    template <typename Widget>
    Widget* place (Widget* widget, juce::Rectangle<int> bounds);
    void matrixClicked();
    void templateChosen();

    int currentOperator = 1;
    AlgoView* algoView = nullptr;
    MatrixView* matrixView = nullptr;
    FmxView* fmxView = nullptr;
    DxEnvEditor* pitchEnvelope = nullptr;
    DxEnvEditor* operatorEnvelope = nullptr;
    KbdScaleView* keyScaling = nullptr;

    // Destroyed before the button and box above, the single widgets first.
    juce::OwnedArray<OpRow> rows;
    juce::OwnedArray<DxKnob> globalKnobs, scalingKnobs, envelopeKnobs;
    std::unique_ptr<DxChoice> lfoWave, leftCurve, rightCurve;
    std::unique_ptr<DxToggle> oscSync, monoToggle, lfoSync;

    JUCE_DECLARE_NON_COPYABLE (FmPage)
};
} // namespace kvui
