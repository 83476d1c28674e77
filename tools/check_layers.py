#!/usr/bin/env python3
"""Checks every #include "..." under src/ against the layer table (cmake/layers.txt).

A line that breaks the table is reported as "file:line: <folder> may not include <folder>".
With --cmake FILE it checks the table and the folders under src/ only and writes what the
build needs (one library per row and what each links), so that CMake and this check read one
table and apply one set of rules; with --include-roots DIR as well it lays out each library's
include root there.

A row may name a sub-folder of another row's folder (ui/kit beside ui), or of a folder without
a row (ui/screens/building). A file belongs to the deepest row whose folder holds it.

The screens are held to their sheets as well: outside test code, a placement written with
numbers, a use of Modal() or a reach into every family's hooks under ui/screens/ is reported by
file and line.
"""

import argparse
import bisect
import functools
import os
import re
import sys

HELPERS = "helpers"
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


class Row:
    def __init__(self, folder, layer, uses, line):
        self.folder = folder
        self.layer = layer
        self.uses = uses
        self.line = line

    @property
    def helper(self):
        return self.layer == HELPERS

    @property
    def base(self):
        """The code folder a row stands for: itself, or the folder a helper row builds on."""
        return self.folder.split("/", 1)[-1] if self.helper else self.folder

    @property
    def prefix(self):
        """How its headers are included: "ui/kit/x.h", or "testing/x.h" for helper rows."""
        return self.folder.split("/")[0] if self.helper else self.folder

    @property
    def target(self):
        name = self.base.replace("/", "_")
        return name + "_testing" if self.helper else name


