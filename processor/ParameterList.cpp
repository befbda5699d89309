/*
 * Builds the processor's parameter objects and gives the host one parameter for each.
 * createControls stores every object in an owning member and lists the same object as a plain
 * pointer in controls, so a position in that list is the host's parameter number. Once the list is
 * complete, each object learns its index and processor, and addHostParameters runs last because it
 * reads a default from every listed object.
 */
#include "VantuAudioProcessor.h"

#include "HostParameter.h"
#include "ParameterDefaults.h"

// The 315 host parameters in their fixed order: 24 global ones, 22 for each DX operator
// (OP1 first), then the 159 extended parameters. Hosts store automation by this order and
// by these names, so neither may ever change.

namespace
{
const juce::StringArray lfoWaveLabels { "TRIANGE", "SAW DOWN", "SAW UP", "SQUARE", "SINE", "S&HOLD" };
const juce::StringArray keyScaleLabels { "-LN", "-EX", "+EX", "+LN" };

template <typename C, typename... Args>
std::unique_ptr<Ctrl> make (Args&&... args)
{
    return std::make_unique<C> (std::forward<Args> (args)...);
}

// Here steps is the highest value, not the number of values: ALGORITHM passes 31 for the voice
// bytes 0 to 31, and its offset of 1 turns them into the DX7's 1 to 32.
std::unique_ptr<Ctrl> dx (const juce::String& name, int steps, int voiceByte, int displayOffset = 0)
{
    return make<CtrlDX> (name, steps, voiceByte, displayOffset);
}
} // namespace

