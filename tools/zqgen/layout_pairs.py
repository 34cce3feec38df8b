"""Layout pairs: wire records that share one memory layout with a caller record.

A wire record is paired with a caller record by a comment after its definition:

    typedef ZqEntryIdType ZqEntryIdList<>;  /* @caller ZQEntryIdList numItems entryIdList */

The words after the caller record's name are its member names, in the order of the wire
record's C members: for a list typedef its count and its array; for a struct one name for each
plain, fixed or optional member and two (count, array) for each variable-length member, whose C
form is a nested struct; for a union the discriminant and the union.  A member of the wire record
whose layout the caller's record does not share is named ``!member`` and must be converted by
hand wherever records are handed over (for a union the ``!`` names an arm).

The pairs give, into one generated header:
- a static_assert on the size of each pair and on the offset and size of every paired member;
- for every member that points to or holds another record, the demand that this record is
  paired too (or the member is marked converted), so that agreement is checked all the way down;
- the movers the API frame uses: ``zqpairs::Move`` hands a decoded wire record to the caller
  and leaves the wire record empty, ``zqpairs::Lend`` gives the wire view of a caller's record
  (an empty one for NULL) without copying what it points to.
"""

from __future__ import annotations

import dataclasses

import xdr_model

LEAF_TYPES = set(xdr_model.SCALARS) | {"opaque", "string"}


class PairError(Exception):
    """A pair the schema cannot hold: wrong member count, an unpaired record reached."""


@dataclasses.dataclass
class Check:
    caller: str  # the caller's member (designator)
    wire: str  # the wire record's member (designator)


@dataclasses.dataclass
class Pair:
    wire: str
    caller: str
    checks: list[Check]
    arms: list[str]  # union arms: each must fit into the caller's union
    union: str | None  # the caller's union member, for unions
    converted: list[str]


def _is_leaf(schema: xdr_model.Schema, type_name: str) -> bool:
    """A type held by value whose layout is its bytes alone: scalars, texts, opaque, enums and
    typedefs of these that are not lists."""
    if type_name in LEAF_TYPES:
        return True
    record = schema.records.get(type_name)
    if record is None:
        return False
    if record.kind == "enum":
        return True
    if record.kind == "typedef" and record.body.kind in ("plain", "fixed"):
        return _is_leaf(schema, record.body.type)
    return False


def _needs_pair(schema: xdr_model.Schema, member: xdr_model.Member) -> bool:
    return member.kind != "void" and not _is_leaf(schema, member.type)


def _take(words: list[str], count: int, record: xdr_model.Record) -> list[str]:
    if len(words) < count:
        raise PairError(f"{record.file}:{record.line}: {record.name}: the @caller text names "
                        f"too few members")
    taken, words[:] = words[:count], words[count:]
    return taken


def _pair(schema: xdr_model.Schema, record: xdr_model.Record) -> tuple[Pair, list[str]]:
    """The pair of one marked record and the wire records it demands to be paired."""
    words = record.caller.split()
    caller, words = words[0], words[1:]
    checks: list[Check] = []
    arms: list[str] = []
    converted: list[str] = []
    demanded: list[str] = []
    union = None

    def demand(member: xdr_model.Member, name: str) -> None:
        if name in converted:
            return
        if _needs_pair(schema, member):
            demanded.append(member.type)

    if record.kind == "typedef":
        body = record.body
        if body.kind != "var":
            raise PairError(f"{record.file}:{record.line}: {record.name}: only list typedefs "
                            f"are paired")
        count, array = _take(words, 2, record)
        checks += [Check(count, f"{record.name}_len"), Check(array, f"{record.name}_val")]
        demand(body, "")
    elif record.kind == "struct":
        for member in record.members:
            if words and words[0] == f"!{member.name}":
                words.pop(0)
                converted.append(member.name)
                continue
            if member.kind == "var" and member.type != "string":
                count, array = _take(words, 2, record)
                checks += [Check(count, f"{member.name}.{member.name}_len"),
                           Check(array, f"{member.name}.{member.name}_val")]
            else:
                (name,) = _take(words, 1, record)
                checks.append(Check(name, member.name))
            demand(member, member.name)
    elif record.kind == "union":
        disc, union = _take(words, 2, record)
        checks += [Check(disc, record.discriminant.name), Check(union, f"{record.name}_u")]
        converted += [w[1:] for w in words if w.startswith("!")]
        words = [w for w in words if not w.startswith("!")]
        for arm in record.arms:
            member = arm.member
            if member.kind == "void" or member.name in converted:
                continue
            arms.append(member.name)
            demand(member, member.name)
    else:
        raise PairError(f"{record.file}:{record.line}: {record.name}: an enum is not paired")
    if words:
        raise PairError(f"{record.file}:{record.line}: {record.name}: the @caller text names "
                        f"more members than the record has ({' '.join(words)})")
    unknown = [c for c in converted if c not in _member_names(record)]
    if unknown:
        raise PairError(f"{record.file}:{record.line}: {record.name}: no member "
                        f"{', '.join(unknown)} to convert")
    return Pair(record.name, caller, checks, arms, union, converted), demanded