class Table:
    def __init__(self, path):
        self.path = display(path)
        self.errors = []
        self.rows = []
        self.rank = {}
        with open(path, encoding="utf-8") as f:
            for number, text in enumerate(f, 1):
                fields = text.split("#", 1)[0].split()
                if not fields:
                    continue
                if len(fields) < 2:
                    self.error(number, f"'{text.strip()}' names no layer")
                    continue
                row = Row(fields[0], fields[1], fields[2:], number)
                self.rows.append(row)
                if not row.helper:
                    self.rank.setdefault(row.layer, len(self.rank))
        self.code = {}
        self.helpers = {}
        self.helper_parents = set()
        for row in self.rows:
            self.add(row)
        for row in self.code.values():
            for used in row.uses:
                other = self.code.get(used)
                if other is None:
                    self.error(row.line, f"{row.folder} names {used}, which has no row")
                elif other.layer != row.layer:
                    self.error(row.line, f"{row.folder} names {used}, which is not of its layer "
                                         f"({row.layer}): lower layers need no edge, higher ones take none")
                elif used == row.folder:
                    self.error(row.line, f"{row.folder} names itself")
        self.by_folder = {r.folder: r for r in list(self.code.values()) + list(self.helpers.values())}
        targets = {}
        for row in self.by_folder.values():
            if row.folder.split("/")[0] in self.helper_parents and not row.helper:
                self.error(row.line, f"{row.folder} lies inside {row.folder.split('/')[0]}, the folder of test helpers")
            if row.target in targets:
                self.error(row.line, f"{row.folder} and {targets[row.target]} both make the target {row.target}")
            targets[row.target] = row.folder
        self.reach = {}
        if not self.errors:
            for folder in self.code:
                self.reach[folder] = self.closure(folder)
            for folder in self.code:
                for used in sorted(self.reach[folder]):
                    if used > folder and folder in self.reach[used]:
                        self.error(self.code[folder].line,
                                   f"{folder} and {used} include each other through the edges of layer "
                                   f"{self.code[folder].layer}")

    def error(self, line, message):
        self.errors.append(f"{self.path}:{line}: {message}")

    def add(self, row):
        if row.folder in self.code or any(h.folder == row.folder for h in self.helpers.values()):
            self.error(row.line, f"{row.folder} has two rows")
            return
        if not re.fullmatch(r"[A-Za-z0-9_]+(/[A-Za-z0-9_]+)*", row.folder):
            self.error(row.line, f"'{row.folder}' is not a folder under src/")
            return
        if not row.helper:
            self.code[row.folder] = row
            return
        if "/" not in row.folder:
            self.error(row.line, f"{row.folder}: helpers lie in <parent>/<folder they build on>")
        elif row.uses:
            self.error(row.line, f"{row.folder}: helpers take no edges; they follow their folder")
        elif row.base not in self.code:
            self.error(row.line, f"{row.folder} builds on {row.base}, which has no row before it")
        elif row.base in self.helpers:
            self.error(row.line, f"{row.folder}: {row.base} already has helpers "
                                 f"({self.helpers[row.base].folder})")
        else:
            self.helpers[row.base] = row
            self.helper_parents.add(row.prefix)
            if row.prefix in self.code:
                self.error(row.line, f"{row.folder} lies inside the folder {row.prefix}")

    def closure(self, folder):
        """Every code folder that `folder` may include, itself left out."""
        row = self.code[folder]
        seen = {other for other, r in self.code.items() if self.rank[r.layer] < self.rank[row.layer]}
        todo = list(row.uses)
        while todo:
            used = todo.pop()
            if used in seen or used == folder:
                continue
            seen.add(used)
            todo.extend(self.code[used].uses)
        return seen

    def may_include(self, folder, other):
        return folder == other or other in self.reach[folder]

    def row_of(self, relative, rows=None):
        """The deepest row whose folder holds a path relative to src/, or None."""
        rows = self.by_folder if rows is None else rows
        parts = relative.split("/")
        for end in range(len(parts) - 1, 0, -1):
            row = rows.get("/".join(parts[:end]))
            if row is not None:
                return row
        return None

    def inner_rows(self, folder):
        """The rows whose folders lie below `folder`."""
        return [r for f, r in self.by_folder.items() if f.startswith(folder + "/")]

    def contains_rows(self, folder):
        return any(f == folder or f.startswith(folder + "/") for f in self.by_folder)

    def root_links(self, row, src):
        """(path in the include root, folder or file under src/) of everything the row holds itself:
        its folder whole, or, where rows of their own lie below it, its entries one by one."""
        links = []

        def add(link, folder):
            if not self.inner_rows(folder):
                links.append((link, folder))
                return
            for entry in sorted(os.listdir(os.path.join(src, folder))):
                inner = folder + "/" + entry
                if inner not in self.by_folder:
                    add(link + "/" + entry, inner)

        add(row.prefix, row.folder)
        return links

    def links(self, row):
        """The targets a row's library links: everything it may include."""
        if row.helper:
            code = [row.base]
            helpers = [h for h in self.helpers.values() if h is not row and self.may_include(row.base, h.base)]
        else:
            code = [f for f in self.code if f in self.reach[row.folder]]
            helpers = []
        return [self.code[f].target for f in code] + [h.target for h in helpers]

    def test_links(self, row):
        """The helper targets a code row's tests link."""
        if row.helper:
            return []
        return [h.target for h in self.helpers.values() if self.may_include(row.folder, h.base)]


def check_tree(table, src):
    """Every folder under src/ has a row, or lies in one, or holds rows; every row has a folder."""
    errors = []
    for row in table.rows:
        if not os.path.isdir(os.path.join(src, row.folder)):
            errors.append(f"{table.path}:{row.line}: src/{row.folder} does not exist")

    def walk(folder, inside):
        # `folder` is a row (then `inside` is it) or holds rows without being one: then each of
        # its sub-folders needs a row, and its files belong to the row it lies in, if any.
        for entry in sorted(os.listdir(os.path.join(src, folder) if folder else src)):
            relative = folder + "/" + entry if folder else entry
            path = os.path.join(src, relative)
            if not os.path.isdir(path):
                if inside is None and entry.endswith(SOURCE_SUFFIXES):
                    if relative.split("/")[0] in table.helper_parents:
                        errors.append(f"{display(path)}: helpers lie in testing/<folder they build on>")
                    else:
                        errors.append(f"{display(path)}: lies in no folder of the layer table")
            elif relative in table.by_folder:
                if table.inner_rows(relative):
                    walk(relative, table.by_folder[relative])
            elif table.contains_rows(relative):
                walk(relative, inside)
            elif folder not in table.by_folder:
                errors.append(f"{display(path)}: no row in {table.path}")

    walk("", None)
    return errors


# Paths are shown from the folder that holds src/, whatever the working directory.
BASE = os.getcwd()


def display(path):
    relative = os.path.relpath(path, BASE)
    return path if relative.startswith("..") else relative


def is_test_code(name):
    return name.endswith("_test.cpp") or name.endswith("_test_support.h")


