#!/usr/bin/env python3
"""Compares two benchmark runs and flags what got slower.

    tools/bench_compare.py BEFORE AFTER [--threshold PERCENT] [--metric cpu_time|real_time]
                           [--statistic median|min|mean]

BEFORE and AFTER are each a results folder of scripts/bench (one Google Benchmark JSON file per
program) or a single such file. Per benchmark it prints the time before, after and the change;
a benchmark slower by more than the threshold is flagged, and the exit code is then 1. With
repetitions the statistic is taken over them (median by default, so that one disturbed
repetition does not decide); a file holding only aggregates gives its own median or mean.
Benchmarks found in one run only are listed and never flagged.
"""

import argparse
import json
import os
import statistics
import sys

# Google Benchmark's time units, in nanoseconds.
UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


class ResultsError(Exception):
    """A results path that cannot be read as benchmark output."""


def result_files(path):
    """{program: JSON path} of a results folder, or of a single results file."""
    if os.path.isdir(path):
        files = {
            os.path.splitext(name)[0]: os.path.join(path, name)
            for name in sorted(os.listdir(path))
            if name.endswith(".json")
        }
        if not files:
            raise ResultsError(f"{path}: no .json results in the folder")
        return files
    if os.path.isfile(path):
        return {os.path.splitext(os.path.basename(path))[0]: path}
    raise ResultsError(f"{path}: no such file or folder")


def load_times(path, metric, statistic):
    """{benchmark name: time in ns} of one Google Benchmark JSON file."""
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        # A program whose filter matched no benchmark leaves its file empty.
        if not text.strip():
            return {}
        runs = json.loads(text)["benchmarks"]
    except (OSError, ValueError, KeyError, TypeError) as error:
        raise ResultsError(f"{path}: not a benchmark results file ({error})") from error
    repetitions = {}
    aggregates = {}
    for run in runs:
        if run.get("error_occurred"):
            continue
        name = run.get("run_name", run["name"])
        time = float(run[metric]) * UNIT_NS[run.get("time_unit", "ns")]
        if run.get("run_type") == "aggregate":
            aggregates.setdefault(name, {})[run.get("aggregate_name")] = time
        else:
            repetitions.setdefault(name, []).append(time)
    times = {}
    for name in list(repetitions) + [n for n in aggregates if n not in repetitions]:
        values = repetitions.get(name)
        if values:
            times[name] = {"median": statistics.median, "min": min, "mean": statistics.fmean}[statistic](values)
        else:
            # Only aggregates (--benchmark_report_aggregates_only): the closest one kept.
            kept = aggregates[name]
            for fallback in (statistic, "median", "mean"):
                if fallback in kept:
                    times[name] = kept[fallback]
                    break
    return times


def load_run(path, metric, statistic, by_program=True):
    """{(program, benchmark): time in ns} of a results folder or file; without by_program the
    program is left empty, so that two single files of any names compare."""
    times = {}
    for program, file in result_files(path).items():
        for name, time in load_times(file, metric, statistic).items():
            times[(program if by_program else "", name)] = time
    return times


def format_time(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return f"{ns / scale:.3f} {unit}"
    return f"{ns:.1f} ns"


def compare(before, after, threshold):
    """Rows (program, benchmark, before ns or None, after ns or None, change % or None, flagged)."""
    rows = []
    for key in list(before) + [k for k in after if k not in before]:
        old, new = before.get(key), after.get(key)
        change = None
        if old is not None and new is not None and old > 0:
            change = (new - old) / old * 100.0
        flagged = change is not None and change > threshold
        rows.append((key[0], key[1], old, new, change, flagged))
    return rows


def render(rows, threshold, out):
    def label(program, name):
        return f"{program}/{name}" if program else name

    width = max([len("benchmark")] + [len(label(program, name)) for program, name, *_ in rows])
    out.write(f"{'benchmark':<{width}}  {'before':>12}  {'after':>12}  {'change':>8}\n")
    for program, name, old, new, change, flagged in rows:
        shown_old = format_time(old) if old is not None else "-"
        shown_new = format_time(new) if new is not None else "-"
        if change is not None:
            shown_change = f"{change:+.1f}%"
        else:
            shown_change = "only before" if new is None else "only after" if old is None else "-"
        mark = f"  SLOWER (past {threshold:g}%)" if flagged else ""
        out.write(f"{label(program, name):<{width}}  {shown_old:>12}  {shown_new:>12}  {shown_change:>8}{mark}\n")
    regressions = sum(1 for row in rows if row[5])
    out.write(f"{regressions} of {len(rows)} benchmarks slower by more than {threshold:g}%.\n")
    return regressions


def main(argv=None, out=sys.stdout):
    parser = argparse.ArgumentParser(description="Compares two benchmark runs and flags what got slower.")
    parser.add_argument("before", help="results folder of scripts/bench, or one results JSON file")
    parser.add_argument("after", help="results folder of scripts/bench, or one results JSON file")
    parser.add_argument("--threshold", type=float, default=5.0,
                        help="percent slower that counts as a regression (default 5)")
    parser.add_argument("--metric", choices=("cpu_time", "real_time"), default="cpu_time",
                        help="the time compared (default cpu_time)")
    parser.add_argument("--statistic", choices=("median", "min", "mean"), default="median",
                        help="taken over a benchmark's repetitions (default median)")
    args = parser.parse_args(argv)
    by_program = not (os.path.isfile(args.before) and os.path.isfile(args.after))
    try:
        before = load_run(args.before, args.metric, args.statistic, by_program)
        after = load_run(args.after, args.metric, args.statistic, by_program)
    except ResultsError as error:
        print(f"bench_compare: {error}", file=sys.stderr)
        return 2
    regressions = render(compare(before, after, args.threshold), args.threshold, out)
    return 1 if regressions else 0


if __name__ == "__main__":
    sys.exit(main())
