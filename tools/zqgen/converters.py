"""The per-call converters between the record forms of adjacent protocol versions, the reset
routines and the clean routines, derived from the two layouts each one joins.

The procedure table says which argument and result record a procedure uses from each version on;
wherever the record changes between two adjacent versions the hop gets a converter each way. A
converter is derived member by member, matched by name:

  same        same name and declared type in both forms: assigned (one block for arrays), shared
  equal       same name, another type of the same layout: copied as one block (layout checked by
              the compiler too)
  converted   same name, a type of another layout: the nested converter that NESTED names for the
              type pair; a pair without a row stops the generator, so every decision is explicit
  dropped     only in the source: left out
  new         only in the destination: set to zero

Steps run in this order: same and equal members, the control record, the other converted members
in declaration order, then the narrowed names; the result is the failure of the latest step that
failed, except that a name buffer that cannot be allocated ends the converter at once.

A reset routine hands back, from the newer argument record into the older one, every member the
two forms share (same or equal); a clean routine releases every member a record holds apart from
the record of the version before (converted and new members, the widened names).

The tables below are the hand-kept part: the nested converter of each type pair, the converters
written by hand elsewhere, and the few single-converter overrides.
"""

from __future__ import annotations

import dataclasses
import re

from xdr_model import SCALARS, Member, Record, Schema

OLDEST = 10  # the first hop generated here is 10-11
NEWEST = 21


INTEGERS = {"int", "u_int", "bool"}


class ConverterError(Exception):
    """A member pair the tables do not decide, or a table row that names nothing."""


@dataclasses.dataclass(frozen=True)
class Pending:
    """A nested converter the hand-written layer does not have yet: every converter that needs it
    is left out, and the generator says so."""

    name: str


# The nested converter of each (source type, destination type) pair whose layouts differ.
NESTED: dict[tuple[str, str], str | Pending] = {
    # Control records (the steps between versions 10, 11 and 12).
    ("ZqControlStruct12", "ZqControlStruct11"): "V12ToV11ZqControlStruct",
    ("ZqControlStruct11", "ZqControlStruct12"): "V11ToV12ZqControlStruct",
    ("ZqControlStruct11", "ZqControlStruct6"): "V11To6ZqControlStruct",
    ("ZqControlStruct6", "ZqControlStruct11"): "V6To11ZqControlStruct",
    # Hops 10-11 and 11-12: the records the control-record change carries along.
    ("ZqFieldLimitStruct12", "ZqFieldLimitStruct10"): "V12ToV10ZqFieldLimitStruct",
    ("ZqFieldLimitStruct10", "ZqFieldLimitStruct12"): "V10ToV12ZqFieldLimitStruct",
    ("ZqFieldLimitList12", "ZqFieldLimitList10"): "V12ToV10ZqFieldLimitList",
    ("ZqFieldLimitList10", "ZqFieldLimitList12"): "V10ToV12ZqFieldLimitList",
    ("ZqCompoundSchema12", "ZqCompoundSchema8"): "V12ToV8ZqCompoundSchema",
    ("ZqCompoundSchema8", "ZqCompoundSchema12"): "V8ToV12ZqCompoundSchema",
    ("ZqCompoundSchemaList12", "ZqCompoundSchemaList8"): "V12ToV8ZqCompoundSchemaList",
    ("ZqCompoundSchemaList8", "ZqCompoundSchemaList12"): "V8ToV12ZqCompoundSchemaList",
    ("ZqWorkflowLockStruct12", "ZqWorkflowLockStruct"): "V12ToV11ZqWorkflowLockStruct",
    ("ZqWorkflowLockStruct", "ZqWorkflowLockStruct12"): "V11ToV12ZqWorkflowLockStruct",
    ("ZqAccessNameType", "ZqNameType"): "V12ToV11ZqAccessNameType",
    ("ZqNameType", "ZqAccessNameType"): "V11ToV12ZqNameType",
    ("ZqAccessNameList", "ZqNameList"): "V12ToV11ZqAccessNameList",
    ("ZqNameList", "ZqAccessNameList"): "V11ToV12ZqNameList",
    ("ZqGroupInfoList12", "ZqGroupInfoList10"): "V12ToV10ZqGroupInfoList",
    ("ZqGroupInfoList10", "ZqGroupInfoList12"): "V10ToV12ZqGroupInfoList",
    ("ZqUserInfoList12", "ZqUserInfoList10"): "V12ToV10ZqUserInfoList",
    ("ZqUserInfoList10", "ZqUserInfoList12"): "V10ToV12ZqUserInfoList",
    ("ZqLocaleType12", "ZqLocaleType"): "V12ToV11ZqLocaleType",
    ("ZqLocaleType", "ZqLocaleType12"): "V11ToV12ZqLocaleType",
    ("ZqLocaleList12", "ZqLocaleList"): "V12ToV11ZqLocaleList",
    ("ZqLocaleList", "ZqLocaleList12"): "V11ToV12ZqLocaleList",
    # The bulk-entry lists, element by element through the per-call converters.
    ("ZqBulkEntryArgStruct11 list", "ZqBulkEntryArgStruct list"): "V11ToZqBulkEntryArgStruct",
    ("ZqBulkEntryArgStruct list", "ZqBulkEntryArgStruct11 list"): "VTo11ZqBulkEntryArgStruct",
    ("ZqBulkEntryReturn list", "ZqBulkEntryReturn11 list"): "VTo11ZqBulkEntryReturn",
    ("ZqBulkEntryReturn11 list", "ZqBulkEntryReturn list"): "V11ToZqBulkEntryReturn",
    ("ZqBulkEntryArgList12", "ZqBulkEntryArgStruct11 list"): "V12ToV11ZqBulkEntryArgStruct",
    ("ZqBulkEntryArgStruct11 list", "ZqBulkEntryArgList12"): "V11ToV12ZqBulkEntryArgStruct",
    ("ZqBulkEntryReturn11 list", "ZqBulkEntryReturnList12"): "V11ToV12ZqBulkEntryReturn",
    ("ZqBulkEntryReturnList12", "ZqBulkEntryReturn11 list"): "V12ToV11ZqBulkEntryReturn",
    # Hops 12-13 and 13-14: active-link actions between the forms of versions 10 and 13, audit
    # settings with and without their mask.
    ("ZqActiveLinkActionList10", "ZqActiveLinkActionList13"): "V10ToV13ZqActiveLinkActionList",
    ("ZqActiveLinkActionList13", "ZqActiveLinkActionList10"): "V13ToV10ZqActiveLinkActionList",
    ("ZqActiveLinkActionListList10", "ZqActiveLinkActionListList13"):
        "V10ToV13ZqActiveLinkActionListList",
    ("ZqActiveLinkActionListList13", "ZqActiveLinkActionListList10"):
        "V13ToV10ZqActiveLinkActionListList",
    ("ZqAuditInfoStruct", "ZqAuditInfoStruct14"): "V12ToV14ZqAuditInfoStruct",
    ("ZqAuditInfoStruct14", "ZqAuditInfoStruct"): "V14ToV12ZqAuditInfoStruct",
    ("ZqAuditInfoList", "ZqAuditInfoList14"): "V12ToV14ZqAuditInfoList",
    ("ZqAuditInfoList14", "ZqAuditInfoList"): "V14ToV12ZqAuditInfoList",
    # Hop 14-15: single names of the version-15 form as bounded text (the field may lack its
    # terminator), and the group lists, whose elements gained a parent.
    ("ZqAccessNameType", "ZqAccessNameType15"): "ZqGenBoundedName255",
    ("ZqAccessNameType15", "ZqAccessNameType"): "ZqGenBoundedName255",
    ("ZqNameType8", "ZqNameType15"): "ZqGenBoundedName255",
    ("ZqNameType15", "ZqNameType8"): "ZqGenBoundedName255",
    ("ZqGroupInfoList12", "ZqGroupInfoList15"): "ZqGenMoveGroupList12To15",
    ("ZqGroupInfoList15", "ZqGroupInfoList12"): "ZqGenMoveGroupList15To12",
    # Hops 17 to 21.
    ("ZqArchiveInfoStruct21", "ZqArchiveInfoStruct"): "V21ToV15ZqArchiveInfoStruct",
    ("ZqArchiveInfoStruct", "ZqArchiveInfoStruct21"): "V15ToV21ZqArchiveInfoStruct",
    ("ZqArchiveInfoList", "ZqArchiveInfoList21"): "V15ToV21ZqArchiveInfoList",
    ("ZqArchiveInfoList21", "ZqArchiveInfoList"): "V21ToV15ZqArchiveInfoList",
    ("ZqOverlaidStruct20", "ZqOverlaidStruct17"): "V20ToV17ZqOverlaidStruct",
    ("ZqOverlaidStruct17", "ZqOverlaidStruct20"): "V17ToV20ZqOverlaidStruct",
    ("ZqGroupInfoList15", "ZqGroupInfoList20"): "V15ToV20ZqGroupInfoList",
    ("ZqGroupInfoList20", "ZqGroupInfoList15"): "V20ToV15ZqGroupInfoList",
    # The bulk-entry lists of versions 12 and 18 (only the merge arm differs).
    ("ZqBulkEntryArgList18", "ZqBulkEntryArgList12"): "V18ToV12ZqBulkEntryArgList",
    ("ZqBulkEntryArgList12", "ZqBulkEntryArgList18"): "V12ToV18ZqBulkEntryArgList",
}

