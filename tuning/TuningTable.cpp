/*
 * Computes pitch and scale position for every key of the table from a scale and a keyboard
 * mapping. The constructor first validates both, then finds the working scale length, the
 * reference key's degree and its distance from the scale root, and last fills the three arrays.
 * Pitches are base-2 logarithms relative to key 0, so the default reference pitch of 32 gives 5.
 * Each key is placed by a step index t and a count q of whole scale periods.
 */
#include "TuningTable.h"

#include "ScaleText.h"
#include "TuningError.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Tunings
{
namespace
{
// Key and degree arithmetic is 64-bit: keys, middle note and entries come from text, and
// their differences leave the int range.
int64_t floorDiv (int64_t a, int64_t b) noexcept
{
    // Division in C++ rounds toward zero, so keys below the root need this correction: -1 by 12
    // gives quotient -1 and remainder 11, not 0 and -1.
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int64_t floorMod (int64_t a, int64_t b) noexcept { return a - floorDiv (a, b) * b; }

// The scale repeated `repeats` times without copying it: degree t beyond the scale lies
// whole periods (the cents of the last step) above degree t mod noteCount, given in cents.
class RepeatedScale
{
public:
    // Needs noteCount of at least 1 and no more than the number of steps. It keeps a reference, so
    // the steps must outlive it.
    RepeatedScale (const std::vector<ScaleStep>& s, int64_t noteCount) noexcept
        : steps (s), count (noteCount), periodCents (s[static_cast<size_t> (noteCount - 1)].cents) {}

    // Index 0 is the first step above the root, and t must not be negative. With the 12-tone
    // scale, t = 14 takes step 2 (300 cents) plus one period of 1200, giving 1500 / 1200 + 1 =
    // 2.25.
    double value (int64_t t) const noexcept
    {
        if (t < count)
            return steps[static_cast<size_t> (t)].value;
        const int64_t copy = t / count;
        const double cents = steps[static_cast<size_t> (t % count)].cents + static_cast<double> (copy) * periodCents;
        return cents / 1200.0 + 1.0;
    }

private:
    const std::vector<ScaleStep>& steps;
    int64_t count;
    double periodCents;
};
} // namespace

TuningTable::TuningTable() : TuningTable (scaleFromText (twelveToneEqualScaleText), KeyMap()) {}

TuningTable::TuningTable (const ScaleDefinition& s, const KeyMap& k) : scale (s), mapping (k)
{
    const int64_t baseCount = s.noteCount;
    if (baseCount < 1)
        throw TuningError ("Unable to tune to a scale with no notes. Your scale provided "
                           + std::to_string (s.noteCount) + " notes.");
    if (s.steps.size() < static_cast<size_t> (baseCount)) // only a scale made in code can lack steps
        throw TuningError ("Read fewer notes than count in file. Count = " + std::to_string (s.noteCount)
                           + " notes. Array size = " + std::to_string (s.steps.size()));

    const int64_t m = k.mapSize;
    // The fill loop indexes entries with 0..m-1, so a mapping made in code must pass this test
    // too.
    if (m < 0 || (m > 0 && k.entries.size() != static_cast<size_t> (m)))
        throw TuningError ("Different number of keys than mapping file indicates. Count is "
                           + std::to_string (k.mapSize) + " and we parsed "
                           + std::to_string (k.entries.size()) + " keys.");

    // The middle note moves by whole mapping periods until the reference key lies in its period.
    const int64_t T = k.referenceKey;
    int64_t M = k.middleNote;
    // For example, middle note 48, reference key 69 and size 12 give 69 - (21 mod 12) = 60. The
    // keys' pitches relative to each other depend on this moved root.
    if (m > 0)
        M = T - floorMod (T - M, m);

    // Entries beyond the scale's degrees repeat the scale, each copy one period higher.
    int64_t repeats = 1;
    for (const int e : k.entries)
    {
        // Entry 14 on a 12-note scale needs two copies. Unmapped entries of -1 round up to zero
        // and never raise the count.
        const double r = std::ceil (static_cast<double> (e) / static_cast<double> (baseCount));
        if (r > maxScaleRepeats || r * static_cast<double> (baseCount) > INT_MAX)
            throw TuningError ("Unable to apply mapping entry " + std::to_string (e) + " to scale of size "
                               + std::to_string (baseCount) + ". Mapping entries may reach at most "
                               + std::to_string (maxScaleRepeats) + " times the scale size.");
        repeats = std::max (repeats, static_cast<int64_t> (r));
    }
    int64_t c = baseCount;
    int64_t O = k.octaveDegree;
    if (repeats > 1)
    {
        c = baseCount * repeats;
        // The octave degree grows with the copies: 12 becomes 24 for two. If none was given, the
        // whole repeated scale takes its place.
        O = O * repeats != 0 ? O * repeats : c;
    }
    if (O > c)
        throw TuningError ("Unable to apply mapping of size " + std::to_string (O)
                           + " to smaller scale of size " + std::to_string (c));

    const RepeatedScale working (s.steps, baseCount);
    // The 1 taken off here cancels the 1 that every step value carries, so the sums below need no
    // further correction.
    const double base = std::log (k.referencePitch) / 0.6931471805599453 - 1.0;
    // Length of the whole working scale in octaves; two copies of an octave scale give 2.
    const double period = working.value (c - 1) - 1.0;

    // Scale degree of the reference key.
    int64_t degree = T - M;
    // The middle note was moved into the reference key's mapping period, so the index here is
    // already 0..m-1. Without a mapped reference key there is no degree to anchor the tuning to.
    if (m > 0)
    {
        const int64_t x = floorMod (degree, m);
        degree = k.entries[static_cast<size_t> (x)];
        if (degree < 0)
            throw TuningError ("Keyboard mapping is tuning an unmapped key. Your tuning mapping is mapping key "
                               + std::to_string (T) + " as the tuning constant note, but that is scale note "
                               + std::to_string (x) + " given your scale root of " + std::to_string (k.middleNote)
                               + " which your mapping does not assign. Please set your tuning constant note to a mapped key.");
    }

    // The reference key's distance above the scale root in octaves, its degree brought into
    // 0..c by whole periods.
    double shift = 0.0;
    if (degree < 0)
    {
        // Rounds up to the periods needed to reach 0 or more. With c = 12, degree -1 becomes 11
        // with a shift of one period, so the offset is 11/12 - 1 = -1/12 octave in equal
        // temperament.
        const int64_t periods = (-degree + c - 1) / c;
        degree += periods * c;
        shift = static_cast<double> (periods) * period;
    }
    else if (degree > c)
    {
        const int64_t periods = (degree - 1) / c; // leaves degree in 1..c
        degree -= periods * c;
        shift = -static_cast<double> (periods) * period;
    }
    // Degree 0 is the implicit root and has no step, hence the separate case. Degree 21 over 12
    // equal steps was reduced to 9 with shift -1, giving 0.75 + 1 = 1.75 octaves.
    const double offset = (degree == 0 ? 0.0 : working.value (degree - 1) - 1.0) - shift;
    const bool octaveDegreeMode = O > 0 && O != m;

    for (int j = 0; j < keyCount; ++j)
    {
        const int64_t n = j + lowestKey;
        const int64_t i = n - M;
        int64_t t = 0, q = 0, position = 0;

        // The reference key is set directly, so it gets its pitch without the rounding of the
        // general sum.
        if (n == T)
        {
            logFrequency[static_cast<size_t> (j)] = base + 1.0;
            scalePosition[static_cast<size_t> (j)] = static_cast<int> (floorMod (degree, c));
            frequency[static_cast<size_t> (j)] = std::pow (2.0, logFrequency[static_cast<size_t> (j)]);
            continue;
        }
        if (m == 0)
        {
            // Steps start one above the root, so the root itself is the last step of the period
            // below. With the defaults, key 60 gives v = -1, t = 11, q = -1, and -1 + 2 + 4 = 5.
            const int64_t v = i - 1;
            t = floorMod (v, c);
            q = floorDiv (v, c);
            position = floorMod (t + 1, c);
        }
        else
        {
            const int64_t r = floorDiv (i, m);
            const int64_t e = k.entries[static_cast<size_t> (floorMod (i, m))];
            // An unmapped key still gets a pitch, one octave below the reference key; position -1
            // is what marks it.
            if (e < 0)
            {
                scalePosition[static_cast<size_t> (j)] = -1;
                logFrequency[static_cast<size_t> (j)] = 0.0 + base;
                frequency[static_cast<size_t> (j)] = std::pow (2.0, logFrequency[static_cast<size_t> (j)]);
                continue;
            }
            if (octaveDegreeMode)
            {
                // Here each mapping period moves the pitch by one whole scale period. Entry 0
                // takes degree O from the period below, which is the root when O equals c. With m
                // = 7 and O = c = 12, an entry 2 one mapping period up gives t = 1, q = 1.
                t = e != 0 ? e - 1 : O - 1;
                q = e != 0 ? r : r - 1;
                position = floorMod (e != 0 ? e : O, c);
            }
            else
            {
                // Here each mapping period advances m scale degrees, so the pitch repeats with the
                // mapping only if m is a multiple of c.
                const int64_t v = r * m + e - 1;
                t = floorMod (v, c);
                q = floorDiv (v, c);
                position = floorMod (t + 1, c);
            }
        }
        // Octaves above the root minus the reference key's own distance, placed on the reference
        // pitch.
        logFrequency[static_cast<size_t> (j)] = ((period * static_cast<double> (q) + working.value (t)) - offset) + base;
        scalePosition[static_cast<size_t> (j)] = static_cast<int> (position);
        frequency[static_cast<size_t> (j)] = std::pow (2.0, logFrequency[static_cast<size_t> (j)]);
    }
}
} // namespace Tunings
