// Fuzzes the readers of bank and patch images and of the bare "XPAR" chunk the plug-in
// state stores: every read stays inside the input, every reader ends, every value it
// accepts lies in range, and what it accepts writes and reads back unchanged.
#include "engine/params/ExtendedParameters.h"
#include "patches/PatchFile.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
void check (bool condition)
{
    if (! condition)
        std::abort();
}

// Checks the lead bytes, sequence lengths and continuation marks, not which code points they
// encode. A zero byte is refused; an empty string passes.
bool isWellFormedUtf8 (const std::string& s)
{
    size_t i = 0;
    while (i < s.size())
    {
        const auto b = static_cast<uint8_t> (s[i]);
        // The lead byte gives the length: 0xE2 starts three bytes, while a stray continuation byte
        // such as 0x82 matches no pattern and gives 0.
        const size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        // The length is tested before the loop below reads the continuation bytes.
        if (n == 0 || b == 0 || i + n > s.size())
            return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<uint8_t> (s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

// With wheelsAtDefaults, the rows from kNumPatchRows on must still hold their defaults, so a file
// cannot set them.
void checkValues (const int32_t* values, bool wheelsAtDefaults)
{
    for (int row = 0; row < xdsp::PatchRecord::numExtendedParameters; ++row)
    {
        const auto& info = getExtendedParameterInfo (row);
        check (values[row] >= info.minValue && values[row] <= info.maxValue);
        if (row >= xparam::kNumPatchRows && wheelsAtDefaults)
            check (values[row] == info.defaultValue);
    }
}

void checkRecord (const xdsp::PatchRecord& r)
{
    for (const uint8_t b : r.voice)
        check (b < 128);
    check (r.operatorMask < 64);
    checkValues (r.extendedParameters.data(), true);
    // Of all int16 values only -32768 is refused, which keeps the range symmetric.
    for (const int16_t p : r.userWave)
        check (p >= -32767);
    check (isWellFormedUtf8 (r.name) && isWellFormedUtf8 (r.category));
}

void fuzzPatch (const uint8_t* data, size_t size)
{
    const xdsp::PatchRecord fresh;
    xdsp::PatchRecord r;
    if (! xdsp::readPatchFile (data, size, r))
    {
        // A refused image must leave the record as it was, with no partly read fields.
        check (r == fresh);
        return;
    }
    checkRecord (r);
    const std::vector<uint8_t> image = xdsp::writePatchFile (r);
    xdsp::PatchRecord back;
    check (xdsp::readPatchFile (image.data(), image.size(), back));
    // Compared as whole records, so a field lost in writing shows up even when its value is in
    // range.
    check (back == r);
}

void fuzzBank (const uint8_t* data, size_t size)
{
    std::vector<xdsp::PatchRecord> records (32);
    // A marker value: a failed read must leave it alone, as it must the records.
    std::string name = "unchanged";
    if (! xdsp::readBankFile (data, size, records.data(), 32, name))
    {
        check (name == "unchanged");
        for (const auto& r : records)
            check (r == xdsp::PatchRecord());
        return;
    }
    for (const auto& r : records)
        checkRecord (r);
    check (isWellFormedUtf8 (name));
    const std::vector<uint8_t> image = xdsp::writeBankFile (records.data(), 32, name);
    std::vector<xdsp::PatchRecord> back (32);
    std::string backName;
    check (xdsp::readBankFile (image.data(), image.size(), back.data(), 32, backName));
    check (back == records && backName == name);
}

// The state's "live" path: a chunk header, then readXparChunk with the stored length.
void fuzzLive (const uint8_t* data, size_t size)
{
    std::array<int32_t, xdsp::PatchRecord::numExtendedParameters> values {};
    // Rows the chunk does not mention keep these starting values and are range-checked too.
    resetExtendedParameters (values.data());
    xdsp::ByteInput in (data, size);
    uint32_t id = 0;
    uint32_t length = 0;
    // The conditions run in order and move the reader past id and length. Eight bytes would be the
    // header alone, so at least one more is required.
    if (size <= 8 || ! in.readUint32 (id) || id != xdsp::chunkId ("XPAR") || ! in.readUint32 (length))
        return;
    // The length comes from the input and may exceed what is left, so the position is checked
    // afterwards. The values must be in range however the read ended.
    xdsp::readXparChunk (in, length, values.data());
    check (in.getPosition() <= size);
    checkValues (values.data(), true);
}
} // namespace

// The three readers each start afresh on the same bytes, so an input refused by one still reaches
// the others.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzzPatch (data, size);
    fuzzBank (data, size);
    fuzzLive (data, size);
    return 0;
}