# What a nested converter gives its destination member as its own, for the release of what a
# converter built (a slot reused or dropped): "whole" (released with the member type's XDR
# routine), "array" (only the element array: the elements share the source's storage) or
# "nothing" (the member shares the source's storage or is held in place) or "release" (what the
# hand-written Release<converter> routine frees). Unlisted converters
# own the whole member: the control-record converters share nothing, the records protocols 12
# and 14 changed are deep copies, and so are the glue copies and moves.
NESTED_OWNS = {
    **{name: "release" for name in (
        "V18ToV12ZqBulkEntryArgList", "V12ToV18ZqBulkEntryArgList",
        "V12ToV11ZqBulkEntryArgStruct", "V11ToV12ZqBulkEntryArgStruct",
        "V11ToZqBulkEntryArgStruct", "VTo11ZqBulkEntryArgStruct", "V11ToV12ZqBulkEntryReturn",
        "V12ToV11ZqBulkEntryReturn", "VTo11ZqBulkEntryReturn", "V11ToZqBulkEntryReturn")},
    "V15ToV20ZqGroupInfoList": "array", "V20ToV15ZqGroupInfoList": "array",
    "V15ToV21ZqArchiveInfoList": "array", "V21ToV15ZqArchiveInfoList": "array",
    "V15ToV21ZqArchiveInfoStruct": "nothing", "V21ToV15ZqArchiveInfoStruct": "nothing",
    "ZqGenBoundedName255": "nothing", "V12ToV11ZqAccessNameType": "nothing",
    "V11ToV12ZqNameType": "nothing", "V12ToV11ZqLocaleType": "nothing",
    "V11ToV12ZqLocaleType": "nothing", "V12ToV11ZqWorkflowLockStruct": "nothing",
    "V11ToV12ZqWorkflowLockStruct": "nothing",
    "V15ToV8ZqNameList": "nothing", "V8ToV15ZqNameList": "nothing",
    "V15ToV14ZqFieldLimitList": "nothing", "V14ToV15ZqFieldLimitList": "nothing",
    "V15ToV14ZqAccessNameList": "nothing", "V14ToV15ZqAccessNameList": "nothing",
}

# Converters of record pairs written by hand (or by another family): not generated here.
HAND_WRITTEN: dict[str, str] = {
    "V12ToV18ZqVerifyUserOut": "hand-written with the hop's other hand converters",
    "V18ToV12ZqVerifyUserOut": "hand-written with the hop's other hand converters",
    "V17ToV14ZqGetListEntryWithMultiSchemaFieldsIn": "the multi-form query converters, by hand",
    "V14ToV17ZqGetListEntryWithMultiSchemaFieldsIn": "the multi-form query converters, by hand",
    **{name: "hand-written with the field converters of versions 12 to 14" for name in (
        "V12ToV14ZqCreateFieldIn", "V14ToV12ZqCreateFieldIn", "V12ToV14ZqSetFieldIn",
        "V14ToV12ZqSetFieldIn", "V12ToV14ZqGetFieldOut", "V14ToV12ZqGetFieldOut",
        "V12ToV14ZqGetMultipleFieldsOut", "V14ToV12ZqGetMultipleFieldsOut",
        "V12ToV14ZqGetMultipleExtFieldCandidatesOut", "V14ToV12ZqGetMultipleExtFieldCandidatesOut",
        "V13ToV14ZqCreateMultipleFieldsIn", "V14ToV13ZqCreateMultipleFieldsIn",
        "V13ToV14ZqSetMultipleFieldsIn", "V14ToV13ZqSetMultipleFieldsIn")},
    "V12ToV13ZqIWfCreateEntryIn": "hand-written with the hop's other hand converters",
    "V15ToV12ZqNameListAndTimeIn": "hand-written with the hop's other hand converters",
    "V15ToV14ZqCreateMultipleFieldsIn": "hand-written with the hop's other hand converters",
    "V14ToV18ZqBeginTransactionOut": "belongs to the transaction calls, not to these hops",
    "V18ToV14ZqBeginTransactionOut": "belongs to the transaction calls, not to these hops",
}

# Record pairs the mappers hand on without any converter (the older stub encodes the newer
# record), so none is generated: the filter and escalation records of hop 13-14, whose
# filter-action form only gains the service action.
NO_CONVERTER = {f"V{a}ToV{b}Zq{call}" for call in ("CreateFilterIn", "SetFilterIn", "GetFilterOut",
                                                   "GetMultipleFiltersOut")
                for a, b in ((13, 14), (14, 13))} | {
                f"V{a}ToV{b}Zq{call}" for call in ("CreateEscalationIn", "SetEscalationIn",
                                                   "GetEscalationOut", "GetMultipleEscalationsOut")
                for a, b in ((12, 14), (14, 12))}

# Single-converter overrides, by converter name:
#   refuse_if_set: (member, result) -- refuse the conversion with that result when the source
#       member (a union tag or a count) is not zero: the older form cannot carry it and losing it
#       would change what the call does.
#   fill: {new member: source member} -- the new member gets a copy of its own of another member
#       (by FILL_COPY of its type), after the nested conversions.
#   release_dropped: [member] -- a dropped member of the source that no record reaches any more
#       is released in place (by RELEASE of its type) and left empty.
#   nested: {member: converter} -- this converter's nested converter for that member, instead of
#       the table's row or a block copy.
_MOVES_DOWN = {"fieldNameList": "V15ToV8ZqNameList", "limitList": "V15ToV14ZqFieldLimitList",
               "ownerList": "V15ToV14ZqAccessNameList"}
