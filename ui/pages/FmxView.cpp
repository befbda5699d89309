/*
 * Builds the controls of the FMX editor and turns mouse work on its matrix, operator table,
 * envelope graph and key-scaling graph into edits of the live program. The view works from shown,
 * a copy of the program with its stored bytes: hit tests and buttons read that copy, while program
 * changes go through commitEdit, which edits under the processor's lock and then replaces the
 * copy. refreshControls fetches a new copy when the program changed elsewhere. A press records the
 * drag mode, start value and bytes it saw, and the drag steps work from those until release.
 */
#include "FmxView.h"

#include "FmxViewLayout.h"
#include "FmxWaveNames.h"

#include "ui/look/KovraLook.h"

#include "processor/VantuAudioProcessor.h"

#include <algorithm>

namespace kvui
{
namespace
{
// One presenter for all views, made on first use. While it is empty, showPointMenu opens the real
// popup menu.
FmxView::MenuPresenter& menuPresenter()
{
    static FmxView::MenuPresenter presenter;
    return presenter;
}

// Both the item's id and the byte stored for it, next after the waves 1..32.
constexpr int kLfoSampleAndHold = 33;
} // namespace

void FmxView::setMenuPresenterForTesting (MenuPresenter presenter)
{
    menuPresenter() = std::move (presenter);
}

FmxView::FmxView (VantuAudioProcessor* p) : processor (p)
{
    for (int i = 0; i < fmxedit::kNumKnobs; ++i)
    {
        const auto& spec = fmxedit::fmxKnobSpecs[i];
        auto knob = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        knob->setRange (spec.minimum, spec.maximum, 1.0);
        // 0 lies inside the range of every knob in the table, so it is a valid reset value for all
        // of them.
        knob->setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::altModifier);
        knob->setLookAndFeel (&getSharedLook());
        knob->setBounds (spec.x, spec.y, FmxViewLayout::knobWidth, FmxViewLayout::knobHeight);
        // The index is captured, not the knob, because the same index finds the spec. No guard is
        // passed: the edit writes just this knob's value, whichever program is live.
        knob->onValueChange = [this, i] {
            // refreshControls sets this flag while it loads values, so that showing a program
            // cannot write back to it.
            if (updatingControls)
                return;
            const int value = juce::roundToInt (knobs[static_cast<size_t> (i)]->getValue());
            commitEdit ([i, value] (xdsp::FmxProgram& program) {
                fmxedit::setKnobValue (program, fmxedit::fmxKnobSpecs[i], value);
                return true;
            });
        };
        addAndMakeVisible (*knob);
        knobs.push_back (std::move (knob));
    }

    const std::pair<juce::ComboBox*, int> boxes[] = { { &lfo1Wave, xdsp::FmxGlobal::lfo1Wave }, { &lfo2Wave, xdsp::FmxGlobal::lfo2Wave } };
    for (const auto& [box, number] : boxes)
    {
        // The item id is the byte the program stores. Ids start at 1 because JUCE keeps 0 for
        // "nothing selected".
        for (int id = 1; id <= 32; ++id)
            box->addItem (fmxWaveNames[id], id);
        box->addItem ("Sample & Hold", kLfoSampleAndHold);
        box->setLookAndFeel (&getSharedLook());
        // box and number are structured bindings, which a C++17 lambda cannot capture directly,
        // hence the copies.
        box->onChange = [this, box = box, number = number] {
            if (updatingControls)
                return;
            const int wave = box->getSelectedId();
            commitEdit ([number, wave] (xdsp::FmxProgram& program) {
                program.globals[number] = static_cast<uint8_t> (wave);
                return true;
            });
        };
        addAndMakeVisible (*box);
    }
    lfo1Wave.setBounds (FmxViewLayout::lfo1Box);
    lfo2Wave.setBounds (FmxViewLayout::lfo2Box);

