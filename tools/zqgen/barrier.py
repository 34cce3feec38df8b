#!/usr/bin/env python3
"""barrier: the exception barrier of the exported calls, from the version script (src/zqapi.map)
and the ZQ_EXPORT prototypes of the public headers (include/zq/*.h).

It writes two files into the build tree:
- a header of renamings (#define ZQGetEntry zqimpl_ZQGetEntry ...), force-included in every
  source of the library, so that the library defines and calls its exported functions under
  internal names;
- a C++ source of thunks, compiled without the renamings, that defines every public name as a
  call of the internal one inside try/catch: an exception becomes the call's failure return (a
  message on each status list and 2, NULL, or nothing) and never reaches the C caller. A call
  with status lists runs in a zqapi::CallLosses scope: a message that could not be added to one
  of its lists for want of memory still counts in its return code.

A name of the map without a prototype, a prototype the map does not list, an int call without a
status list that the table below does not give a failure code, or a prototype it cannot read stop
the build, so no export can miss its thunk.

Usage: barrier.py --map MAP --names H --thunks CPP HEADER...
"""

from __future__ import annotations

import argparse
import re
import sys
from dataclasses import dataclass
from pathlib import Path

PREFIX = "zqimpl_"
NO_MEMORY = "ZQ_ERROR_NO_MEMORY"
OTHER_FAILURE = "ZQ_ERROR_INTERNAL_FAILURE"

# The calls whose own failures report a lack of memory with another message: the text codec of
# qualifiers and assignments reports the codec's own 300 (ZQ_ERROR_COPY_NO_MEMORY).
NO_MEMORY_MESSAGES = {
    "ZQEncodeZQQualifierStruct": "ZQ_ERROR_COPY_NO_MEMORY",
    "ZQDecodeZQQualifierStruct": "ZQ_ERROR_COPY_NO_MEMORY",
    "ZQEncodeZQAssignStruct": "ZQ_ERROR_COPY_NO_MEMORY",
    "ZQDecodeZQAssignStruct": "ZQ_ERROR_COPY_NO_MEMORY",
}

# int calls without a status list: the code their own failures return (none at present).
FAILURE_CODES: dict[str, str] = {}

COMMENT = re.compile(r"/\*.*?\*/|//[^\n]*", re.S)
EXPORT = re.compile(r"\bZQ_EXPORT\b([^;{}]*);")
PROTOTYPE = re.compile(r"^(?P<ret>[\w\s\*]*?[\w\*])\s*\b(?P<name>[A-Za-z_]\w*)\s*\((?P<params>.*)\)$",
                       re.S)
PARAM = re.compile(r"^(?P<type>.*?[\w\*])\s*\b(?P<name>[A-Za-z_]\w*)$", re.S)
MAP_NAME = re.compile(r"^\s+([A-Za-z_]\w*)\s*;", re.M)
STATUS_TYPE = re.compile(r"^ZQStatusList\s*\*$")


class BarrierError(Exception):
    pass


@dataclass
class Param:
    type: str
    name: str


@dataclass
class Export:
    name: str
    ret: str
    params: list[Param]
    header: str

    def statuses(self) -> list[str]:
        return [p.name for p in self.params if STATUS_TYPE.match(p.type)]


def squeeze(text: str) -> str:
    return re.sub(r"\s+", " ", text).strip()


def pointer_type(text: str) -> str:
    """A type as the thunks write it: "char *", "ZQStatusList **", "unsigned int"."""
    return re.sub(r"\s*(\*+)", r" \1", squeeze(text)).replace("* *", "**").strip()


def declarator(p: Param) -> str:
    return f"{p.type}{p.name}" if p.type.endswith("*") else f"{p.type} {p.name}"


def map_names(text: str) -> list[str]:
    """The global names of the version script, in its order."""
    body = text.split("local:", 1)[0]
    names = MAP_NAME.findall(COMMENT.sub("", body))
    seen = set()
    for n in names:
        if n in seen:
            raise BarrierError(f"the map lists {n} twice")
        seen.add(n)
    return names


def parse_params(text: str, where: str) -> list[Param]:
    text = squeeze(text)
    if text in ("", "void"):
        return []
    params = []
    for part in text.split(","):
        part = part.strip()
        m = PARAM.match(part)
        if m is None or "(" in part or "[" in part or part == "...":
            raise BarrierError(f"{where}: cannot read the parameter '{part}'")
        params.append(Param(pointer_type(m.group("type")), m.group("name")))
    return params


def prototypes(headers: list[tuple[str, str]]) -> list[Export]:
    """Every ZQ_EXPORT declaration of the headers, given as (path, text) pairs."""
    found = []
    for path, text in headers:
        text = COMMENT.sub("", text)
        text = re.sub(r"^\s*#[^\n]*", "", text, flags=re.M)  # the macro that defines ZQ_EXPORT
        for m in EXPORT.finditer(text):
            decl = squeeze(m.group(1))
            p = PROTOTYPE.match(decl)
            if p is None:
                raise BarrierError(f"{path}: cannot read the exported declaration '{decl}'")
            where = f"{path}: {p.group('name')}"
            found.append(Export(p.group("name"), pointer_type(p.group("ret")),
                                parse_params(p.group("params"), where), Path(path).name))
    return found


