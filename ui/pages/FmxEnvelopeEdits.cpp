/*
 * Converts between envelope or key-curve data and graph pixels, and edits that data in place. An
 * envelope stores each segment's duration, so a point's absolute time is a running sum and edits
 * must decide what happens to the points behind it; a curve stores absolute keys and needs only
 * their order kept. Callers pass the same time scale to the drawing and the mouse conversions, or
 * a click would miss the point it aims at.
 */
#include "FmxEnvelopeEdits.h"

#include <algorithm>
#include <cmath>

namespace kvui::fmxedit
{
namespace
{
constexpr float kAxisLeft = 354.0f, kAxisWidth = 490.0f;
// The key curves' values run between 490 and 558, below their caption line.
constexpr float kCurveLeft = 352.0f, kCurveWidth = 494.0f, kCurveCentre = 524.0f, kCurveHalf = 34.0f;
constexpr float kHitRadius = 10.0f;

// Pixels from the graph's base line (level 0) up to level 1: level 1 lies at y 292, below
// the status line and the LOOP and TEMPO buttons, so no point covers them.
float levelHeight (bool pitch) noexcept
{
    // Tied to baseY: 418 - 126 and 456 - 164 both give 292. The pitch graph also runs downwards,
    // with level -1 at y 544.
    return pitch ? 126.0f : 164.0f;
}

int heldLastPoint (int32_t lastPoint) noexcept
{
    // Keeps loops over the points inside the arrays even if the stored value is out of range.
    return std::clamp (lastPoint, 0, xdsp::kFmxMaxLastPoint);
}

// Of points 0..last (pointOf (i)), the one nearest (x, y) closer than the hit radius, the
// first of equally near ones; -1 for none.
template <typename PointOf>
int nearestOf (int last, float x, float y, PointOf pointOf) noexcept
{
    int best = -1;
    // Starting at the radius lets one strict comparison reject points 10 or more pixels away and
    // keep the first of equals.
    float bestDistance = kHitRadius;
    for (int i = 0; i <= last; ++i)
    {
        const Point p = pointOf (i);
        const float d = std::hypot (p.x - x, p.y - y);
        if (d < bestDistance)
        {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// Entries [from, last] of the arrays one place up.
template <typename... Arrays>
void openGap (int from, int last, Arrays&... arrays) noexcept
{
    // Runs from the top down so that no entry is overwritten before it is copied. Writes entry
    // last + 1, which has to exist; entry from keeps its old value until the caller sets it.
    for (int i = last; i >= from; --i)
        ((arrays[i + 1] = arrays[i]), ...);
}

// Entries [at + 1, last] one place down over entry at; the freed last entry becomes 0.
template <typename... Arrays>
void closeGap (int at, int last, Arrays&... arrays) noexcept
{
    for (int i = at; i < last; ++i)
        ((arrays[i] = arrays[i + 1]), ...);
    ((arrays[last] = 0.0f), ...);
}
} // namespace

int lastPoint (const xdsp::FmxEnvelope& envelope) noexcept { return heldLastPoint (envelope.lastPoint); }
int lastPoint (const xdsp::FmxCurve& curve) noexcept { return heldLastPoint (curve.lastPoint); }

double totalTime (const xdsp::FmxEnvelope& envelope) noexcept
{
    double total = 0.0;
    for (int i = 0; i <= lastPoint (envelope); ++i)
        total += envelope.time[i];
    return total;
}

double timeScaleFor (const xdsp::FmxEnvelope& envelope) noexcept
{
    // Leaves room to the right of the last point: a total of 1000 ms gives a scale of 1150. The
    // floor of 1 keeps timeToX from dividing by zero on an empty envelope.
    return std::max (1.0, 1.15 * totalTime (envelope));
}

float timeToX (double t, double timeScale) noexcept
{
    // The square root widens short times: at a scale of 1000, 250 ms lies halfway along, at x 599.
    return kAxisLeft + kAxisWidth * static_cast<float> (std::sqrt (std::max (0.0, t) / timeScale));
}

float baseY (bool pitch) noexcept
{
    return pitch ? 418.0f : 456.0f;
}

float levelToY (double level, bool pitch) noexcept
{
    return baseY (pitch) - levelHeight (pitch) * static_cast<float> (level);
}

double timeAtX (float x, double timeScale) noexcept
{
    const double m = (static_cast<double> (x) - kAxisLeft) / kAxisWidth;
    // Tested before squaring, which would turn a position left of the axis into a positive time.
    if (m < 0.0)
        return 0.0;
    return m > 1.0 ? timeScale : timeScale * m * m;
}

double levelAtY (float y, bool pitch) noexcept
{
    const double level = (static_cast<double> (baseY (pitch)) - y) / levelHeight (pitch);
    return std::clamp (level, pitch ? -1.0 : 0.0, 1.0);
}

Point pointAt (const xdsp::FmxEnvelope& envelope, int i, double timeScale, bool pitch) noexcept
{
    // Includes time[i], the segment that leads up to point i.
    double t = 0.0;
    for (int j = 0; j <= i; ++j)
        t += envelope.time[j];
    return { timeToX (t, timeScale), levelToY (envelope.level[i], pitch) };
}

std::vector<Point> curvePath (const xdsp::FmxEnvelope& envelope, double timeScale, bool pitch)
{
    std::vector<Point> path { { kAxisLeft, baseY (pitch) } };
    double s0 = 0.0, l0 = 0.0;
    for (int i = 0; i <= lastPoint (envelope); ++i)
    {
        const double s1 = s0 + envelope.time[i], l1 = envelope.level[i];
        // Slope 0.5 gives k = 0, a straight segment; slopes 0 and 1 give -8.75 and 8.75.
        const double k = (envelope.slope[i] - 0.5) * 17.5;
        for (int j = 1; j <= 12; ++j)
        {
            const double u = j / 12.0;
            // An exponential scaled to run from 0 to 1; positive k moves early, so slope 1 is at
            // about 0.99 by mid-segment. Near k = 0 the formula tends to 0 / 0, hence the straight
            // case.
            const double v = std::abs (k) < 0.001 ? u : (1.0 - std::exp (-k * u)) / (1.0 - std::exp (-k));
            path.push_back ({ timeToX (s0 + u * (s1 - s0), timeScale), levelToY (l0 + (l1 - l0) * v, pitch) });
        }
        s0 = s1;
        l0 = l1;
    }
    return path;
}

int nearestPoint (const xdsp::FmxEnvelope& envelope, float x, float y, double timeScale, bool pitch) noexcept
{
    return nearestOf (lastPoint (envelope), x, y, [&] (int i) { return pointAt (envelope, i, timeScale, pitch); });
}

bool addPoint (xdsp::FmxEnvelope& e, double t, double level) noexcept
{
    const int n = lastPoint (e);
    if (n >= kMaxLastPoint)
        return false;
    double start = 0.0;
    // Stays n + 1, an append, unless a segment ends after t. A t exactly on a point falls into the
    // segment behind it.
    int at = n + 1;
    for (int i = 0; i <= n; ++i)
    {
        if (start + e.time[i] > t)
        {
            at = i;
            break;
        }
        start += e.time[i];
    }
    if (at <= n)
    {
        openGap (at, n, e.time, e.level, e.slope);
        // Splits the segment so that later points keep their times: one from 100 to 300 ms cut at
        // 150 becomes 50 and 150. The 0.5 ms minimum can push them back slightly.
        e.time[at] = static_cast<float> (std::max (0.5, t - start));
        e.time[at + 1] = std::max (0.5f, e.time[at + 1] - e.time[at]);
        // Loop points at or behind the insertion move up with their points.
        if (e.loopStart >= at)
            ++e.loopStart;
        if (e.loopEnd >= at)
            ++e.loopEnd;
    }
    else
        e.time[at] = static_cast<float> (std::max (1.0, t - start));
    e.level[at] = static_cast<float> (level);
    e.slope[at] = 0.5f;
    e.lastPoint = n + 1;
    return true;
}

bool deletePoint (xdsp::FmxEnvelope& e, int p) noexcept
{
    const int n = lastPoint (e);
    if (n <= 1 || p < 0 || p > n)
        return false;
    // The next segment takes over the removed duration, so later points stay where they are;
    // removing the last point just shortens the envelope.
    if (p < n)
        e.time[p + 1] += e.time[p];
    closeGap (p, n, e.time, e.level, e.slope);
    e.lastPoint = n - 1;
    // Points after p moved down one place; the loop points move with them.
    if (e.loopStart > p)
        --e.loopStart;
    if (e.loopEnd > p)
        --e.loopEnd;
    // Needed when the loop ended on the removed last point, whose index no longer exists.
    e.loopEnd = std::min (e.loopEnd, e.lastPoint);
    e.loopStart = std::min ({ e.loopStart, e.lastPoint, e.loopEnd });
    return true;
}

void setLoopStart (xdsp::FmxEnvelope& e, int p) noexcept
{
    // Pushes the end along so that start never passes it: with a loop of 1..3, start 5 gives 5..5,
    // which loopOn reports as off.
    e.loopStart = p;
    e.loopEnd = std::max (e.loopEnd, p);
}

void setLoopEnd (xdsp::FmxEnvelope& e, int p) noexcept
{
    e.loopEnd = p;
    e.loopStart = std::min (e.loopStart, p);
}

void movePoint (xdsp::FmxEnvelope& e, int p, double t, double level) noexcept
{
    double before = 0.0;
    for (int i = 0; i < p; ++i)
        before += e.time[i];
    // Only this duration changes, so the points behind p shift by the same amount. p itself isn't
    // checked and must be an existing point.
    e.time[p] = static_cast<float> (std::max (0.5, t - before));
    e.level[p] = static_cast<float> (level);
}

xdsp::FmxEnvelope oneShotLine (const xdsp::FmxEnvelope& e) noexcept
{
    const int n = lastPoint (e);
    // The loop end divides the envelope: the peak and attack come from the points up to it, the
    // release from those behind it.
    const int sustain = std::clamp (e.loopEnd, 0, n);
    float peak = 0.0f;
    for (int i = 0; i <= sustain; ++i)
        peak = std::max (peak, e.level[i]);
    double attack = 0.0;
    for (int i = 0; i <= sustain; ++i)
    {
        attack += e.time[i];
        // The attack ends at the first point that reaches the peak, within a small tolerance.
        if (e.level[i] >= peak - 0.0001f)
            break;
    }
    double release = 0.0;
    for (int i = sustain + 1; i <= n; ++i)
        release += e.time[i];
    // At least 10 ms when points follow the loop end, and 150 ms when there are none.
    release = sustain < n ? std::max (10.0, release) : 150.0;

    xdsp::FmxEnvelope line;
    line.time[0] = static_cast<float> (std::max (1.0, attack));
    line.time[1] = 100.0f;
    line.time[2] = static_cast<float> (release);
    line.level[0] = line.level[1] = peak;
    line.slope[0] = line.slope[1] = line.slope[2] = 0.5f;
    line.lastPoint = 2;
    // Equal loop points mean no loop; both sit on point 1, the end of the hold.
    line.loopStart = line.loopEnd = 1;
    return line;
}

float curveRange (int curve) noexcept
{
    return curve < xdsp::kFmxOperators ? 24.0f : 64.0f;
}

Point curvePointAt (const xdsp::FmxCurve& c, int i, float range) noexcept
{
    return { kCurveLeft + kCurveWidth * c.key[i] / 127.0f, kCurveCentre - kCurveHalf * c.value[i] / range };
}

float curveCentreY() noexcept
{
    return kCurveCentre;
}

float keyAtX (float x) noexcept
{
    return std::clamp ((x - kCurveLeft) / kCurveWidth * 127.0f, 0.0f, 127.0f);
}

float curveValueAtY (float y, float range) noexcept
{
    return std::clamp ((kCurveCentre - y) / kCurveHalf * range, -range, range);
}

int nearestCurvePoint (const xdsp::FmxCurve& c, float x, float y, float range) noexcept
{
    return nearestOf (lastPoint (c), x, y, [&] (int i) { return curvePointAt (c, i, range); });
}

bool addCurvePoint (xdsp::FmxCurve& c, float key, float value) noexcept
{
    const int n = lastPoint (c);
    if (n >= kMaxLastPoint)
        return false;
    int at = n + 1;
    for (int i = 0; i <= n; ++i)
        if (c.key[i] > key)
        {
            at = i;
            break;
        }
    openGap (at, n, c.key, c.value, c.shape);
    c.key[at] = key;
    c.value[at] = value;
    c.shape[at] = 0.5f;
    c.lastPoint = n + 1;
    return true;
}

bool removeCurvePoint (xdsp::FmxCurve& c, int i) noexcept
{
    const int n = lastPoint (c);
    if (n <= 1 || i < 0 || i > n)
        return false;
    // Keys are absolute, so the neighbours need no correction as they do in deletePoint.
    closeGap (i, n, c.key, c.value, c.shape);
    c.lastPoint = n - 1;
    return true;
}

void moveCurvePoint (xdsp::FmxCurve& c, int i, float key, float value) noexcept
{
    const int n = lastPoint (c);
    // Between neighbours at keys 40 and 60, a drag to 75 stops at 60, which keeps the order that
    // addCurvePoint searches by. The end points have a neighbour on one side only.
    if (i > 0)
        key = std::max (key, c.key[i - 1]);
    if (i < n)
        key = std::min (key, c.key[i + 1]);
    c.key[i] = key;
    c.value[i] = value;
}
} // namespace kvui::fmxedit
