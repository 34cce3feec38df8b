"""The model of our XDR schema: a parser of the .x subset the protocol is written in, and the
records, members, wire forms, unions, bounds, typedefs, enums and constants it holds.

Records declared only for the header pass (under ``#ifdef RPC_HDR``) are marked hand-written:
their routines live in src/wire/.  A ``/* @wire FORM */`` comment states the wire form of a
hand-written record or member where it differs from its declaration in memory.  A
``/* @caller NAME MEMBER... */`` comment after a definition pairs the record with the caller's
record NAME of the same memory layout (see layout_pairs.py).
"""

from __future__ import annotations

import dataclasses
import re
from pathlib import Path

SCALARS = {
    # declared type -> (wire form, bytes on the wire)
    "int": ("int", 4),
    "unsigned int": ("u_int", 4),
    "unsigned": ("u_int", 4),
    "hyper": ("hyper", 8),
    "unsigned hyper": ("u_hyper", 8),
    "char": ("char", 4),
    "unsigned char": ("u_char", 4),
    "short": ("short", 4),
    "unsigned short": ("u_short", 4),
    "bool": ("bool", 4),
    "float": ("float", 4),
    "double": ("double", 8),
}

UNBOUNDED = None


class SchemaError(Exception):
    """A schema text outside the subset, with its file and line."""


@dataclasses.dataclass
class Member:
    """One declaration: a struct member, a union arm, a typedef's body or a discriminant.

    kind is 'plain' (T name), 'fixed' (T name[N]), 'var' (T name<N>), 'optional' (T *name) or
    'void'.  type is the declared type ('opaque' and 'string' included).
    """

    name: str | None
    type: str
    kind: str
    bound: int | None = None
    wire: str | None = None

    def wire_form(self) -> str:
        """The member's wire form in the notation of the record tables."""
        if self.wire:
            return self.wire
        if self.kind == "void":
            return "void"
        t = SCALARS[self.type][0] if self.type in SCALARS else self.type
        if self.type == "string":
            return "string" if self.bound is None else f"string<{self.bound}>"
        if self.type == "opaque":
            if self.kind == "fixed":
                return f"opaque[{self.bound}]"
            return "bytes" if self.bound is None else f"bytes<{self.bound}>"
        if self.kind == "fixed":
            return f"{t}[{self.bound}]"
        if self.kind == "var":
            return f"{t} list" if self.bound is None else f"{t} list<{self.bound}>"
        if self.kind == "optional":
            return f"{t} optional"
        return t


@dataclasses.dataclass
class Arm:
    cases: list[int]
    member: Member


@dataclasses.dataclass
class Record:
    """A named type of the schema: 'typedef', 'struct', 'union' or 'enum'."""

    name: str
    kind: str
    file: str
    line: int
    handwritten: bool = False
    members: list[Member] = dataclasses.field(default_factory=list)  # struct members
    body: Member | None = None  # typedef
    discriminant: Member | None = None  # union
    arms: list[Arm] = dataclasses.field(default_factory=list)
    default: Member | None = None
    values: dict[str, int] = dataclasses.field(default_factory=dict)  # enum
    wire: str | None = None
    caller: str | None = None  # the @caller text: the caller record of the same layout

    def arm_for(self, value: int) -> Member | None:
        for arm in self.arms:
            if value in arm.cases:
                return arm.member
        return self.default

    def referenced_types(self) -> list[str]:
        decls = list(self.members)
        if self.body:
            decls.append(self.body)
        decls += [a.member for a in self.arms]
        if self.default:
            decls.append(self.default)
        return [d.type for d in decls if d.kind != "void"]


@dataclasses.dataclass
class Schema:
    records: dict[str, Record] = dataclasses.field(default_factory=dict)
    constants: dict[str, int] = dataclasses.field(default_factory=dict)
    files: list[str] = dataclasses.field(default_factory=list)

    def add(self, record: Record) -> None:
        if record.name in self.records:
            other = self.records[record.name]
            raise SchemaError(
                f"{record.file}:{record.line}: {record.name} already defined at "
                f"{other.file}:{other.line}")
        self.records[record.name] = record

    def generated(self) -> list[Record]:
        return [r for r in self.records.values() if not r.handwritten]

    def handwritten(self) -> list[Record]:
        return [r for r in self.records.values() if r.handwritten]

    def check_references(self) -> None:
        """Every type a record names is a scalar, opaque, string or a record defined earlier in
        file order, or (through an optional member) anywhere."""
        seen: set[str] = set()
        for record in self.records.values():
            decls = list(record.members) + ([record.body] if record.body else []) + [
                a.member for a in record.arms] + ([record.default] if record.default else [])
            for d in decls:
                if d.kind == "void" or d.type in SCALARS or d.type in ("opaque", "string"):
                    continue
                if d.type not in self.records:
                    raise SchemaError(f"{record.file}:{record.line}: {record.name} names "
                                      f"unknown type {d.type}")
                if d.kind != "optional" and d.type not in seen and d.type != record.name:
                    raise SchemaError(f"{record.file}:{record.line}: {record.name} uses "
                                      f"{d.type} before its definition")
            seen.add(record.name)