_MOVES_UP = {"fieldNameList": "V8ToV15ZqNameList", "limitList": "V14ToV15ZqFieldLimitList",
             "ownerList": "V14ToV15ZqAccessNameList"}
_ASSIGNED = {"GetActiveLink": "groupList", "GetContainer": "groupList", "GetField": "permissions",
             "GetSchema": "groupList"}
_ASSIGNED_LISTS = {"GetMultipleActiveLinks": "groupListList",
                   "GetMultipleContainers": "groupListList",
                   "GetMultipleFields": "permissionList", "GetMultipleSchemas": "groupListList"}

OVERRIDES: dict[str, dict] = {
    # A merge whose match query the version-17 form cannot carry would merge by another rule.
    "V18ToV12ZqMergeEntryIn": {"refuse_if_set": ("query.operation", "ZQ_ERROR_CALL_NOT_SUPPORTED")},
    # Hop 13-14: the two result converters going down rebuild their action lists in the older
    # form (the argument converters share them).
    "V14ToV13ZqGetActiveLinkOut": {"nested": {"actionList": "V14ToV13ZqActiveLinkActionList",
                                              "elseList": "V14ToV13ZqActiveLinkActionList"}},
    "V14ToV13ZqGetMultipleActiveLinksOut": {"nested": {
        "actionListList": "V14ToV13ZqActiveLinkActionListList",
        "elseListList": "V14ToV13ZqActiveLinkActionListList"}},
    # Hop 14-15: the list moves of the set-multiple-fields call, both ways.
    "V15ToV14ZqSetMultipleFieldsIn": {"nested": _MOVES_DOWN},
    "V14ToV15ZqSetMultipleFieldsIn": {"nested": _MOVES_UP},
    "V14ToV15ZqCreateMultipleFieldsIn": {"nested": _MOVES_UP},
}
# Hop 14-15: the assigned-group members are new copies of the group or permission lists going
# up, and released in place going down.
for _call, _member in list(_ASSIGNED.items()) + list(_ASSIGNED_LISTS.items()):
    _new = "assignedGroupListList" if _call in _ASSIGNED_LISTS else "assignedGroupList"
    OVERRIDES[f"V14ToV15Zq{_call}Out"] = {"fill": {_new: _member}}
    OVERRIDES[f"V15ToV14Zq{_call}Out"] = {"release_dropped": [_new]}

# Converters named by the hop's versions rather than their forms' (the older form is of
# version 12 but the converters belong to the hop 14-15 by name).
CONVERTER_RENAMES = {f"V{a}ToV{b}Zq{call}Out": f"V{c}ToV{d}Zq{call}Out"
                     for call in ("GetContainer", "GetMultipleContainers", "GetListGroup")
                     for a, b, c, d in ((12, 15, 14, 15), (15, 12, 15, 14))}

FILL_COPY = {"ZqPermissionList": "ZqGenCopyPermissionList",
             "ZqPermissionListList": "ZqGenCopyPermissionListList",
             "ZqInternalIdList": "ZqGenCopyInternalIdList",
             "ZqInternalIdListList": "ZqGenCopyInternalIdListList"}
RELEASE = {"ZqPermissionList": "ZqGenReleasePermissionList",
           "ZqPermissionListList": "ZqGenReleasePermissionListList",
           "ZqInternalIdList": "ZqGenReleaseInternalIdList",
           "ZqInternalIdListList": "ZqGenReleaseInternalIdListList"}

# Names whose member stayed a pointer while the bound widened from 31 to 255 bytes (at version 12,
# and for the structure-text name at version 11): the older form gets a 32-byte copy of the whole
# characters that fit in 31 bytes (hop -> family -> members).
NARROWED: dict[int, dict[str, tuple[str, ...]]] = {10: {"GetStructureText": ("objName",)}, 11: {
    **{f"{verb}{kind}": ("owner",) for verb in ("Create", "Set")
       for kind in ("ActiveLink", "CharMenu", "Container", "Escalation", "Field", "Filter",
                    "Schema", "VUI")},
    "CreateGroup": ("group",), "DeleteGroup": ("group",), "DeleteUser": ("user",),
    "CreateUser": ("user", "password", "authAliasName"),
}}
WIDENED_SIZE = {"password": 32}  # going up, the buffer of a widened name (else 256 bytes)

# Routines the rule derives from the procedure table that the families' own lists do not have:
# the table changes these records at that hop for calls those lists leave to other converters.
# They are generated all the same (nothing calls them), and named here so that the golden lists
# stay exact.
BEYOND_LISTS = {
    # Hops 12-14: forms the procedure table changes beside those of these hops' own lists.
    "V13ToV12ZqIWfCreateEntryIn", "V12ToV14ZqCreateGroupIn", "V12ToV14ZqImportIn",
    "V14ToV12ZqCreateGroupIn", "V14ToV12ZqImportIn",
    # Hop 14-15: records whose forms differ only on the wire or only by appended members; the
    # mappers hand them on without a converter.
    "V12ToV15ZqExpandMenuOnlyIn", "V12ToV15ZqExpandMenuOnlyOut", "V12ToV15ZqExpandQueryMenuIn",
    "V12ToV15ZqExpandQueryMenuOut", "V12ToV15ZqExpandSSMenuIn", "V12ToV15ZqExpandSSMenuOut",
    "V12ToV15ZqGetCharMenuOut", "V12ToV15ZqGetListCharMenuIn", "V12ToV15ZqGetListFieldNameOut",
    "V12ToV15ZqGetListOfAccessNamesOut", "V12ToV15ZqGetListRoleOut",
    "V12ToV15ZqGetMultipleCharMenusOut", "V12ToV15ZqGetMultipleContainersIn",
    "V12ToV15ZqGetMultipleEntryPointsIn", "V12ToV15ZqGetMultipleEntryPointsOut",
    "V12ToV15ZqGetMultipleSchemasIn", "V12ToV15ZqGetMultipleVUIsOut", "V12ToV15ZqNameListAndTimeIn",
    "V14ToV15ZqGetListImageIn", "V14ToV15ZqGetMultipleEscalationsOut",
    "V14ToV15ZqGetMultipleExtFieldCandidatesOut", "V14ToV15ZqGetMultipleFiltersOut",
    "V14ToV15ZqGetMultipleImagesIn", "V14ToV15ZqGetMultipleImagesOut",
    "V15ToV12ZqExpandMenuOnlyIn", "V15ToV12ZqExpandMenuOnlyOut", "V15ToV12ZqExpandQueryMenuIn",
    "V15ToV12ZqExpandQueryMenuOut", "V15ToV12ZqExpandSSMenuIn", "V15ToV12ZqExpandSSMenuOut",
    "V15ToV12ZqExportIn", "V15ToV12ZqGetCharMenuOut", "V15ToV12ZqGetListCharMenuIn",
    "V15ToV12ZqGetListFieldNameOut", "V15ToV12ZqGetListOfAccessNamesOut",
    "V15ToV12ZqGetListRoleOut", "V15ToV12ZqGetMultipleCharMenusOut",
    "V15ToV12ZqGetMultipleContainersIn", "V15ToV12ZqGetMultipleEntryPointsIn",
    "V15ToV12ZqGetMultipleEntryPointsOut", "V15ToV12ZqGetMultipleSchemasIn",
    "V15ToV12ZqGetMultipleVUIsOut", "V15ToV14ZqGetListImageIn",
    "V15ToV14ZqGetMultipleEscalationsOut", "V15ToV14ZqGetMultipleExtFieldCandidatesOut",
    "V15ToV14ZqGetMultipleFiltersOut", "V15ToV14ZqGetMultipleImagesIn",
    "V15ToV14ZqGetMultipleImagesOut",
    "ResetV12ZqIWfCreateEntryIn", "ResetV13ZqCreateEscalationIn", "ResetV13ZqCreateFilterIn",
    "ResetV13ZqCreateGroupIn", "ResetV13ZqImportIn", "ResetV13ZqSetEscalationIn",
    "ResetV13ZqSetFilterIn", "ResetV14ZqCreateGroupIn", "ResetV14ZqExpandMenuOnlyIn",
    "ResetV14ZqExpandQueryMenuIn", "ResetV14ZqExpandSSMenuIn", "ResetV14ZqGetListCharMenuIn",
    "ResetV14ZqGetListImageIn", "ResetV14ZqGetMultipleContainersIn",
    "ResetV14ZqGetMultipleEntryPointsIn", "ResetV14ZqGetMultipleImagesIn",
    "ResetV14ZqGetMultipleSchemasIn", "ResetV14ZqNameListAndTimeIn",
    "CleanV12ZqBulkEntryIn", "CleanV12ZqBulkEntryOut", "CleanV13ZqIWfCreateEntryIn",
    "CleanV14ZqCreateEscalationIn", "CleanV14ZqCreateFilterIn", "CleanV14ZqCreateGroupIn",
    "CleanV14ZqGetEscalationOut", "CleanV14ZqGetFilterOut", "CleanV14ZqGetMultipleEscalationsOut",
    "CleanV14ZqGetMultipleFiltersOut", "CleanV14ZqImportIn", "CleanV14ZqSetEscalationIn",
    "CleanV14ZqSetFilterIn", "CleanV18ZqBeginTransactionOut",
}

