#!/usr/bin/env python3
"""Checks that every C++ file of src/ is as clang-format writes it (.clang-format at the top).

Run by ctest as format_check. Names each file that would change; `clang-format -i FILE` mends it.
The formatter is the one scripts/setup installs (QUARN_CLANG_FORMAT names another).
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BATCH = 64


def sources(top):
    for directory, folders, names in os.walk(top):
        folders.sort()
        for name in sorted(names):
            if name.endswith((".h", ".cpp")):
                yield os.path.join(directory, name)


def unformatted(tool, files):
    """The files of the batch that clang-format would change."""
    run = subprocess.run([tool, "--dry-run", "-Werror", *files], cwd=ROOT, capture_output=True, text=True)
    if run.returncode == 0:
        return []
    # A file that would change yields "<file>:<line>:<col>: error: code should be clang-formatted".
    found = {line.split(":", 1)[0] for line in run.stderr.splitlines() if "clang-format" in line and ":" in line}
    if not found:
        raise RuntimeError(run.stderr.strip() or f"{tool} failed with {run.returncode}")
    return sorted(found)


def main():
    tool = os.environ.get("QUARN_CLANG_FORMAT") or shutil.which("clang-format")
    if not tool:
        print("clang-format is not installed: scripts/setup installs it", file=sys.stderr)
        return 1
    files = [os.path.relpath(p, ROOT) for p in sources(os.path.join(ROOT, "src"))]
    batches = [files[i:i + BATCH] for i in range(0, len(files), BATCH)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        bad = sorted(f for found in pool.map(lambda b: unformatted(tool, b), batches) for f in found)
    for f in bad:
        print(f"{f}: not as clang-format writes it (clang-format -i {f})", file=sys.stderr)
    if bad:
        return 1
    print(f"{len(files)} files of src/ are formatted")
    return 0


if __name__ == "__main__":
    sys.exit(main())
