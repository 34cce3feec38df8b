#!/usr/bin/env python3
"""Holds src/ to the one list of message numbers (catalog/messages.txt, whose names the build
writes into <zq/messages.h>): no local constant or macro for a message number, and no number
written as the message of a status call. Exits 1 and names each place that breaks the rule."""
import pathlib
import re
import sys

# A local name for a message: a macro in the public name style, or a kMsg... constant.
LOCAL = re.compile(r"^\s*(#\s*define\s+ZQ_(?:ERR|ERROR|WARN|NOTE)_\w+\s+\d+|"
                   r"(?:static\s+)?constexpr\s+\w+\s+kMsg\w*\s*=)", re.M)
# A status call whose message argument (the third) is a number.
CALL = re.compile(r"\b(ZQAddErrorMessage\w*|ZQAddErrorId|ZQRemoveErrorMessage)\s*\("
                  r"[^,;()]*(?:\([^()]*\))?[^,;()]*,[^,;]*,\s*(\d+)\s*[,)]")


def main(src: str) -> int:
    bad = []
    for path in sorted(pathlib.Path(src).rglob("*")):
        if path.suffix not in {".c", ".cpp", ".h"}:
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for m in LOCAL.finditer(text):
            line = text.count("\n", 0, m.start()) + 1
            bad.append(f"{path}:{line}: local message number: {m.group(0).strip()}")
        for m in CALL.finditer(text):
            line = text.count("\n", 0, m.start()) + 1
            bad.append(f"{path}:{line}: {m.group(1)} with message number {m.group(2)}")
    for b in bad:
        print(b)
    if bad:
        print("message_numbers: give the number a name in catalog/messages.txt and use the name")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
