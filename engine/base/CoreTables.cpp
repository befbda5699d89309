#include "CoreTables.h"

namespace
{
// The double nearest 2^(1/1024); the running product of it reproduces
// round(2^30 * 2^(i/1024)) exactly for every entry.
constexpr double kStep = 1.0006771306930664;

constexpr CoreTable makePow2Table()
{
    CoreTable t {};
    t.entries[0].value = 1 << 30;
    double x = 1074468887.5454595;  // 2^30 * 2^(1/1024)
    for (int i = 1; i < 1024; ++i)
    {
        t.entries[i].value = static_cast<int32_t> (static_cast<int64_t> (x + 0.5));
        x *= kStep;
    }
    for (int i = 0; i < 1023; ++i)
        t.entries[i].delta = t.entries[i + 1].value - t.entries[i].value;
    t.entries[1023].delta = static_cast<int32_t> (2147483648LL - t.entries[1023].value);
    return t;
}

// One sine cycle by rotating a 2^30 vector through 2 pi / 1024 steps with 64-bit products,
// so the table is the same on every compiler and machine.
constexpr CoreTable makeSineTable()
{
    CoreTable t {};
    constexpr int64_t c = 1073721611;  // round(cos(2 pi / 1024) * 2^30)
    constexpr int64_t s = 6588356;     // round(sin(2 pi / 1024) * 2^30)
    int32_t u = 1 << 30;
    int32_t v = 0;
    for (int i = 0; i < 512; ++i)
    {
        t.entries[i].value = (v + 32) >> 6;
        t.entries[i + 512].value = -((v + 32) >> 6);
        const int64_t rotatedV = (u * s + v * c + (1LL << 29)) >> 30;
        const int64_t rotatedU = (u * c - v * s + (1LL << 29)) >> 30;
        u = static_cast<int32_t> (rotatedU);
        v = static_cast<int32_t> (rotatedV);
    }
    for (int i = 0; i < 1023; ++i)
        t.entries[i].delta = t.entries[i + 1].value - t.entries[i].value;
    t.entries[1023].delta = -t.entries[1023].value;
    return t;
}
} // namespace

constexpr CoreTable pow2TableData = makePow2Table();
constexpr CoreTable sineTableData = makeSineTable();

const CoreTable pow2Table = pow2TableData;
const CoreTable sineTable = sineTableData;

static_assert (pow2TableData.entries[0].value == 1073741824);
static_assert (pow2TableData.entries[1023].value == 2146030505);
static_assert (pow2TableData.entries[1023].delta == 1453143);
static_assert (sineTableData.entries[256].value == 16777216);

// The vector kernels multiply a sine delta by the 14-bit fraction in 32 bits.
constexpr bool sineDeltasTimesFractionFit32Bits()
{
    for (const auto& e : sineTableData.entries)
        if ((e.delta < 0 ? -int64_t { e.delta } : int64_t { e.delta }) * 0x3FFF > INT32_MAX)
            return false;
    return true;
}
static_assert (sineDeltasTimesFractionFit32Bits());
