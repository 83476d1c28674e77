#!/usr/bin/env python3
"""Tests of tools/check_layers.py and of the build's include roots, on tools/layer_fixture/.

Each case copies the fixture, breaks it in one way and expects the check to name the file and
line (or the table row). The build cases configure the fixture with the game's own CMake rules
and expect an include the table refuses to fail to compile. QUARN_CMAKE and QUARN_CXX choose
the tools (ctest passes the build's own).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(TOOLS, "check_layers.py")
FIXTURE = os.path.join(TOOLS, "layer_fixture")
REPO = os.path.dirname(TOOLS)


class FixtureCopy:
    """A fresh copy of the fixture tree in a temporary folder."""

    def __init__(self, test):
        folder = tempfile.TemporaryDirectory(prefix="quarn-layers-")
        test.addCleanup(folder.cleanup)
        self.root = os.path.join(folder.name, "fixture")
        shutil.copytree(FIXTURE, self.root, symlinks=True)

    def path(self, relative):
        return os.path.join(self.root, relative)

    def add_include(self, relative, header):
        """Adds `#include "header"` after the file's last include; returns its line number."""
        path = self.path(relative)
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        last = max((i for i, line in enumerate(lines) if line.startswith("#include")), default=-1)
        lines.insert(last + 1, f'#include "{header}"')
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines))
        return last + 2

    def write(self, relative, text):
        path = self.path(relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def replace_row(self, folder, *rows):
        """Puts `rows` in place of the table's row of `folder`."""
        path = self.path("layers.txt")
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        at = [i for i, line in enumerate(lines) if line.split()[:1] == [folder]]
        assert len(at) == 1, f"{folder} has no row"
        lines[at[0]:at[0] + 1] = rows
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines))

    def check(self):
        result = subprocess.run(
            [sys.executable, CHECKER, "--table", self.path("layers.txt"), "--src", self.path("src")],
            capture_output=True, text=True, cwd=tempfile.gettempdir())
        return result.returncode, result.stderr


class CheckTest(unittest.TestCase):
    def test_the_fixture_as_it_stands_passes(self):
        code, errors = FixtureCopy(self).check()
        self.assertEqual(code, 0, errors)

    def test_an_include_the_table_refuses_is_named_by_file_and_line(self):
        cases = [
            # (file, header it gains, the message after "file:line: ")
            ("src/core/clock.h", "session/game.h", "core may not include session"),
            ("src/engine/log.cpp", "core/clock.h", "engine may not include core"),
            ("src/world_map/atlas.cpp", "economy/bank.h", "world_map may not include economy"),
            ("src/core/clock.cpp", "testing/fake_clock.h",
             "core may not include testing/core (\"testing/fake_clock.h\"): test helpers are for tests only"),
            ("src/testing/core/fake_clock.h", "economy/bank.h", "testing/core may not include economy"),
            ("src/core/clock.cpp", "../session/game.h", "core may not include session"),
            ("src/core/clock.cpp", "fleets/fleet.h", '"fleets/fleet.h" names no folder of the layer table'),
            ("src/core/clock.cpp", "testing/nothing.h", '"testing/nothing.h" is in none of testing/core'),
        ]
        for relative, header, message in cases:
            with self.subTest(file=relative, include=header):
                fixture = FixtureCopy(self)
                line = fixture.add_include(relative, header)
                code, errors = fixture.check()
                self.assertEqual(code, 1, errors)
                self.assertIn(f"{relative}:{line}: {message}", errors)

    def test_a_test_may_use_the_helpers_of_its_layer_and_below_only(self):
        fixture = FixtureCopy(self)
        fixture.write("src/economy/bank_test.cpp", '#include "testing/fake_clock.h"\n')
        fixture.write("src/engine/log_test.cpp", '#include "core/clock.h"\n#include "testing/fake_clock.h"\n')
        code, errors = fixture.check()
        self.assertEqual(code, 1, errors)
        self.assertIn('src/engine/log_test.cpp:1: engine may not include core', errors)
        self.assertIn('src/engine/log_test.cpp:2: engine may not include testing/core', errors)
        self.assertNotIn("bank_test.cpp", errors)

    def test_sub_folders_that_include_each_other_are_named(self):
        fixture = FixtureCopy(self)
        fixture.write("src/engine/render/surface.h", '#pragma once\n\n#include "engine/ui/canvas.h"\n')
        fixture.write("src/engine/ui/canvas.h", '#pragma once\n\n#include "engine/render/surface.h"\n')
        fixture.write("src/engine/ui/text.h", '#pragma once\n\n#include "engine/render/surface.h"\n')
        code, errors = fixture.check()
        self.assertEqual(code, 1, errors)
        self.assertIn("src/engine/render/surface.h:3: engine/render may not include engine/ui", errors)
        self.assertIn("src/engine/ui/canvas.h:3: engine/ui may not include engine/render", errors)

        fixture.write("src/engine/render/surface.h", "#pragma once\n")
        code, errors = fixture.check()
        self.assertEqual(code, 0, errors)

    def test_a_sub_folder_row_sees_its_layers_and_edges_but_no_sibling_family(self):
        # The fixture's screen families include the HUD host and the kit, and the ui row above
        # them includes both families: it passes as it stands. Each case crosses a line.
        cases = [
            ("src/ui/screens/building/plot.cpp", "ui/screens/launch/splash.h",
             "ui/screens/building may not include ui/screens/launch"),
            ("src/ui/screens/building/plot.cpp", "../launch/splash.h",
             "ui/screens/building may not include ui/screens/launch"),
            ("src/ui/hud/host.cpp", "ui/screens/building/plot.h", "ui/hud may not include ui/screens/building"),
            ("src/ui/kit/button.cpp", "ui/hud/host.h", "ui/kit may not include ui/hud"),
            ("src/ui/hud/host.cpp", "ui/composition.h", "ui/hud may not include ui"),
            ("src/testing/ui/hud/fake_host.h", "ui/screens/launch/splash.h",
             "testing/ui/hud may not include ui/screens/launch"),
        ]
        for relative, header, message in cases:
            with self.subTest(file=relative, include=header):
                fixture = FixtureCopy(self)
                fixture.write("src/ui/composition.h", "#pragma once\n")
                line = fixture.add_include(relative, header)
                code, errors = fixture.check()
                self.assertEqual(code, 1, errors)
                self.assertIn(f"{relative}:{line}: {message}", errors)

        # A file directly in a folder without a row (ui/screens) belongs to the row above it;
        # a helper row on a sub-folder row serves the tests of that row and of those above it.
        fixture = FixtureCopy(self)
        fixture.write("src/ui/screens/screen_list.h", '#pragma once\n\n#include "ui/screens/launch/splash.h"\n')
        fixture.write("src/ui/screens/launch/splash_test.cpp", '#include "testing/fake_host.h"\n')
        fixture.write("src/ui/kit/button_test.cpp", '#include "testing/fake_host.h"\n')
        code, errors = fixture.check()
        self.assertEqual(code, 1, errors)
        self.assertIn("src/ui/kit/button_test.cpp:1: ui/kit may not include testing/ui/hud", errors)
        self.assertNotIn("screen_list.h", errors)
        self.assertNotIn("splash_test.cpp", errors)

    def test_a_faulty_table_or_a_folder_without_a_row_is_refused(self):
        cases = [
            # (the row replaced, its new rows, a folder to create, the message)
            ("economy", ["economy service world_map", "fleets service"], None,
             "layers.txt:8: src/fleets does not exist"),
            (None, None, "src/fleets", "src/fleets: no row in layers.txt"),
            ("world_map", ["world_map service economy"], None, "economy and world_map include each other"),
            ("world_map", ["world_map service core"], None, "world_map names core, which is not of its layer"),
            ("world_map", ["world_map service colonies"], None, "world_map names colonies, which has no row"),
            ("testing/core", ["testing/core helpers", "testing/fleets helpers"], None,
             "testing/fleets builds on fleets, which has no row"),
            ("session", ["session session", "session ui"], None, "session has two rows"),
            ("core", ["core"], None, "layers.txt:5: 'core' names no layer"),
            (None, None, "src/ui/screens/facility", "src/ui/screens/facility: no row in layers.txt"),
            ("ui/screens/launch", ["ui/screens/launch screens ui/hud"], None,
             "ui/screens/launch names ui/hud, which is not of its layer"),
            ("ui/screens/launch", ["ui/screens/launch screens", "ui_screens/launch screens"], None,
             "both make the target ui_screens_launch"),
            ("testing/ui/hud", ["testing/ui/hud helpers", "testing/ui/screens/pier helpers"], None,
             "testing/ui/screens/pier builds on ui/screens/pier, which has no row"),
        ]
        for folder, rows, created, message in cases:
            with self.subTest(message=message):
                fixture = FixtureCopy(self)
                if folder:
                    fixture.replace_row(folder, *rows)
                if created:
                    fixture.write(created + "/fleet.h", "#pragma once\n")
                code, errors = fixture.check()
                self.assertEqual(code, 1, errors)
                self.assertIn(message, errors)