_TOKEN = re.compile(r"""
    (?P<ws>\s+)
  | (?P<wire>/\*\s*@wire\s+(?P<form>.*?)\s*\*/)
  | (?P<caller>/\*\s*@caller\s+(?P<pair>.*?)\s*\*/)
  | (?P<comment>/\*.*?\*/)
  | (?P<ident>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<number>-?0[xX][0-9A-Fa-f]+|-?[0-9]+)
  | (?P<punct>[{}()\[\]<>;:,=*])
""", re.VERBOSE | re.DOTALL)


class _Tokens:
    def __init__(self, items: list[tuple[str, str, int, bool]], file: str):
        self.items = items  # (kind, text, line, handwritten)
        self.pos = 0
        self.file = file

    def peek(self, offset: int = 0):
        i = self.pos + offset
        return self.items[i] if i < len(self.items) else ("eof", "", self.line(), False)

    def line(self) -> int:
        if self.pos < len(self.items):
            return self.items[self.pos][2]
        return self.items[-1][2] if self.items else 0

    def next(self):
        tok = self.peek()
        self.pos += 1
        return tok

    def error(self, message: str) -> SchemaError:
        return SchemaError(f"{self.file}:{self.line()}: {message}")

    def expect(self, text: str) -> None:
        kind, got, _, _ = self.next()
        if got != text:
            self.pos -= 1
            raise self.error(f"expected '{text}', found '{got or kind}'")

    def ident(self) -> str:
        kind, text, _, _ = self.next()
        if kind != "ident":
            self.pos -= 1
            raise self.error(f"expected a name, found '{text or kind}'")
        return text

    def accept(self, text: str) -> bool:
        if self.peek()[1] == text:
            self.pos += 1
            return True
        return False

    def wire(self) -> str | None:
        if self.peek()[0] == "wire":
            return self.next()[1]
        return None

    def caller(self) -> str | None:
        if self.peek()[0] == "caller":
            return self.next()[1]
        return None


def _lex(text: str, file: str) -> list[tuple[str, str, int, bool]]:
    """Tokens of the lines the generator's two passes see, each marked with whether only the
    header pass sees it.  Pass-through (%) lines are left out."""
    items = []
    stack: list[tuple[bool, str]] = []  # (#ifdef rather than #ifndef, symbol)
    lines = text.split("\n")
    source_lines = []
    for number, raw in enumerate(lines, 1):
        line = raw.strip()
        m = re.match(r"#\s*(ifdef|ifndef|else|endif|if|include|define)\b\s*(.*)", line)
        if m:
            word, arg = m.group(1), m.group(2).strip()
            if word in ("ifdef", "ifndef"):
                if arg not in ("RPC_HDR", "RPC_XDR"):
                    raise SchemaError(f"{file}:{number}: only RPC_HDR and RPC_XDR are tested")
                stack.append((word == "ifdef", arg))
                source_lines.append((number, "", None))
                continue
            if word == "else":
                if not stack:
                    raise SchemaError(f"{file}:{number}: #else without #ifdef")
                positive, arg = stack.pop()
                stack.append((not positive, arg))
                source_lines.append((number, "", None))
                continue
            if word == "endif":
                if not stack:
                    raise SchemaError(f"{file}:{number}: #endif without #ifdef")
                stack.pop()
                source_lines.append((number, "", None))
                continue
            raise SchemaError(f"{file}:{number}: #{word} is outside the schema subset")
        if line.startswith("%"):
            source_lines.append((number, "", None))
            continue
        # The model is what the header pass sees; what the routine pass does not see is written
        # by hand.
        in_hdr = all((sym == "RPC_HDR") == positive for positive, sym in stack)
        in_xdr = all((sym == "RPC_XDR") == positive for positive, sym in stack)
        if not in_hdr:
            source_lines.append((number, "", None))
            continue
        header_only = not in_xdr
        source_lines.append((number, raw, header_only))
    if stack:
        raise SchemaError(f"{file}: unterminated #ifdef")
    # Tokenize line by line, joining comments that span lines.
    buffer = ""
    start_line = 0
    flags: bool | None = None
    for number, raw, header_only in source_lines + [(len(lines) + 1, "", None)]:
        if buffer and ("/*" in buffer and buffer.rfind("/*") > buffer.rfind("*/")):
            buffer += "\n" + raw
            continue
        if buffer:
            _tokenize_into(items, buffer, file, start_line, bool(flags))
        buffer, start_line, flags = raw, number, header_only
    return items