def exports(map_text: str, headers: list[tuple[str, str]]) -> list[Export]:
    """The exported functions in the map's order; refuses any mismatch of the two lists."""
    names = map_names(map_text)
    protos: dict[str, Export] = {}
    for e in prototypes(headers):
        if e.name in protos:
            raise BarrierError(f"{e.name} is declared ZQ_EXPORT twice")
        protos[e.name] = e
    missing = [n for n in names if n not in protos]
    extra = sorted(set(protos) - set(names))
    problems = []
    if missing:
        problems.append("in the map without a ZQ_EXPORT prototype: " + ", ".join(missing))
    if extra:
        problems.append("ZQ_EXPORT prototypes the map does not list: " + ", ".join(extra))
    if problems:
        raise BarrierError("; ".join(problems))
    return [protos[n] for n in names]


def check_tables(items: list[Export]) -> None:
    """Refuses a row of the tables above that names no export (a call renamed or removed)."""
    names = {e.name for e in items}
    stale = sorted((set(NO_MEMORY_MESSAGES) | set(FAILURE_CODES)) - names)
    if stale:
        raise BarrierError("the barrier's tables name calls the map does not list: "
                           + ", ".join(stale))


def failure(e: Export, message: str) -> str:
    """The statement that ends a thunk whose call threw."""
    if e.ret == "void":
        return "return;"
    if e.ret.endswith("*"):
        return "return nullptr;"
    if e.ret != "int":
        raise BarrierError(f"{e.name}: no failure return for the type {e.ret}")
    statuses = e.statuses()
    if statuses:
        return f"return zqapi::BarrierFailure({message}, {', '.join(statuses)});"
    if e.name not in FAILURE_CODES:
        raise BarrierError(f"{e.name} returns int without a status list: give its failure code "
                           "in FAILURE_CODES")
    return f"return {FAILURE_CODES[e.name]};"


def render_names(items: list[Export]) -> str:
    lines = ["/* Generated by zqgen's barrier.py: the exported functions under their internal names,",
             " * force-included in every source of the library; the thunks of zq_barrier.cpp",
             " * define the public names. */",
             "#ifndef ZQ_BARRIER_NAMES_H", "#define ZQ_BARRIER_NAMES_H",
             "#ifndef ZQ_BARRIER_THUNKS"]
    lines += [f"#define {e.name} {PREFIX}{e.name}" for e in items]
    lines += ["#endif", "#endif", ""]
    return "\n".join(lines)


def render_thunks(items: list[Export]) -> str:
    headers = sorted({e.header for e in items})
    out = ["// Generated by zqgen's barrier.py: every exported function calls its internal twin",
           "// inside try/catch, so that no exception reaches the caller; what threw is the call's",
           "// failure (a lack of memory its no-memory message, anything else",
           f"// {OTHER_FAILURE}); the return code of a call with status lists also takes in",
           "// the messages its lists lost for want of memory (zqapi::CallLosses).",
           "#include <new>", ""]
    out += [f"#include <zq/{h}>" for h in headers]
    out += ['#include "api/call_barrier.h"', "", 'extern "C" {', ""]
    for e in items:
        params = ", ".join(declarator(p) for p in e.params) or "void"
        args = ", ".join(p.name for p in e.params)
        call = f"{PREFIX}{e.name}({args})"
        # Only an int call reports through status lists (FreeZQStatusList takes one to release
        # it); its return code takes in what its lists lost. A void or pointer call has no code
        # to fold it into, and adds no message.
        statuses = e.statuses() if e.ret == "int" else []
        if statuses:
            call = f"zqapi::CallLosses::Fold({call}, {', '.join(statuses)})"
        body = f"{call};" if e.ret == "void" else f"return {call};"
        message = NO_MEMORY_MESSAGES.get(e.name, NO_MEMORY)
        ret = e.ret if e.ret.endswith("*") else e.ret + " "
        out += [f"{ret}{PREFIX}{e.name}({params});",
                f"{ret}{e.name}({params}) {{"]
        if statuses:
            out.append("    zqapi::CallLosses losses;")
        out += ["    try {",
                f"        {body}",
                "    } catch (const std::bad_alloc &) {",
                f"        {failure(e, message)}",
                "    } catch (...) {",
                f"        {failure(e, OTHER_FAILURE)}",
                "    }",
                "}", ""]
    out += ['}  // extern "C"', ""]
    return "\n".join(out)


def write_if_changed(path: str, text: str) -> None:
    p = Path(path)
    if p.exists() and p.read_text(encoding="utf-8") == text:
        return
    p.write_text(text, encoding="utf-8")


def main(argv: list[str]) -> int:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--map", required=True)
    ap.add_argument("--names", required=True)
    ap.add_argument("--thunks", required=True)
    ap.add_argument("headers", nargs="+")
    args = ap.parse_args(argv)
    try:
        items = exports(Path(args.map).read_text(encoding="utf-8"),
                        [(h, Path(h).read_text(encoding="utf-8")) for h in args.headers])
        check_tables(items)
        names, thunks = render_names(items), render_thunks(items)
    except BarrierError as err:
        print(f"barrier.py: {err}", file=sys.stderr)
        return 1
    write_if_changed(args.names, names)
    write_if_changed(args.thunks, thunks)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