def resolve(table, src, file_path, include):
    """(row, path relative to src/) of an include as the compiler finds it, or (None, why)."""
    beside = os.path.normpath(os.path.join(os.path.dirname(file_path), include))
    if os.path.isfile(beside):
        relative = os.path.relpath(beside, src)
        if relative.startswith(".."):
            return None, f'"{include}" reaches outside src/'
        row = table.row_of(relative.replace(os.sep, "/"))
        if row is None:
            return None, f'"{include}" lies in no folder of the layer table'
        return row, relative
    first, _, rest = include.partition("/")
    code = table.row_of(include, table.code)
    if code is not None:
        return code, include
    if rest and first in table.helper_parents:
        holders = [h for h in table.helpers.values()
                   if h.prefix == first and os.path.isfile(os.path.join(src, h.folder, rest))
                   and table.row_of(h.folder + "/" + rest) is h]
        if len(holders) == 1:
            return holders[0], holders[0].folder + "/" + rest
        if holders:
            return None, f'"{include}" is in more than one of ' + ", ".join(h.folder for h in holders)
        return None, f'"{include}" is in none of ' + ", ".join(
            h.folder for h in table.helpers.values() if h.prefix == first)
    return None, f'"{include}" names no folder of the layer table'


def subfolder(row, relative):
    """The first folder below the row's own folder, or None for files directly in it."""
    parts = relative.replace(os.sep, "/").split("/")[len(row.folder.split("/")):]
    return parts[0] if len(parts) > 1 else None


def check_includes(table, src):
    errors = []
    inner = {}  # (row folder, from sub-folder, to sub-folder) -> first (file, line)
    files = 0
    includes = 0
    for directory, folders, names in os.walk(src):
        folders.sort()
        for name in sorted(names):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(directory, name)
            relative = os.path.relpath(path, src)
            row = table.row_of(relative.replace(os.sep, "/"))
            if row is None:
                continue  # check_tree reports it
            files += 1
            test_code = row.helper or is_test_code(name)
            with open(path, encoding="utf-8", errors="replace") as f:
                lines = f.readlines()
            for number, text in enumerate(lines, 1):
                match = INCLUDE.match(text)
                if not match:
                    continue
                includes += 1
                where = f"{display(path)}:{number}"
                target, found = resolve(table, src, path, match.group(1))
                if target is None:
                    errors.append(f"{where}: {found}")
                    continue
                if target is row:
                    sub_from, sub_to = subfolder(row, relative), subfolder(row, found)
                    if sub_from and sub_to and sub_from != sub_to:
                        inner.setdefault((row.folder, sub_from, sub_to), (where, match.group(1)))
                    continue
                why = refusal(table, row, test_code, target)
                if why is not None:
                    errors.append(f"{where}: {row.folder} may not include {target.folder} "
                                  f'("{match.group(1)}"){why}')
    errors.extend(inner_cycles(inner))
    return errors, files, includes


def refusal(table, row, test_code, target):
    """None when `row` may include `target`, else the reason (may be empty)."""
    if target.helper:
        if not test_code:
            return ": test helpers are for tests only"
        return None if table.may_include(row.base, target.base) else ""
    return None if table.may_include(row.base, target.folder) else ""


def inner_cycles(inner):
    """Sub-folders of one folder that include each other, directly or around a loop."""
    graph = {}
    for (folder, a, b) in inner:
        graph.setdefault((folder, a), set()).add((folder, b))
    errors = []
    for (folder, a, b), (where, include) in sorted(inner.items()):
        if reaches(graph, (folder, b), (folder, a)):
            errors.append(f'{where}: {folder}/{a} may not include {folder}/{b} ("{include}"): '
                          f"{folder}/{b} leads back to {folder}/{a}")
    return errors


def reaches(graph, start, goal):
    seen = set()
    todo = [start]
    while todo:
        node = todo.pop()
        if node == goal:
            return True
        if node in seen:
            continue
        seen.add(node)
        todo.extend(graph.get(node, ()))
    return False


# File names and namespaces. A header is named after its main type in snake case; the
# namespace a file defines its code in is its folder's.

# Names whose digits are the word's own, not a number: written glued ("sha256.h"). Runs of one
# or two digits (Vector3, XorShift32, Base64, LegacyWorldV1) always are, so only longer ones
# need a row here.
DIGIT_WORDS = ("Sha256",)

