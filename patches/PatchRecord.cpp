/*
 * Fills a record's defaults and compares records by value. The constructor sets only the extended
 * parameters and user wave; the member initializers in the class cover the rest.
 */
#include "PatchRecord.h"

#include <cmath>
#include <cstring>

namespace xdsp
{
namespace
{
std::array<int16_t, PatchRecord::userWavePoints> buildDefaultUserWave()
{
    std::array<int16_t, PatchRecord::userWavePoints> wave {};
    const double twoPi = 6.283185307179586476925286766559;
    // Dividing by the point count leaves out the cycle's end, which would repeat point 0: point 32
    // is 32767, point 64 is 0, point 96 is -32767.
    for (int i = 0; i < PatchRecord::userWavePoints; ++i)
        wave[static_cast<size_t> (i)] = static_cast<int16_t> (std::lround (std::sin (twoPi * i / PatchRecord::userWavePoints) * 32767.0));
    return wave;
}
} // namespace

void makeDefaultUserWave (int16_t points[PatchRecord::userWavePoints])
{
    static const auto wave = buildDefaultUserWave();
    std::memcpy (points, wave.data(), sizeof (wave));
}

PatchRecord::PatchRecord()
{
    resetExtendedParameters (extendedParameters.data());
    makeDefaultUserWave (userWave.data());
}

bool PatchRecord::operator== (const PatchRecord& other) const
{
    return voice == other.voice && operatorMask == other.operatorMask
        && extendedParameters == other.extendedParameters && userWave == other.userWave
        && fmxBytes == other.fmxBytes && fmxBigEndian == other.fmxBigEndian
        && name == other.name && category == other.category;
}
} // namespace xdsp