# Reset routines whose name or parameter order differ from the rule.
# Counted arrays the call records hold inline, passed to their hand converters as the named list
# form of the same layout.
LIST_FORMS = {
    "ZqBulkEntryArgStruct list": "ZqBulkEntryArgList",
    "ZqBulkEntryArgStruct11 list": "ZqBulkEntryArgList11",
    "ZqBulkEntryReturn list": "ZqBulkEntryReturnList",
    "ZqBulkEntryReturn11 list": "ZqBulkEntryReturnList11",
}


def _as_list(m: Member, ref: str) -> str:
    """The argument that hands member m (at C lvalue ref) to its nested converter."""
    form = LIST_FORMS.get(_key(m))
    return f"({form} *)(void *)&{ref}" if form else f"&{ref}"


RESET_RENAMES: dict[str, str] = {
    "ResetV13ZqCreateFieldIn": "ResetV12ZqCreateFieldIn",
    "ResetV13ZqSetFieldIn": "ResetV12ZqSetFieldIn",
}
RESET_SOURCE_FIRST = {"ResetV16ZqGetListEntryWithMultiSchemaFieldsIn"}

_FORM = re.compile(r"Zq([A-Za-z]+?)(\d*)(In|Out)")


def split_form(record: str) -> tuple[str, str, str] | None:
    """(family, version suffix, In or Out) of a per-call record form."""
    m = _FORM.fullmatch(record)
    return (m.group(1), m.group(2), m.group(3)) if m else None


# ---- layouts ---------------------------------------------------------------------------------


class Layouts:
    """Layout questions over the schema: equality of two types' layouts, and whether a type holds
    storage of its own (a pointer anywhere inside)."""

    def __init__(self, schema: Schema):
        self.schema = schema
        self._equal: dict[tuple[str, str], bool] = {}
        self._owns: dict[str, bool] = {}

    def resolve(self, name: str) -> Record | None:
        return self.schema.records.get(name)

    def member_key(self, m: Member) -> tuple:
        return (m.kind, m.bound, m.type)

    def same(self, a: Member, b: Member) -> bool:
        return self.member_key(a) == self.member_key(b)

    def equal_members(self, a: Member, b: Member) -> bool:
        # A bound of a string or counted array is the wire's; only a fixed array's is memory.
        if a.kind != b.kind or (a.kind == "fixed" and a.bound != b.bound):
            return False
        return self.equal_types(a.type, b.type)

    def equal_types(self, a: str, b: str) -> bool:
        if a == b:
            return True
        key = (a, b)
        if key in self._equal:
            return self._equal[key]
        self._equal[key] = True  # assume equal while recursing (self-referencing records)
        ra, rb = self.resolve(a), self.resolve(b)
        result = False
        if ra is not None and rb is not None and ra.kind == rb.kind:
            if ra.kind == "typedef":
                result = self.equal_members(ra.body, rb.body)
            elif ra.kind == "struct":
                result = len(ra.members) == len(rb.members) and all(
                    x.name == y.name and self.equal_members(x, y)
                    for x, y in zip(ra.members, rb.members))
            elif ra.kind == "union":
                result = (self.equal_members(ra.discriminant, rb.discriminant)
                          and len(ra.arms) == len(rb.arms)
                          and all(x.cases == y.cases and self.equal_members(x.member, y.member)
                                  for x, y in zip(ra.arms, rb.arms))
                          and ((ra.default is None) == (rb.default is None)))
                if result and ra.default is not None:
                    result = self.equal_members(ra.default, rb.default)
            elif ra.kind == "enum":
                result = True
        elif ra is None and rb is None and a in SCALARS and b in SCALARS:
            # Scalars of one size (a signed and an unsigned mask) are copied bit for bit.
            result = SCALARS[a][1] == SCALARS[b][1] and SCALARS[a][0] in INTEGERS \
                and SCALARS[b][0] in INTEGERS
        self._equal[key] = result
        return result

    def owns_storage(self, m: Member) -> bool:
        if m.kind == "void":
            return False
        if m.kind in ("var", "optional") or m.type == "string":
            return True
        return self.type_owns(m.type)

    def type_owns(self, name: str) -> bool:
        if name in SCALARS or name == "opaque":
            return False
        if name in self._owns:
            return self._owns[name]
        self._owns[name] = False
        r = self.resolve(name)
        owns = False
        if r is not None:
            if r.kind == "typedef":
                owns = self.owns_storage(r.body)
            elif r.kind == "struct":
                owns = any(self.owns_storage(m) for m in r.members)
            elif r.kind == "union":
                owns = any(self.owns_storage(a.member) for a in r.arms) or (
                    r.default is not None and self.owns_storage(r.default))
        self._owns[name] = owns
        return owns

    def is_string(self, m: Member) -> bool:
        """Whether C holds the member as a char pointer to a text."""
        if m.type == "string":
            return True
        r = self.resolve(m.type) if m.kind == "plain" else None
        return r is not None and r.kind == "typedef" and r.body.type == "string"

    def is_array(self, m: Member) -> bool:
        """Whether C holds the member as an array (no assignment): a fixed member, or a member of
        a typedef to a fixed array."""
        if m.kind == "fixed":
            return True
        if m.kind != "plain":
            return False
        r = self.resolve(m.type)
        return r is not None and r.kind == "typedef" and r.body.kind == "fixed"


