#!/usr/bin/env python3
"""Compares the routines zqgen generated (zq_conv_names.txt of the build tree) with the golden
lists of tests/versions/golden, hop by hop (or version by version for the cleans): the same names
and the same counts. Every converter of the lists must be generated: one that zqgen left out for
a nested converter still to be written is a difference (and is listed as such); a routine the
generator's table marks as beyond these lists is not compared.

usage: golden_names.py NAMES GOLDEN_DIR
"""

import sys
from pathlib import Path

FILES = {"converter": "converters.txt", "reset": "resets.txt", "clean": "cleans.txt"}


def golden(path: Path) -> dict:
    groups, current = {}, None
    for raw in path.read_text(encoding="utf-8").splitlines():
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        words = line.split()
        if words[0] in ("hop", "version"):
            current = words[1]
            groups[current] = (int(words[2]), set())
        else:
            groups[current][1].add(words[0])
    return groups


def main(names_path: str, golden_dir: str) -> int:
    made: dict = {}
    left_out = []
    for raw in Path(names_path).read_text(encoding="utf-8").splitlines():
        kind, group, name, state = raw.split(" ", 3)
        if state == "beyond-lists":  # named in the generator's table as beyond these lists
            continue
        made.setdefault(kind, {}).setdefault(group, set()).add(name)
        if state != "generated":
            left_out.append(f"{name}: {state}")
    failures = 0
    for kind, file in FILES.items():
        for group, (count, names) in golden(Path(golden_dir) / file).items():
            got = made.get(kind, {}).get(group, set())
            if len(names) != count:
                print(f"{file}: {group} lists {len(names)} names but says {count}")
                failures += 1
            for name in sorted(names - got):
                print(f"{kind} {group}: {name} is not generated")
                failures += 1
            for name in sorted(got - names):
                print(f"{kind} {group}: {name} is generated but not in the golden list")
                failures += 1
    for item in left_out:
        print(f"left out: {item}")
        failures += 1
    print(f"{failures} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