class BuildTest(unittest.TestCase):
    """The include roots of cmake/QuarnLayers.cmake make the same includes fail to compile."""

    def build(self, fixture):
        return subprocess.run([self.cmake, "--build", fixture.path("build")], capture_output=True, text=True)

    def test_an_include_the_table_refuses_does_not_compile(self):
        self.cmake = os.environ.get("QUARN_CMAKE", "cmake")
        fixture = FixtureCopy(self)
        configure = [self.cmake, "-S", fixture.root, "-B", fixture.path("build"), f"-DQUARN_SOURCE_DIR={REPO}"]
        if shutil.which("ninja"):
            configure += ["-G", "Ninja"]
        if os.environ.get("QUARN_CXX"):
            configure += [f"-DCMAKE_CXX_COMPILER={os.environ['QUARN_CXX']}"]
        result = subprocess.run(configure, capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        result = self.build(fixture)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

        cases = [
            ("src/core/clock.cpp", "session/game.h"),        # up a layer
            ("src/world_map/atlas.cpp", "economy/bank.h"),   # across a layer, against its one edge
            ("src/core/clock.cpp", "testing/fake_clock.h"),  # a test helper in the game
            ("src/ui/screens/building/plot.cpp", "ui/screens/launch/splash.h"),  # a sibling family
            ("src/ui/hud/host.cpp", "ui/screens/building/plot.h"),  # the host up to a family
        ]
        for relative, header in cases:
            with self.subTest(file=relative, include=header):
                with open(fixture.path(relative), encoding="utf-8") as f:
                    original = f.read()
                line = fixture.add_include(relative, header)
                result = self.build(fixture)
                output = result.stdout + result.stderr
                self.assertNotEqual(result.returncode, 0, output)
                self.assertIn(f"{relative}:{line}", output)
                self.assertIn(header, output)
                code, errors = fixture.check()
                self.assertEqual(code, 1, errors)
                self.assertIn(f"{relative}:{line}:", errors)
                with open(fixture.path(relative), "w", encoding="utf-8") as f:
                    f.write(original)

        result = self.build(fixture)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
