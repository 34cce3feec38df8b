// What the form and field calls share on their way out and back: the definition records whose
// layout the caller's records do not share (archive information, the selection lists of field
// limits, the counted texts of help and change diaries), the values inside property lists and
// display instances brought into the caller's layouts, and the bounded copy of returned names.
#ifndef ZQ_API_DEFINITION_KIT_H
#define ZQ_API_DEFINITION_KIT_H

#include <stddef.h>
#include <string.h>

#include <zq/forms.h>
#include <zq/messages.h>
#include <zq/zq.h>

#include "api/definition_frame.h"
#include "core/session.h"
#include "status/status.h"
#include "zq_layout_pairs.h"

namespace zqapi {

// A counted text of the wire as a new terminated text of the caller (NULL when the wire text is
// empty); the wire text is released. FALSE when memory ran out.
bool TakeText(u_int *len, char **val, char **to);
#define ZQ_TAKE_TEXT(rec, member, to) \
    zqapi::TakeText(&(rec).member.member##_len, &(rec).member.member##_val, to)

// Counted texts of the wire into the caller's list of texts, one block each (NULL for an empty
// text); on failure the list is left empty and false returned.
bool TextsToCaller(ZqTextStringList *from, ZQTextStringList *to);

// Values inside display instances (their property lists) into the caller's layouts.
bool DisplayToCaller(ZqDisplayInstanceList *list);
bool ValueToCaller(ZqValueStruct *value);

// Archive information between the caller's record and the wire's: the enable value becomes the
// two enable flags of the caller's archive type. The wire form lends the caller's texts.
void ArchiveToCaller(ZqArchiveInfoStruct21 *from, ZQArchiveInfoStruct *to);
ZqArchiveInfoStruct21 ArchiveToWire(const ZQArchiveInfoStruct *from);

// Field limits: the selection lists' query arm holds its qualifier by pointer on the wire and in
// place in the caller's record. The wire form lends the caller's lists and qualifier.
void LimitToCaller(ZqFieldLimitStruct15 *from, ZQFieldLimitStruct *to);
ZqFieldLimitStruct14 LimitToWire(ZQFieldLimitStruct *from);
// Every limit of a wire list, in place, into the caller's layout: the list then pairs with the
// caller's list of limits.
void LimitsToCaller(ZqFieldLimitList15 *list);

// A call's mask: the bits of the parts given.
struct MaskBit {
    bool given;
    unsigned bit;
};
template <size_t N>
unsigned MaskOf(const MaskBit (&bits)[N]) {
    unsigned mask = 0;
    for (const MaskBit &b : bits)
        if (b.given) mask |= b.bit;
    return mask;
}

// The parts every definition's get answers alike (help text, time stamp, owner, last changer,
// change diary, properties): cleared, moved out of the answer (whose members share these names)
// and printed. Move is false when memory ran out.
struct DefinitionTail {
    char **helpText = nullptr;
    ZQTimestamp *timestamp = nullptr;
    char *owner = nullptr;
    char *lastChanged = nullptr;
    char **changeDiary = nullptr;
    ZQPropList *objPropList = nullptr;

    void Clear() {
        if (helpText) *helpText = nullptr;
        if (timestamp) *timestamp = 0;
        if (owner) owner[0] = '\0';
        if (lastChanged) lastChanged[0] = '\0';
        if (changeDiary) *changeDiary = nullptr;
        if (objPropList) objPropList->numItems = 0;
    }
    template <typename Out>
    bool Move(Out *out) {
        bool ok = true;
        if (helpText) ok = ZQ_TAKE_TEXT(*out, helpText, helpText) && ok;
        if (timestamp) *timestamp = out->timestamp;
        if (owner) CopyName(owner, out->owner, sizeof(ZQAccessNameType));
        if (lastChanged) CopyName(lastChanged, out->lastChanged, sizeof(ZQAccessNameType));
        if (changeDiary) ok = ZQ_TAKE_TEXT(*out, changeDiary, changeDiary) && ok;
        if (objPropList) {
            ok = PropListToCaller(&out->objPropList) && ok;
            zqpairs::Move(objPropList, &out->objPropList);
        }
        return ok;
    }
    void Print() const;
};

// What a call leaves of an answer after its move and merge is released, so that the result slot
// (which the session frees as a plain block) holds nothing; the control record stays.
template <typename Out>
void ReleaseAnswer(Out *out, bool_t (*proc)(XDR *, Out *)) {
    auto control = out->control;
    memset(&out->control, 0, sizeof out->control);
    xdr_free(reinterpret_cast<xdrproc_t>(proc), reinterpret_cast<char *>(out));
    memset(out, 0, sizeof *out);
    out->control = control;
}
// The steps Base with that release after the merge.
template <typename Base, auto Proc>
struct Releasing : Base {
    void Merge(typename Base::OutRecord *out, ZQStatusList *status) {
        Base::Merge(out, status);
        ReleaseAnswer(out, Proc);
    }
};

// A set call with nothing to change: the frame's first steps and the call's name checks, then
// warning 54; nothing is recorded or sent.
template <typename Checks>
int NothingToChange(ZQControlStruct *control, ZQStatusList *status, Checks checks) {
    if (status == nullptr) return ZQ_RETURN_BAD_STATUS;
    ZqResetStatusList(status);
    if (ZqSessionOfControl(control, status) == nullptr) return ZQ_RETURN_FATAL;
    int rc = checks(status);
    if (rc >= ZQ_RETURN_ERROR) return rc;
    return ZQAddErrorMessage(status, ZQ_RETURN_WARNING, ZQ_WARN_NOTHING_TO_CHANGE, "");
}

}  // namespace zqapi

#endif