# ---- the plan of one converter ---------------------------------------------------------------


@dataclasses.dataclass
class Step:
    kind: str  # same, equal, control, converted, dropped, new
    name: str
    src: Member | None
    dst: Member | None
    nested: str | None = None


@dataclasses.dataclass
class Converter:
    name: str
    hop: int  # N of the hop N to N+1
    src: Record
    dst: Record
    steps: list
    direction: str  # "forward" (used by the mappers) or "reverse"
    override: dict
    pending: list  # nested converters that do not exist yet (then the converter is left out)

    @property
    def left_out(self) -> bool:
        return bool(self.pending)


@dataclasses.dataclass
class Reset:
    name: str
    hop: int
    dst: Record  # the older form
    src: Record  # the newer form
    copies: list  # Steps of kind same or equal
    source_first: bool


@dataclasses.dataclass
class Clean:
    name: str
    version: int
    record: Record
    releases: list  # Members, in declaration order
    plain_frees: list  # widened name members released with a plain free
    older: Record | None = None  # the form before it
    builder: Converter | None = None  # the converter that builds this form from the older one
    # A list of whole call records (bulk entry): (member, element union, [(cases, arm, clean)])
    elements: tuple | None = None


def converter_name(src: str, dst: str) -> str:
    """V, the source form's version, To, V, the destination form's, then the family; a family's
    first form (no suffix) is V0."""
    fs, fd = split_form(src), split_form(dst)
    return f"V{fs[1] or '0'}ToV{fd[1] or '0'}Zq{fs[0]}{fs[2]}"


def _key(m: Member) -> str:
    """A member's type as the nested table names it (a counted array declared in the record by
    its wire form)."""
    return m.type if m.kind == "plain" else m.wire_form()


def plan_steps(layouts: Layouts, src: Record, dst: Record, where: str,
               override: dict | None = None, narrowed: tuple = ()) -> tuple[list, list]:
    if src.kind != "struct" or dst.kind != "struct":
        raise ConverterError(f"{where}: {src.name} and {dst.name} must both be structs")
    src_members = {m.name: m for m in src.members}
    dst_members = {m.name: m for m in dst.members}
    steps, pending = [], []
    override = override or {}
    chosen = override.get("nested", {})
    fills = override.get("fill", {})
    for m in dst.members:
        s = src_members.get(m.name)
        if s is None and m.name in fills:
            source = src_members.get(fills[m.name])
            if source is None or source.type != m.type or m.type not in FILL_COPY:
                raise ConverterError(f"{where}: cannot fill {m.name} from {fills[m.name]}")
            steps.append(Step("fill", m.name, source, m, FILL_COPY[m.type]))
        elif s is None:
            steps.append(Step("new", m.name, None, m))
        elif m.name in narrowed:
            steps.append(Step("narrow", m.name, s, m))
        elif m.name in chosen:
            steps.append(Step("converted", m.name, s, m, chosen[m.name]))
        elif s.type != m.type and s.kind == m.kind == "plain" and (s.type, m.type) in NESTED \
                and not isinstance(NESTED[(s.type, m.type)], Pending):
            kind = "control" if m.name == "control" else "converted"
            steps.append(Step(kind, m.name, s, m, NESTED[(s.type, m.type)]))
        elif layouts.same(s, m):
            steps.append(Step("same", m.name, s, m))
        elif layouts.equal_members(s, m):
            steps.append(Step("equal", m.name, s, m))
        else:
            row = NESTED.get((_key(s), _key(m)))
            if row is None:
                raise ConverterError(
                    f"{where}: member {m.name}: no nested converter for {_key(s)} -> {_key(m)} "
                    f"and the layouts differ; add a row to NESTED")
            if isinstance(row, Pending):
                pending.append(row.name)
                row = row.name
            kind = "control" if m.name == "control" else "converted"
            steps.append(Step(kind, m.name, s, m, row))
    released = override.get("release_dropped", [])
    for m in src.members:
        if m.name not in dst_members:
            if m.name in released:
                if m.type not in RELEASE:
                    raise ConverterError(f"{where}: no release routine for {m.name}")
                steps.append(Step("release", m.name, m, None, RELEASE[m.type]))
            else:
                steps.append(Step("dropped", m.name, m, None))
    for name in list(chosen) + list(fills) + list(released):
        if not any(st.name == name for st in steps if st.kind in ("converted", "fill", "release")):
            raise ConverterError(f"{where}: override names {name}, which is not such a member")
    return steps, pending


@dataclasses.dataclass
class Plan:
    converters: list
    resets: list
    cleans: list

    def by_hop(self, what: str) -> dict:
        out: dict = {}
        for item in getattr(self, what):
            out.setdefault(item.version if what == "cleans" else item.hop, []).append(item)
        return out


def _pairs(table, first=OLDEST, last=NEWEST):
    """(procedure, N, In/Out, older record, newer record) for every change between versions N and
    N+1 of a procedure both versions speak."""
    for p in table:
        for n in range(max(p.first, first), min(p.until, last)):
            (a0, r0), (a1, r1) = p.pair(n), p.pair(n + 1)
            for old, new, io in ((a0, a1, "In"), (r0, r1, "Out")):
                if old != new:
                    yield p, n, io, old, new