// Message thread, once, during construction.
void VantuAudioProcessor::createControls()
{
    loadDefaultBank();
    currentProgram = 0;
    controls.clearQuick();
    // The object moves into its owner first, which leaves control empty, so the list must take its
    // pointer from owner.
    auto add = [this] (std::unique_ptr<Ctrl>& owner, std::unique_ptr<Ctrl> control) {
        owner = std::move (control);
        controls.add (owner.get());
    };

    using namespace globalctl;
    namespace vb = dx7::global;  // the voice bytes
    // The position serves both as index into globalControls and as expected host position. The
    // check compares it with the list size before adding, in debug builds only.
    auto global = [&] (int at, std::unique_ptr<Ctrl> control) {
        jassert (at == controls.size());  // host order
        add (globalControls[at], std::move (control));
    };
    global (kCutoff, make<CtrlFloat> ("Cutoff", &cutoff));
    global (kResonance, make<CtrlFloat> ("Resonance", &reso));
    global (kOutput, make<CtrlFloat> ("Output", &gain));
    global (kMonoMode, make<CtrlMonoPoly> ("MonoMode", this));
    global (kMasterTune, make<CtrlTune> ("MASTER TUNE ADJ", this));
    // Unqualified kAlgorithm is the position among the global controls, while vb::kAlgorithm is
    // the byte in the voice; the names below pair up the same way.
    global (kAlgorithm, dx ("ALGORITHM", 31, vb::kAlgorithm, 1));
    global (kFeedback, dx ("FEEDBACK", 7, vb::kFeedback));
    global (kOscKeySync, make<CtrlDXSwitch> ("OSC KEY SYNC", 1, vb::kOscillatorKeySync, 0));
    global (kLfoSpeed, dx ("LFO SPEED", 99, vb::kLfoSpeed));
    global (kLfoDelay, dx ("LFO DELAY", 99, vb::kLfoDelay));
    global (kLfoPitchDepth, dx ("LFO PM DEPTH", 99, vb::kLfoPitchDepth));
    global (kLfoAmpDepth, dx ("LFO AM DEPTH", 99, vb::kLfoAmpDepth));
    global (kLfoKeySync, make<CtrlDXSwitch> ("LFO KEY SYNC", 1, vb::kLfoKeySync, 0));
    global (kLfoWave, make<CtrlDXLabel> ("LFO WAVE", 5, vb::kLfoWave, 0, lfoWaveLabels));
    global (kTranspose, make<CtrlDXTranspose> ("TRANSPOSE", 48, vb::kTranspose, 0));
    global (kPitchModSensitivity, dx ("P MODE SENS.", 7, vb::kPitchModSensitivity));
    for (int k = 0; k < 4; ++k)
        global (kPitchEgRate1 + k, dx ("PITCH EG RATE " + juce::String (k + 1), 99, vb::kPitchEgRate1 + k));
    for (int k = 0; k < 4; ++k)
        global (kPitchEgLevel1 + k, dx ("PITCH EG LEVEL " + juce::String (k + 1), 99, vb::kPitchEgLevel1 + k));

    for (int n = 1; n <= dx7::kNumOperators; ++n)
    {
        using namespace dx7::op;
        auto& o = operatorControls[n - 1];
        // OP1 takes block 5 of the voice and OP6 block 0, while the host order runs from OP1 up.
        const int b = dx7::operatorOffset (dx7::kNumOperators - n);  // OP6 comes first in the voice
        const juce::String op = "OP" + juce::String (n);
        // Each pass adds 22 controls in the order of these calls, with no assertion guarding it:
        // OP1 fills host positions 24 to 45, OP2 starts at 46.
        for (int k = 1; k <= 4; ++k)
            add (o.egRate[k - 1], dx (op + " EG RATE " + juce::String (k), 99, b + kEgRate1 + k - 1));
        for (int k = 1; k <= 4; ++k)
            add (o.egLevel[k - 1], dx (op + " EG LEVEL " + juce::String (k), 99, b + kEgLevel1 + k - 1));
        add (o.outputLevel, dx (op + " OUTPUT LEVEL", 99, b + kOutputLevel));
        add (o.mode, make<CtrlDXOpMode> (op + " MODE", 1, b + kOscillatorMode, 0));
        add (o.coarse, dx (op + " F COARSE", 31, b + kCoarse));
        add (o.fine, dx (op + " F FINE", 99, b + kFine));
        add (o.detune, dx (op + " OSC DETUNE", 14, b + kDetune, -7));
        add (o.breakPoint, make<CtrlDXBreakpoint> (op + " BREAK POINT", 99, b + kBreakPoint, 0));
        add (o.leftDepth, dx (op + " L SCALE DEPTH", 99, b + kLeftDepth));
        add (o.rightDepth, dx (op + " R SCALE DEPTH", 99, b + kRightDepth));
        add (o.leftCurve, make<CtrlDXLabel> (op + " L KEY SCALE", 3, b + kLeftCurve, 0, keyScaleLabels));
        add (o.rightCurve, make<CtrlDXLabel> (op + " R KEY SCALE", 3, b + kRightCurve, 0, keyScaleLabels));
        add (o.rateScaling, dx (op + " RATE SCALING", 7, b + kRateScaling));
        add (o.ampModSensitivity, dx (op + " A MOD SENS.", 3, b + kAmpModSensitivity));
        add (o.keyVelocity, dx (op + " KEY VELOCITY", 7, b + kVelocitySensitivity));
        // The switch of OP1 is the last character, that of OP6 the first.
        add (o.operatorSwitch, make<CtrlOpSwitch> (op + " SWITCH", &synthControls.operatorSwitches[dx7::kNumOperators - n]));
    }

    // Row r lands at host position 156 + r, so reordering or renaming table rows would change what
    // hosts have stored.
    for (int row = 0; row < xparam::kNumRows; ++row)
    {
        extendedControls[row] = std::make_unique<CtrlX> (getExtendedParameterInfo (row).name, row);
        controls.add (extendedControls[row].get());
    }

    for (int i = 0; i < controls.size(); ++i)
    {
        controls.getUnchecked (i)->index = i;
        controls.getUnchecked (i)->processor = this;
    }
    addHostParameters();
}

// Message thread, during construction: one host parameter per object, in the same order.
void VantuAudioProcessor::addHostParameters()
{
    // Taken once, before the loop, because the call overwrites the live voice, switches and
    // extended values. It returns one value per control in list order, so defaults[i] belongs to
    // control i.
    const auto defaults = freshSoundHostValues (*this);
    // The processor base class takes ownership of the new object.
    for (int i = 0; i < controls.size(); ++i)
        addParameter (new HostParameter (*this, i, controls.getUnchecked (i)->name, defaults[static_cast<size_t> (i)]));
}
