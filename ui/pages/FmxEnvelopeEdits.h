#pragma once

#include "engine/fmx/FmxProgram.h"

#include <vector>

// The FMX view's envelope and key-scaling graphs as numbers: where points lie on the view
// (square-root time axis), what a mouse position means, and the edits the graphs make.
// Plain functions, shared by the view's paint, its mouse handling and the tests.
namespace kvui::fmxedit
{
constexpr int kPitchEnvelope = 8;
constexpr int kMaxLastPoint = 31;  // the editors make at most 32 points

struct Point
{
    float x = 0.0f, y = 0.0f;
};

// Points 0..n of an envelope or curve, n = lastPoint held to 0..32.
int lastPoint (const xdsp::FmxEnvelope& envelope) noexcept;
int lastPoint (const xdsp::FmxCurve& curve) noexcept;

// The envelope graph of slot e: time in ms, level 0..1 (the pitch slot -1..1).
double totalTime (const xdsp::FmxEnvelope& envelope) noexcept;
double timeScaleFor (const xdsp::FmxEnvelope& envelope) noexcept;  // max(1, 1.15 x total)
float timeToX (double t, double timeScale) noexcept;
float levelToY (double level, bool pitch) noexcept;
double timeAtX (float x, double timeScale) noexcept;    // 0 left of the axis, timeScale right of it
double levelAtY (float y, bool pitch) noexcept;         // clamped to the slot's range
float baseY (bool pitch) noexcept;
// Point i on the graph.
Point pointAt (const xdsp::FmxEnvelope& envelope, int i, double timeScale, bool pitch) noexcept;
// The curve through all points, 12 steps per segment shaped by its slope, from (354, base).
std::vector<Point> curvePath (const xdsp::FmxEnvelope& envelope, double timeScale, bool pitch);

// The point nearest (x, y) closer than 10 pixels (the first of equally near ones), else -1.
int nearestPoint (const xdsp::FmxEnvelope& envelope, float x, float y, double timeScale, bool pitch) noexcept;

// Edits; each returns whether it changed the envelope.
// A point at absolute time t and that level, inside the segment that holds t or appended.
bool addPoint (xdsp::FmxEnvelope& envelope, double t, double level) noexcept;
// Point p removed while more than two remain; the loop points keep their points.
bool deletePoint (xdsp::FmxEnvelope& envelope, int p) noexcept;
void setLoopStart (xdsp::FmxEnvelope& envelope, int p) noexcept;
void setLoopEnd (xdsp::FmxEnvelope& envelope, int p) noexcept;
// Point p dragged to absolute time t (at least 0.5 ms after the point before) and level.
void movePoint (xdsp::FmxEnvelope& envelope, int p, double t, double level) noexcept;
inline bool loopOn (const xdsp::FmxEnvelope& envelope) noexcept { return envelope.loopStart < envelope.loopEnd; }
// The one-shot line that LOOP off makes of a looping envelope: attack to its peak, a hold of
// 100 ms, its release.
xdsp::FmxEnvelope oneShotLine (const xdsp::FmxEnvelope& envelope) noexcept;

// The key-scaling graph of curve c: keys 0..127, values within +-range (24 dB for A-F, 64
// semitones for X and Z).
float curveRange (int curve) noexcept;
float curveCentreY() noexcept;  // value 0
Point curvePointAt (const xdsp::FmxCurve& curve, int i, float range) noexcept;
float keyAtX (float x) noexcept;
float curveValueAtY (float y, float range) noexcept;
int nearestCurvePoint (const xdsp::FmxCurve& curve, float x, float y, float range) noexcept;
bool addCurvePoint (xdsp::FmxCurve& curve, float key, float value) noexcept;
bool removeCurvePoint (xdsp::FmxCurve& curve, int i) noexcept;
// Point i to that key, held between its neighbours' keys, and value.
void moveCurvePoint (xdsp::FmxCurve& curve, int i, float key, float value) noexcept;
} // namespace kvui::fmxedit
