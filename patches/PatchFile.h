#pragma once

#include "PatchFileBytes.h"
#include "PatchRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The chunked bank (".kvb") and single-patch (".kvq") files. An image is the 8-byte header
// ("KVDF", uint16 version 1, uint16 kind) followed by chunks of identifier, uint32 length and
// payload, all little-endian. Everything works on memory images; callers read and write the
// files. Readers are bounded by the image and by each chunk's own level, skip what they do
// not know and never fail loudly: a false result is the only report.
namespace xdsp
{
constexpr uint16_t patchFileVersion = 1;
constexpr uint16_t patchFileKind = 1;
constexpr uint16_t bankFileKind = 2;

// Appends the complete "XPAR" chunk: identifier, length 1260, count 157, then the code and
// value of rows 0-156 (the two wheel rows are never stored).
void writeXparChunk (std::vector<uint8_t>& out, const int32_t values[PatchRecord::numExtendedParameters]);

// Appends NAME, CATG, DX7V, OPSW, XPAR, USRW and, with an FMX program, FMXP.
void writePatchChunks (std::vector<uint8_t>& out, const PatchRecord& record);

// Header of kind 1, then the patch chunks.
std::vector<uint8_t> writePatchFile (const PatchRecord& record);

// Header of kind 2, "BNAM", then one "PTCH" for each of the first count records (none when
// count <= 0).
std::vector<uint8_t> writeBankFile (const PatchRecord* records, int count, const std::string& bankName);

// Reads an "XPAR" payload of length bytes from the position and leaves the input at the
// payload's end (or at the end of the input when the length claims more than it holds).
// Stored codes set their rows, clamped to the row's range; other rows keep their values.
void readXparChunk (ByteInput& in, uint32_t length, int32_t values[PatchRecord::numExtendedParameters]);

// Reads patch chunks from the position up to the absolute position end (bounded by the
// input). Extended values, user wave, FMX program and operator mask start from their
// defaults (mask 63); voice, name and category keep what the caller put there. True when a
// full "DX7V" was read and no chunk ran past end.
bool readPatchChunks (ByteInput& in, int64_t end, PatchRecord& record);

// Reads up to maxRecords patches into records, in file order, and the bank name. True when
// at least one patch was accepted; then bankName is set when the file has a "BNAM". Records
// that receive no accepted patch, and everything on a false result, stay as they were.
bool readBankFile (const void* data, size_t size, PatchRecord* records, int maxRecords, std::string& bankName);

// Reads a single-patch image. On a false result the record stays as it was.
bool readPatchFile (const void* data, size_t size, PatchRecord& record);
} // namespace xdsp
