#!/usr/bin/env python3
"""Holds src/ to the one list of message numbers (catalog/messages.txt, whose names the build
writes into <zq/messages.h>):

- no local constant or macro for a message number;
- no number written where a message goes: the status calls, the checks' helpers that add or pass
  on a message (Fail, Then, EmptyList, ...), their table rows, and the message numbers a check
  returns or picks; a name there that stands for a number (a macro or an integer constant of any
  name, followed through names defined as other names) counts as the number;
- the status calls include every function of src/ that passes one of its parameters on in the
  message place of a status call (found in its body; one defined in a header holds in the
  header's folder, one in a source file in that file);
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
    "ZQAddErrorMessage": (2,), "ZQAddErrorMessageId": (2,), "ZQAddErrorMessageF": (2,),
    "ZQAddErrorId": (2,), "ZqAddWireStatus": (2,), "ZQRemoveErrorMessage": (2,),
    "ZQReplaceMsgInList": (0, 1), "ReadRecord": (2,), "AddCutText": (1,),
}
CHECK_ARGS = {
    "Fail": (1,), "FailId": (1,), "Then": (2,), "ThenId": (2,), "EmptyList": (1,),
    "Named": (1,), "RunKind": (3,), "ActionList": (2,), "ComList": (3, 4), "EveryItem": (2,),
    "InRange": (4,), "SignedIn": (4,), "OnlyBits": (3,),
}
# The text readers' and the dispatcher's fail methods take the message first.
METHOD_ARGS = {"Fail": (0,), "fail": (0,)}
NUMBER = re.compile(r"(?<![\w.])\d+(?![\w.])")
IDENT = re.compile(r"(?<![\w.])[A-Za-z_]\w*")
KEYWORDS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "defined"}

# Names that stand for something: macros (anywhere in src/) and integer constants (in a header for
# every file, in a source file for that file), each a number or another name.
DEFINE = re.compile(r"^[ \t]*#[ \t]*define[ \t]+([A-Za-z_]\w*)[ \t]+\(?[ \t]*(-?\d+|[A-Za-z_]\w*)"
                    r"[ \t]*\)?[ \t]*$", re.M)
CONSTANTS = re.compile(r"\b(?:constexpr|const)\s+(?:(?:unsigned|signed|long|short|int|size_t|"
                       r"u?int\d+_t|auto)\s+)+([^;{}()]*);")
DECLARATOR = re.compile(r"^\s*([A-Za-z_]\w*)\s*=\s*(-?\d+|[A-Za-z_]\w*)\s*$")
# A function definition's head: its name and its parameters.
FUNCTION = re.compile(r"\b([A-Za-z_]\w*)\s*\(([^()]*)\)\s*(?:const\s*)?\{")
PARAMETER = re.compile(r"([A-Za-z_]\w*)\s*(?:=[^,]*)?$")


def names_defined(text: str, macros_only: bool = False):
    """{name: what it is defined as} of the macros (and, unless macros_only, constants) of text."""
    names = {m.group(1): m.group(2) for m in DEFINE.finditer(text)}
    if not macros_only:
        for m in CONSTANTS.finditer(text):
            for declarator in m.group(1).split(","):
                d = DECLARATOR.match(declarator)
                if d:
                    names[d.group(1)] = d.group(2)
    return names


def number_of(name: str, names: dict):
    """The number name stands for, following names defined as names; None when it is none."""
    for _ in range(16):
        name = names.get(name)
        if name is None or re.fullmatch(r"-?\d+", name):
            return name
    return None


def call_start(table):
    return re.compile(r"(\.|->|\b)(" + "|".join(sorted(table, key=len, reverse=True)) +
                      r")\s*\(")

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


def body_end(text: str, brace: int) -> int:
    depth = 0
    for i in range(brace, len(text)):
        depth += {"{": 1, "}": -1}.get(text[i], 0)
        if depth == 0:
            return i
    return len(text)


def message_places(text: str, table: dict):
    """(name, offset, argument) of every argument of text in a message place of table's calls."""
    start = call_start({**table, **METHOD_ARGS})
    for m in start.finditer(text):
        method = m.group(1) in {".", "->"}
        places = METHOD_ARGS.get(m.group(2)) if method else table.get(m.group(2))
        for index in places or ():
            args = arguments(text, m.end() - 1)
            if index < len(args):
                yield m.group(2), args[index][0], args[index][1]


def wrappers(text: str, table: dict) -> dict:
    """{function: message places} of the functions of text that pass a parameter on in a message
    place of table's calls (or of another such function of text)."""
    found = {}
    while True:
        known = {**table, **found}
        added = False
        for m in FUNCTION.finditer(text):
            if m.group(1) in KEYWORDS:
                continue
            params = [PARAMETER.search(p.strip()) for p in m.group(2).split(",")]
            params = [p.group(1) if p else "" for p in params]
            body = text[m.end() - 1:body_end(text, m.end() - 1)]
            for _, _, arg in message_places(body, known):
                name = arg.strip()
                if name and name in params:
                    index = params.index(name)
                    if index not in found.get(m.group(1), ()) + known.get(m.group(1), ()):
                        found[m.group(1)] = found.get(m.group(1), ()) + (index,)
                        added = True
        if not added:
            return found


def message_literals(text: str, table: dict, names: dict, in_checks: bool):
    """(offset, number, how) for every number written where a message goes."""
    for call, offset, arg in message_places(text, table):
        for n in NUMBER.finditer(arg):
            yield offset + n.start(), n.group(0), f"{call} with message number"
        for n in IDENT.finditer(arg):
            number = number_of(n.group(0), names)
            if number is not None:
                yield (offset + n.start(), f"{n.group(0)} (= {number})",
                       f"{call} with message number")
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
    texts = {path: strip_comments(path.read_text(encoding="utf-8", errors="replace"))
             for path in sorted(root.rglob("*")) if path.suffix in {".c", ".cpp", ".h"}}
    shared, folder_calls = {}, {}
    for path, text in texts.items():
        shared.update(names_defined(text, macros_only=path.suffix != ".h"))
    for path, text in texts.items():
        if path.suffix == ".h":
            folder = path.relative_to(root).parts[0]
            folder_calls.setdefault(folder, {}).update(wrappers(text, GLOBAL_ARGS))
    for path, text in texts.items():
        folder = path.relative_to(root).parts[0]
        in_checks = folder == "check"
        table = {**GLOBAL_ARGS, **(CHECK_ARGS if in_checks else {}), **folder_calls.get(folder, {})}
        table.update(wrappers(text, table))
        names = {**shared, **names_defined(text)}
        found = []
        for m in LOCAL.finditer(text):
            found.append((m.start(), f"local message number: {m.group(0).strip()}"))
        for offset, number, how in message_literals(text, table, names, in_checks):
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
