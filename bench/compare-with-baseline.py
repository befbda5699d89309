#!/usr/bin/env python3
"""Speed of the whole plug-in against an older commit, side by side in one run.

Exports the baseline commit into a separate work tree (by default under /tmp), builds its
VST 3 bundle there and this tree's bundle with the hosted benchmark (bench/host), then runs
the benchmark on both bundles alternately for several rounds and prints the medians and
the fastest rounds with their ratios: how many times faster this tree renders the idle
plug-in (fresh, and after a note that has died away), 1, 4 and 16 held notes, and 50 instances of one note each in one process (their
total load). With --callgrind it also counts the instructions of one block of each case
under valgrind (independent of the machine's load), and with --startup it times loading
the bundle and making its first instance, each round in a fresh process. These machines
are shared and noisy: the figures are a report, nothing here asserts them.

    bench/compare-with-baseline.py [--baseline a963153] [--rounds 7] [--jobs 3] [--callgrind] [--startup 9]
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# (benchmark, label, case for --count-blocks)
BENCHMARKS = [
    ("BM_HostedIdle", "idle", "idle"),
    ("BM_HostedIdleAfterNote", "idle, note gone", "after"),
    ("BM_Hosted1Note", "1 held note", "1"),
    ("BM_Hosted4Notes", "4 held notes", "4"),
    ("BM_Hosted16Notes", "16 held notes", "16"),
    ("BM_Hosted50InstancesOf1Note", "50 x 1 note", "50x1"),
]
COUNTED_BLOCKS = (20, 60)  # two runs: their difference is the blocks alone
BUNDLE = os.path.join("Kovra_artefacts", "Release", "VST3", "Kovra.vst3")


def run(command, **kwargs):
    print("+ " + " ".join(command), file=sys.stderr, flush=True)
    subprocess.run(command, check=True, **kwargs)


def configure_and_build(source, build, targets, jobs, extra=()):
    generator = ["-G", "Ninja"] if shutil.which("ninja") else []
    run(["cmake", "-S", source, "-B", build, *generator, "-DCMAKE_BUILD_TYPE=Release", *extra],
        stdout=subprocess.DEVNULL)
    run(["cmake", "--build", build, "-j", str(jobs), "--target", *targets], stdout=subprocess.DEVNULL)


def export_commit(commit, destination):
    """The commit's files (no repository) in destination, once: a finished export is marked."""
    marker = os.path.join(destination, ".exported")
    if os.path.exists(marker):
        return
    shutil.rmtree(destination, ignore_errors=True)
    os.makedirs(destination)
    archive = subprocess.Popen(["git", "-C", ROOT, "archive", "--format=tar", commit], stdout=subprocess.PIPE)
    run(["tar", "-x", "-C", destination], stdin=archive.stdout)
    if archive.wait() != 0:
        sys.exit("git archive %s failed" % commit)
    open(marker, "w").close()


def measure(bench, bundle, min_time, names):
    """One run of the hosted benchmarks named on one bundle: {name: (cpu ns per block, rms)}."""
    env = dict(os.environ, KOVRA_BENCH_BUNDLE=bundle)
    pattern = "^(%s)(/.*)?$" % "|".join(names)
    out = subprocess.run([bench, "--benchmark_format=json", "--benchmark_min_time=%s" % min_time,
                          "--benchmark_filter=" + pattern],
                         env=env, check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    results = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("error_occurred"):
            sys.exit("%s on %s: %s" % (b["name"], bundle, b.get("error_message")))
        scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
        time = b["real_time"] if "manual_time" in b["name"] else b["cpu_time"]
        results[b["name"].split("/")[0]] = (time * scale, b.get("rms"))
    return results


def count_instructions(bench, bundle, case):
    """Instructions callgrind counts for one block of a case: two runs of different lengths,
    so the set-up and warm-up, the same in both, drop out. None when valgrind fails twice
    (it has died on the 50-instance case on a loaded machine)."""
    env = dict(os.environ, KOVRA_BENCH_BUNDLE=bundle)
    totals = []
    for blocks in COUNTED_BLOCKS:
        for attempt in range(2):
            out = tempfile.NamedTemporaryFile(prefix="kovra-callgrind-", delete=False).name
            done = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out,
                                   "--toggle-collect=*countedBlocks*", bench, "--count-blocks=%d" % blocks,
                                   "--case=" + case],
                                  env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            if os.path.exists(out):
                os.unlink(out)
            collected = [line for line in done.stderr.splitlines() if "Collected :" in line]
            if done.returncode == 0 and collected:
                totals.append(int(collected[-1].split(":")[-1].replace(",", "").strip()))
                break
            print("callgrind failed on case %s (%s), attempt %d" % (case, bundle, attempt + 1), file=sys.stderr)
        else:
            return None
    return (totals[1] - totals[0]) / (COUNTED_BLOCKS[1] - COUNTED_BLOCKS[0])


