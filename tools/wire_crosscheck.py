#!/usr/bin/env python3
"""Lists the wire records of the schema as the zqgen model reads them, for a reviewer to compare
with the record tables: per record its kind, its members in wire order with their wire forms, and
for unions the discriminant and the arms by case.  Not part of the build.

  tools/wire_crosscheck.py [--records NAME,...] [--files GLOB] [--oneline | --json | --cases]

--oneline writes a struct as one line, "Record | member form; member form; ...", in the order and
notation of the record tables (u_int, int, string<N>, bytes, T optional, T[N], T list); --json
writes the same as a JSON object for scripted comparisons; --cases writes one line per union, its
name and then per arm the discriminant values it names, comma-separated (the wire tests read it
to try every arm and the values no arm names).  By default every record of schema/*.x
is listed, in dependency order.
"""

from __future__ import annotations

import argparse
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tools" / "zqgen"))

import xdr_model  # noqa: E402


def member_form(m: xdr_model.Member) -> str:
    return m.wire_form()


def describe(record: xdr_model.Record) -> dict:
    """One record as plain data: kind, origin, members or arms."""
    out: dict = {"name": record.name, "kind": record.kind, "file": record.file,
                 "handwritten": record.handwritten}
    if record.kind == "struct":
        out["members"] = [[m.name, member_form(m)] for m in record.members]
    elif record.kind == "union":
        out["discriminant"] = [record.discriminant.name, member_form(record.discriminant)]
        out["arms"] = [[arm.cases, arm.member.name, member_form(arm.member)]
                       for arm in record.arms]
        out["others"] = "fail" if record.default is None else member_form(record.default)
    elif record.kind == "typedef":
        out["form"] = record.wire or record.body.wire_form()
    elif record.kind == "enum":
        out["values"] = record.values
    return out


def oneline(d: dict) -> str:
    origin = " (hand-written)" if d["handwritten"] else ""
    if d["kind"] == "struct":
        body = "; ".join(f"{name} {form}" for name, form in d["members"])
    elif d["kind"] == "union":
        arms = []
        for cases, name, form in d["arms"]:
            label = ",".join(str(c) for c in cases)
            arms.append(f"{label}: {'void' if form == 'void' else f'{name} {form}'}")
        body = f"union on {d['discriminant'][0]} ({d['discriminant'][1]}); " + "; ".join(arms)
        body += "; others fail" if d["others"] == "fail" else f"; others {d['others']}"
    elif d["kind"] == "typedef":
        body = d["form"]
    else:
        body = ", ".join(f"{k}={v}" for k, v in d["values"].items())
    return f"{d['name']}{origin} | {body}"


def block(d: dict) -> str:
    lines = [f"{d['name']}  [{d['kind']}, {d['file']}{', hand-written' if d['handwritten'] else ''}]"]
    if d["kind"] == "struct":
        width = max((len(n) for n, _ in d["members"]), default=0)
        lines += [f"    {n:<{width}}  {f}" for n, f in d["members"]]
    elif d["kind"] == "union":
        lines.append(f"    switch ({d['discriminant'][0]}: {d['discriminant'][1]})")
        for cases, name, form in d["arms"]:
            label = ", ".join(str(c) for c in cases)
            lines.append(f"    case {label}: " + ("void" if form == "void" else f"{name}  {form}"))
        lines.append("    any other: fails" if d["others"] == "fail" else f"    default: {d['others']}")
    elif d["kind"] == "typedef":
        lines.append(f"    {d['form']}")
    return "\n".join(lines)


def main(argv=None) -> int:
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--records", help="comma-separated record names to list")
    parser.add_argument("--files", default="*.x", help="schema file pattern (default *.x)")
    parser.add_argument("--oneline", action="store_true")
    parser.add_argument("--json", action="store_true")
    parser.add_argument("--cases", action="store_true")
    args = parser.parse_args(argv)

    files = sorted((ROOT / "schema").glob(args.files))
    all_files = sorted((ROOT / "schema").glob("*.x"))
    try:
        schema = xdr_model.load(all_files)
    except xdr_model.SchemaError as error:
        print(f"wire_crosscheck: {error}", file=sys.stderr)
        return 1
    wanted_files = {f.name for f in files}
    names = args.records.split(",") if args.records else None
    records = [r for r in schema.records.values()
               if r.file in wanted_files and (names is None or r.name in names)]
    if names:
        missing = sorted(set(names) - {r.name for r in records})
        if missing:
            print(f"wire_crosscheck: not in the schema: {', '.join(missing)}", file=sys.stderr)
            return 1
    data = [describe(r) for r in records]
    if args.cases:
        for r in records:
            if r.kind == "union":
                arms = [",".join(str(c) for c in arm.cases) for arm in r.arms]
                print(r.name, " ".join(arms))
    elif args.json:
        json.dump({d["name"]: d for d in data}, sys.stdout, indent=1)
        print()
    elif args.oneline:
        print("\n".join(oneline(d) for d in data))
    else:
        print("\n\n".join(block(d) for d in data))
    return 0


if __name__ == "__main__":
    sys.exit(main())
