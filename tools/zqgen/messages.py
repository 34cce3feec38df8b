#!/usr/bin/env python3
"""messages: the library's message list (catalog/messages.txt) into the public constants
(zq/messages.h), the gencat source of the catalogue (zqsystem.msg) and a private table of every
number for the tests (zq_message_list.h). Fails on a malformed line, a repeated number or name,
a message without text or one too long for a status item, so the catalogue always answers every
name the code can use.

Usage: messages.py LIST --header H --catalog M --table T
"""

from __future__ import annotations

import argparse
import json
import re
import sys
import textwrap
from pathlib import Path

SETS = {1: "ZQ_MSG_SET_MESSAGES", 2: "ZQ_MSG_SET_DATE_NAMES", 20: "ZQ_MSG_SET_HIGH",
        255: "ZQ_MSG_SET_ENV_NAMES"}
MAX_TEXT = 255  # a status item's messageText holds 255 bytes and the terminator
LINE = re.compile(r"^(\d+) +([A-Z][A-Z0-9_]*) (.*)$")


class ListError(Exception):
    pass


def parse(text: str, path: str):
    """(set, number, name, text) for every message, in the order of the list."""
    entries, numbers, names, current = [], set(), set(), None
    for lineno, raw in enumerate(text.splitlines(), 1):
        where = f"{path}:{lineno}"
        if not raw.strip() or raw.startswith("#"):
            continue
        if raw.startswith("$set "):
            current = int(raw.split()[1])
            if current not in SETS:
                raise ListError(f"{where}: set {current} is not one the library reads")
            continue
        m = LINE.match(raw)
        if m is None or current is None:
            raise ListError(f"{where}: expected 'number name text' after a $set line")
        number, name, message = int(m.group(1)), m.group(2), m.group(3)
        if not message.strip():
            raise ListError(f"{where}: message {number} has no text")
        if len(message.encode("utf-8")) > MAX_TEXT:
            raise ListError(f"{where}: message {number} is longer than a status text holds "
                            f"({MAX_TEXT} bytes)")
        if (current, number) in numbers:
            raise ListError(f"{where}: message {number} of set {current} is listed twice")
        numbers.add((current, number))
        if name in names:
            raise ListError(f"{where}: the name {name} is given twice")
        names.add(name)
        entries.append((current, number, name, message))
    return entries


def render_header(entries) -> str:
    out = ["/* zqapi public constants: the numbers of the messages the library reports (set 1) and of",
           " * the catalogue entries it reads (set 255: environment-variable names). Their texts come",
           " * from the message catalogue \"zqsystem.cat\"; a status item's messageNum is one of these",
           " * or a number the server sent. Generated from catalog/messages.txt: edit that list. */",
           "#ifndef ZQ_MESSAGES_H", "#define ZQ_MESSAGES_H", ""]
    for msg_set, number, name, message in entries:
        note = message.strip().replace("*/", "* /")
        note = note if msg_set == 1 else f"set {msg_set}: \"{note}\""
        lines = textwrap.wrap(note, 94)
        out.append("/* " + "\n * ".join(lines) + " */")
        out.append(f"#define {name} {number}")
    out.append("")
    for number, name in SETS.items():
        out.append(f"#define {name} {number}")
    out += ["", "#endif", ""]
    return "\n".join(out)


def render_catalog(entries) -> str:
    out = ["$ zqapi message catalogue, generated from catalog/messages.txt: edit that list."]
    current = None
    for msg_set, number, _, message in entries:
        if msg_set != current:
            out.append(f"$set {msg_set}")
            current = msg_set
        out.append(f"{number} {message}")
    return "\n".join(out) + "\n"


def c_string(text: str) -> str:
    """text as a C string literal (json's escapes are C's for these texts)."""
    return json.dumps(text, ensure_ascii=False)


def render_table(entries) -> str:
    out = ["/* Every message of catalog/messages.txt as ZQ_MESSAGE_ENTRY(set, number, \"NAME\", \"text\"):",
           " * define ZQ_MESSAGE_ENTRY, then include. Generated. */"]
    for msg_set, number, name, message in entries:
        out.append(f'ZQ_MESSAGE_ENTRY({msg_set}, {number}, "{name}", {c_string(message)})')
    return "\n".join(out) + "\n"


def write_if_changed(path: str, text: str) -> None:
    p = Path(path)
    p.parent.mkdir(parents=True, exist_ok=True)
    if p.exists() and p.read_text(encoding="utf-8") == text:
        return
    p.write_text(text, encoding="utf-8")


def main(argv=None) -> int:
    parser = argparse.ArgumentParser(prog="messages", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("list")
    parser.add_argument("--header", required=True)
    parser.add_argument("--catalog", required=True)
    parser.add_argument("--table", required=True)
    args = parser.parse_args(argv)
    try:
        entries = parse(Path(args.list).read_text(encoding="utf-8"), args.list)
    except ListError as error:
        print(f"messages: {error}", file=sys.stderr)
        return 1
    write_if_changed(args.header, render_header(entries))
    write_if_changed(args.catalog, render_catalog(entries))
    write_if_changed(args.table, render_table(entries))
    return 0


if __name__ == "__main__":
    sys.exit(main())