    const std::tuple<juce::TextButton*, juce::Rectangle<int>, const char*> buttons[] = {
        { &monoButton, FmxViewLayout::monoButton, "Mono / poly (legato with portamento)" },
        { &loopButton, FmxViewLayout::loopButton,
          "Loop of the selected envelope. Off = one-shot line (attack, hold, release); on again = original back" },
        { &tempoButton, FmxViewLayout::tempoButton,
          "Tempo sync of the selected envelope (times follow the host tempo, written at 120 bpm)" },
    };
    for (const auto& [button, bounds, tip] : buttons)
    {
        // A click does not flip the light by itself; updateButtons sets it from the program or
        // processor, so a refused edit leaves the button showing what is true.
        button->setClickingTogglesState (false);
        button->setTooltip (tip);
        button->setLookAndFeel (&getSharedLook());
        button->setBounds (bounds);
        addAndMakeVisible (*button);
    }
    monoButton.onClick = [this] {
        // Voice mode belongs to the processor, not to the FMX program, so this goes round
        // commitEdit and its bytes.
        processor->setVoiceMode (! processor->isMonoMode());
        updateButtons();
    };
    loopButton.onClick = [this] { toggleLoop(); };
    tempoButton.onClick = [this] {
        const int e = selectedEnvelope;
        commitEdit ([e] (xdsp::FmxProgram& program) {
            program.envTempoSync[e] = program.envTempoSync[e] != 0 ? 0 : 1;
            return true;
        });
        updateButtons();
    };
}

FmxView::~FmxView()
{
    while (! knobs.empty())
        knobs.pop_back();
}

// Runs edit on the live program and commits it in one hold of the lock. Returns false, leaving
// shown and guard as they were, when editFmxSound gives nothing back: a DX sound, bytes that
// differ from the guard, an edit that returned false or a commit that failed. Knobs and buttons
// are not refreshed here, so callers that change a button's state call updateButtons afterwards.
template <typename Edit>
bool FmxView::commitEdit (Edit&& edit, std::vector<uint8_t>* guard)
{
    auto after = editFmxSound (*processor, guard, std::forward<Edit> (edit));
    if (! after.has_value())
        return false;
    // Moves the guard on to the bytes just made, so the next drag step still matches its own last
    // edit. If another program arrives in between, the bytes differ and the rest of the drag does
    // nothing. This has to come before after is moved from.
    if (guard != nullptr)
        *guard = after->bytes;
    shown = std::move (after);
    repaint();
    if (onEdit)
        onEdit();
    return true;
}

// Loads the live program into the copy and the controls. On a DX sound it drops the copy and
// returns false, with the controls left as they were.
bool FmxView::refreshControls()
{
    auto sound = readFmxSound (*processor);
    if (! sound.has_value())
    {
        shown.reset();
        return false;
    }
    // Another program (a program change, a load, a restore, an edit elsewhere): the copies
    // LOOP kept belong to the one before.
    if (! shown.has_value() || shown->bytes != sound->bytes)
        std::fill (std::begin (hasSavedEnvelope), std::end (hasSavedEnvelope), false);
    // Replaced only after the comparison above, which needs the old bytes. The view's own commits
    // have already updated shown, so they do not count as another program and the saved envelopes
    // survive them.
    shown = std::move (sound);

    const auto& program = shown->program;
    updatingControls = true;
    for (size_t i = 0; i < knobs.size(); ++i)
        knobs[i]->setValue (fmxedit::knobValue (program, fmxedit::fmxKnobSpecs[i]), juce::dontSendNotification);
    // Only the display is clamped: a stored 0 shows as wave 1 and a 40 as Sample & Hold, while the
    // byte stays until the user picks an item.
    lfo1Wave.setSelectedId (std::clamp (program.global (xdsp::FmxGlobal::lfo1Wave), 1, kLfoSampleAndHold), juce::dontSendNotification);
    lfo2Wave.setSelectedId (std::clamp (program.global (xdsp::FmxGlobal::lfo2Wave), 1, kLfoSampleAndHold), juce::dontSendNotification);
    updateButtons();
    updatingControls = false;
    repaint();
    return true;
}

void FmxView::updateButtons()
{
    const bool mono = processor->isMonoMode();
    monoButton.setToggleState (mono, juce::dontSendNotification);
    monoButton.setButtonText (mono ? "MONO" : "POLY");
    // The mono button needs just the processor; the other two need a program to read.
    if (! shown.has_value())
        return;
    loopButton.setToggleState (fmxedit::loopOn (shown->program.envelopes[selectedEnvelope]), juce::dontSendNotification);
    tempoButton.setToggleState (shown->program.envTempoSync[selectedEnvelope] != 0, juce::dontSendNotification);
}

// During an envelope drag the scale stays as it was at the press. Otherwise moving the last point
// would rescale the axis under the mouse: with a total of 1000 ms the scale is 1150, and dragging
// to the right edge would make it about 1322, shifting the point away from the pointer.
double FmxView::currentTimeScale() const
{
    if (dragMode == 3 || ! shown.has_value())
        return timeScale;
    return fmxedit::timeScaleFor (shown->program.envelopes[selectedEnvelope]);
}