# The namespace of each folder under src/: QuarnHalvane::<Folder in PascalCase> unless listed
# here. It lives in the tool, not in cmake/layers.txt, because this check is its only reader:
# the build does not care what a namespace is called, and a new folder whose namespace follows
# the rule joins with its layer row alone.
NAMESPACES = {
    "engine": "Engine",
    "world_map": "QuarnHalvane::World",
    "ui": "QuarnHalvane::UI",
}
HELPER_NAMESPACE = "QuarnHalvane::Testing"

TEST_FILE = re.compile(r"_(test|fuzz)\.cpp$|_test_support\.h$")
NUMBERED = re.compile(r"_\d{3,}$")
CODE = re.compile(r'R"([^(\s]{0,16})\((?:.|\n)*?\)\1"|//[^\n]*|/\*(?:.|\n)*?\*/'
                  r'|"(?:\\.|[^"\\\n])*"|(?<![\w])\'(?:\\.|[^\'\\\n])*\'|^[ \t]*#(?:[^\n]*\\\n)*[^\n]*', re.M)
TOKEN = re.compile(r"[A-Za-z_]\w*|\d[\w']*|::|\S")
CLASS_KEYS = ("class", "struct", "union", "enum")


def snake_case(name):
    """The file name of a type: "ColonyConstructionVisual196" -> "colony_construction_visual_196"."""
    words = re.findall(r"\d+D(?![a-z])|[A-Z]+(?![a-z])|[A-Z]?[a-z]+|\d+", name)
    merged = []
    for word in words:
        if merged and merged[-1] + word in DIGIT_WORDS:
            merged[-1] += word
        elif merged and word.isdigit() and len(word) < 3:
            merged[-1] += word
        else:
            merged.append(word)
    return "_".join(word.lower() for word in merged)


def unglued(stem):
    """A file stem with each number written after an underscore: "chat_text149" -> "chat_text_149"."""
    words = {snake_case(word) for word in DIGIT_WORDS}
    return "_".join(re.sub(r"^([a-z]+)(\d{3,})$", r"\1_\2", part) if part not in words else part
                    for part in stem.split("_"))


def file_names_of(name):
    """The stems a header holding type `name` may have: an interface may drop its "I"."""
    names = {snake_case(name)}
    if re.match(r"I[A-Z][a-z]", name):
        names.add(snake_case(name[1:]))
    return names


def blank(match):
    return re.sub(r"[^\n]", " ", match.group(0))


def scan_code(text):
    """What a file declares outside any type or function body.

    Returns (types, functions, blocks): the types defined at namespace scope as (name, line),
    whether free functions are declared there, and the namespace blocks holding more than
    forward declarations as (namespace, line), anonymous namespaces counting as their parent.
    """
    text = CODE.sub(blank, text)
    tokens = []
    line = 1
    position = 0
    for match in TOKEN.finditer(text):
        line += text.count("\n", position, match.start())
        position = match.start()
        tokens.append((match.group(0), line))
    types, blocks, functions = [], [], False
    scopes = []  # ["namespace", name, line, holds code] or ["body"]
    statement = []
    after_body = False
    i = 0
    while i < len(tokens):
        token, line = tokens[i]
        i += 1
        if scopes and scopes[-1][0] == "body":
            if token == "{":
                scopes.append(["body"])
            elif token == "}":
                scopes.pop()
                after_body = not scopes or scopes[-1][0] == "namespace"
            continue
        if token == "namespace" and not statement:
            name = []
            while i < len(tokens) and tokens[i][0] not in ("{", ";", "="):
                if tokens[i][0] != "inline":
                    name.append(tokens[i][0])
                i += 1
            if i < len(tokens) and tokens[i][0] == "{":
                outer = next((s[1] for s in reversed(scopes) if s[1]), "")
                inner = "".join(name)
                full = "::".join(n for n in (outer, inner) if n) if inner else ""
                scopes.append(["namespace", full, line, False])
                i += 1
                continue
            statement = ["namespace"]
            continue
        if token == "}":
            if scopes:
                scope = scopes.pop()
                if scope[3] and scope[1]:
                    blocks.append((scope[1], scope[2]))
                elif scope[3] and scopes:
                    scopes[-1][3] = True  # an anonymous namespace's code is its parent's
            statement, after_body = [], False
            continue
        if token in ("{", ";"):
            kind = statement_kind(statement, token)
            if token == "{":
                scopes.append(["body"])
                if kind[0] == "type":
                    types.append(kind[1:])
            if kind[0] == "function" or (kind[0] == "other" and token == "{" and "(" in statement):
                functions = True
            if (statement or token == "{") and kind[0] not in ("forward", "using namespace") and not after_body:
                for scope in reversed(scopes[:-1] if token == "{" else scopes):
                    if scope[0] == "namespace":
                        scope[3] = True
                        break
            statement, after_body = [], False
            continue
        statement.append((token, line) if token in CLASS_KEYS else token)
    return types, functions, blocks


