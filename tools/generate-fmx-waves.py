#!/usr/bin/env python3
"""Writes engine/fmx/FmxWaveData.cpp: the 32 single-cycle FMX waves, 2048 int16 points each.

Each wave is a sum of harmonics given below (amplitude relative to the strongest, phase),
sampled over one cycle, scaled so that its largest magnitude is exactly 32767, rounded, and
nudged by single steps so that the points sum to exactly zero. Every adjacent difference,
including the wrap from the last point to the first, must stay within 1300: the layers'
interpolation multiplies that difference by a 16-bit fraction in 32 bits.

Usage: tools/generate-fmx-waves.py [output path]   (default: engine/fmx/FmxWaveData.cpp)
"""

import math
import os
import sys

POINTS = 2048
PEAK = 32767
MAX_STEP = 1300

SINE = 0.0
COSINE = math.pi / 2


def odd(amps, alternate=False):
    """Odd harmonics 1, 3, 5, ... in sine phase; `alternate` flips every other sign (triangle-like)."""
    out = []
    for i, a in enumerate(amps):
        sign = -1.0 if alternate and i % 2 else 1.0
        out.append((2 * i + 1, sign * a, SINE))
    return out


def saw(count, lanczos):
    out = []
    for n in range(1, count + 1):
        sigma = 1.0
        if lanczos and n > 1:
            t = math.pi * n / (count + 1)
            sigma = math.sin(t) / t
        out.append((n, 100.0 / n * sigma, SINE))
    return out


def formant(centre, width):
    """A Gaussian spectrum around `centre` in cosine phase: a windowed burst at that harmonic."""
    out = []
    for n in range(1, 2 * centre + 4):
        a = 100.0 * math.exp(-0.5 * ((n - centre) / width) ** 2)
        if a >= 0.5:
            out.append((n, a, COSINE))
    return out


def rectified(second):
    """A band-limited half-wave rectified sine with its even harmonics scaled to `second` %."""
    scale = second / (100.0 * 4.0 / (3.0 * math.pi))  # 2nd of the plain shape: 42.4 %
    out = [(1, 100.0, SINE)]
    for k in range(1, 9):
        out.append((2 * k, scale * 100.0 * 4.0 / (math.pi * (4 * k * k - 1)), -COSINE))
    return out


WAVES = [
    [(1, 100.0, SINE)],                                                   # 1 pure sine
    odd([100, 4, 1]),                                                     # 2
    odd([100.0 / (n * n) for n in (1, 3, 5, 7, 9, 11, 13)], alternate=True),  # 3 band-limited triangle
    odd([100, 32, 17, 11, 7, 4, 2]),                                      # 4 rounded square
    saw(24, True),                                                        # 5 saw
    odd([100, 18, 5, 2], alternate=True),                                 # 6
    odd([100, 28, 9, 3], alternate=True),                                 # 7
    [(n, a, COSINE) for n, a in [(1, 78), (2, 100), (3, 60), (5, 35), (6, 30), (7, 20),
                                 (9, 12), (10, 10), (11, 7), (13, 4), (14, 3)]],  # 8 pulse-like
    saw(12, False),                                                       # 9 saw
    [(1, 100.0, SINE), (3, 100.0 / 3, SINE), (5, 20.0, SINE)],            # 10
    [(1, 100.0, SINE), (2, 50.0, SINE), (3, 100.0 / 3, SINE)],            # 11
    [(1, 100.0, SINE), (2, 71.0, SINE)],                                  # 12
    [(1, 100.0, SINE), (3, 58.0, SINE)],                                  # 13
    [(1, 100.0, SINE), (4, 50.0, SINE)],                                  # 14
    [(1, 100.0, SINE), (5, 45.0, SINE)],                                  # 15
    [(1, 100.0, SINE), (6, 41.0, SINE)],                                  # 16
    [(1, 100.0, SINE), (7, 37.0, SINE)],                                  # 17
    [(1, 100.0, SINE), (8, 35.0, SINE)],                                  # 18
    formant(2, 0.8),                                                      # 19
    formant(3, 1.0),                                                      # 20
    formant(4, 1.2),                                                      # 21
    formant(5, 1.4),                                                      # 22
    formant(6, 1.6),                                                      # 23
    formant(8, 2.0),                                                      # 24
    formant(10, 2.4),                                                     # 25
    odd([100, 20, 7, 2], alternate=True),                                 # 26
    rectified(42.0),                                                      # 27
    rectified(59.0),                                                      # 28
    [(1, 70.0, SINE), (2, 100.0, SINE), (3, 40.0, SINE)],                 # 29
    [(1, 80.0, SINE), (2, 100.0, COSINE), (3, 30.0, SINE), (4, 10.0, SINE)],  # 30
    [(1, 100.0, SINE), (3, 60.0, SINE), (4, 50.0, SINE)],                 # 31
    [(1, 100.0, SINE), (3, 71.0, SINE), (4, 73.0, SINE)],                 # 32
]


def render(harmonics):
    raw = []
    for i in range(POINTS):
        x = 2.0 * math.pi * i / POINTS
        raw.append(sum(a * math.sin(n * x + phase) for n, a, phase in harmonics))
    mean = sum(raw) / POINTS
    raw = [v - mean for v in raw]
    scale = PEAK / max(abs(v) for v in raw)
    exact = [v * scale for v in raw]
    points = [int(math.floor(v + 0.5)) for v in exact]
    peak_index = max(range(POINTS), key=lambda i: abs(exact[i]))
    points[peak_index] = PEAK if exact[peak_index] > 0 else -PEAK

    # Bring the sum to zero by moving the points whose rounding went furthest the other way.
    total = sum(points)
    direction = -1 if total > 0 else 1
    candidates = sorted((i for i in range(POINTS) if i != peak_index),
                        key=lambda i: direction * (points[i] - exact[i]))
    for i in candidates[:abs(total)]:
        points[i] += direction
    return points


def check(number, points):
    assert len(points) == POINTS
    assert sum(points) == 0, number
    assert max(abs(p) for p in points) == PEAK, number
    step = max(abs(points[(i + 1) % POINTS] - points[i]) for i in range(POINTS))
    assert step <= MAX_STEP, (number, step)
    return step


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "engine", "fmx", "FmxWaveData.cpp")
    lines = [
        "// Generated by tools/generate-fmx-waves.py: do not edit by hand.",
        "// The 32 FMX waves, one cycle of 2048 points each: zero mean, peak magnitude 32767,",
        "// adjacent points (with the wrap) at most 1300 apart.",
        '#include "FmxWaves.h"',
        "",
        "const int16_t fmxWaveTables[kFmxWaveCount][kFmxWavePoints] = {",
    ]
    for number, harmonics in enumerate(WAVES, start=1):
        points = render(harmonics)
        step = check(number, points)
        lines.append("    // wave %d (largest step %d)" % (number, step))
        lines.append("    {")
        for row in range(0, POINTS, 16):
            lines.append("        " + ", ".join("%d" % p for p in points[row:row + 16]) + ",")
        lines.append("    },")
    lines.append("};")
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
