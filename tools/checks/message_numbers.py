#!/usr/bin/env python3
"""Holds src/ to the one list of message numbers (catalog/messages.txt, whose names the build
writes into <zq/messages.h>):

- no local constant or macro for a message number;
- no number written where a message goes: the status calls, the checks' helpers that add or pass
  on a message (Fail, Then, EmptyList, ...), their table rows, and the message numbers a check
  returns or picks;
- every message name src/ uses (ZQ_ERROR_..., ZQ_WARN_..., ZQ_NOTE_..., ZQ_MSG_...) is in the list,
  so it has a catalogue text.

Exits 1 and names each place that breaks a rule. Usage: message_numbers.py SRC [LIST]"""
import pathlib
import re
import sys

# A local name for a message: a macro in the public name style, a kMsg... constant, or in the
# checks any int constant set to a number (their widths and limits are size_t or unsigned).
LOCAL = re.compile(r"^\s*(#\s*define\s+ZQ_(?:ERR|ERROR|WARN|NOTE)_\w+\s+\d+|"
                   r"(?:static\s+)?constexpr\s+\w+\s+kMsg\w*\s*=)", re.M)
CHECK_LOCAL = re.compile(r"^\s*(?:static\s+)?constexpr\s+int\s+k\w+\s*=\s*\d+[^;]*;", re.M)

# Calls that take a message number, and which of their arguments (from 0) are message numbers:
# the status calls and the helpers around them anywhere in src/, and the checks' own steps that add
# or pass on a message (src/check only: elsewhere the names may mean other things).
GLOBAL_ARGS = {
    "ZQAddErrorMessage": (2,), "ZQAddErrorMessageId": (2,), "ZQAddErrorId": (2,),
    "ZQRemoveErrorMessage": (2,), "ZQReplaceMsgInList": (0, 1), "ReadRecord": (2,),
    "AddCutText": (1,),
}
CHECK_ARGS = {
    "Fail": (1,), "FailId": (1,), "Then": (2,), "ThenId": (2,), "EmptyList": (1,),
    "Named": (1,), "RunKind": (3,), "ActionList": (2,), "ComList": (3, 4), "EveryItem": (2,),
    "InRange": (4,), "SignedIn": (4,), "OnlyBits": (3,),
}
# The text readers' and the dispatcher's fail methods take the message first.
METHOD_ARGS = {"Fail": (0,), "fail": (0,)}
CALL_START = re.compile(r"(\.|->|\b)(" + "|".join({**GLOBAL_ARGS, **CHECK_ARGS, **METHOD_ARGS})
                        + r")\s*\(")
NUMBER = re.compile(r"(?<![\w.])\d+(?![\w.])")

# In the checks: a message number returned, picked by a condition, assigned to the number to
# report, or given in a table row beside a member.
CHECK_FORMS = [
    re.compile(r"\breturn\s+(\d{3,4})\s*;"),
    re.compile(r"\?\s*(\d{3,4})\s*:"),
    re.compile(r"\?[^;:?]*:\s*(\d{3,4})\s*[;)]"),
    re.compile(r"\b(?:number|num|own|rc|message)\s*=\s*(\d{3,4})\s*;"),
    re.compile(r"\{\s*&[\w:]+\s*,\s*(\d+)\s*\}"),
    re.compile(r"\{\s*ZQ_\w*ACTION_\w+\s*,\s*([1-9]\d*)\s*,"),
]
NAME = re.compile(r"\bZQ_(?:ERROR|WARN|NOTE|MSG)_[A-Z0-9_]+\b")
NOT_MESSAGES = re.compile(r"^ZQ_MSG_SET_\w+$")


def arguments(text: str, start: int):
    """The top-level arguments of the call whose '(' is at start, as (offset, text) pairs."""
    depth, args, begin, i = 0, [], start + 1, start
    while i < len(text):
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append((begin, text[begin:i]))
                return args
        elif c == "," and depth == 1:
            args.append((begin, text[begin:i]))
            begin = i + 1
        elif c == '"':
            i += 1
            while i < len(text) and text[i] != '"':
                i += 2 if text[i] == "\\" else 1
        elif c == "'":
            i = text.index("'", i + 2 if text[i + 1] == "\\" else i + 1)
        i += 1
    return args


def strip_comments(text: str) -> str:
    """text with comments blanked (keeping line breaks and offsets)."""
    def blank(m):
        return re.sub(r"[^\n]", " ", m.group(0))
    return re.sub(r"//[^\n]*|/\*.*?\*/", blank, text, flags=re.S)


def message_literals(text: str, in_checks: bool):
    """(offset, number, how) for every number written where a message goes."""
    for m in CALL_START.finditer(text):
        method = m.group(1) in {".", "->"}
        table = METHOD_ARGS if method else (GLOBAL_ARGS | CHECK_ARGS if in_checks else GLOBAL_ARGS)
        if m.group(2) not in table:
            continue
        args = arguments(text, m.end() - 1)
        for index in table[m.group(2)]:
            if index < len(args):
                offset, arg = args[index]
                for n in NUMBER.finditer(arg):
                    yield offset + n.start(), n.group(0), f"{m.group(2)} with message number"
    if in_checks:
        for form in CHECK_FORMS:
            for m in form.finditer(text):
                yield m.start(1), m.group(1), "message number"
        for m in CHECK_LOCAL.finditer(text):
            yield m.start(), m.group(0).strip(), "local message number"


def listed_names(path: pathlib.Path):
    names = set()
    for line in path.read_text(encoding="utf-8").splitlines():
        m = re.match(r"^\d+ +([A-Z][A-Z0-9_]*) ", line)
        if m:
            names.add(m.group(1))
    return names


def main(src: str, listing: str | None) -> int:
    bad = []
    root = pathlib.Path(src)
    listed = listed_names(pathlib.Path(listing)) if listing else None
    for path in sorted(root.rglob("*")):
        if path.suffix not in {".c", ".cpp", ".h"}:
            continue
        raw = path.read_text(encoding="utf-8", errors="replace")
        text = strip_comments(raw)
        in_checks = path.relative_to(root).parts[0] == "check"
        found = []
        for m in LOCAL.finditer(text):
            found.append((m.start(), f"local message number: {m.group(0).strip()}"))
        for offset, number, how in message_literals(text, in_checks):
            found.append((offset, f"{how} {number}" if how != "local message number"
                          else f"{how}: {number}"))
        if listed is not None:
            for m in NAME.finditer(text):
                if m.group(0) not in listed and not NOT_MESSAGES.match(m.group(0)):
                    found.append((m.start(), f"{m.group(0)} has no text in the message list"))
        for offset, what in sorted(set(found)):
            bad.append(f"{path}:{text.count(chr(10), 0, offset) + 1}: {what}")
    for b in bad:
        print(b)
    if bad:
        print("message_numbers: give the number a name and a text in catalog/messages.txt and use "
              "the name")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None))