// Tells which area and cell or point lies under a position; without a program it is no area at
// all. On the two graphs an index of -1 means inside the box but not near a point, which a
// double-click takes as the place for a new one.
FmxView::Hit FmxView::hitAt (float x, float y) const
{
    Hit hit;
    if (x < 34.0f || ! shown.has_value())
        return hit;
    // Rows are 18 pixels high from y 44: y 100 gives 56 / 18, row 3. The checks on y keep the
    // result within 0..7.
    const auto row = [y] { return static_cast<int> ((y - 44.0f) / 18.0f); };
    if (x < 324.0f && y >= 44.0f && y < 188.0f)
        return { Hit::matrix, row(), static_cast<int> ((x - 34.0f) / 29.0f) };
    if (x >= 348.0f && x < 848.0f && y >= 44.0f && y < 188.0f)
    {
        int column = fmxedit::keyRateColumn;
        // Walks from the rightmost column to the first whose left edge is not beyond x; column 0
        // takes whatever remains.
        while (column > 0 && x < static_cast<float> (FmxViewLayout::tableColumnX[column]))
            --column;
        return { Hit::table, row(), column };
    }
    // Tabs are 56 pixels wide from x 346, and a position past the last one counts as the pitch
    // tab.
    if (x >= 346.0f && y >= 244.0f && y < 262.0f)
        return { Hit::tab, std::clamp (static_cast<int> ((x - 346.0f) / 56.0f), 0, fmxedit::kPitchEnvelope), -1 };
    const bool pitch = pitchSelected();
    const auto& program = shown->program;
    const juce::Point<float> at (x, y);
    if (FmxViewLayout::envelopeBox (pitch).toFloat().contains (at))
        return { Hit::envelope, fmxedit::nearestPoint (program.envelopes[selectedEnvelope], x, y, currentTimeScale(), pitch), -1 };
    // The pitch slot has no key-scaling graph to hit, so this box is tested for the other slots
    // only.
    if (! pitch && FmxViewLayout::curveBox.toFloat().contains (at))
        return { Hit::curve,
                 fmxedit::nearestCurvePoint (program.curves[selectedEnvelope], x, y, fmxedit::curveRange (selectedEnvelope)), -1 };
    return hit;
}

void FmxView::mouseDown (const juce::MouseEvent& e)
{
    // Modes: 0 none, 1 matrix cell, 2 table value, 3 envelope point, 4 curve point. Clearing it
    // first keeps a press that starts no drag from continuing an older one.
    dragMode = 0;
    downX = e.position.x;
    downY = e.position.y;
    const auto hit = hitAt (downX, downY);
    hitIndex = hit.index;
    hitColumn = hit.column;
    if (hit.area == Hit::none)
        return;
    const bool right = e.mods.isPopupMenu();
    const int r = hit.index, c = hit.column;
    // shown holds a value here, because hitAt reports no area without one. The bytes tie the drag
    // to the program that was pressed.
    dragBytes = shown->bytes;
    // Changes which slot the view shows; the program is not touched.
    const auto select = [this] (int envelope) {
        selectedEnvelope = envelope;
        updateButtons();
        repaint();
    };

    switch (hit.area)
    {
        case Hit::tab:
            select (r);
            break;
        case Hit::matrix:
            if (right)
                commitEdit ([r, c] (xdsp::FmxProgram& program) {
                    program.matrix[r][c] = 0;
                    return true;
                });
            else
            {
                dragMode = 1;
                dragStartValue = shown->program.matrix[r][c];
            }
            break;
        case Hit::table:
            if (c == fmxedit::onColumn)
                commitEdit ([r] (xdsp::FmxProgram& program) {
                    program.unitOn[r] = program.unitOn[r] != 0 ? 0 : 1;
                    return true;
                });
            else if (r < xdsp::kFmxOperators || c >= fmxedit::velocityColumn)
            {
                // Units past the operators can drag VELO and KEY RATE alone; a press on their
                // WAVE, RATIO or OFFSET just selects them. An operator's row is selected and
                // dragged by the same press.
                dragMode = 2;
                dragStartValue = fmxedit::tableValue (shown->program, r, c);
                if (r < xdsp::kFmxOperators)
                    select (r);
            }
            else
                select (r);
            break;
        case Hit::envelope:
            if (r < 0)
                break;
            if (right)
                showPointMenu (r, e.getScreenPosition());
            else
            {
                dragMode = 3;
                // Fixed for the whole drag; currentTimeScale returns it while the mode is 3.
                timeScale = fmxedit::timeScaleFor (shown->program.envelopes[selectedEnvelope]);
            }
            break;
        case Hit::curve:
            if (r < 0)
                break;
            // The index came from the copy, so the guard makes sure it still means the same point
            // in the live program.
            if (right)
                commitEdit ([r, curve = selectedEnvelope] (xdsp::FmxProgram& program) {
                    return fmxedit::removeCurvePoint (program.curves[curve], r);
                }, &dragBytes);
            else
                dragMode = 4;
            break;
        case Hit::none:
            break;
    }
}