def level_check(base, current):
    """Whether both builds played the same load. Mends since an older baseline (its limiter
    faded a fresh instance in) may leave differences far below hearing in the level."""
    if base == current:
        return "yes"
    if base is not None and current is not None and abs(base - current) <= 1e-6 * max(abs(base), abs(current)):
        return "yes, to %.0e" % (abs(base - current) / max(abs(base), abs(current)))
    return "NO (%s vs %s)" % (base, current)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--baseline", default="a963153", help="commit to compare with")
    parser.add_argument("--rounds", type=int, default=7, help="runs of each build, alternating")
    parser.add_argument("--jobs", type=int, default=3, help="build jobs")
    parser.add_argument("--min-time", default="0.5", help="seconds per benchmark and run")
    parser.add_argument("--work", default=None, help="where the baseline is exported and built")
    parser.add_argument("--build", default=os.path.join(ROOT, "build"), help="this tree's build folder")
    parser.add_argument("--callgrind", action="store_true", help="also count instructions per block under valgrind")
    parser.add_argument("--startup", type=int, default=0, metavar="ROUNDS",
                        help="also time the bundle's load and first instance, each round in a fresh process")
    args = parser.parse_args()

    commit = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", args.baseline + "^{commit}"],
                            check=True, stdout=subprocess.PIPE, text=True).stdout.strip()
    work = args.work or os.path.join(tempfile.gettempdir(), "kovra-baseline-" + commit)
    baseline_source = os.path.join(work, "src")
    baseline_build = os.path.join(work, "build")
    export_commit(commit, baseline_source)
    configure_and_build(baseline_source, baseline_build, ["Kovra_VST3"], args.jobs, ["-DKOVRA_BENCH=OFF"])
    configure_and_build(ROOT, args.build, ["Kovra_VST3", "kovra_host_bench"], args.jobs)

    bench = os.path.join(args.build, "bench", "kovra_host_bench")
    bundles = {"baseline": os.path.join(baseline_build, BUNDLE), "current": os.path.join(args.build, BUNDLE)}
    names = [name for name, _, _ in BENCHMARKS]
    times = {side: {name: [] for name in names} for side in bundles}
    levels = {side: {} for side in bundles}
    for r in range(args.rounds):
        order = ["baseline", "current"] if r % 2 == 0 else ["current", "baseline"]
        for side in order:
            for name, (ns, rms) in measure(bench, bundles[side], args.min_time, names).items():
                if name in times[side]:
                    times[side][name].append(ns)
                    levels[side][name] = rms
        print("round %d of %d done" % (r + 1, args.rounds), file=sys.stderr, flush=True)

    # Other work on a shared machine only ever adds time, so besides the medians the fastest
    # round of each build is shown: the steadiest estimate of what the code itself costs.
    print("Whole plug-in through the VST 3 host, 48 kHz, 512-sample blocks, %d rounds" % args.rounds)
    print("%-15s %26s %26s  %s" % ("", "median us", "fastest us", ""))
    print("%-15s %9s %9s %6s %9s %9s %6s  %s" % ("load", commit, "current", "ratio", commit, "current", "ratio",
                                                 "same level"))
    for name, label, _ in BENCHMARKS:
        row = []
        for pick in (statistics.median, min):
            base = pick(times["baseline"][name]) / 1e3
            current = pick(times["current"][name]) / 1e3
            row += [base, current, base / current]
        same = level_check(levels["baseline"].get(name), levels["current"].get(name))
        print("%-15s %9.1f %9.1f %5.2fx %9.1f %9.1f %5.2fx  %s" % (label, *row, same))
    sys.stdout.flush()

    if args.startup:
        startup = {side: [] for side in bundles}
        for r in range(args.startup):
            order = ["baseline", "current"] if r % 2 == 0 else ["current", "baseline"]
            for side in order:
                startup[side].append(measure(bench, bundles[side], args.min_time, ["BM_FirstInstance"])["BM_FirstInstance"][0])
        print()
        print("Load and first instance, fresh process each, %d rounds" % args.startup)
        print("%-15s %9s %9s %6s" % ("", commit, "current", "ratio"))
        for label, pick in (("median ms", statistics.median), ("fastest ms", min)):
            base = pick(startup["baseline"]) / 1e6
            current = pick(startup["current"]) / 1e6
            print("%-15s %9.1f %9.1f %5.2fx" % (label, base, current, base / current))
        sys.stdout.flush()

    if args.callgrind:
        print()
        print("Instructions per block (callgrind, %d blocks less %d)" % (COUNTED_BLOCKS[1], COUNTED_BLOCKS[0]))
        print("%-15s %12s %12s %6s" % ("load", commit, "current", "ratio"))
        for name, label, case in BENCHMARKS:
            base, current = (count_instructions(bench, bundles[side], case) for side in ("baseline", "current"))
            if base is None or current is None:
                print("%-15s %12s %12s" % (label, base or "failed", current or "failed"))
            else:
                print("%-15s %12.0f %12.0f %5.2fx" % (label, base, current, base / current))
            sys.stdout.flush()


if __name__ == "__main__":
    main()
