/*
 * Builds the FM page once in the constructor; after that the page rebinds, shows, hides or
 * repaints what exists. The constructor ends by selecting operator 1, which gives the detail
 * widgets their parameters. A click on a row or in the diagram comes back through selectOperator,
 * while the matrix button and the template box change the processor and then call refresh, which
 * reads the matrix and FMX state back. tick drives the meters and live views separately.
 */
#include "FmPage.h"

#include "AlgoView.h"
#include "DxEnvEditor.h"
#include "FmPageLayout.h"
#include "FmxView.h"
#include "KbdScaleView.h"
#include "MatrixView.h"
#include "OpRow.h"
#include "OpRowValues.h"
#include "ui/look/Fonts.h"
#include "ui/look/KovraLook.h"
#include "ui/look/Palette.h"

#include "processor/VantuAudioProcessor.h"

namespace kvui
{
namespace
{
namespace layout = FmPageLayout;

// Positions in globalKnobs, fixed by the order in which addGlobalControls adds them; refresh dims
// these two.
constexpr int kAlgorithmKnob = 0, kFeedbackKnob = 1;
constexpr float kMatrixModeAlpha = 0.35f;
constexpr int kFromAlgorithmId = 1;  // template ids: 1 the DX7 algorithm, 2.. the presets
const char* const kMatrixTip
    = "Rows = modulator, columns = target. Drag a cell up/down, double-click on/off, right-click = 0. Diagonal = feedback.";
const juce::StringArray kCurveNames { "-LIN", "-EXP", "+EXP", "+LIN" };
const char* const kKnobHeaders[] = { "COARSE", "FINE", "DET", "LEVEL", "VEL", "AMS", "PAN", "OFFSET", "BOOST" };
// Four rates, then four levels: selectOperator binds knob i to rate i and knob i + 4 to level i.
const char* const kEnvelopeLabels[] = { "ATTACK", "DECAY 1", "DECAY 2", "RELEASE", "ATK LVL", "DEC LVL", "SUSTAIN", "REL LVL" };

// The detail section's keyboard scaling knobs, left to right, by the selected operator's object.
const struct
{
    // A pointer to member, so that one table serves both the creation of the knobs and their
    // rebinding to another operator's object.
    std::unique_ptr<Ctrl> OperatorControls::*control;
    int maximum;
    const char* label;
} kScalingKnobs[] = { { &OperatorControls::breakPoint, 99, "BRK PT" },
                      { &OperatorControls::leftDepth, 99, "L DEPTH" },
                      { &OperatorControls::rightDepth, 99, "R DEPTH" },
                      { &OperatorControls::rateScaling, 7, "RATE SC" } };

juce::String detailTitle (int n)
{
    return "OP" + juce::String (n) + " detail  -  envelope & keyboard scaling";
}
} // namespace

// Returns the widget so that a new one can go straight into its OwnedArray or unique_ptr.
// addAndMakeVisible takes no ownership, so a new widget that isn't stored would leak.
template <typename Widget>
Widget* FmPage::place (Widget* widget, juce::Rectangle<int> bounds)
{
    addAndMakeVisible (widget);
    widget->setBounds (bounds);
    return widget;
}

// Call order counts: "Operator detail" has to be the fifth addSection call, since
// detailSectionIndex is 4, and selectOperator comes last because it dereferences views, knobs and
// rows made before it.
FmPage::FmPage (VantuAudioProcessor* p) : XPage (p)
{
    jassert (p != nullptr);
    addSection ("Algorithm", layout::algorithmSection, Palette::red);
    algoView = addView (std::make_unique<AlgoView> (p), layout::algorithmView);
    algoView->onSelectOperator = [this] (int n) { selectOperator (n); };
    matrixView = addView (std::make_unique<MatrixView> (p), layout::algorithmView);
    matrixView->setTooltip (kMatrixTip);

    matrixButton.setButtonText ("MATRIX");
    matrixButton.setLookAndFeel (&getSharedLook());
    matrixButton.setColour (juce::TextButton::buttonOnColourId, Palette::gold.darker (0.3f));
    matrixButton.onClick = [this] { matrixClicked(); };
    place (&matrixButton, layout::matrixButton);

    templateBox.setLookAndFeel (&getSharedLook());
    templateBox.setTextWhenNothingSelected ("Matrix templates...");
    templateBox.addItem ("From current DX7 algorithm", kFromAlgorithmId);
    // Preset i gets id i + 2, so preset 0 is id 2. Ids start at 1 because a ComboBox reserves 0
    // for "nothing selected".
    for (int i = 0; i < VantuAudioProcessor::getRoutingPresetCount(); ++i)
        templateBox.addItem (VantuAudioProcessor::getRoutingPresetName (i), i + kFromAlgorithmId + 1);
    templateBox.onChange = [this] { templateChosen(); };
    place (&templateBox, layout::templateBox);

    // The FMX view's place: shown over the whole page for a sound with an FMX program.
    fmxView = addView (std::make_unique<FmxView> (p), layout::fmxView);
    fmxView->setVisible (false);

    addGlobalControls();
    addLfoControls();

    addSection ("Pitch EG", layout::pitchSection, Palette::panelLight);
    pitchEnvelope = addView (std::make_unique<DxEnvEditor> (p), layout::pitchEnvelope);

    addOperatorControls();
    selectOperator (1);
}

// Defined here because destroying the OwnedArray of OpRow needs the complete type, which the
// header only forward-declares.
FmPage::~FmPage() = default;

void FmPage::addGlobalControls()
{
    auto global = [this] (int i) { return processor->globalControls[i].get(); };
    globalKnobs.add (place (new DxKnob (global (globalctl::kAlgorithm), 1, 32, 1, "ALGORITHM"), layout::globalKnob (0)));
    globalKnobs.add (place (new DxKnob (global (globalctl::kFeedback), 7, "FEEDBACK"), layout::globalKnob (1)));
    globalKnobs.add (place (new DxKnob (global (globalctl::kTranspose), 48, "TRANSPOSE"), layout::globalKnob (2)));
    globalKnobs.add (place (new DxKnob (global (globalctl::kMasterTune), 0, 1, 0, "TUNE"), layout::globalKnob (3)));
    oscSync.reset (place (new DxToggle (global (globalctl::kOscKeySync), "OSC KEY SYNC", "OSC FREE RUN"), layout::oscSyncToggle));
    monoToggle.reset (place (new DxToggle (global (globalctl::kMonoMode), "MONO", "POLY"), layout::monoToggle));
}

void FmPage::addLfoControls()
{
    auto global = [this] (int i) { return processor->globalControls[i].get(); };
    addSection ("DX LFO", layout::lfoSection, Palette::teal);
    const struct
    {
        int control, maximum;
        const char* label;
    } lfoKnobs[] = { { globalctl::kLfoSpeed, 99, "SPEED" },
                  { globalctl::kLfoDelay, 99, "DELAY" },
                  { globalctl::kLfoPitchDepth, 99, "PITCH" },
                  { globalctl::kLfoAmpDepth, 99, "AMP" },
                  { globalctl::kPitchModSensitivity, 7, "P.SENS" } };
    // These land behind the four global knobs, so SPEED is globalKnobs[4] and P.SENS is
    // globalKnobs[8].
    for (int i = 0; i < 5; ++i)
        globalKnobs.add (place (new DxKnob (global (lfoKnobs[i].control), lfoKnobs[i].maximum, lfoKnobs[i].label), layout::lfoKnob (i)));
    lfoWave.reset (place (new DxChoice (global (globalctl::kLfoWave), { "TRIANGLE", "SAW DOWN", "SAW UP", "SQUARE", "SINE", "S&HOLD" },
                                        "WAVE"),
                          layout::lfoWave));
    lfoSync.reset (place (new DxToggle (global (globalctl::kLfoKeySync), "KEY SYNC", "FREE"), layout::lfoSyncToggle));
}

void FmPage::addOperatorControls()
{
    addSection ("Operators", layout::operatorsSection, Palette::teal);
    for (int n = 1; n <= 6; ++n)
    {
        // Added in order, so operator n sits at rows[n - 1], where getRow looks for it.
        auto* row = rows.add (place (new OpRow (processor, n), layout::operatorRow (n)));
        row->onSelect = [this] (int op) { selectOperator (op); };
    }

    addSection ("Operator detail", layout::detailSection, Palette::red);
    operatorEnvelope = addView (std::make_unique<DxEnvEditor> (processor), layout::operatorEnvelope);
    keyScaling = addView (std::make_unique<KbdScaleView> (processor), layout::keyScaling);

    // Unbound: selectOperator binds them to the operator it selects.
    for (int i = 0; i < 8; ++i)
        envelopeKnobs.add (place (new DxKnob (nullptr, 99, kEnvelopeLabels[i]), layout::envelopeKnob (i)));
    for (int j = 0; j < 4; ++j)
        scalingKnobs.add (place (new DxKnob (nullptr, kScalingKnobs[j].maximum, kScalingKnobs[j].label), layout::scalingKnob (j)));
    leftCurve.reset (place (new DxChoice (nullptr, kCurveNames, "LEFT CURVE"), layout::leftCurve));
    rightCurve.reset (place (new DxChoice (nullptr, kCurveNames, "RIGHT CURVE"), layout::rightCurve));
}

void FmPage::selectOperator (int n)
{
    // Out-of-range numbers are pulled in, 0 to 1 and 9 to 6, so the index below stays within 0..5.
    currentOperator = juce::jlimit (1, 6, n);
    auto& o = processor->operatorControls[currentOperator - 1];
    for (int i = 0; i < 4; ++i)
    {
        envelopeKnobs[i]->setCtrl (o.egRate[i].get());
        envelopeKnobs[i + 4]->setCtrl (o.egLevel[i].get());
    }
    for (int j = 0; j < 4; ++j)
        scalingKnobs[j]->setCtrl ((o.*kScalingKnobs[j].control).get());
    leftCurve->setCtrl (o.leftCurve.get());
    rightCurve->setCtrl (o.rightCurve.get());

    operatorEnvelope->setOperator (currentOperator);
    keyScaling->setOperator (currentOperator);
    algoView->setSelectedOperator (currentOperator);
    for (auto* row : rows)
        row->setSelected (row->n == currentOperator);
    setSectionTitle (layout::detailSectionIndex, detailTitle (currentOperator));
    repaint();
}

void FmPage::refresh()
{
    XPage::refresh();

    // The view reads the live program under the slot lock and says whether there is one.
    const bool fmx = fmxView->refreshControls();
    fmxView->setVisible (fmx);
    // Rows and knobs were added after the FMX view and would lie above it, so it has to be raised
    // to cover them. The false leaves the keyboard focus alone.
    if (fmx)
        fmxView->toFront (false);

    const bool matrix = processor->getExtendedParameter (xparam::MXON) != 0;
    algoView->setVisible (! matrix);
    matrixView->setVisible (matrix);
    // No notification: a sent click would run matrixClicked and switch the matrix back.
    matrixButton.setToggleState (matrix, juce::dontSendNotification);
    matrixButton.setButtonText (matrix ? "MATRIX ON" : "MATRIX");
    for (int i : { kAlgorithmKnob, kFeedbackKnob })
        globalKnobs[i]->setAlpha (matrix ? kMatrixModeAlpha : 1.0f);

    // The widgets followed their values in XPage::refresh; the rows' roles may have changed.
    for (auto* row : rows)
        row->repaint();
}

void FmPage::tick (bool changed)
{
    // Runs whatever the flag says, because the sound moves without any edit.
    updateLiveViews();
    XPage::tick (changed);
}

void FmPage::updateLiveViews()
{
    // isShowing is also false when a parent is hidden, which visibilityChanged isn't called for.
    if (! isShowing())
    {
        processor->stopOperatorLevels();
        return;
    }
    if (processor->captureOperatorLevels())
        showOperatorLevels (processor->liveOperatorLevels);
    for (auto* row : rows)
        row->repaint();
    operatorEnvelope->repaint();
    pitchEnvelope->repaint();
    keyScaling->repaint();
    algoView->repaint();
}

void FmPage::showOperatorLevels (const OperatorLevelsRecord& levels)
{
    // Levels are stored from operator 6 down: row 6 reads levels[0], row 1 reads levels[5]. The
    // new meter level also depends on the one shown before.
    for (auto* row : rows)
        row->setMeterLevel (meterLevelAfter (row->getMeterLevel(), levels.levels[6 - row->n]));
}

void FmPage::visibilityChanged()
{
    // Stops the levels as soon as the page is hidden, without waiting for another tick.
    if (! isVisible())
        processor->stopOperatorLevels();
}

// Three outcomes: a matrix that is on goes off; one that is off but holds an amount goes on with
// its amounts kept; one that is off and empty is filled from the current algorithm.
void FmPage::matrixClicked()
{
    const bool on = processor->getExtendedParameter (xparam::MXON) != 0;
    bool anyAmount = false;
    // The scan needs the matrix amounts to have consecutive ids from M11 to MO6; a single nonzero
    // one is enough.
    for (int row = xparam::M11; row <= xparam::MO6; ++row)
        anyAmount = anyAmount || processor->getExtendedParameter (row) != 0;
    if (anyAmount || on)
        processor->extendedControls[xparam::MXON]->applyUiValue (on ? 0 : 1);
    else
        processor->applyRoutingPreset (-1);  // the current algorithm as the matrix, switched on
    refresh();
}

void FmPage::templateChosen()
{
    const int id = templateBox.getSelectedId();
    if (id <= 0)
        return;
    // Id 1 gives -1, the current algorithm; id 2 gives preset 0.
    processor->applyRoutingPreset (id - kFromAlgorithmId - 1);
    // Clearing the choice brings the prompt text back and lets the same template be picked twice
    // running, since a ComboBox reports only a changed selection.
    templateBox.setSelectedId (0, juce::dontSendNotification);
    refresh();
}

void FmPage::paint (juce::Graphics& g)
{
    XPage::paint (g);
    g.setColour (Palette::text.withAlpha (0.75f));
    g.setFont (Fonts::caption());
    // The loop follows OpRow's knob count, so kKnobHeaders needs a label for each knob, in the
    // row's order.
    for (int i = 0; i < OpRow::kKnobs; ++i)
        g.drawText (kKnobHeaders[i], layout::knobHeader (i), juce::Justification::centred, true);
    g.drawText ("ON", layout::onHeader, juce::Justification::centred, true);
    g.drawFittedText ("OPERATOR", layout::operatorHeader, juce::Justification::centredLeft, 1, 0.85f);
    g.drawText ("FREQ/WAVE", layout::frequencyHeader, juce::Justification::centredLeft, true);
    g.drawText ("MODE", layout::modeHeader, juce::Justification::centred, true);
}
} // namespace kvui