def statement_kind(statement, end):
    """("type", name, line), ("forward",), ("function",), ("using namespace",) or ("other",).

    `end` is the token that closes the statement: "{" for a definition, ";" for a declaration.
    """
    words = [t if isinstance(t, str) else t[0] for t in statement]
    if words[:2] == ["using", "namespace"]:
        return ("using namespace",)
    start = 0
    if words[:1] == ["template"]:
        depth = 0
        for start, word in enumerate(words[1:], 1):
            depth += {"<": 1, ">": -1}.get(word, 0)
            if depth == 0:
                start += 1
                break
    while start < len(words) and words[start] in ("export", "typedef"):
        start += 1
    if start < len(words) and words[start] in CLASS_KEYS:
        line = statement[start][1]
        j = start + 1
        if words[start] == "enum" and j < len(words) and words[j] in ("class", "struct"):
            j += 1
        while j < len(words) and (words[j] in ("[", "]", "alignas") or words[j - 1] == "["):
            j += 1
        if j < len(words) and words[j] == "(":
            j = words.index(")", j) + 1
        if j < len(words) and re.fullmatch(r"[A-Za-z_]\w*", words[j]):
            name = words[j]
            rest = words[j + 1:]
            if end == ";" and "=" not in rest and "(" not in rest:
                return ("forward",)
            if not rest or rest[0] in ("final", ":"):
                return ("type", name, line) if "=" not in rest and "(" not in rest else ("other",)
            if rest and rest[0] == "<":
                return ("other",)  # a specialization of a type declared elsewhere
        return ("forward",) if "(" not in words else ("function",)
    if "(" in words and words[0] not in ("using", "static_assert"):
        return ("function",)
    return ("other",)


def source_files(src):
    for directory, folders, names in os.walk(src):
        folders.sort()
        for name in sorted(names):
            if name.endswith(SOURCE_SUFFIXES):
                path = os.path.join(directory, name)
                yield path, os.path.relpath(path, src).replace(os.sep, "/")


@functools.lru_cache(maxsize=None)
def read_code(path):
    """scan_code of a file, read once for both checks."""
    with open(path, encoding="utf-8", errors="replace") as f:
        return scan_code(f.read())


def check_file_names(src):
    """A header is named after one of its types, and a numbered type has a file of its own.

    A header holding several types, or a type beside free functions, may be a family named
    after what they share (json_value.h, event_interfaces.h); one holding a single type and
    nothing else is named after it. Test files and test support headers are named after their
    subject (a file, a folder or a scenario), forward-declaration headers (x_fwd.h) after what
    they declare, and a header that declares no types is left alone; any file name writes its
    numbers after an underscore.
    """
    errors = []
    for path, relative in source_files(src):
        name = os.path.basename(relative)
        stem, suffix = os.path.splitext(name)
        glued = unglued(stem)
        types = []
        if suffix in (".h", ".hpp") and not TEST_FILE.search(name) and not stem.endswith("_fwd"):
            types, functions, _ = read_code(path)
        if not types:
            if glued != stem:
                errors.append(f"{display(path)}:1: the number in a file name is written after an underscore: "
                              f"{glued}{suffix}")
            continue
        numbered = [(t, line) for t, line in types if NUMBERED.search(snake_case(t))]
        for type_name, line in numbered:
            if stem not in file_names_of(type_name):
                errors.append(f"{display(path)}:{line}: {type_name} has a number in its name, so it has a file of "
                              f"its own: {snake_case(type_name)}{suffix}")
        if numbered or any(stem in file_names_of(t) for t, _ in types):
            continue
        if len(types) == 1 and not functions:
            type_name, line = types[0]
            errors.append(f"{display(path)}:{line}: {type_name} is all this header declares, so the header is "
                          f"named after it: {snake_case(type_name)}{suffix}")
    return errors


