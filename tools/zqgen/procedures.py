"""The procedure table (schema/procedures.txt) and what zqgen writes from it: the client stubs of
every protocol version, their descriptors, the numbering of the result slots and the status lookup.

The table names, per procedure, the argument and result record from each version on where they
change; together with the record model of schema/*.x it gives every stub its routines, its result
record's size, its slot and the member in which its result carries the status list.
"""

from __future__ import annotations

import dataclasses
import re

from xdr_model import Schema

NEWEST = 21
STATUS_LIST = "ZqStatusList6"  # the wire status list laid out as the caller's ZQStatusList


class TableError(Exception):
    """A line of the procedure table that cannot be read or does not fit the numbering."""


@dataclasses.dataclass
class Block:
    name: str
    first: int
    reserved: bool
    version: int | None = None  # protocol version of a version block
    size: int = 0
    stubs: list = dataclasses.field(default_factory=list)


@dataclasses.dataclass
class Procedure:
    number: int
    name: str
    clear: bool
    until: int
    status: str | None  # member override; "none" for no status list
    changes: dict  # first version -> (argument record, result record)
    line: int

    @property
    def first(self) -> int:
        return min(self.changes)

    def pair(self, version: int) -> tuple[str, str]:
        return self.changes[max(v for v in self.changes if v <= version)]

    def versions(self) -> range:
        return range(self.first, self.until + 1)


@dataclasses.dataclass
class Stub:
    procedure: Procedure
    version: int
    argument: str
    result: str
    slot: int = -1
    status: str | None = None  # the status member, "" for the record itself
    missing: str | None = None  # a record the schema does not know (the stub is left out)

    @property
    def name(self) -> str:
        return f"{self.procedure.name}_{self.version}"


@dataclasses.dataclass
class Table:
    blocks: list
    total: int
    procedures: list
    stubs: list  # stubs that were generated, in slot order
    skipped: list  # (stub name, missing record) left out for records the schema lacks


def parse(text: str, path: str = "<table>") -> tuple[list, int, list]:
    blocks, procedures, total = [], [], None
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].split()
        if not line:
            continue
        where = f"{path}:{number}"
        word = line[0]
        if word == "block":
            if len(line) not in (3, 4) or (len(line) == 4 and line[3] != "reserved"):
                raise TableError(f"{where}: block NAME FIRST [reserved]")
            block = Block(line[1], int(line[2]), len(line) == 4)
            if not block.reserved:
                block.version = int(block.name)
            blocks.append(block)
        elif word == "total":
            total = int(line[1])
        elif word == "proc":
            procedures.append(_procedure(line[1:], where, number))
        else:
            raise TableError(f"{where}: unknown line '{word}'")
    if total is None:
        raise TableError(f"{path}: no total")
    return blocks, total, procedures


def _procedure(words: list, where: str, line: int) -> Procedure:
    if len(words) < 3:
        raise TableError(f"{where}: proc NUMBER NAME ... V:ARG/RESULT")
    number, name = int(words[0]), words[1]
    if not re.fullmatch(r"zq[a-z]+", name):
        raise TableError(f"{where}: procedure name '{name}'")
    clear, until, status, changes = False, NEWEST, None, {}
    for w in words[2:]:
        m = re.fullmatch(r"(\d+):(\w+)/(\w+)", w)
        if m:
            changes[int(m.group(1))] = (m.group(2), m.group(3))
        elif w == "clear":
            clear = True
        elif w.startswith("until="):
            until = int(w[6:])
        elif w.startswith("status="):
            status = w[7:]
        else:
            raise TableError(f"{where}: unknown word '{w}'")
    if not changes:
        raise TableError(f"{where}: procedure {name} has no records")
    if max(changes) > until:
        raise TableError(f"{where}: records named after the last version {until}")
    return Procedure(number, name, clear, until, status, changes, line)


def status_member(schema: Schema, stub: Stub) -> str | None:
    """Where the lookup finds the status list in the stub's result: a member path, "" for the
    record itself, None when the result carries no list laid out as the caller's status list."""
    override = stub.procedure.status
    if override == "none":
        return None
    if stub.result == STATUS_LIST:
        return ""
    record = schema.records[stub.result]
    name = override or "status"
    if record.kind != "struct":
        return None
    for m in record.members:
        if m.name == name:
            # An older list of another layout (no appended text) cannot be handed on as the
            # caller's status list: the lookup leaves it out.
            return name if (m.type == STATUS_LIST and m.kind == "plain") else None
    return None


