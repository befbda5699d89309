/*
 * Adding the result to the sum of the bytes gives a multiple of 128.
 */
#include "Dx7Checksum.h"

int dx7Checksum (const uint8_t* bytes, int length) noexcept
{
    if (bytes == nullptr || length <= 0)
        return 0;
    unsigned sum = 0;
    for (int i = 0; i < length; ++i)
        sum += bytes[i];
    return static_cast<int> ((0u - sum) & 127u);
}