def folder_namespace(table, relative):
    """The namespace a file of src/ defines its code in, or None when it is not checked."""
    folder = relative.split("/")[0]
    row = table.row_of(relative)
    if row is None:
        return None
    if row.helper:
        return HELPER_NAMESPACE
    return NAMESPACES.get(folder, "QuarnHalvane::" + "".join(w.capitalize() for w in folder.split("_")))


def check_namespaces(table, src):
    """The namespaces a file defines code in are its folder's or nested in it.

    Blocks that only forward-declare another namespace's types do not count, nor do std
    specializations; test code may also use the test helpers' namespace.
    """
    errors = []
    for path, relative in source_files(src):
        expected = folder_namespace(table, relative)
        if expected is None:
            continue
        parts = relative.split("/")
        folder = "/".join(parts[:2]) if expected == HELPER_NAMESPACE else parts[0]
        allowed = [expected, "std"]
        if is_test_code(os.path.basename(relative)) or TEST_FILE.search(relative):
            allowed.append(HELPER_NAMESPACE)
        for namespace, line in read_code(path)[2]:
            if not any(namespace == a or namespace.startswith(a + "::") for a in allowed):
                errors.append(f"{display(path)}:{line}: code in namespace {namespace}; the files of "
                              f"src/{folder} define theirs in {expected}")
    return errors


# Sheet habits. The screens of ui/screens/ are built as sheets of named parts under the
# SheetScope the HUD host owns, so three habits of the older screens may not return: a placement
# written out in numbers (the numbers belong in a named placement constant at namespace or
# class scope), a hand comparison with the open sheet (Modal()), which the scope's guarded
# callbacks do instead, and a reach into every family's hooks (HudHooks, Hooks()), where a family
# asks for its own group with HooksOf<>.

SCREENS = "ui/screens/"
# A call that says where a rect sits. The first argument of Anchor and Placed is what is placed
# (a rect, or a label with its font size), not where, so only the rest is read.
PLACEMENT = re.compile(
    r"(?<![\w.>])((?:\w+\s*::\s*)*(?:Anchor|Placed))\s*\("
    r"|\b(UiPlacement\s*::\s*(?:Span|Fill|Top|Bottom|Middle|Box|Centred|Hanging))\s*\("
    r"|\b(UiPlacement)\s*[({]"
    r"|(?:\.|->)\s*(Anchor|Placed|Moved)\s*\("
    r"|\b(SetAnchorMin|SetAnchorMax|SetOffsetMin|SetOffsetMax|SetAnchoredPosition|SetSizeDelta|SetPivot)\s*\(")
PLACED_THING_FIRST = ("Anchor", "Placed")
NUMBER = re.compile(r"(?<![\w.])\.?\d[\w'.]*")
MODAL = re.compile(r"\bModal\s*\(")
# HudHooks named, Hooks() called, or the header of every group included.
WHOLE_HOOKS = re.compile(r"\bHudHooks\b|(?:\.|->)\s*Hooks\s*\(\s*\)")
WHOLE_HOOKS_HEADER = re.compile(r'^\s*#\s*include\s*"ui/hud/hooks/hud_hooks\.h"', re.M)
CONSTANT_WORDS = ("const", "constexpr", "constinit")


def closing(text, start):
    """The offset of the bracket that closes the one at `start` (or len(text))."""
    depth = 0
    for i in range(start, len(text)):
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                return i
    return len(text)


def top_arguments(text):
    """The arguments of a call's argument text, split at the commas outside brackets."""
    parts, depth, start = [], 0, 0
    for i, c in enumerate(text):
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == "," and depth == 0:
            parts.append(text[start:i])
            start = i + 1
    parts.append(text[start:])
    return parts


def constant_declaration(statement):
    """Whether the tokens of a statement so far declare a named constant and have reached its
    initialiser: `constexpr UiPlacement Band = ...`, `static const UiPlacement Rows[] {...`."""
    for end, token in enumerate(statement):
        if token in ("=", "{", "("):
            head = statement[:end]
            named = head[-1] == "]" or (re.fullmatch(r"[A-Za-z_]\w*", head[-1]) is not None
                                        and head[-1] not in CONSTANT_WORDS + ("operator",))
            return named and any(w in head for w in CONSTANT_WORDS)
    return False