def build(procedures: list, schema: Schema, converter_hops=range(OLDEST, NEWEST)) -> Plan:
    """Every routine of the hops; per-call converters only for the hops in converter_hops (the
    older hops wait for their nested converters)."""
    layouts = Layouts(schema)
    converters: dict[str, Converter] = {}
    resets: dict[str, Reset] = {}
    cleans: dict[str, Clean] = {}
    for p, n, io, old, new in _pairs(procedures):
        fo, fn = split_form(old), split_form(new)
        if fo is None or fn is None or fo[0] != fn[0]:
            raise ConverterError(f"{p.name}: records {old} and {new} are not two forms of one "
                                 f"family")
        ro, rn = schema.records.get(old), schema.records.get(new)
        if ro is None or rn is None:
            raise ConverterError(f"{p.name}: the schema has no record {old if ro is None else new}")
        # Argument steps go down (newer to older), result steps up; each hop has both ways.
        forward = (rn, ro) if io == "In" else (ro, rn)
        ways = (forward + ("forward",), forward[::-1] + ("reverse",))
        for src, dst, direction in ways if n in converter_hops else ():
            name = converter_name(src.name, dst.name)
            name = CONVERTER_RENAMES.get(name, name)
            if name in converters or name in HAND_WRITTEN or name in NO_CONVERTER:
                continue
            narrowed = NARROWED.get(n, {}).get(fo[0], ()) if io == "In" else ()
            steps, pending = plan_steps(layouts, src, dst, name, OVERRIDES.get(name), narrowed)
            converters[name] = Converter(name, n, src, dst, steps, direction,
                                         OVERRIDES.get(name, {}), pending)
        if io == "In" and n >= 11:
            name = RESET_RENAMES.get(f"ResetV{n}Zq{fo[0]}In", f"ResetV{n}Zq{fo[0]}In")
            if name not in resets:
                steps, _ = _shared(layouts, rn, ro, name)
                narrowed = NARROWED.get(n, {}).get(fo[0], ())
                copies = [s for s in steps if s.kind in ("same", "equal")
                          and s.name not in narrowed]
                resets[name] = Reset(name, n, ro, rn, copies, name in RESET_SOURCE_FIRST)
        name = f"CleanV{n + 1}Zq{fn[0]}{io}"
        if name not in cleans and n + 1 >= 11:
            steps, _ = _shared(layouts, ro, rn, name)
            widened = NARROWED.get(n, {}).get(fn[0], ()) if io == "In" else ()
            releases = [s.dst for s in steps if s.kind in ("control", "converted", "new", "odd")
                        and s.dst.name not in widened and layouts.owns_storage(s.dst)]
            plain = [m for m in rn.members if m.name in widened]
            cleans[name] = Clean(name, n + 1, rn, releases, plain, ro)
    for c in converters.values():
        for key in c.override:
            if key not in ("refuse_if_set", "fill", "release_dropped", "nested"):
                raise ConverterError(f"{c.name}: unknown override {key}")
    for name in OVERRIDES:
        if name not in converters:
            raise ConverterError(f"override for {name}, which no hop has")
    # A record built by a converter holds apart from the older record exactly what that converter
    # built, and whatever its new members hold: the clean releases those, and never what the
    # converter shares. A record without a generated builder is cleaned by its layout.
    for c in cleans.values():
        name = converter_name(c.older.name, c.record.name)
        builder = converters.get(CONVERTER_RENAMES.get(name, name))
        if builder is not None and not builder.left_out:
            c.builder = builder
            c.plain_frees = []
            c.releases = [st.dst for st in builder.steps
                          if st.kind == "new" and layouts.owns_storage(st.dst)]
    # The bulk-entry lists hold one call record per element, built by that call's converter:
    # each element is cleaned by the clean of its arm's record at the same version (when its form
    # changed there), then the element array is released; the arms' own storage is the older
    # list's.
    for c in cleans.values():
        if c.builder is not None:
            continue
        for m in c.releases:
            element = _bulk_element(schema, m)
            if element is None:
                continue
            arms = []
            for arm in element.arms:
                if arm.member.kind == "void":
                    continue
                clean = next((x.name for x in cleans.values()
                              if x.record.name == arm.member.type and x.version == c.version), None)
                arms.append((arm.cases, arm.member.name, clean))
            c.elements = (m, element, arms)
    return Plan(list(converters.values()), list(resets.values()), list(cleans.values()))


def _bulk_element(schema: Schema, m: Member) -> Record | None:
    """The element union of a counted list of call records (a bulk-entry list), else None."""
    name = m.type
    if m.kind == "plain":
        r = schema.records.get(m.type)
        if r is None or r.kind != "typedef" or r.body.kind != "var":
            return None
        name = r.body.type
    elif m.kind != "var":
        return None
    r = schema.records.get(name)
    if r is None or r.kind != "union" or r.discriminant.name != "entryCallType":
        return None
    return r


def _shared(layouts: Layouts, src: Record, dst: Record, where: str):
    """Member classes without nested lookups (for resets and cleans): a member of another layout
    is 'odd' rather than an error."""
    src_members = {m.name: m for m in src.members}
    steps = []
    for m in dst.members:
        s = src_members.get(m.name)
        if s is None:
            steps.append(Step("new", m.name, None, m))
        elif layouts.same(s, m):
            steps.append(Step("same", m.name, s, m))
        elif layouts.equal_members(s, m):
            steps.append(Step("equal", m.name, s, m))
        else:
            steps.append(Step("control" if m.name == "control" else "odd", m.name, s, m))
    return steps, []


# ---- C output --------------------------------------------------------------------------------


def _copy(layouts: Layouts, step: Step, to: str, frm: str) -> list[str]:
    lines = []
    if step.kind == "equal":
        lines.append(f"    _Static_assert(sizeof {to}->{step.name} == sizeof {frm}->{step.name}, "
                     f"\"{step.name}: {step.src.type} and {step.dst.type} share one layout\");")
    # Arrays and inline counted members (anonymous structs in C) go as one block.
    if step.kind == "equal" or layouts.is_array(step.dst) or step.dst.kind == "var":
        lines.append(f"    memcpy(&{to}->{step.name}, &{frm}->{step.name}, "
                     f"sizeof {to}->{step.name});")
    else:
        lines.append(f"    {to}->{step.name} = {frm}->{step.name};")
    return lines


def _refuse(c: Converter) -> list[str]:
    member, result = c.override["refuse_if_set"]
    return [f"    if (poSrc->{member} != 0) return {result};"]


def render_converter(layouts: Layouts, c: Converter) -> list[str]:
    lines = [f"/* {c.src.name} -> {c.dst.name} ({c.direction}, hop {c.hop}-{c.hop + 1}) */",
             f"int {c.name}({c.src.name} *poSrc, {c.dst.name} *poDest)", "{",
             "    int result = 0;"]
    if any(s.kind in ("control", "converted", "fill", "narrow") for s in c.steps):
        lines.append("    int r;")
    if "refuse_if_set" in c.override:
        lines += _refuse(c)
    for s in c.steps:
        if s.kind in ("same", "equal"):
            lines += _copy(layouts, s, "poDest", "poSrc")
    for kind in ("control", "converted"):
        for s in c.steps:
            if s.kind != kind:
                continue
            if layouts.is_array(s.dst):
                src, dst = f"poSrc->{s.name}", f"poDest->{s.name}"
            else:
                src, dst = _as_list(s.src, f"poSrc->{s.name}"), _as_list(s.dst, f"poDest->{s.name}")
            lines.append(f"    if ((r = {s.nested}({src}, {dst})) != 0) result = r;")
    for s in c.steps:
        if s.kind == "fill":
            lines.append(f"    if ((r = {s.nested}(&poSrc->{s.src.name}, &poDest->{s.name})) != 0) "
                         f"result = r;")
        elif s.kind == "new":
            lines.append(f"    memset(&poDest->{s.name}, 0, sizeof poDest->{s.name});")
        elif s.kind == "release":
            lines.append(f"    {s.nested}(&poSrc->{s.name}); /* reached by no record after this */")
    for s in c.steps:
        if s.kind != "narrow":
            continue
        if c.direction == "forward":  # cut to the older form's bound (no buffer ends at once)
            lines.append(f"    if ((r = ZqGenNarrowName(poSrc->{s.name}, &poDest->{s.name})) != 0) "
                         f"return r;")
        else:
            size = WIDENED_SIZE.get(s.name, 256)
            lines.append(f"    if ((r = ZqGenWidenName(poSrc->{s.name}, &poDest->{s.name}, {size})) "
                         f"!= 0) return r;")
    dropped = [s.name for s in c.steps if s.kind == "dropped"]
    if dropped:
        lines.append(f"    /* not in the destination form: {', '.join(dropped)} */")
    lines += ["    return result;", "}", ""]
    return lines


def release_name(c: Converter) -> str:
    return f"ZqGenRelease{c.name}"