// Each step commits a value worked out from the press, with upward movement positive, so returning
// to the start height restores the start value for matrix and table drags.
void FmxView::mouseDrag (const juce::MouseEvent& e)
{
    const double d = downY - e.position.y;
    const bool fine = e.mods.isShiftDown();
    const int r = hitIndex, c = hitColumn, slot = selectedEnvelope;
    const double start = dragStartValue;
    switch (dragMode)
    {
        case 1:
            commitEdit ([=] (xdsp::FmxProgram& program) {
                program.matrix[r][c] = static_cast<int8_t> (fmxedit::matrixDragValue (start, d, fine, c == xdsp::FmxMatrix::pan));
                return true;
            }, &dragBytes);
            break;
        case 2:
            commitEdit ([=] (xdsp::FmxProgram& program) {
                fmxedit::dragTableValue (program, r, c, start, d, fine);
                return true;
            }, &dragBytes);
            break;
        case 3:
        {
            const bool pitch = pitchSelected();
            // Uses the scale from the press, not one fitted to the envelope as it now stands.
            const double t = fmxedit::timeAtX (e.position.x, timeScale);
            const double level = fmxedit::levelAtY (e.position.y, pitch);
            commitEdit ([=] (xdsp::FmxProgram& program) {
                auto& envelope = program.envelopes[slot];
                // Returning false leaves the program uncommitted when the point does not exist.
                if (r > fmxedit::lastPoint (envelope))
                    return false;
                fmxedit::movePoint (envelope, r, t, level);
                return true;
            }, &dragBytes);
            break;
        }
        case 4:
        {
            const float range = fmxedit::curveRange (slot);
            const float key = fmxedit::keyAtX (e.position.x);
            const float value = fmxedit::curveValueAtY (e.position.y, range);
            commitEdit ([=] (xdsp::FmxProgram& program) {
                auto& curve = program.curves[slot];
                if (r > fmxedit::lastPoint (curve))
                    return false;
                fmxedit::moveCurvePoint (curve, r, key, value);
                return true;
            }, &dragBytes);
            break;
        }
        default:
            break;
    }
}

void FmxView::mouseUp (const juce::MouseEvent&)
{
    // With the mode cleared, the time axis fits the envelope again.
    dragMode = 0;
}

void FmxView::mouseDoubleClick (const juce::MouseEvent& e)
{
    const float x = e.position.x, y = e.position.y;
    const auto hit = hitAt (x, y);
    const int r = hit.index, c = hit.column, slot = selectedEnvelope;
    switch (hit.area)
    {
        case Hit::matrix:
            commitEdit ([r, c] (xdsp::FmxProgram& program) {
                auto& cell = program.matrix[r][c];
                // Pan goes to its centre. Other cells switch between off and full: 0 becomes 100,
                // and 35 becomes 0.
                cell = static_cast<int8_t> (c == xdsp::FmxMatrix::pan || cell != 0 ? 0 : 100);
                return true;
            });
            break;
        case Hit::table:
            commitEdit ([r, c] (xdsp::FmxProgram& program) {
                fmxedit::resetTableValue (program, r, c);
                return true;
            });
            break;
        case Hit::envelope:
            // Only empty space takes a new point; a double-click on an existing one does nothing.
            if (r >= 0)
                break;
            commitEdit ([slot, x, y, pitch = pitchSelected()] (xdsp::FmxProgram& program) {
                auto& envelope = program.envelopes[slot];
                // The scale is taken from the envelope being edited, inside the lock, so time and
                // envelope belong together.
                const double t = fmxedit::timeAtX (x, fmxedit::timeScaleFor (envelope));
                return fmxedit::addPoint (envelope, t, fmxedit::levelAtY (y, pitch));
            });
            break;
        case Hit::curve:
            if (r >= 0)
                break;
            commitEdit ([slot, x, y] (xdsp::FmxProgram& program) {
                return fmxedit::addCurvePoint (program.curves[slot], fmxedit::keyAtX (x),
                                               fmxedit::curveValueAtY (y, fmxedit::curveRange (slot)));
            });
            break;
        default:
            break;
    }
}