def named_constant_calls(text, opens):
    """The offsets in `opens` (a call's opening bracket) that lie in the initialiser of a named
    constant at namespace or class scope, rather than in a function body or another statement."""
    found = set()
    # ["scope", its statement's tokens, their bracket depth, whether an "=" stands outside brackets],
    # ["init"] (braces of an initialiser) or ["body"]; a body holds only bodies.
    frames = [["scope", [], 0, False]]
    last = max(opens)
    for match in TOKEN.finditer(text):
        token, at = match.group(0), match.start()
        if at > last:
            break
        top = frames[-1]
        if at in opens and top[0] != "body":
            owner = next(f for f in reversed(frames) if f[0] == "scope")
            if constant_declaration(owner[1]):
                found.add(at)
        if top[0] == "body":
            if token == "{":
                frames.append(["body"])
            elif token == "}":
                frames.pop()
                if frames[-1][0] == "scope":
                    frames[-1][1:] = [[], 0, False]
            continue
        owner = next(f for f in reversed(frames) if f[0] == "scope")
        statement = owner[1]
        if token == "{":
            if top[0] == "init" or owner[2] > 0 or owner[3]:
                frames.append(["init"])
            elif statement[:1] == ["namespace"] or statement == ["extern"]:
                frames.append(["scope", [], 0, False])
            elif "(" not in statement and any(k in statement for k in CLASS_KEYS):
                frames.append(["scope", [], 0, False])
            elif statement and "(" not in statement and (statement[-1] == "]" or re.fullmatch(r"[A-Za-z_]\w*",
                                                                                               statement[-1])):
                frames.append(["init"])
            else:
                frames.append(["body"])
            if frames[-1][0] == "init":
                statement.append(token)
        elif token == "}":
            popped = frames.pop() if len(frames) > 1 else ["scope"]
            if popped[0] == "init":
                statement.append(token)
            else:
                owner = next(f for f in reversed(frames) if f[0] == "scope")
                owner[1:] = [[], 0, False]
        elif token == ";" and top[0] == "scope":
            owner[1:] = [[], 0, False]
        else:
            statement.append(token)
            if token in "([":
                owner[2] += 1
            elif token in ")]" and owner[2] > 0:
                owner[2] -= 1
            elif token == "=" and owner[2] == 0:
                owner[3] = True
    return found


def sheet_habits(path):
    """(line, message) of each placement written with numbers, each use of Modal() and each reach into
    every family's hooks in a file."""
    with open(path, encoding="utf-8", errors="replace") as f:
        raw = f.read()
    text = CODE.sub(blank, raw)
    starts = [0] + [m.end() for m in re.finditer(r"\n", text)]

    def line_of(offset):
        return bisect.bisect_right(starts, offset)

    calls = []  # (name start, name, opening bracket, closing bracket)
    for match in PLACEMENT.finditer(text):
        group = next(g for g in range(1, 6) if match.group(g))
        name = re.sub(r"\s+", "", match.group(group))
        opening = match.end() - 1
        calls.append((match.start(group), name, opening, closing(text, opening)))
    found = []
    numbered = []
    for start, name, opening, close in calls:
        inner = list(text[opening + 1:close])
        for other, _, _, other_close in calls:
            if opening < other < close:  # a placement inside is judged on its own
                inner[other - opening - 1:other_close - opening] = " " * (other_close - other + 1)
        arguments = "".join(inner)
        if name.split("::")[-1] in PLACED_THING_FIRST:
            arguments = ",".join(top_arguments(arguments)[1:])
        number = NUMBER.search(arguments)
        if number:
            numbered.append((start, name, opening, number.group(0)))
    if numbered:
        constants = named_constant_calls(text, {opening for _, _, opening, _ in numbered})
        for start, name, opening, number in numbered:
            if opening not in constants:
                found.append((line_of(start), f"{name} is written with the number {number}: name the placement "
                                              f"as a constant at namespace or class scope"))
    for match in MODAL.finditer(text):
        found.append((line_of(match.start()), "Modal() compares with the open sheet by hand: take the sheet's "
                                              "root and guarded callbacks from its SheetScope"))
    for match in list(WHOLE_HOOKS.finditer(text)) + list(WHOLE_HOOKS_HEADER.finditer(raw)):
        found.append((line_of(match.start()), "sees every family's hooks: reach the family's own group "
                                              "through HooksOf<>"))
    return sorted(set(found))