def build(text: str, schema: Schema, strict: bool = False, path: str = "<table>") -> Table:
    blocks, total, procedures = parse(text, path)
    numbers = {}
    for p in procedures:
        if p.number in numbers:
            raise TableError(f"{path}:{p.line}: procedure {p.number} also on line "
                             f"{numbers[p.number].line}")
        numbers[p.number] = p
    names = [p.name for p in procedures]
    if len(set(names)) != len(names):
        raise TableError(f"{path}: a procedure name is used twice")
    firsts = [b.first for b in blocks] + [total]
    if firsts != sorted(firsts) or len(set(firsts)) != len(firsts):
        raise TableError(f"{path}: block first slots must rise and stay below the total")
    for block, end in zip(blocks, firsts[1:]):
        block.size = end - block.first
    by_version = {b.version: b for b in blocks if b.version is not None}
    stubs, skipped = [], []
    for p in sorted(procedures, key=lambda p: p.number):
        for v in p.versions():
            block = by_version.get(v)
            if block is None:
                raise TableError(f"{path}:{p.line}: {p.name} names version {v}, which has no block")
            argument, result = p.pair(v)
            missing = [r for r in (argument, result) if r not in schema.records]
            if missing and strict:
                raise TableError(f"{path}:{p.line}: {p.name}_{v} names the unknown record "
                                 f"{missing[0]}")
            stub = Stub(p, v, argument, result)
            stub.missing = missing[0] if missing else None
            block.stubs.append(stub)
    for block in blocks:
        if block.reserved:
            continue
        if len(block.stubs) > block.size:
            raise TableError(f"{path}: version {block.version} has {len(block.stubs)} stubs in "
                             f"{block.size} slots")
        # A stub left out for a missing record keeps its slot, so the numbering stays the same
        # when its records arrive.
        for i, stub in enumerate(block.stubs):
            stub.slot = block.first + i
            if stub.missing:
                skipped.append((stub.name, stub.missing))
                continue
            stub.status = status_member(schema, stub)
            stubs.append(stub)
        block.stubs = [s for s in block.stubs if not s.missing]
    return Table(blocks, total, procedures, stubs, skipped)


# ---- C text -------------------------------------------------------------------------------------

HEADER_NOTE = "Generated by zqgen from schema/procedures.txt; not to be edited."


def render_header(table: Table) -> str:
    lines = [f"/* {HEADER_NOTE}",
             " * The client stubs of every protocol version, their descriptors and the status",
             " * lookup. */",
             "#ifndef ZQ_STUBS_GENERATED_H", "#define ZQ_STUBS_GENERATED_H", "",
             '#include "zq_schema.h"', '#include "stubs/stub_call.h"', "",
             f"#define ZQ_STUB_SLOT_TOTAL {table.total}",
             f"#define ZQ_STUB_COUNT {len(table.stubs)}",
             "/* Bounds of the stub index: procedure numbers and protocol versions are below them. */",
             f"#define ZQ_STUB_PROCEDURE_LIMIT {procedure_limit(table)}",
             f"#define ZQ_STUB_VERSION_LIMIT {NEWEST + 1}",
             f"#define ZQ_STUB_PROCEDURE_COUNT {len(stub_procedures(table))}", "",
             "ZQ_EXTERN_C_BEGIN", ""]
    for s in table.stubs:
        lines.append(f"{s.result} *{s.name}({s.argument} *argp, CLIENT *clnt);")
    lines += ["",
              "/* The stub index, written whole at build time so that no look-up builds anything:",
              " * the procedures that have stubs, sorted by name (strcmp) for a binary search, and",
              " * the descriptor of each procedure at each version (NULL where it has none). */",
              "extern const ZqStubProcedure kZqStubProcedures[ZQ_STUB_PROCEDURE_COUNT];",
              "extern const ZqStubDescriptor *const "
              "kZqStubAt[ZQ_STUB_PROCEDURE_LIMIT][ZQ_STUB_VERSION_LIMIT];", ""]
    for v in _versions(table):
        lines.append(f"ZQStatusList *ZQGetStatus{v}(ZqStubProc rpcProc, char *parmOut);")
    lines += ["ZQStatusList *ZQGetStatus(ZqStubProc rpcProc, char *parmOut);", "",
              "ZQ_EXTERN_C_END", "", "#endif", ""]
    return "\n".join(lines)


def render_stubs(table: Table) -> str:
    lines = [f"/* {HEADER_NOTE}",
             " * One function per procedure and protocol version: its address is its identity, so",
             " * no two are merged. Each hands its own result record size and slot to the stub",
             " * template. */",
             '#include "zq_stubs.h"', ""]
    for s in table.stubs:
        run = "ZqRunClearStub" if s.procedure.clear else "ZqRunStub"
        lines += [f"{s.result} *{s.name}({s.argument} *argp, CLIENT *clnt)", "{",
                  f"    return ({s.result} *){run}(argp, clnt, {s.procedure.number}u, "
                  f"(xdrproc_t)xdr_{s.argument}, (xdrproc_t)xdr_{s.result}, "
                  f"sizeof({s.result}), {s.slot}, ZQ_STUB_SLOT_TOTAL);",
                  "}", ""]
    return "\n".join(lines)