def render_release(layouts: Layouts, c: Converter) -> list[str]:
    """Releases what the converter built into its destination and leaves those members empty;
    the members shared with the source are never touched."""
    lines = [f"void {release_name(c)}({c.dst.name} *poDest)", "{"]
    body = []
    for s in c.steps:
        ref = f"poDest->{s.name}"
        if s.kind == "narrow":
            body.append(f"    ZqRecordFree({ref}); {ref} = NULL;")
        elif s.kind in ("control", "converted", "fill"):
            owns = "whole" if s.kind == "fill" else NESTED_OWNS.get(s.nested, "whole")
            if owns == "whole":
                body += _release(layouts, s.dst, ref)
            elif owns == "release":
                body.append(f"    Release{s.nested}({_as_list(s.dst, ref)});")
            elif owns == "array":
                val, cnt = f"{ref}.{s.dst.type}_val", f"{ref}.{s.dst.type}_len"
                body.append(f"    ZqRecordFree({val}); {val} = NULL; {cnt} = 0;")
    if not body:
        body = ["    (void)poDest; /* everything is shared with the source */"]
    return lines + body + ["}", ""]


def render_reset(layouts: Layouts, r: Reset) -> list[str]:
    params = (f"{r.src.name} *poSrc, {r.dst.name} *poDest" if r.source_first
              else f"{r.dst.name} *poDest, {r.src.name} *poSrc")
    lines = [f"/* hands {r.src.name} back into {r.dst.name} */", f"void {r.name}({params})", "{",
             "    if (poSrc == NULL) return;"]
    if not r.copies:
        lines.append("    (void)poDest; /* the two forms share no member */")
    for s in r.copies:
        lines += _copy(layouts, s, "poDest", "poSrc")
    lines += ["}", ""]
    return lines


def _release(layouts: Layouts, m: Member, ref: str) -> list[str]:
    """Release the storage of member m (at C lvalue ref) and leave it empty."""
    if m.type == "string":
        return [f"    free({ref}); {ref} = NULL;"]
    if m.kind == "plain":
        return [f"    xdr_free((xdrproc_t)xdr_{m.type}, (char *)&{ref});"]
    if m.kind == "optional":
        return [f"    if ({ref} != NULL) {{",
                f"        xdr_free((xdrproc_t)xdr_{m.type}, (char *){ref});",
                f"        free({ref}); {ref} = NULL;", "    }"]
    if m.kind == "var":
        val, cnt = f"{ref}.{m.name}_val", f"{ref}.{m.name}_len"
        lines = []
        if m.type != "opaque" and layouts.type_owns(m.type):
            lines += [f"    for (u_int i = 0; {val} != NULL && i < {cnt}; i++)",
                      f"        xdr_free((xdrproc_t)xdr_{m.type}, (char *)&{val}[i]);"]
        return lines + [f"    free({val}); {val} = NULL; {cnt} = 0;"]
    if m.kind == "fixed":
        return [f"    for (u_int i = 0; i < {m.bound}; i++)",
                f"        xdr_free((xdrproc_t)xdr_{m.type}, (char *)&{ref}[i]);"]
    raise ConverterError(f"cannot release member {m.name} ({m.wire_form()})")


def render_clean(layouts: Layouts, c: Clean) -> list[str]:
    lines = [f"/* releases what {c.record.name} holds apart from the form before it */",
             f"int {c.name}({c.record.name} *poCleanThis)", "{"]
    if c.builder is not None:
        lines.append(f"    {release_name(c.builder)}(poCleanThis); /* what {c.builder.name} built */")
    if c.elements is not None:
        m, element, arms = c.elements
        for other in c.releases:
            if other is not m:
                lines += _release(layouts, other, f"poCleanThis->{other.name}")
        ref = f"poCleanThis->{m.name}"
        val, cnt = ((f"{ref}.{m.name}_val", f"{ref}.{m.name}_len") if m.kind == "var" else
                    (f"{ref}.{m.type}_val", f"{ref}.{m.type}_len"))
        lines += ["    int result = 0;",
                  f"    for (u_int i = 0; {val} != NULL && i < {cnt}; i++) {{",
                  f"        {element.name} *e = &{val}[i];",
                  "        switch (e->entryCallType) {"]
        for cases, arm, clean in arms:
            if clean is None:
                continue
            lines += [f"        case {c_}:" for c_ in cases]
            lines += [f"            result = {clean}(&e->{element.name}_u.{arm});", "            break;"]
        lines += ["        default:", "            break; /* the older form's arm, shared */",
                  "        }", "    }",
                  f"    free({val}); {val} = NULL; {cnt} = 0;",
                  "    return result;", "}", ""]
        return lines
    elif not c.releases and not c.plain_frees:
        lines.append("    (void)poCleanThis; /* shares everything with the form before it */")
    for m in c.plain_frees:
        lines.append(f"    free(poCleanThis->{m.name}); poCleanThis->{m.name} = NULL;")
    for m in c.releases:
        lines += _release(layouts, m, f"poCleanThis->{m.name}")
    lines += ["    return 0;", "}", ""]
    return lines


def render_header(plan: Plan) -> str:
    lines = ["/* Generated by zqgen: the per-call converters between adjacent protocol versions,",
             " * the reset routines and the clean routines. */",
             "#ifndef ZQ_GENERATED_CONVERTERS_H", "#define ZQ_GENERATED_CONVERTERS_H",
             '#include "zq_schema.h"', "#ifdef __cplusplus", 'extern "C" {', "#endif"]
    lines.append("/* Each converter, and the release of what it built into its destination (its own")
    lines.append(" * buffers, copies and arrays; never what the destination shares with the source). */")
    for c in plan.converters:
        if not c.left_out:
            lines.append(f"int {c.name}({c.src.name} *poSrc, {c.dst.name} *poDest);")
            lines.append(f"void {release_name(c)}({c.dst.name} *poDest);")
    for r in plan.resets:
        params = (f"{r.src.name} *poSrc, {r.dst.name} *poDest" if r.source_first
                  else f"{r.dst.name} *poDest, {r.src.name} *poSrc")
        lines.append(f"void {r.name}({params});")
    for c in plan.cleans:
        lines.append(f"int {c.name}({c.record.name} *poCleanThis);")
    lines += ["#ifdef __cplusplus", "}", "#endif", "#endif", ""]
    return "\n".join(lines)


PRELUDE = ['#include <stdlib.h>', '#include <string.h>', '#include <zq/messages.h>',
           '#include "zq_generated_converters.h"',
           '#include "base/record_alloc.h"',
           '#include "versions/converters.h"', '#include "versions/generated_glue.h"', ""]


def render_hop(plan: Plan, schema: Schema, hop: int) -> str:
    layouts = Layouts(schema)
    lines = [f"/* Generated by zqgen: converters, resets and cleans of the hop {hop}-{hop + 1}. */"]
    lines += PRELUDE
    for c in plan.converters:
        if c.hop != hop:
            continue
        if c.left_out:
            lines.append(f"/* {c.name} left out: it needs {', '.join(c.pending)}, "
                         f"not written yet */")
            lines.append("")
            continue
        lines += render_converter(layouts, c)
        lines += render_release(layouts, c)
    for r in plan.resets:
        if r.hop == hop:
            lines += render_reset(layouts, r)
    for c in plan.cleans:
        if c.version == hop + 1:
            lines += render_clean(layouts, c)
    return "\n".join(lines)


