#!/usr/bin/env python3
"""Checks every #include "..." under src/ against the layer table (cmake/layers.txt).

A line that breaks the table is reported as "file:line: <folder> may not include <folder>".
With --cmake FILE it checks the table and the folders under src/ only and writes what the
build needs (one library per row and what each links), so that CMake and this check read one
table and apply one set of rules; with --include-roots DIR as well it lays out each library's
include root there.

A row may name a sub-folder of another row's folder (ui/kit beside ui), or of a folder without
a row (ui/screens/building). A file belongs to the deepest row whose folder holds it.
"""

import argparse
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
