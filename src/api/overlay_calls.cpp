// The calls that follow and extend the server's definitions: the change times of the object
// types, the definition-cache events, and overlays of server objects. Each is its row of the
// call frame and the steps in which it differs.
#include <string.h>

#include <zq/definitions.h>

#include "api/definition_frame.h"
#include "check/validate.h"
#include "recorder/definition_call_writers.h"
#include "recorder/recorder.h"

namespace {

using zqapi::CallRow;
using zqapi::DefinitionSteps;
using zqapi::StubOf;
using zqapi::Wait;

// Runs four client calls by one pattern: the exported function copies its arguments into a steps
// object and hands it to RunCall with a constant row naming the stub, queue and time-out message.
// Check tests the arguments, Record logs them, Fill copies them into the wire request, and Move
// takes the answer's results to the caller. The two overlay calls inherit one Move and share
// FillOverlaid for the object they name. Steps members have no initial values, so an exported
// function must assign every one of them before RunCall. Result pointers may be null; Move then
// skips that result.
constexpr int kCacheEventWait = 8 * 3600;  // the server holds the call until an event occurs

const CallRow kGetObjectChangeTimes = {"ZQGetObjectChangeTimes", StubOf(zqgetobjectchangetimes_21),
                                       ZQ_QUEUE_FAST, Wait::Normal, ZQ_ERROR_TIMEOUT_CHANGE};
// The initialisers are positional: nullptr and -1 must keep their places for kCacheEventWait to
// land in the eighth field. The wait is 8 * 3600 = 28800 seconds, far longer than a normal call,
// because a quiet server may have nothing to report for hours.
const CallRow kGetCacheEvent = {"ZQGetCacheEvent",
                                StubOf(zqgetcacheevent_21),
                                ZQ_QUEUE_FAST,
                                Wait::Normal,
                                ZQ_ERROR_TIMEOUT_READ,
                                nullptr,
                                -1,
                                kCacheEventWait};
// Both overlay rows name the admin queue, unlike the two fast-queue reads above, because these
// calls create objects on the server.
const CallRow kCreateOverlay = {"ZQCreateOverlay", StubOf(zqcreateoverlay_21), ZQ_QUEUE_ADMIN,
                                Wait::Normal, ZQ_ERROR_TIMEOUT_CHANGE};
const CallRow kCreateOverlayFromObject = {"ZQCreateOverlayFromObject",
                                          StubOf(zqcreateoverlayfromobject_21), ZQ_QUEUE_ADMIN,
                                          Wait::Normal, ZQ_ERROR_TIMEOUT_CHANGE};

// The request carries the control data alone, so these steps define no Fill. A null objectChanges
// passes Check; the call still runs and its answer is dropped.
struct GetObjectChangeTimesSteps
    : DefinitionSteps<ZqControlOnly14In, ZqGetObjectChangeTimesOut, xdr_ZqGetObjectChangeTimesOut> {
    static constexpr int kForm = 1;
    static constexpr bool kBlockAfterFailedRequest = false;
    ZQObjectChangeTimestampList *objectChanges;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        return ValidateZQControlStruct(control, status);
    }
    void Record() { LogPrintGetObjectChangeTimes(); }
    int Move(ZqGetObjectChangeTimesOut *out, ZQControlStruct *, ZQStatusList *) {
        if (objectChanges) zqpairs::Move(objectChanges, &out->objectChanges);
        return 0;
    }
    void Print() {
        if (objectChanges) ZQAPIPrintResZQObjectChangeTimestampList(objectChanges);
    }
};

struct GetCacheEventSteps
    : DefinitionSteps<ZqGetCacheEvent14In, ZqGetCacheEvent14Out, xdr_ZqGetCacheEvent14Out> {
    ZQInternalIdList *eventIdList;
    unsigned int returnOption;
    // The answer's eventIdList lands here. The caller's own eventIdList is input only and keeps
    // its contents, though both wire records use the same field name.
    ZQInternalIdList *occurred;
    unsigned int *cacheCount;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        return ValidateZQControlStruct(control, status);
    }
    void Record() { LogGetCacheEvent(eventIdList, returnOption); }
    void Fill(ZqGetCacheEvent14In *arg) {
        // Lent, not moved: the list stays the caller's and must live until the request has been
        // sent. Check looks at the control struct alone, so the ids and the option go out as
        // given.
        arg->eventIdList = zqpairs::Lend(eventIdList);
        arg->callReturnOption = returnOption;
    }
    int Move(ZqGetCacheEvent14Out *out, ZQControlStruct *, ZQStatusList *) {
        if (occurred) zqpairs::Move(occurred, &out->eventIdList);
        if (cacheCount) *cacheCount = out->cacheCount;
        return 0;
    }
    void Print() {
        if (occurred) ZQAPIPrintResZQInternalIdList("Event Id List:", "   ", occurred);
        if (cacheCount) ZQAPIPrintResInt("Cache Count:", static_cast<int>(*cacheCount));
    }
};

// The object an overlay names, in either wire layout (the newer adds the two masks).
template <typename Wire>
void FillOverlaid(Wire *to, ZQOverlaidStruct *from) {
    // A null source leaves the wire struct as it was, which lets ZQCreateOverlayFromObject omit
    // either object. The masks are not copied here, since this template must also compile for the
    // layout without them.
    if (from == nullptr) return;
    to->name = from->name;
    to->objType = from->objType;
    to->schemaName = from->schemaName;
    to->id = from->id;
}