def render_names(plan: Plan) -> str:
    """One line per routine: kind, hop (or version), name, and what stops a left-out one."""
    lines = []
    for c in plan.converters:
        state = f"left-out needs {','.join(c.pending)}" if c.left_out else "generated"
        if c.name in BEYOND_LISTS:
            state = "beyond-lists"
        lines.append(f"converter {c.hop}-{c.hop + 1} {c.name} {state}")
    for r in plan.resets:
        state = "beyond-lists" if r.name in BEYOND_LISTS else "generated"
        lines.append(f"reset {r.hop}-{r.hop + 1} {r.name} {state}")
    for c in plan.cleans:
        state = "beyond-lists" if c.name in BEYOND_LISTS else "generated"
        lines.append(f"clean {c.version} {c.name} {state}")
    return "\n".join(lines) + "\n"


def render_rows(plan: Plan, procedures: list, hop: int) -> str:
    """The rows of the step between versions hop and hop+1 that follow the rule: for every
    procedure both versions speak whose argument (or result) record changes there, the forward
    converter into the buffer named ptr and the target record's name, with its release and, for a
    result, the release of what it replaced by copies in its source. The step
    tables include this file with the two row macros defined; a change the plan has no generated
    converter for (written by hand, or handed on without one) is a ZQ_HOP_OTHER_ROW line, so that
    no change is passed over unseen."""
    generated = {c.name for c in plan.converters if not c.left_out}
    lines = [f"/* Generated by zqgen: the rule rows of the step between versions {hop} and "
             f"{hop + 1}. */"]
    for p, n, io, old, new in _pairs(procedures, hop, hop + 1):
        src, dst = (new, old) if io == "In" else (old, new)
        name = converter_name(src, dst)
        name = CONVERTER_RENAMES.get(name, name)
        side = "ARGUMENT" if io == "In" else "RESULT"
        if name in generated:
            release = f"ZqGenRelease{name}"
            # What the converter replaced by copies of its own in its source: what the reverse
            # converter would build there (a result's source is the reply, which nothing else
            # reaches once converted); an argument's source is never released.
            back = converter_name(dst, src)
            back = CONVERTER_RENAMES.get(back, back)
            source = f"ZqGenRelease{back}" if io == "Out" and back in generated else "nullptr"
            lines.append(f'ZQ_HOP_{side}_ROW("{p.name}", {name}, {release}, "ptr{dst}", '
                         f'{source}, {dst})')
        else:
            lines.append(f'ZQ_HOP_OTHER_ROW({side}, "{p.name}", {name})')
    return "\n".join(lines) + "\n"


def _members(rows, src: str, dst: str) -> str:
    text = ", ".join(f'{{"{n}", offsetof({src}, {n}), offsetof({dst}, {n}), '
                     f'sizeof((({dst} *)0)->{n})}}' for n in rows)
    return text or "{nullptr, 0, 0, 0}"


def render_test_table(plan: Plan, schema: Schema) -> str:
    """C++ tables of every generated routine with its records' plain routines and the members
    it copies or releases (offsets and sizes), for the converter tests."""
    layouts = Layouts(schema)
    out = ["// Generated by zqgen: the generated converters, resets and cleans for the tests.",
           '#include "zq_generated_converters.h"', ""]
    rows = []
    for i, c in enumerate(x for x in plan.converters if not x.left_out):
        shared = [s.name for s in c.steps if s.kind in ("same", "equal")]
        new = [s.name for s in c.steps if s.kind == "new"]
        strings = [s.name for s in c.steps if s.kind == "new" and layouts.is_string(s.dst)]
        offs = ", ".join(f"offsetof({c.dst.name}, {n})" for n in strings)
        out.append(f"static const size_t kConvNewStrings{i}[] = {{{offs or '0'}}};")
        nested = [s for s in c.steps if s.kind in ("control", "converted", "fill", "narrow")]

        def plain(st):
            return "nullptr" if st.kind == "narrow" else f"(xdrproc_t)zqplain_xdr_{st.dst.type}"

        def routine(st):
            if st.kind != "narrow":
                return st.nested
            return "ZqGenNarrowName" if c.direction == "forward" else "ZqGenWidenName"
        conv = ", ".join(f'{{"{routine(s)}", offsetof({c.dst.name}, {s.name}), {plain(s)}}}'
                         for s in nested)
        out.append(f"static const ZqConvNested kConvNested{i}[] = "
                   f"{{{conv or '{nullptr, 0, nullptr}'}}};")
        out.append(f"static const ZqConvMember kConvShared{i}[] = "
                   f"{{{_members(shared, c.src.name, c.dst.name)}}};")
        out.append(f"static const ZqConvMember kConvNew{i}[] = "
                   f"{{{_members(new, c.dst.name, c.dst.name)}}};")
        rows.append(f'    {{"{c.name}", {c.hop}, {"true" if c.direction == "forward" else "false"}, '
                    f'"{c.src.name}", "{c.dst.name}", sizeof({c.src.name}), sizeof({c.dst.name}), '
                    f'(ZqConvFn)(void *){c.name}, (xdrproc_t)zqplain_xdr_{c.src.name}, '
                    f'(xdrproc_t)zqplain_xdr_{c.dst.name}, kConvShared{i}, {len(shared)}, '
                    f'kConvNew{i}, {len(new)}, kConvNested{i}, {len(nested)}, '
                    f'kConvNewStrings{i}, {len(strings)}, '
                    f'(ZqReleaseFn)(void *){release_name(c)}}},')
    out += ["", "static const ZqConvRow kGeneratedConverters[] = {"] + rows + ["};", ""]
    resets = []
    for i, r in enumerate(plan.resets):
        out.append(f"static const ZqConvMember kResetCopies{i}[] = "
                   f"{{{_members([s.name for s in r.copies], r.src.name, r.dst.name)}}};")
        resets.append(f'    {{"{r.name}", {r.hop}, "{r.dst.name}", "{r.src.name}", '
                      f'sizeof({r.dst.name}), sizeof({r.src.name}), '
                      f'(xdrproc_t)zqplain_xdr_{r.dst.name}, (xdrproc_t)zqplain_xdr_{r.src.name}, '
                      f'{"true" if r.source_first else "false"}, (ZqResetFn)(void *){r.name}, '
                      f'kResetCopies{i}, {len(r.copies)}}},')
    out += ["", "static const ZqResetRow kGeneratedResets[] = {"] + resets + ["};", ""]
    cleans = []
    for i, c in enumerate(plan.cleans):
        names = [m.name for m in c.plain_frees] + [m.name for m in c.releases]
        out.append(f"static const ZqConvMember kCleanReleases{i}[] = "
                   f"{{{_members(names, c.record.name, c.record.name)}}};")
        b = c.builder
        builder = (f'(ZqConvFn)(void *){b.name}, "{c.older.name}", sizeof({c.older.name}), '
                   f'(xdrproc_t)zqplain_xdr_{c.older.name}' if b else 'nullptr, nullptr, 0, nullptr')
        cleans.append(f'    {{"{c.name}", {c.version}, "{c.record.name}", sizeof({c.record.name}), '
                      f'(xdrproc_t)zqplain_xdr_{c.record.name}, (ZqCleanFn)(void *){c.name}, '
                      f'kCleanReleases{i}, {len(names)}, {builder}, '
                      f'{"true" if c.elements else "false"}}},')
    out += ["", "static const ZqCleanRow kGeneratedCleans[] = {"] + cleans + ["};", ""]
    return "\n".join(out)