def _tokenize_into(items, text, file, line, header_only):
    pos = 0
    while pos < len(text):
        m = _TOKEN.match(text, pos)
        if not m:
            raise SchemaError(f"{file}:{line}: unexpected text '{text[pos:pos + 20]}'")
        pos = m.end()
        if m.group("ws") or m.group("comment"):
            continue
        if m.group("wire"):
            items.append(("wire", m.group("form"), line, header_only))
        elif m.group("caller"):
            items.append(("caller", " ".join(m.group("pair").split()), line, header_only))
        elif m.group("ident"):
            items.append(("ident", m.group("ident"), line, header_only))
        elif m.group("number"):
            items.append(("number", m.group("number"), line, header_only))
        else:
            items.append(("punct", m.group("punct"), line, header_only))


class _Parser:
    def __init__(self, schema: Schema, tokens: _Tokens, file: str):
        self.schema = schema
        self.t = tokens
        self.file = file

    def value(self) -> int:
        kind, text, _, _ = self.t.next()
        if kind == "number":
            return int(text, 0)
        if kind == "ident" and text in self.schema.constants:
            return self.schema.constants[text]
        self.t.pos -= 1
        raise self.t.error(f"expected a number or constant, found '{text or kind}'")

    def type_name(self) -> str:
        first = self.t.ident()
        if first == "unsigned":
            nxt = self.t.peek()[1]
            if nxt in ("int", "char", "hyper", "short"):
                self.t.next()
                return f"unsigned {nxt}"
            return "unsigned int"
        if first == "struct":
            return self.t.ident()
        return first

    def declaration(self) -> Member:
        if self.t.peek()[1] == "void":
            self.t.next()
            return Member(None, "void", "void")
        type_ = self.type_name()
        if self.t.accept("*"):
            return Member(self.t.ident(), type_, "optional")
        name = self.t.ident()
        if self.t.accept("["):
            bound = self.value()
            self.t.expect("]")
            return Member(name, type_, "fixed", bound)
        if self.t.accept("<"):
            bound = None if self.t.peek()[1] == ">" else self.value()
            self.t.expect(">")
            return Member(name, type_, "var", bound)
        if type_ in ("string", "opaque"):
            raise self.t.error(f"{type_} member {name} needs a size")
        return Member(name, type_, "plain")

    def definition(self) -> None:
        kind, word, line, header_only = self.t.peek()
        self.t.next()
        if word == "typedef":
            body = self.declaration()
            self.t.expect(";")
            record = Record(body.name, "typedef", self.file, line, header_only, body=body)
            record.wire = self.t.wire()
            body.name = None
            record.caller = self.t.caller()
            self.schema.add(record)
        elif word == "struct":
            name = self.t.ident()
            self.t.expect("{")
            record = Record(name, "struct", self.file, line, header_only)
            record.wire = self.t.wire()
            while not self.t.accept("}"):
                member = self.declaration()
                self.t.expect(";")
                member.wire = self.t.wire()
                record.members.append(member)
            self.t.expect(";")
            record.caller = self.t.caller()
            self.schema.add(record)
        elif word == "union":
            name = self.t.ident()
            self.t.expect("switch")
            self.t.expect("(")
            disc = self.declaration()
            self.t.expect(")")
            self.t.expect("{")
            record = Record(name, "union", self.file, line, header_only, discriminant=disc)
            taken: set[int] = set()
            while not self.t.accept("}"):
                if self.t.accept("default"):
                    self.t.expect(":")
                    record.default = self.declaration()
                    self.t.expect(";")
                    continue
                cases = []
                while self.t.accept("case"):
                    value = self.value()
                    if value in taken:
                        raise self.t.error(f"case {value} of {name} given twice")
                    taken.add(value)
                    cases.append(value)
                    self.t.expect(":")
                if not cases:
                    raise self.t.error(f"expected 'case' in union {name}")
                member = self.declaration()
                self.t.expect(";")
                member.wire = self.t.wire()
                record.arms.append(Arm(cases, member))
            self.t.expect(";")
            record.caller = self.t.caller()
            self.schema.add(record)
        elif word == "enum":
            name = self.t.ident()
            self.t.expect("{")
            record = Record(name, "enum", self.file, line, header_only)
            while True:
                item = self.t.ident()
                self.t.expect("=")
                record.values[item] = self.value()
                self.schema.constants[item] = record.values[item]
                if not self.t.accept(","):
                    break
            self.t.expect("}")
            self.t.expect(";")
            self.schema.add(record)
        elif word == "const":
            name = self.t.ident()
            self.t.expect("=")
            self.schema.constants[name] = self.value()
            self.t.expect(";")
        else:
            self.t.pos -= 1
            raise self.t.error(f"expected a definition, found '{word or kind}'")

    def parse(self) -> None:
        while self.t.peek()[0] != "eof":
            self.definition()


def parse_text(schema: Schema, text: str, file: str = "<text>") -> Schema:
    tokens = _Tokens(_lex(text, file), file)
    _Parser(schema, tokens, file).parse()
    schema.files.append(file)
    return schema


def load(paths) -> Schema:
    """The model of the given .x files, read in the order given (their dependency order)."""
    schema = Schema()
    for path in paths:
        path = Path(path)
        parse_text(schema, path.read_text(encoding="utf-8"), path.name)
    schema.check_references()
    return schema
