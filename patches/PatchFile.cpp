#include "PatchFile.h"

#include "tuning/Utf8Text.h"

#include <algorithm>
#include <string_view>

namespace xdsp
{
namespace
{
constexpr uint32_t idKvdf = chunkId ("KVDF");
constexpr uint32_t idBnam = chunkId ("BNAM");
constexpr uint32_t idPtch = chunkId ("PTCH");
constexpr uint32_t idName = chunkId ("NAME");
constexpr uint32_t idCatg = chunkId ("CATG");
constexpr uint32_t idDx7v = chunkId ("DX7V");
constexpr uint32_t idOpsw = chunkId ("OPSW");
constexpr uint32_t idXpar = chunkId ("XPAR");
constexpr uint32_t idUsrw = chunkId ("USRW");
constexpr uint32_t idFmxp = chunkId ("FMXP");
constexpr uint32_t idFm7p = chunkId ("FM7P");

constexpr int userWaveBytes = 2 * PatchRecord::userWavePoints;

// Text payloads become well-formed UTF-8: the text ends at a zero byte, and each byte that
// does not start a valid sequence becomes U+FFFD, so no consumer of a name ever sees
// malformed text.
std::string decodeText (const ByteInput& payload)
{
    const auto* p = reinterpret_cast<const char*> (payload.getCurrent());
    const auto n = static_cast<size_t> (payload.getRemaining());
    return Tunings::validUtf8 (std::string_view (p, static_cast<size_t> (std::find (p, p + n, '\0') - p)));
}

// The chunk loop of one level, from the input's position up to end (never past the input):
// each chunk's handler sees exactly its payload, and the input then moves to the chunk's
// end whatever the handler read. Fewer than 8 bytes left end the level. Returns false when
// a chunk claims to run past end; the loop stops there.
template <typename Handler>
bool forEachChunk (ByteInput& in, uint64_t end, Handler&& handle)
{
    end = std::min (end, in.getSize());
    while (in.getPosition() + 8 <= end)
    {
        uint32_t id = 0;
        uint32_t length = 0;
        in.readUint32 (id);
        in.readUint32 (length);
        const uint64_t chunkEnd = in.getPosition() + length;
        if (chunkEnd > end)
            return false;
        ByteInput payload = in.slice (length);
        handle (id, payload);
        in.setPosition (chunkEnd);
    }
    return true;
}

// Row 0-156 with this stored code, or -1 (the wheel rows and unknown codes). Writers emit
// the rows in order, so the row of the pair's own index is tried first.
int storedRowOfCode (int32_t code, int64_t pairIndex)
{
    if (pairIndex < xparam::kNumPatchRows
        && getParameterCode (getExtendedParameterInfo (static_cast<int> (pairIndex))) == code)
        return static_cast<int> (pairIndex);
    const int row = findExtendedParameterRow (code);
    return row >= 0 && row < xparam::kNumPatchRows ? row : -1;
}

bool readHeader (ByteInput& in, uint16_t expectedKind)
{
    uint32_t magic = 0;
    uint16_t version = 0;
    uint16_t kind = 0;
    return in.readUint32 (magic) && magic == idKvdf && in.readUint16 (version) // version not checked
        && in.readUint16 (kind) && kind == expectedKind;
}

void appendHeader (std::vector<uint8_t>& out, uint16_t kind)
{
    appendUint32 (out, idKvdf);
    appendUint16 (out, patchFileVersion);
    appendUint16 (out, kind);
}
} // namespace

void writeXparChunk (std::vector<uint8_t>& out, const int32_t values[PatchRecord::numExtendedParameters])
{
    appendUint32 (out, idXpar);
    appendUint32 (out, 4 + 8 * xparam::kNumPatchRows);
    appendInt32 (out, xparam::kNumPatchRows);
    for (int row = 0; row < xparam::kNumPatchRows; ++row)
    {
        appendInt32 (out, getParameterCode (getExtendedParameterInfo (row)));
        appendInt32 (out, values[row]);
    }
}

void writePatchChunks (std::vector<uint8_t>& out, const PatchRecord& record)
{
    appendChunk (out, idName, record.name.data(), record.name.size());
    appendChunk (out, idCatg, record.category.data(), record.category.size());
    appendChunk (out, idDx7v, record.voice.data(), record.voice.size());
    appendChunk (out, idOpsw, &record.operatorMask, 1);
    writeXparChunk (out, record.extendedParameters.data());

    appendUint32 (out, idUsrw);
    appendUint32 (out, userWaveBytes);
    for (const int16_t point : record.userWave)
        appendUint16 (out, static_cast<uint16_t> (point));

    if (! record.fmxBytes.empty())
    {
        appendUint32 (out, idFmxp);
        appendUint32 (out, static_cast<uint32_t> (record.fmxBytes.size() + 1));
        out.push_back (record.fmxBigEndian ? 1 : 0);
        appendBytes (out, record.fmxBytes.data(), record.fmxBytes.size());
    }
}

std::vector<uint8_t> writePatchFile (const PatchRecord& record)
{
    std::vector<uint8_t> image;
    appendHeader (image, patchFileKind);
    writePatchChunks (image, record);
    return image;
}

std::vector<uint8_t> writeBankFile (const PatchRecord* records, int count, const std::string& bankName)
{
    std::vector<uint8_t> image;
    appendHeader (image, bankFileKind);
    appendChunk (image, idBnam, bankName.data(), bankName.size());
    std::vector<uint8_t> chunks;
    for (int i = 0; records != nullptr && i < count; ++i)
    {
        chunks.clear();
        writePatchChunks (chunks, records[i]);
        appendChunk (image, idPtch, chunks.data(), chunks.size());
    }
    return image;
}

void readXparChunk (ByteInput& in, uint32_t length, int32_t values[PatchRecord::numExtendedParameters])
{
    // A length that claims more than the input holds ends at the input's end, so the loop
    // below always reaches its end, whatever the count says.
    const uint64_t end = std::min (in.getPosition() + length, in.getSize());
    int32_t count = 0;
    if (end - in.getPosition() >= 4)
    {
        in.readInt32 (count);
        // A negative count reads pairs up to the chunk's end.
        for (int64_t i = 0; (count < 0 || i < count) && in.getPosition() + 8 <= end; ++i)
        {
            int32_t code = 0;
            int32_t value = 0;
            in.readInt32 (code);
            in.readInt32 (value);
            const int row = storedRowOfCode (code, i);
            if (row >= 0)
                values[row] = clampExtendedParameter (row, value);
        }
    }
    in.setPosition (end);
}

bool readPatchChunks (ByteInput& in, int64_t end, PatchRecord& record)
{
    resetExtendedParameters (record.extendedParameters.data());
    makeDefaultUserWave (record.userWave.data());
    record.fmxBytes.clear();
    record.fmxBigEndian = false;
    record.operatorMask = 63;

    bool hasVoice = false;
    const bool complete = forEachChunk (in, end > 0 ? static_cast<uint64_t> (end) : 0,
        [&] (uint32_t id, ByteInput& payload)
        {
            const uint64_t n = payload.getSize();
            const uint8_t* p = payload.getCurrent();
            if (id == idName)
                record.name = decodeText (payload);
            else if (id == idCatg)
                record.category = decodeText (payload);
            else if (id == idDx7v && n >= PatchRecord::voiceSize)
            {
                for (size_t i = 0; i < record.voice.size(); ++i)
                    record.voice[i] = p[i] < 128 ? p[i] : 0;
                hasVoice = true;
            }
            else if (id == idOpsw && n >= 1)
                record.operatorMask = p[0] & 63;
            else if (id == idXpar)
                readXparChunk (payload, static_cast<uint32_t> (n), record.extendedParameters.data());
            else if ((id == idFmxp || id == idFm7p) && n >= 2)
            {
                record.fmxBigEndian = p[0] != 0;
                record.fmxBytes.assign (p + 1, p + n);
            }
            else if (id == idUsrw && n >= userWaveBytes)
            {
                for (size_t i = 0; i < record.userWave.size(); ++i)
                    record.userWave[i] = readUserWavePoint (p + 2 * i);
            }
        });
    return hasVoice && complete;
}

bool readBankFile (const void* data, size_t size, PatchRecord* records, int maxRecords, std::string& bankName)
{
    ByteInput in (data, size);
    if (! readHeader (in, bankFileKind))
        return false;

    int accepted = 0;
    bool hasName = false;
    std::string name;
    forEachChunk (in, in.getSize(), [&] (uint32_t id, ByteInput& payload)
    {
        if (id == idBnam)
        {
            name = decodeText (payload);
            hasName = true;
        }
        else if (id == idPtch && records != nullptr && accepted < maxRecords)
        {
            // A rejected patch must not leave half its data in the record that the next
            // patch, or the caller's default, occupies: read into a copy, keep it on success.
            PatchRecord candidate = records[accepted];
            if (readPatchChunks (payload, static_cast<int64_t> (payload.getSize()), candidate))
                records[accepted++] = std::move (candidate);
        }
    });

    if (accepted == 0)
        return false;
    if (hasName)
        bankName = std::move (name);
    return true;
}

bool readPatchFile (const void* data, size_t size, PatchRecord& record)
{
    ByteInput in (data, size);
    if (! readHeader (in, patchFileKind))
        return false;
    PatchRecord candidate = record;
    if (! readPatchChunks (in, static_cast<int64_t> (in.getSize()), candidate))
        return false;
    record = std::move (candidate);
    return true;
}
} // namespace xdsp
