/*
 * Builds a random FMX program or shifts an existing one, in place. Building clears the matrix,
 * picks the carriers and one shared way out, direct or through unit 7, then fills each operator
 * and its envelope to suit that role. Mutation turns the amount into a strength that scales steps
 * and chances in four passes. The matrix pass runs first, and the operator pass reads the output
 * amounts it has moved. Values come from the caller's generator in draw order, so an added or
 * reordered draw changes the later ones.
 */
#include "FmxProgramRandomizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fmxrandom
{
namespace
{
using namespace xdsp;

constexpr int kRandomLastPoint = 3;   // four points
constexpr int kHoldPoint = 2;
constexpr int kRouteLimit = 100;      // matrix amounts count up to 100, pans -100..100

float asFloat (double value) noexcept { return static_cast<float> (value); }

int roundedStep (double step) noexcept { return static_cast<int> (std::lround (step)); }

// An operator's envelope: attack from level 0 to 1.0, a decay to a peak level (0.3 or more for
// a carrier), a second decay below it and the release to 0, each segment straight or, one time
// in three, curved.
void randomizeEnvelope (FmxEnvelope& env, bool carrier, PatchRandom& random)
{
    env.lastPoint = kRandomLastPoint;
    env.level[0] = 1.0f;
    const double u1 = random.unit();
    // Cubing the draw favours short attacks: 0.5 gives 800 * 0.125 + 1 = 101, where a linear draw
    // would give 401.
    env.time[0] = asFloat (800.0 * u1 * u1 * u1 + 1.0);
    env.time[1] = asFloat (2000.0 * random.unit() + 20.0);
    const double u3 = random.unit();
    const double peak = carrier ? 0.7 * u3 + 0.3 : u3;
    env.level[1] = asFloat (peak);
    env.level[3] = 0.0f;
    env.time[2] = asFloat (3000.0 * random.unit() + 50.0);
    env.level[2] = asFloat (peak * random.unit());
    env.time[3] = asFloat (1500.0 * random.unit() + 30.0);
    for (int point = 0; point <= kRandomLastPoint; ++point)
        env.slope[point] = random.below (3) == 0 ? asFloat (0.6 * random.unit() + 0.2) : 0.5f;
    env.loopStart = kHoldPoint;
    env.loopEnd = kHoldPoint;
}

void randomizeOperator (FmxProgram& p, int i, bool carrier, bool throughZ, PatchRandom& random)
{
    p.unitOn[i] = 1;
    const uint32_t r1 = random.next();
    const uint32_t r2 = random.next();
    const uint32_t r3 = random.next();
    if (carrier)
    {
        // A carrier gets one way out, at 60 to 100. With throughZ its direct output stays 0, so it
        // is heard only by way of row 7.
        p.matrix[i][throughZ ? FmxMatrix::toZ : FmxMatrix::out] = static_cast<int8_t> (r1 % 41 + 60);
        p.matrix[i][FmxMatrix::pan] = static_cast<int8_t> (static_cast<int> (r2 % 81) - 40);
        // Three of the first six ratios are 1.0, so about seven carriers in eight end up at 1.0
        // and the rest at 0.5 or 2.
        p.ratio[i] = (r3 & 3u) == 0 ? kRatios[random.below (6)] : 1.0f;
    }
    else
    {
        // An operator that draws itself takes the next one, the last wrapping to 0, so this route
        // always reaches another operator. Feedback is a separate choice below.
        int target = static_cast<int> (r1 % kFmxOperators);
        if (target == i)
            target = (target + 1) % kFmxOperators;
        p.matrix[i][target] = static_cast<int8_t> (r2 % 60 + 20);
        if (r3 % 3 == 0)
            p.matrix[i][i] = static_cast<int8_t> (random.below (60));
        p.ratio[i] = kRatios[random.below (15)];
    }
    p.offsetHz[i] = (random.next() & 3u) == 0 ? asFloat ((random.unit() - 0.5) * 2.0) : 0.0f;
    p.unitWave[i] = random.below (3) == 0 ? static_cast<uint8_t> ((random.next() & 31u) + 1) : uint8_t { 1 };
    p.velocitySens[i] = static_cast<int8_t> (random.below (60));
    p.keyRate[i] = static_cast<int8_t> (random.below (50));
    randomizeEnvelope (p.envelopes[i], carrier, random);
    p.envTempoSync[i] = 0;
}

void randomizeZFilter (FmxProgram& p, PatchRandom& random)
{
    // Carriers sent to Z have no direct route, so unit 7 must be on and feed the output or the
    // program would be silent.
    p.unitOn[7] = 1;
    p.matrix[7][FmxMatrix::out] = 90;
    p.globals[FmxGlobal::filterCutoff] = static_cast<uint8_t> (random.below (60) + 25);
    const auto resonance = static_cast<uint8_t> (random.below (70));
    p.globals[FmxGlobal::filterResonance] = resonance;
    p.globals[FmxGlobal::filterResonance2] = resonance;
    p.globals[FmxGlobal::filterEnvAmount] = static_cast<uint8_t> (random.below (60));
    const int mode = (random.next() & 3u) == 0 ? random.below (101) : 0;
    p.globals[FmxGlobal::filterMode1] = static_cast<uint8_t> (mode);
    p.globals[FmxGlobal::filterMode2] = static_cast<uint8_t> (mode);
    p.globals[FmxGlobal::filterSerial] = 100;
    p.globals[FmxGlobal::filterSpread] = static_cast<uint8_t> (random.below (60));
    p.globals[FmxGlobal::filterMix] = static_cast<uint8_t> (random.below (101));
}

// Matrix amounts move by up to 30 * strength; the sum is taken in int before the limit, so a
// full route stays full and a pan stays within its range. Empty routes between operators
// appear now and then.
void mutateMatrix (FmxProgram& p, double strength, PatchRandom& random)
{
    for (int row = 0; row <= 7; ++row)
    {
        for (int column = 0; column <= FmxMatrix::pan; ++column)
        {
            int8_t& cell = p.matrix[row][column];
            if (cell != 0)
            {
                // At strength 1 a route of 90 with a step of +25 gives 115 and is held at 100. An
                // amount that lands on 0 counts as empty in the next mutation.
                const int moved = cell + roundedStep ((2.0 * random.unit() - 1.0) * 30.0 * strength);
                cell = static_cast<int8_t> (column == FmxMatrix::pan ? std::clamp (moved, -kRouteLimit, kRouteLimit)
                                                                     : std::clamp (moved, 0, kRouteLimit));
            }
            else if (row < kFmxOperators && column <= FmxMatrix::toZ)
            {
                if (random.unit() < 0.04 * strength)
                    cell = static_cast<int8_t> (random.below (40) + 15);
            }
        }
    }
}

void mutateOperators (FmxProgram& p, double strength, PatchRandom& random)
{
    // The output test sees amounts already moved by mutateMatrix: an operator whose output has
    // just dropped to 0, or that goes out through Z alone, can change its ratio.
    for (int j = 0; j < kFmxOperators; ++j)
    {
        // An operator heard directly keeps its pitch.
        if (p.matrix[j][FmxMatrix::out] == 0 && random.unit() < 0.5 * strength)
            p.ratio[j] = kRatios[random.below (15)];
        if (random.unit() < 0.2 * strength)
            p.unitWave[j] = static_cast<uint8_t> ((random.next() & 31u) + 1);
        p.offsetHz[j] = asFloat (std::clamp (p.offsetHz[j] + (random.unit() - 0.5) * strength, -100.0, 100.0));
    }
}

// Envelopes 0-7 (the pitch envelope stays): times scale by up to 4^strength either way, levels
// move by up to 0.3 * strength; a point 0 at full level stays there.
void mutateEnvelopes (FmxProgram& p, double strength, PatchRandom& random)
{
    for (int k = 0; k <= 7; ++k)
    {
        FmxEnvelope& env = p.envelopes[k];
        const int last = std::min (env.lastPoint, kFmxMaxLastPoint);
        for (int point = 0; point <= last; ++point)
        {
            // The draw is even in octaves, so halving is as likely as doubling: at strength 0.5 a
            // time of 100 ends between 50 and 200.
            const double factor = std::exp2 ((2.0 * random.unit() - 1.0) * 2.0 * strength);
            env.time[point] = asFloat (std::clamp (env.time[point] * factor, 0.5, 30000.0));
            if (point > 0 || env.level[point] < 0.999f)
                env.level[point] = asFloat (std::clamp (env.level[point] + (random.unit() - 0.5) * 0.6 * strength, 0.0, 1.0));
        }
    }
}

// Serves plain and signed settings through low, 0 or -100. The clamp comes before the narrowing
// casts, and a negative result is stored as its two's complement byte: -20 becomes 236.
uint8_t movedGlobal (int value, double range, double strength, int low, PatchRandom& random)
{
    const int moved = value + roundedStep ((2.0 * random.unit() - 1.0) * range * strength);
    return static_cast<uint8_t> (static_cast<int8_t> (std::clamp (moved, low, 100)));
}

void mutateZFilter (FmxProgram& p, double strength, PatchRandom& random)
{
    auto& g = p.globals;
    g[FmxGlobal::filterCutoff] = movedGlobal (p.global (FmxGlobal::filterCutoff), 25.0, strength, 0, random);
    // Both resonances follow one draw from the first one's value, so a second that differed before
    // is made equal.
    const uint8_t resonance = movedGlobal (p.global (FmxGlobal::filterResonance), 20.0, strength, 0, random);
    g[FmxGlobal::filterResonance] = resonance;
    g[FmxGlobal::filterResonance2] = resonance;
    g[FmxGlobal::filterEnvAmount] = movedGlobal (p.signedGlobal (FmxGlobal::filterEnvAmount), 25.0, strength, -100, random);
    g[FmxGlobal::filterSpread] = movedGlobal (p.global (FmxGlobal::filterSpread), 20.0, strength, 0, random);
}
} // namespace

void randomizeProgram (FmxProgram& p, PatchRandom& random)
{
    // randomizeOperator writes only the cells it chooses, so without this the old program's routes
    // would remain in the new one.
    for (auto& row : p.matrix)
        std::fill (std::begin (row), std::end (row), int8_t { 0 });

    // One to three carrier marks, which may fall on the same operator.
    bool carrier[kFmxOperators] {};
    // Marks beyond the first, 0 to 2: with 2, draws of 1, 1 and 0 leave two carriers.
    const uint32_t marks = random.next() % 3;
    carrier[random.below (kFmxOperators)] = true;
    if (marks >= 1)
        carrier[random.below (kFmxOperators)] = true;
    if (marks == 2)
        carrier[random.below (kFmxOperators)] = true;
    // Decided once, so all carriers take the same way out and unit 7 is switched to match after
    // the loop.
    const bool throughZ = random.below (3) == 0;

    for (int i = 0; i < kFmxOperators; ++i)
        randomizeOperator (p, i, carrier[i], throughZ, random);
    p.unitOn[6] = 0;
    if (throughZ)
        randomizeZFilter (p, random);
    else
        p.unitOn[7] = 0;
}

void mutateProgram (FmxProgram& p, int amount, PatchRandom& random)
{
    // The limit bounds the chances as well as the steps: an amount of 250 counts as strength 1,
    // where a ratio changes one time in two.
    const double strength = std::clamp (amount, 1, 100) / 100.0;
    mutateMatrix (p, strength, random);
    mutateOperators (p, strength, random);
    mutateEnvelopes (p, strength, random);
    mutateZFilter (p, strength, random);
}
} // namespace fmxrandom