def _member_names(record: xdr_model.Record) -> set[str]:
    return {m.name for m in record.members} | {a.member.name for a in record.arms}


def build(schema: xdr_model.Schema) -> list[Pair]:
    """Every pair of the schema, in schema order; raises PairError when a paired record reaches
    a record that is not paired through a member that is not marked converted."""
    pairs: list[Pair] = []
    paired = {r.name for r in schema.records.values() if r.caller}
    for record in schema.records.values():
        if not record.caller:
            continue
        pair, demanded = _pair(schema, record)
        for name in demanded:
            if name not in paired:
                raise PairError(f"{record.file}:{record.line}: {record.name} holds {name}, "
                                f"which is not paired with a caller record; pair it or mark "
                                f"the member converted")
        pairs.append(pair)
    return pairs


def render(pairs: list[Pair]) -> str:
    out = [
        "/* Generated by zqgen from the @caller marks of the schema files: do not edit. The wire",
        " * records that share their layout with a caller record, the checks of that agreement,",
        " * and the movers between the two. */",
        "#ifndef ZQ_LAYOUT_PAIRS_H",
        "#define ZQ_LAYOUT_PAIRS_H",
        "",
        "#include <stddef.h>",
        "#include <string.h>",
        "",
        "#include <zq/zq.h>",
        "",
        '#include "zq_schema.h"',
        "",
        "#define ZQ_PAIR_MEMBER_SIZE(T, m) sizeof(((T *)0)->m)",
        "",
    ]
    for p in pairs:
        w, c = p.wire, p.caller
        out.append(f"/* {w} <-> {c}"
                   + (f"; converted by hand: {', '.join(p.converted)}" if p.converted else "")
                   + " */")
        out.append(f'static_assert(sizeof({c}) == sizeof({w}), "{c} and {w} differ in size");')
        for check in p.checks:
            out.append(f"static_assert(offsetof({c}, {check.caller}) == offsetof({w}, "
                       f"{check.wire}) && ZQ_PAIR_MEMBER_SIZE({c}, {check.caller}) == "
                       f'ZQ_PAIR_MEMBER_SIZE({w}, {check.wire}), "{c}.{check.caller} and '
                       f'{w}.{check.wire} differ");')
        for arm in p.arms:
            out.append(f"static_assert(ZQ_PAIR_MEMBER_SIZE({w}, {w}_u.{arm}) <= "
                       f'ZQ_PAIR_MEMBER_SIZE({c}, {p.union}), "{w} arm {arm} does not fit '
                       f'{c}.{p.union}");')
    out += ["", "#ifdef __cplusplus", "namespace zqpairs {", ""]
    for p in pairs:
        w, c = p.wire, p.caller
        out += [
            f"/* The decoded {w} becomes the caller's; the wire record is left empty. */",
            f"inline void Move({c} *to, {w} *from) {{",
            "    memcpy(to, from, sizeof *to);",
            "    memset(from, 0, sizeof *from);",
            "}",
            f"/* The wire view of a caller's {c} (NULL: an empty one); nothing is copied. */",
            f"inline {w} Lend(const {c} *from) {{",
            f"    {w} to;",
            "    if (from) memcpy(&to, from, sizeof to); else memset(&to, 0, sizeof to);",
            "    return to;",
            "}",
            f"inline {w} *View({c} *from) {{ return reinterpret_cast<{w} *>(from); }}",
            f"inline {c} *View({w} *from) {{ return reinterpret_cast<{c} *>(from); }}",
            "",
        ]
    out += ["}  // namespace zqpairs", "#endif", "", "#endif", ""]
    return "\n".join(out)