// What the two overlay calls share: the answer's name and id.
template <typename In>
struct OverlaySteps : DefinitionSteps<In, ZqCreateOverlay20Out, xdr_ZqCreateOverlay20Out> {
    // The label is input, read by the Fill of each derived type; the two pointers after it are
    // outputs written by Move.
    char *label;
    char *overlayName;
    ZQInternalId *overlayId;
    // Name and id are tested separately, so a caller may ask for just one of them.
    int Move(ZqCreateOverlay20Out *out, ZQControlStruct *, ZQStatusList *) {
        if (overlayName) zqapi::CopyName(overlayName, out->name);
        if (overlayId) *overlayId = out->id;
        return 0;
    }
};

struct CreateOverlaySteps : OverlaySteps<ZqCreateOverlay20In> {
    ZQOverlaidStruct *overlaid;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        // A result below ZQ_RETURN_ERROR, such as a warning, lets the checks go on. The struct is
        // validated without a null test here, because this call cannot do without it.
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQOverlaidStruct(overlaid, status);
        return rc;
    }
    void Record() { LogCreateOverlay(overlaid, label); }
    void Fill(ZqCreateOverlay20In *arg) {
        FillOverlaid(&arg->overlaid, overlaid);
        // Only this wire layout has the masks, so they are added after the shared copy. These
        // reads need a non-null overlaid, unlike FillOverlaid, so Fill must not run before Check
        // has accepted it.
        arg->overlaid.inheritMask = overlaid->inheritMask;
        arg->overlaid.extendMask = overlaid->extendMask;
        arg->objectModificationLogLabel = zqapi::TextOrEmpty(label);
    }
};

struct CreateOverlayFromObjectSteps : OverlaySteps<ZqCreateOverlayFromObject17In> {
    ZQOverlaidStruct *overlaid;
    ZQOverlaidStruct *object;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        // Either object may be null and is then not validated.
        if (rc < ZQ_RETURN_ERROR && overlaid) rc = ValidateZQOverlaidStruct(overlaid, status);
        if (rc < ZQ_RETURN_ERROR && object) rc = ValidateZQOverlaidStruct(object, status);
        // Types are compared last, when both structs are present and have passed their own checks.
        // With just one given there is nothing to compare, and the call goes on.
        if (rc < ZQ_RETURN_ERROR && overlaid && object && overlaid->objType != object->objType)
            rc = ZQAddErrorMessage(status, ZQ_RETURN_ERROR, ZQ_ERROR_OVERLAY_TYPES_DIFFER, "");
        return rc;
    }
    void Record() { LogCreateOverlayFromObject(overlaid, object, label); }
    void Fill(ZqCreateOverlayFromObject17In *arg) {
        FillOverlaid(&arg->overlaid, overlaid);
        // The caller's object travels in the wire field named custom; swapping these two lines'
        // targets would exchange the roles of the objects.
        FillOverlaid(&arg->custom, object);
        arg->objectModificationLogLabel = zqapi::TextOrEmpty(label);
    }
};

}  // namespace

extern "C" {

int ZQGetObjectChangeTimes(ZQControlStruct *control, ZQObjectChangeTimestampList *objectChanges,
                           ZQStatusList *status) {
    GetObjectChangeTimesSteps steps;
    steps.objectChanges = objectChanges;
    return zqapi::RunCall(kGetObjectChangeTimes, control, status, steps);
}

int ZQGetCacheEvent(ZQControlStruct *control, ZQInternalIdList *eventIdList,
                    unsigned int returnOption, ZQInternalIdList *eventIdOccuredList,
                    unsigned int *cacheCount, ZQStatusList *status) {
    GetCacheEventSteps steps;
    steps.eventIdList = eventIdList;
    steps.returnOption = returnOption;
    steps.occurred = eventIdOccuredList;
    steps.cacheCount = cacheCount;
    return zqapi::RunCall(kGetCacheEvent, control, status, steps);
}

int ZQCreateOverlay(ZQControlStruct *control, ZQOverlaidStruct *overlaid,
                    char *objectModificationLogLabel, char *overlayName, ZQInternalId *overlayId,
                    ZQStatusList *status) {
    CreateOverlaySteps steps;
    steps.overlaid = overlaid;
    steps.label = objectModificationLogLabel;
    steps.overlayName = overlayName;
    steps.overlayId = overlayId;
    return zqapi::RunCall(kCreateOverlay, control, status, steps);
}

int ZQCreateOverlayFromObject(ZQControlStruct *control, ZQOverlaidStruct *overlaid,
                              ZQOverlaidStruct *object, char *objectModificationLogLabel,
                              char *overlayName, ZQInternalId *overlayId, ZQStatusList *status) {
    CreateOverlayFromObjectSteps steps;
    steps.overlaid = overlaid;
    steps.object = object;
    steps.label = objectModificationLogLabel;
    steps.overlayName = overlayName;
    steps.overlayId = overlayId;
    return zqapi::RunCall(kCreateOverlayFromObject, control, status, steps);
}

}  // extern "C"
