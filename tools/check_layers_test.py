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
NUMBERED = ": name the placement as a constant at namespace or class scope"
MODAL = "Modal() compares with the open sheet by hand: take the sheet's root and guarded callbacks from its SheetScope"
HOOKS = "sees every family's hooks: reach the family's own group through HooksOf<>"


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

    def line_of(self, relative, text):
        """The number of the file's first line holding `text`."""
        with open(self.path(relative), encoding="utf-8") as f:
            return next(n for n, line in enumerate(f, 1) if text in line)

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
        # them includes every family: it passes as it stands. Each case crosses a line.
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

    def test_a_file_named_after_no_type_or_with_a_glued_number_is_named_by_file_and_line(self):
        calendar = "#pragma once\n\nnamespace QuarnHalvane::Core {\n\nclass Calendar {};\n"
        cases = [
            # (file, its text, the message after "file:"; None where the file follows the rule)
            ("src/core/clock_face207.h", "#pragma once\n\nnamespace QuarnHalvane::Core {\nstruct ClockFace207 {};\n}\n",
             "4: ClockFace207 has a number in its name, so it has a file of its own: clock_face_207.h"),
            ("src/core/clock_face207_test.cpp", '#include "core/clock.h"\n',
             "1: the number in a file name is written after an underscore: clock_face_207_test.cpp"),
            ("src/core/calendar.h", calendar + "\n// Rings on the hour.\nstruct Alarm196 {\n  int hour = 0;\n};\n}\n",
             "8: Alarm196 has a number in its name, so it has a file of its own: alarm_196.h"),
            ("src/economy/ledger.h", "#pragma once\n\nnamespace QuarnHalvane::Economy {\n\nclass Vault {\n};\n}\n",
             "5: Vault is all this header declares, so the header is named after it: vault.h"),
            ("src/economy/ledger.h", "#pragma once\n\nnamespace QuarnHalvane::Economy {\nclass Bank;\n"
             "template <class T>\nstruct Vault final : T {};\n}\n",
             "6: Vault is all this header declares, so the header is named after it: vault.h"),
            # Named after its type, an interface without its "I", a type beside its result.
            ("src/core/calendar.h", calendar + "struct CalendarResult {};\n}\n", None),
            ("src/economy/vault.h", "#pragma once\nnamespace QuarnHalvane::Economy {\nclass IVault {};\n}\n", None),
            ("src/core/clock_face_207.h", "#pragma once\nnamespace QuarnHalvane::Core {\nenum class ClockFace207 : int {};\n}\n",
             None),
            # A family of types, a type beside free functions, and digits that are part of a word.
            ("src/economy/ledger_records.h", "#pragma once\nnamespace QuarnHalvane::Economy {\n"
             "struct Entry {};\nstruct Total {};\n}\n", None),
            ("src/economy/ledger.h", "#pragma once\nnamespace QuarnHalvane::Economy {\n"
             "struct Entry {};\nEntry Post(int amount);\n}\n", None),
            ("src/engine/sha256.h", "#pragma once\nnamespace Engine {\nclass Sha256 {};\nclass Sha256Hasher {};\n}\n", None),
            ("src/engine/rect_mask_2d.h", "#pragma once\nnamespace Engine {\nclass RectMask2D {};\n}\n", None),
            # Test files follow their subject, and a header without types is left alone.
            ("src/economy/bank_test_support.h", "#pragma once\nnamespace QuarnHalvane::Economy {\nstruct Teller {};\n}\n",
             None),
            ("src/economy/interest.h", "#pragma once\nnamespace QuarnHalvane::Economy {\nint Interest();\n}\n", None),
        ]
        for relative, text, message in cases:
            with self.subTest(file=relative, message=message):
                fixture = FixtureCopy(self)
                fixture.write(relative, text)
                code, errors = fixture.check()
                if message is None:
                    self.assertEqual(code, 0, errors)
                else:
                    self.assertEqual(code, 1, errors)
                    self.assertIn(f"{relative}:{message}", errors)

    def test_code_outside_its_folders_namespace_is_named_by_file_and_line(self):
        forward = "namespace QuarnHalvane::World {\nclass Atlas;\nenum class Terrain : int;\n}  // namespace QuarnHalvane::World\n\n"
        cases = [
            # (file, its text, the message after "file:"; None where the file follows the rule)
            ("src/economy/vault.cpp", '#include "economy/bank.h"\n\nnamespace QuarnHalvane::World {\nint Vault() { return 1; }\n}\n',
             "3: code in namespace QuarnHalvane::World; the files of src/economy define theirs in QuarnHalvane::Economy"),
            ("src/economy/vault.cpp", "namespace QuarnHalvane {\nnamespace Economy {\n}\nnamespace Core {\nnamespace {\n"
             "int Vault() { return 1; }\n}\n}\n}\n",
             "4: code in namespace QuarnHalvane::Core; the files of src/economy define theirs in QuarnHalvane::Economy"),
            ("src/testing/core/fake_calendar.h", "#pragma once\nnamespace QuarnHalvane::Core {\nstruct FakeCalendar {};\n}\n",
             "2: code in namespace QuarnHalvane::Core; the files of src/testing/core define theirs in QuarnHalvane::Testing"),
            ("src/world_map/terrain.h", "#pragma once\nnamespace WorldMap {\nenum class Terrain { Sea };\n}\n",
             "2: code in namespace WorldMap; the files of src/world_map define theirs in QuarnHalvane::World"),
            # Forward declarations of other namespaces, nested namespaces, the helpers' namespace in
            # test code.
            ("src/economy/vault.h", "#pragma once\n\n" + forward + "namespace QuarnHalvane::Economy::Detail {\n"
             "struct Vault {};\n}\n", None),
            ("src/economy/vault_test.cpp", "namespace QuarnHalvane::Testing {\nint Teller() { return 1; }\n}\n", None),
            ("src/session/vault.cpp", "namespace QuarnHalvane::Core {\nint Vault() { return 1; }\n}\n",
             "1: code in namespace QuarnHalvane::Core; the files of src/session define theirs in QuarnHalvane::Session"),
            ("src/economy/vault.cpp", "namespace {\nint Vault() { return 1; }\n}\nint main() { return Vault(); }\n", None),
        ]
        for relative, text, message in cases:
            with self.subTest(file=relative, message=message):
                fixture = FixtureCopy(self)
                fixture.write(relative, text)
                code, errors = fixture.check()
                if message is None:
                    self.assertEqual(code, 0, errors)
                else:
                    self.assertEqual(code, 1, errors)
                    self.assertIn(f"{relative}:{message}", errors)

    def test_a_screen_placed_by_numbers_or_comparing_with_the_open_sheet_is_named_by_file_and_line(self):
        head = '#include "ui/kit/ui_placement.h"\n\nnamespace QuarnHalvane::UI {\n'
        berth = "src/ui/screens/hangar/berth.cpp"
        constants = ("namespace {\n"
                     "constexpr UiPlacement TitleBand = UiPlacement::Top(12, 28).Moved(-4);\n"
                     "const UiPlacement Rows[] = {UiPlacement::Top(40, 24), UiPlacement::Top(64, 24)};\n"
                     "struct Berth {\n"
                     "  static constexpr UiPlacement Band{UiPlacement::Top(8, 20)};\n"
                     "};\n"
                     "}  // namespace\n")
        literal = "int Row(int id) { return Placed(id, UiPlacement::Top(12, 28)) + Sheets().Modal(); }\n"
        top = "UiPlacement::Top is written with the number "
        cases = [
            # (file, its text from line 4 on, the messages after "file:"; none where the file passes)
            (berth, literal, ["4: " + top + "12" + NUMBERED, "4: " + MODAL]),
            (berth, "void Row(Rect& rect, float x) {\n"
                    "  HudWidgets::Anchor(rect, x, x,\n"
                    "                     x, -x + 1);\n"
                    "  widgets.Anchor(Label(rect, 14), x, x, x, x);\n"
                    "}\n",
             ["5: HudWidgets::Anchor is written with the number 1" + NUMBERED]),
            (berth, "void Row(RectTransform* rect, float share) {\n"
                    "  rect->SetAnchorMax({share, rect->AnchorMax().y});\n"
                    "  rect->SetSizeDelta({.5f, share});\n"
                    "  UiPlacement{{0, 0}, {share, 1}}.ApplyTo(*rect);\n"
                    "}\n",
             ["6: SetSizeDelta is written with the number .5f" + NUMBERED,
              "7: UiPlacement is written with the number 0" + NUMBERED]),
            ("src/ui/screens/hangar/berth.h", "inline bool Open(int sheet) {\n  return sheet ==\n"
                                              "         Sheets().Modal();\n}\n", ["6: " + MODAL]),
            # Named constants at namespace and class scope are read by name; the numbers of strings,
            # comments and a label's font size are no placement.
            (berth, constants + "// Placed(id, UiPlacement::Top(12, 28)) was the old way.\n"
                                "int Row(int id, float shift) {\n"
                                '  return Placed(Label(id, "Tab:1", 14), TitleBand.Moved(shift)) +\n'
                                "         Placed(id, Rows[id].Moved(-shift)) + Placed(id, Berth::Band) +\n"
                                '         Placed(id, Named("Bay 12"));\n'
                                "}\n", []),
            # The same numbers in a function, a variable, a default argument or a member function.
            (berth, "constexpr UiPlacement Band(float y = 0) { return UiPlacement::Top(12, y); }\n"
                    "int Row(int id) {\n"
                    "  constexpr UiPlacement Local = UiPlacement::Top(8, 20);\n"
                    "  return Placed(id, Local);\n"
                    "}\n",
             ["4: " + top + "12" + NUMBERED, "6: " + top + "8" + NUMBERED]),
            (berth, "UiPlacement band = UiPlacement::Top(12, 28);\n"
                    "int Row(int id, const UiPlacement& placement = UiPlacement::Top(8, 20));\n",
             ["4: " + top + "12" + NUMBERED, "5: " + top + "8" + NUMBERED]),
            (berth, "struct Berth {\n"
                    "  static constexpr UiPlacement Band = UiPlacement::Top(8, 20);\n"
                    "  int Row(int id) const { return Placed(id, Band.Moved(2)); }\n"
                    "};\n",
             ["6: Moved is written with the number 2" + NUMBERED]),
            # Every family's hooks, by name, by the host's call or by their header; a family's own
            # group through HooksOf<> passes, and so does a word that only contains the name.
            (berth, '#include "ui/hud/hooks/hud_hooks.h"\n'
                    "void Open(HudContext& context, HudHooks& hooks) {\n"
                    "  context.Hooks().OpenMenu();\n"
                    "  hud->Context().Hooks().OpenWorld();\n"
                    "}\n",
             ["4: " + HOOKS, "5: " + HOOKS, "6: " + HOOKS, "7: " + HOOKS]),
            (berth, "void Open(HudContext& context) {\n"
                    "  context.HooksOf<MenuHooks>().OpenMenu();\n"
                    "  OpenHudHooksPanel(ReopenHooks());  // HudHooks once reached them all.\n"
                    "}\n", []),
            # Tests and the code outside the screens keep their numbers.
            ("src/ui/screens/hangar/berth_test.cpp", literal, []),
            ("src/ui/hud/berth.cpp", literal, []),
        ]
        for relative, text, messages in cases:
            with self.subTest(file=relative, messages=messages):
                fixture = FixtureCopy(self)
                fixture.write(relative, head + text + "}  // namespace QuarnHalvane::UI\n")
                code, errors = fixture.check()
                self.assertEqual(code, 1 if messages else 0, errors)
                for message in messages:
                    self.assertIn(f"{relative}:{message}", errors)
                # One report a habit: a placement inside another is not the outer one's too.
                reported = [e for e in errors.splitlines() if e.startswith(relative + ":")]
                self.assertEqual(len(reported), len(messages), errors)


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
