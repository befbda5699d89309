#pragma once

#include <cstdint>

// The DX7 bulk-dump checksum: (0 - sum of the bytes) & 127; 0 for a length of 0 or less.
int dx7Checksum (const uint8_t* bytes, int length) noexcept;
