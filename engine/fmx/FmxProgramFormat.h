#pragma once

#include "FmxProgram.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The byte image of one FMX program. Images exist in both byte orders; the order is never
// guessed from the image but passed in by whoever stores it. The writer always writes
// little-endian.
//
// Layout (S = 12 + the three string lengths; numbers are uint32 or float32):
//   0        name, comment, author: each a uint32 length (at most 4096) and the bytes
//   S        4 stamp bytes, copied as they stand in either order
//   S + 4    137 header bytes: globals[74], unitOn[9], envTempoSync[9], loopEnd[9],
//            loopStart[9], lastPoint[9] (not read back), headerReserved[9], unitWave[9]
//   S + 141  ratio[9], offsetHz[9] as float32
//   S + 213  velocitySens[9], keyRate[9], velocityRate[9], modTable[22][9] (int8)
//   S + 438  six point sections (envelope time, level, slope; curve key, value, shape),
//            each entry a count byte c (at most 32) and c + 1 float32
//   then     matrix[9][11] (int8), then trailing bytes to the end of the image
namespace xdsp
{
constexpr size_t kFmxMaxStringLength = 4096;
constexpr size_t kFmxTrailerSize = 34;
} // namespace xdsp

// Fills `program` (a blank one, see xdsp::FmxProgram::blank) from the image. Returns the number
// of bytes of known fields, or 0 when the image is not a valid program (the program is then
// partly written and must be discarded). Any thread; touches only its arguments.
size_t parseFmxProgram (const uint8_t* data, size_t size, bool bigEndian, xdsp::FmxProgram& program);

// Parses `bytes` and, on success, keeps the whole image (trailing bytes included) in the
// program's sourceBytes. False for an empty vector or a failed parse.
bool loadFmxProgramBytes (const std::vector<uint8_t>& bytes, bool bigEndian, xdsp::FmxProgram& program);

// The little-endian image. Strings longer than 4096 bytes are cut to 4096 and point counts
// to 0..32, so everything written reads back.
std::vector<uint8_t> serializeFmxProgram (const xdsp::FmxProgram& program);

// Appends the uint32 length (little-endian) and the bytes, at most 4096 of them.
void writeFmxString (std::vector<uint8_t>& out, const std::string& text);