def _versions(table: Table) -> list:
    return [b.version for b in table.blocks if b.version is not None]


def render_lookup(table: Table) -> str:
    lines = [f"/* {HEADER_NOTE}",
             " * The status lookup: for a stub of one version, the status list inside its result",
             " * record. A pure chain of identity comparisons in procedure-number order. */",
             '#include "zq_stubs.h"', ""]
    versions = _versions(table)
    for v in versions:
        lines += [f"ZQStatusList *ZQGetStatus{v}(ZqStubProc rpcProc, char *parmOut)", "{"]
        for s in table.stubs:
            if s.version != v:
                continue
            if s.status is None:
                lines.append(f"    if (rpcProc == (ZqStubProc){s.name}) return NULL;")
            elif s.status == "":
                lines.append(f"    if (rpcProc == (ZqStubProc){s.name}) return (ZQStatusList *)parmOut;")
            else:
                lines.append(f"    if (rpcProc == (ZqStubProc){s.name})")
                lines.append(f"        return parmOut ? (ZQStatusList *)&(({s.result} *)parmOut)"
                             f"->{s.status} : NULL;")
        lines += ["    return NULL;", "}", ""]
    lines += ["ZQStatusList *ZQGetStatus(ZqStubProc rpcProc, char *parmOut)", "{",
              "    ZQStatusList *found;"]
    for v in reversed(versions):
        lines.append(f"    if ((found = ZQGetStatus{v}(rpcProc, parmOut)) != NULL) return found;")
    lines += ["    return NULL;", "}", ""]
    return "\n".join(lines)


def stub_procedures(table: Table) -> list:
    """The procedures with at least one stub, by name as strcmp orders it."""
    named = {s.procedure.name: s.procedure.number for s in table.stubs}
    return sorted(named.items(), key=lambda item: item[0].encode())


def procedure_limit(table: Table) -> int:
    return max((s.procedure.number for s in table.stubs), default=0) + 1


def _c_string(text: str | None) -> str:
    return "NULL" if text is None else f'"{text}"'


def render_descriptors(table: Table) -> str:
    lines = [f"/* {HEADER_NOTE}",
             " * What each stub sends and receives, and the blocks of the slot numbering: for the",
             " * dispatcher's tables and the tests. */",
             '#include "zq_stubs.h"', "",
             "const ZqStubDescriptor kZqStubDescriptors[] = {"]
    for s in table.stubs:
        clear = "1" if s.procedure.clear else "0"
        lines.append(f'    {{"{s.name}", {s.version}u, {s.procedure.number}u, {s.slot}, {clear}, '
                     f"(ZqStubProc){s.name}, (xdrproc_t)xdr_{s.argument}, "
                     f'(xdrproc_t)xdr_{s.result}, "{s.argument}", "{s.result}", '
                     f"sizeof({s.argument}), sizeof({s.result}), {_c_string(s.status)}}},")
    lines += ["};", f"const unsigned kZqStubDescriptorCount = {len(table.stubs)};", "",
              "const ZqStubProcedure kZqStubProcedures[ZQ_STUB_PROCEDURE_COUNT] = {"]
    for name, number in stub_procedures(table):
        lines.append(f'    {{"{name}", {number}u}},')
    lines += ["};", "",
              "const ZqStubDescriptor *const "
              "kZqStubAt[ZQ_STUB_PROCEDURE_LIMIT][ZQ_STUB_VERSION_LIMIT] = {"]
    at = {}
    for i, s in enumerate(table.stubs):
        at.setdefault(s.procedure.number, []).append((s.version, i))
    for number in sorted(at):
        versions = ", ".join(f"[{v}] = &kZqStubDescriptors[{i}]" for v, i in at[number])
        lines.append(f"    [{number}] = {{{versions}}},")
    lines += ["};", "",
              "const ZqStubBlock kZqStubBlocks[] = {"]
    for b in table.blocks:
        lines.append(f'    {{"{b.name}", {b.version or 0}u, {b.first}, {b.size}, {len(b.stubs)}u, '
                     f'{1 if b.reserved else 0}}},')
    lines += ["};", f"const unsigned kZqStubBlockCount = {len(table.blocks)};", "",
              "const char *const kZqStubsSkipped[] = {"]
    for name, record in table.skipped:
        lines.append(f'    "{name}: {record}",')
    lines += ["    NULL", "};", ""]
    return "\n".join(lines)
