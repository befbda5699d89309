#pragma once

#include "FmxProgram.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Program files (".f7p", ".f7a", ".f7b") are streams in which each program image follows an
// 8-byte marker, uint32 102 then uint32 8381, in the byte order of the images behind it.
// Bytes before the first marker are a header and skipped; an image runs to the next marker
// of the same order or to the end.
constexpr size_t kFmxMaxListPrograms = 128;

// The programs of the stream that parse, in stream order and at most 128, each with its
// image in sourceBytes and the stream's byte order; possibly none. Any thread; allocates.
std::vector<xdsp::FmxProgram> parseFmxProgramList (const uint8_t* data, size_t size);