def check_sheet_habits(src):
    """The sheet habits of the screens' files, outside test code."""
    errors = []
    for path, relative in source_files(src):
        if not relative.startswith(SCREENS) or TEST_FILE.search(relative):
            continue
        for line, message in sheet_habits(path):
            errors.append(f"{display(path)}:{line}: {message}")
    return errors


def write_cmake(table, src, out):
    lines = [f"# Written by tools/check_layers.py from {table.path}; edit the table, not this."]
    lines.append("set(QUARN_LAYER_TARGETS " + " ".join(r.target for r in table.rows) + ")")
    for row in table.rows:
        t = row.target
        inner = sorted(r.folder for r in table.inner_rows(row.folder))
        # A folder linked entry by entry is watched, so that a new entry reaches its root.
        watched = sorted({"/".join(f.split("/")[:n]) for f in inner
                          for n in range(len(row.folder.split("/")), len(f.split("/")))})
        lines.append(f'set(QUARN_LAYER_{t}_FOLDER "{row.folder}")')
        lines.append(f'set(QUARN_LAYER_{t}_HELPER {"ON" if row.helper else "OFF"})')
        lines.append(f'set(QUARN_LAYER_{t}_LINKS {" ".join(table.links(row))})')
        lines.append(f'set(QUARN_LAYER_{t}_TEST_LINKS {" ".join(table.test_links(row))})')
        lines.append(f'set(QUARN_LAYER_{t}_INNER_ROWS {" ".join(inner)})')
        lines.append(f'set(QUARN_LAYER_{t}_WATCHED {" ".join(watched)})')
    text = "\n".join(lines) + "\n"
    if os.path.exists(out):
        with open(out, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


def write_include_roots(table, src, roots):
    """<roots>/<target>/<path> links to src/<folder> for every link of the row's include root, and
    nothing else stays there: a row's root holds its own folder, never a row below it."""
    src = os.path.abspath(src)
    for row in table.rows:
        root = os.path.join(roots, row.target)
        wanted = {os.path.join(root, link): os.path.join(src, folder) for link, folder in table.root_links(row, src)}
        if os.path.isdir(root) and not os.path.islink(root):
            for directory, folders, names in os.walk(root, topdown=False):
                for name in folders + names:
                    path = os.path.join(directory, name)
                    if os.path.islink(path):
                        if wanted.get(path) != os.readlink(path):
                            os.unlink(path)
                    elif os.path.isdir(path):
                        if not any(w.startswith(path + os.sep) for w in wanted):
                            os.rmdir(path)
                    else:
                        os.unlink(path)
        elif os.path.lexists(root):
            os.unlink(root)
        for link, target in wanted.items():
            if not os.path.islink(link):
                os.makedirs(os.path.dirname(link), exist_ok=True)
                os.symlink(target, link)


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--table", default=os.path.join(root, "cmake", "layers.txt"))
    parser.add_argument("--src", default=os.path.join(root, "src"))
    parser.add_argument("--cmake", metavar="FILE", help="write the table for CMake instead of checking includes")
    parser.add_argument("--include-roots", metavar="DIR", help="with --cmake: lay out each library's include root")
    args = parser.parse_args(argv)

    global BASE
    BASE = os.path.dirname(os.path.abspath(args.src))
    table = Table(os.path.abspath(args.table))
    errors = list(table.errors)
    if not errors:
        errors += check_tree(table, args.src)
    files = includes = 0
    if not errors and not args.cmake:
        found, files, includes = check_includes(table, args.src)
        errors += found
        errors += check_file_names(args.src)
        errors += check_namespaces(table, args.src)
        errors += check_sheet_habits(args.src)
    for error in errors:
        print(error, file=sys.stderr)
    if errors:
        print(f"{len(errors)} problem(s) against the layer table {table.path}", file=sys.stderr)
        return 1
    if args.cmake:
        write_cmake(table, args.src, args.cmake)
        if args.include_roots:
            write_include_roots(table, args.src, args.include_roots)
    else:
        print(f"{includes} includes in {files} files follow {table.path}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
