"""Populated samples of the schema's records in their wire form, built from the model alone.

A sample fills every member: numbers small and distinct, texts "ab", lists with two elements and
optional members present down to a fixed depth (so recursive records end).  Decoding a sample
with a record's routine and encoding it again must give the same bytes.
"""

from __future__ import annotations

import re
import struct

from xdr_model import SCALARS, Member, Record, Schema

LIST_DEPTH = 3  # lists deeper than this are empty
OPTIONAL_DEPTH = 4  # optional members deeper than this are absent
TEXT = b"ab"


def _pad(data: bytes) -> bytes:
    return data + b"\0" * (-len(data) % 4)


def _u32(value: int) -> bytes:
    return struct.pack(">I", value & 0xFFFFFFFF)


class SampleWriter:
    def __init__(self, schema: Schema):
        self.schema = schema
        self.counter = 0

    def number(self) -> int:
        self.counter += 1
        return self.counter

    def scalar(self, type_: str) -> bytes:
        form = SCALARS[type_][0]
        if form in ("bool",):
            return _u32(1)
        if form == "char":
            return _u32(ord("a"))
        if form == "u_char":
            return _u32(self.number() & 0x7F)
        if form == "double":
            return struct.pack(">d", self.number() + 0.5)
        if form == "float":
            return struct.pack(">f", self.number() + 0.5)
        if form in ("hyper", "u_hyper"):
            return struct.pack(">Q", self.number())
        return _u32(self.number())

    def text_buffer(self, size: int) -> bytes:
        return _pad((TEXT + b"\0" * size)[:size])

    def form(self, wire: str, depth: int) -> bytes:
        """A sample of an explicit wire form of a hand-written member or record."""
        wire = wire.split(",")[0].strip()
        if wire == "none":
            return b""
        m = re.fullmatch(r"string(?:<(\d+)>)?", wire)
        if m:
            return _u32(len(TEXT)) + _pad(TEXT)
        m = re.fullmatch(r"opaque\[(\d+)\]", wire)
        if m:
            return self.text_buffer(int(m.group(1)))
        if wire.startswith("bytes"):
            return _u32(len(TEXT) + 1) + _pad(TEXT + b"\0")
        raise ValueError(f"no sample for wire form {wire}")

    def member(self, m: Member, depth: int) -> bytes:
        if m.wire:
            return self.form(m.wire, depth)
        if m.kind == "void":
            return b""
        if m.type == "string":
            return _u32(len(TEXT)) + _pad(TEXT)
        if m.type == "opaque":
            if m.kind == "fixed":
                return self.text_buffer(m.bound)
            return _u32(len(TEXT) + 1) + _pad(TEXT + b"\0")
        if m.kind == "fixed":
            if m.type == "char":
                return b"".join(_u32(c) for c in (TEXT + b"\0" * m.bound)[:m.bound])
            return b"".join(self.value(m.type, depth) for _ in range(m.bound))
        if m.kind == "var":
            count = 2 if depth < LIST_DEPTH else 0
            if m.bound is not None:
                count = min(count, m.bound)
            return _u32(count) + b"".join(self.value(m.type, depth + 1) for _ in range(count))
        if m.kind == "optional":
            if depth >= OPTIONAL_DEPTH:
                return _u32(0)
            return _u32(1) + self.value(m.type, depth + 1)
        return self.value(m.type, depth)

    def value(self, type_: str, depth: int) -> bytes:
        if type_ in SCALARS:
            return self.scalar(type_)
        return self.record(self.schema.records[type_], depth)

    def record(self, r: Record, depth: int, arm_value: int | None = None) -> bytes:
        if r.wire:
            return self.form(r.wire, depth)
        if r.kind == "typedef":
            return self.member(r.body, depth)
        if r.kind == "struct":
            return b"".join(self.member(m, depth) for m in r.members)
        if r.kind == "enum":
            return _u32(next(iter(r.values.values())))
        if r.kind == "union":
            if arm_value is None:
                arm_value = self.first_arm(r)
            return _u32(arm_value) + self.member(r.arm_for(arm_value), depth)
        raise ValueError(r.kind)

    @staticmethod
    def first_arm(r: Record) -> int:
        """The first case whose arm carries data (the union's only case when all are void)."""
        for arm in r.arms:
            if arm.member.kind != "void":
                return arm.cases[0]
        return r.arms[0].cases[0]


def arm_values(r: Record) -> list[int]:
    """One case per arm: what a walk of a union's arms samples."""
    return [arm.cases[0] for arm in r.arms]


def samples(schema: Schema) -> list[tuple[str, str, bytes]]:
    """(record, label, wire bytes): one sample per record, and one per arm of generated unions."""
    out = []
    for r in schema.records.values():
        if r.kind == "union" and not r.handwritten:
            for value in arm_values(r):
                out.append((r.name, f"arm {value}", SampleWriter(schema).record(r, 0, value)))
        else:
            out.append((r.name, "sample", SampleWriter(schema).record(r, 0)))
    return out
