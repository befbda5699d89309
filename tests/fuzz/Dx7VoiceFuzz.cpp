/*
 * Feeds one input to the DX7 note engine and then to the cartridge packer, trapping when a packing
 * check fails. The bytes are consumed strictly in sequence: voice, tuning, rates, controls, LFO
 * and note settings, then the cartridge image. One note is started, rendered, retuned and
 * released, and finally given a voice unpacked from that cartridge. Adding or removing a read
 * shifts the meaning of every later byte, so saved inputs would then exercise something else.
 */
#include "engine/dx7/EngineRates.h"
#include "engine/dx7/FmCore.h"
#include "engine/dx7/FmNote.h"
#include "engine/dx7/MatrixRouting.h"
#include "engine/dx7/MtsEspFake.h"
#include "engine/dx7/OperatorWaves.h"
#include "engine/dx7/SynthControls.h"
#include "engine/dx7/DxLfo.h"

#include "patches/Dx7Cartridge.h"
#include "patches/Dx7VoiceName.h"

#include <array>
#include <cstring>

namespace
{
// Past the end of the input every read gives 0, so a short input still runs the whole target, with
// zeros for the remaining values.
struct Reader
{
    const uint8_t* data;
    size_t size;
    size_t pos = 0;

    uint8_t byte() noexcept { return pos < size ? data[pos++] : 0; }
    int32_t word() noexcept
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | byte();
        return static_cast<int32_t> (v);
    }
    double real() noexcept
    {
        // The eight bytes become the bit pattern of the double, so NaN, infinities, negative and
        // denormal values all reach the callers.
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = (bits << 8) | byte();
        double d;
        std::memcpy (&d, &bits, sizeof d);
        return d;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    Reader in { data, size };

    // The first 161 bytes are a current voice as a state or a SysEx edit could leave it.
    std::array<uint8_t, dx7::kCurrentVoiceSize> voice {};
    for (auto& b : voice)
        b = in.byte();

    FakeMtsEspClient mts;
    mts.master = (in.byte() & 1) != 0;
    // Bytes 0 to 254 give keys -64 to 190, so 124 gives key 60; 255 takes four more bytes for the
    // key.
    const uint8_t keyByte = in.byte();
    // Mostly keys near the keyboard (transposed or period-shifted), sometimes any int.
    const int key = keyByte == 255 ? in.word() : static_cast<int> (keyByte) - 64;
    // Only the tuning entry's index is clamped to 0..127; the note below starts with the unclamped
    // key.
    mts.setFrequency (key < 0 ? 0 : (key > 127 ? 127 : key), in.real());

    EngineRates rates;
    rates.prepare (in.real());
    FmCore plain;
    SynthControls controls (plain);
    controls.pitchBend = in.word();
    controls.pitchBendStep = in.word();
    controls.pitchBendRangeUp = in.word();
    controls.pitchBendRangeDown = in.word();
    controls.portamentoTime = in.word();
    controls.egBias = in.word();
    controls.ampMod = in.word();
    controls.pitchMod = in.word();
    controls.masterTune = in.word() >> 8;
    controls.mpePitchBendRange = in.byte();
    const uint8_t flags = in.byte();
    controls.portamentoOn = (flags & 1) != 0;
    controls.glissando = (flags & 2) != 0;
    controls.mpeEnabled = (flags & 4) != 0;
    controls.anyOperatorPan = (flags & 8) != 0;
    for (int i = 0; i < 6; ++i)
    {
        controls.operatorSwitches[i] = (in.byte() & 1) != 0 ? '1' : '0';
        controls.operatorBoost[i] = in.word() >> 4;
        controls.operatorHarmonicShift[i] = in.word() >> 4;
        controls.operatorOffsetIncrement[i] = in.word() >> 8;
    }
    if ((flags & 16) != 0)
    {
        for (int i = 0; i < 6; ++i)
            controls.operatorWaves[i] = getOperatorWaveTable (in.byte() % 27);
        controls.anyOperatorWave = true;
    }
    // Declared outside the branch because the controls keep a pointer to it, which must stay valid
    // through the last render.
    MatrixRouting matrix;
    if ((flags & 32) != 0)
    {
        matrix.matrixMode = true;
        for (auto& row : matrix.amount)
            for (auto& a : row)
                a = in.byte() * 129;
        for (auto& o : matrix.output)
            o = in.byte() * 129;
        controls.matrix = &matrix;
    }

    DxLfo lfo;
    lfo.configure (voice.data() + dx7::global::kLfoSpeed, rates);
    lfo.restartForNote();

    FmNote note (makeStandardTuning(), &mts, rates);
    note.mpeBend = in.word();
    note.pitchOffset = in.word() >> 6;
    note.start (voice.data(), key, static_cast<int> (in.byte()) - 64, in.byte());
    std::array<int32_t, 64> left {}, right {};
    int32_t* rightOut = (flags & 64) != 0 ? right.data() : nullptr;
    // Blocks 0 to 12 render before the release and 11 after it; the retuning falls after block 8,
    // while the note is still held.
    for (int b = 0; b < 24; ++b)
    {
        note.render (left.data(), lfo.nextValue(), lfo.delayRamp(), controls, rightOut);
        if (b == 8)
            note.refreshMtsPitches();
        if (b == 12)
            note.release();
    }
    (void) note.loudness();

    // The rest is a cartridge's 32 packed voices.
    CartridgeImage cart;
    for (int i = 0; i < dx7::kCartridgeDataSize; ++i)
        cart.bytes[dx7::kCartridgeDataOffset + i] = in.byte();
    std::array<uint8_t, dx7::kCurrentVoiceSize> unpacked {}, again {};
    for (int slot = 0; slot < dx7::kCartridgeVoices; ++slot)
    {
        unpackVoice (cart, unpacked.data(), slot);
        const std::string name = unpackVoiceName (cart, slot);
        if (name.size() != 10)
            __builtin_trap();
        // What unpacks packs back to the same bytes.
        CartridgeImage copy;
        packVoice (copy, unpacked.data(), slot, name, "111111");
        unpackVoice (copy, again.data(), slot);
        // Compares the unpacked forms, and only the bytes before the name, which is handed to the
        // packer separately as a string.
        if (std::memcmp (unpacked.data(), again.data(), dx7::global::kName) != 0)
            __builtin_trap();
    }
    // The buffer now holds the last slot's voice, so the already released note changes voice in
    // mid-life and must still render.
    note.refreshVoiceData (unpacked.data(), key, 100, 1);
    for (int b = 0; b < 4; ++b)
        note.render (left.data(), lfo.nextValue(), lfo.delayRamp(), controls, rightOut);
    return 0;
}
