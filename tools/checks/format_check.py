#!/usr/bin/env python3
"""Checks that every C and C++ source of the tree passes the committed .clang-format."""
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
FOLDERS = ("src", "include", "tests", "bench", "fuzz", "examples", "xmlutil")
SUFFIXES = {".c", ".cpp", ".h", ".hpp"}


def sources():
    for folder in FOLDERS:
        base = ROOT / folder
        if base.is_dir():
            yield from sorted(p for p in base.rglob("*") if p.suffix in SUFFIXES and p.is_file())


def main():
    tool = sys.argv[1] if len(sys.argv) > 1 else "clang-format"
    files = [str(p) for p in sources()]
    bad = []
    for start in range(0, len(files), 100):
        chunk = files[start:start + 100]
        run = subprocess.run([tool, "--dry-run", "--Werror", *chunk], capture_output=True, text=True)
        if run.returncode != 0:
            for line in run.stderr.splitlines():
                if "error:" in line:
                    name = line.split(":", 1)[0]
                    if name not in bad:
                        bad.append(name)
    for name in bad:
        print(f"not formatted: {pathlib.Path(name).relative_to(ROOT)}")
    if bad:
        print(f"{len(bad)} files differ from .clang-format; run: clang-format -i <file>")
        return 1
    print(f"{len(files)} files formatted")
    return 0


if __name__ == "__main__":
    sys.exit(main())