// Needs a program in shown; mouseDown calls it only after a hit on a point.
void FmxView::showPointMenu (int point, juce::Point<int> at)
{
    const auto& envelope = shown->program.envelopes[selectedEnvelope];
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getSharedLook());
    // Points count from 0, so a last point of 2 means three points and one may go; at 1 only two
    // remain and the item is disabled.
    menu.addItem (1, "Delete point", fmxedit::lastPoint (envelope) > 1);
    menu.addItem (2, "Loop start here", true, point == envelope.loopStart);
    menu.addItem (3, "Loop end / sustain here", true, point == envelope.loopEnd);
    menu.addSeparator();
    menu.addItem (4, "Segment: linear");
    menu.addItem (5, "Segment: fast (exp)");
    menu.addItem (6, "Segment: slow (log)");

    // The choice comes later, perhaps after the editor closed or another program came.
    auto chosen = [view = juce::Component::SafePointer<FmxView> (this), e = selectedEnvelope, point, bytes = shown->bytes] (int id) {
        // The safe pointer turns null once the view is deleted. Slot, point and bytes were
        // captured by value, so a tab chosen meanwhile does not redirect the choice.
        if (view != nullptr)
            view->applyPointMenuItem (id, e, point, bytes);
    };
    if (menuPresenter())
        menuPresenter() (menu, *this, std::move (chosen));
    else
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withTargetScreenArea ({ at.x, at.y, 1, 1 }),
                            std::move (chosen));
}

// Applies a menu choice to slot e and point p as they were when the menu opened, provided the
// program still has the same bytes. A dismissed menu arrives as id 0 and is ignored.
void FmxView::applyPointMenuItem (int id, int e, int p, const std::vector<uint8_t>& bytes)
{
    if (id < 1 || id > 6 || e < 0 || e >= xdsp::kFmxUnits)
        return;
    // commitEdit writes the new bytes into its guard, so it gets a copy of the caller's constant
    // ones.
    auto guard = bytes;
    commitEdit ([id, e, p] (xdsp::FmxProgram& program) {
        auto& envelope = program.envelopes[e];
        if (p < 0 || p > fmxedit::lastPoint (envelope))
            return false;
        switch (id)
        {
            // Passes on whether a point was removed; if none was, nothing is committed.
            case 1: return fmxedit::deletePoint (envelope, p);
            case 2: fmxedit::setLoopStart (envelope, p); break;
            case 3: fmxedit::setLoopEnd (envelope, p); break;
            // 0.5 is the straight segment; 0.8 and 0.2 bend it to either side by the same amount.
            case 4: envelope.slope[p] = 0.5f; break;
            case 5: envelope.slope[p] = 0.8f; break;
            default: envelope.slope[p] = 0.2f; break;
        }
        return true;
    }, &guard);
    // The loop points may have moved, which can switch the LOOP light.
    updateButtons();
}

// Switching a loop off keeps the envelope in the view and puts the one-shot line in its place;
// switching it on brings the kept envelope back whole, replacing the line along with edits made to
// it. With nothing kept, the loop start goes to 0, so a loop end at point 3 gives loop 0-3. Kept
// envelopes are not part of the program and are forgotten when refreshControls finds another one.
void FmxView::toggleLoop()
{
    const int e = selectedEnvelope;
    commitEdit ([this, e] (xdsp::FmxProgram& program) {
        auto& envelope = program.envelopes[e];
        if (fmxedit::loopOn (envelope))
        {
            savedEnvelopes[e] = envelope;
            hasSavedEnvelope[e] = true;
            envelope = fmxedit::oneShotLine (envelope);
        }
        else if (hasSavedEnvelope[e])
        {
            envelope = savedEnvelopes[e];
            hasSavedEnvelope[e] = false;
        }
        else
            envelope.loopStart = 0;
        return true;
    });
    updateButtons();
}

juce::String FmxView::statusText() const
{
    if (! shown.has_value())
        return {};
    const auto& envelope = shown->program.envelopes[selectedEnvelope];
    // The last index plus one is the number of points; a total of 1530 ms reads as 1.53 s.
    return juce::String (fmxedit::lastPoint (envelope) + 1) + " points  " + juce::String (fmxedit::totalTime (envelope) / 1000.0, 2)
           + " s  loop " + juce::String (envelope.loopStart) + "-" + juce::String (envelope.loopEnd)
           + "   dbl-click: add, right-click: delete / loop / slope";
}
} // namespace kvui
