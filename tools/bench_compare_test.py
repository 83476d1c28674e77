#!/usr/bin/env python3
"""Tests of tools/bench_compare.py on small made-up Google Benchmark results."""

import contextlib
import io
import json
import os
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS)

import bench_compare  # noqa: E402


def run_entry(name, cpu, unit="ns", real=None, repetition=None):
    entry = {"name": name, "run_name": name, "run_type": "iteration", "iterations": 100,
             "real_time": real if real is not None else cpu, "cpu_time": cpu, "time_unit": unit}
    if repetition is not None:
        entry["repetition_index"] = repetition
    return entry


def aggregate_entry(name, aggregate, cpu, unit="ns"):
    return {"name": f"{name}_{aggregate}", "run_name": name, "run_type": "aggregate",
            "aggregate_name": aggregate, "iterations": 5, "real_time": cpu, "cpu_time": cpu,
            "time_unit": unit}


class ResultsFolders(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="quarn-bench-compare-")
        self.addCleanup(folder.cleanup)
        self.root = folder.name

    def write(self, run, program, entries):
        """Writes one program's results into the run's folder; returns the folder."""
        path = os.path.join(self.root, run)
        os.makedirs(path, exist_ok=True)
        with open(os.path.join(path, f"{program}.json"), "w", encoding="utf-8") as f:
            json.dump({"context": {"library_build_type": "release"}, "benchmarks": entries}, f)
        return path

    def compare(self, *args):
        out = io.StringIO()
        code = bench_compare.main([os.path.join(self.root, "before"), os.path.join(self.root, "after"), *args], out)
        return code, out.getvalue()

    @staticmethod
    def line_of(text, benchmark):
        return next(line for line in text.splitlines() if line.split()[0] == benchmark)

    def test_flags_only_what_slowed_past_the_threshold(self):
        # (benchmark, before ns, after ns, flagged at the default 5%)
        cases = [
            ("BM_Slower", 1000, 1200, True),
            ("BM_Faster", 1000, 700, False),
            ("BM_WithinNoise", 1000, 1040, False),
            ("BM_JustPast", 1000, 1051, True),
        ]
        self.write("before", "fleet_bench", [run_entry(name, old) for name, old, _, _ in cases])
        self.write("after", "fleet_bench", [run_entry(name, new) for name, _, new, _ in cases])
        code, text = self.compare()
        self.assertEqual(code, 1, text)
        for name, old, new, flagged in cases:
            with self.subTest(name):
                line = self.line_of(text, f"fleet_bench/{name}")
                self.assertIn(f"{(new - old) / old * 100:+.1f}%", line)
                self.assertEqual("SLOWER" in line, flagged, line)
        self.assertIn("2 of 4 benchmarks slower", text)

    def test_no_regression_exits_zero_and_threshold_is_honoured(self):
        self.write("before", "a_bench", [run_entry("BM_X", 1000)])
        self.write("after", "a_bench", [run_entry("BM_X", 1150)])
        self.assertEqual(self.compare("--threshold", "20")[0], 0)
        self.assertEqual(self.compare("--threshold", "10")[0], 1)

    def test_programs_are_told_apart(self):
        # The same benchmark name in two programs compares within each program only.
        self.write("before", "one_bench", [run_entry("BM_Same", 100)])
        self.write("before", "two_bench", [run_entry("BM_Same", 1000)])
        self.write("after", "one_bench", [run_entry("BM_Same", 100)])
        self.write("after", "two_bench", [run_entry("BM_Same", 2000)])
        code, text = self.compare()
        self.assertEqual(code, 1)
        self.assertNotIn("SLOWER", self.line_of(text, "one_bench/BM_Same"))
        self.assertIn("SLOWER", self.line_of(text, "two_bench/BM_Same"))

    def test_repetitions_give_the_chosen_statistic(self):
        # One disturbed repetition after: the median does not move, the mean does.
        self.write("before", "b_bench", [run_entry("BM_R", t, repetition=i) for i, t in enumerate([100, 101, 99])])
        self.write("after", "b_bench", [run_entry("BM_R", t, repetition=i) for i, t in enumerate([100, 300, 99])]
                   + [aggregate_entry("BM_R", "mean", 166.3), aggregate_entry("BM_R", "median", 100)])
        self.assertEqual(self.compare()[0], 0)
        self.assertEqual(self.compare("--statistic", "min")[0], 0)
        self.assertEqual(self.compare("--statistic", "mean")[0], 1)

    def test_aggregates_only_and_time_units(self):
        # Before in microseconds as aggregates alone, after in nanoseconds: the same time.
        self.write("before", "c_bench", [aggregate_entry("BM_U", "mean", 2.5, "us"),
                                         aggregate_entry("BM_U", "median", 2.0, "us")])
        self.write("after", "c_bench", [run_entry("BM_U", 2000.0)])
        code, text = self.compare()
        self.assertEqual(code, 0, text)
        self.assertIn("+0.0%", self.line_of(text, "c_bench/BM_U"))

    def test_real_time_metric(self):
        self.write("before", "d_bench", [run_entry("BM_T", 100, real=100)])
        self.write("after", "d_bench", [run_entry("BM_T", 100, real=200)])
        self.assertEqual(self.compare()[0], 0)
        self.assertEqual(self.compare("--metric", "real_time")[0], 1)

    def test_benchmarks_of_one_run_only_are_listed_not_flagged(self):
        self.write("before", "e_bench", [run_entry("BM_Kept", 100), run_entry("BM_Gone", 100)])
        self.write("after", "e_bench", [run_entry("BM_Kept", 100), run_entry("BM_New", 100),
                                        {**run_entry("BM_Failed", 1), "error_occurred": True}])
        code, text = self.compare()
        self.assertEqual(code, 0, text)
        self.assertIn("only before", self.line_of(text, "e_bench/BM_Gone"))
        self.assertIn("only after", self.line_of(text, "e_bench/BM_New"))
        self.assertNotIn("BM_Failed", text)

    def test_a_program_that_ran_nothing_is_no_error(self):
        # Its filter matched nothing, so it left an empty file.
        self.write("before", "g_bench", [run_entry("BM_X", 100)])
        self.write("after", "g_bench", [run_entry("BM_X", 100)])
        open(os.path.join(self.root, "after", "idle_bench.json"), "w", encoding="utf-8").close()
        code, text = self.compare()
        self.assertEqual(code, 0, text)
        self.assertIn("0 of 1 benchmarks", text)

    def test_two_single_files_of_any_names(self):
        before = os.path.join(self.write("before", "old", [run_entry("BM_F", 100)]), "old.json")
        after = os.path.join(self.write("after", "new", [run_entry("BM_F", 130)]), "new.json")
        result = subprocess.run([sys.executable, os.path.join(TOOLS, "bench_compare.py"), before, after],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertIn("SLOWER", self.line_of(result.stdout, "BM_F"))

    def test_unreadable_results_are_an_error_not_a_pass(self):
        os.makedirs(os.path.join(self.root, "before"))
        self.write("after", "f_bench", [run_entry("BM_X", 1)])
        with open(os.path.join(self.root, "before", "broken.json"), "w", encoding="utf-8") as f:
            f.write("{ not json")
        with contextlib.redirect_stderr(io.StringIO()) as errors:
            self.assertEqual(self.compare()[0], 2)
            os.remove(os.path.join(self.root, "before", "broken.json"))
            self.assertEqual(self.compare()[0], 2)  # an empty folder
        self.assertIn("broken.json", errors.getvalue())


if __name__ == "__main__":
    unittest.main()
