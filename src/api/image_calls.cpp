// The image calls: list, read one, read many (in chunks), change, create and delete. Image bytes
// cross unconverted: the session's bytes flag is raised around every request that carries them,
// beside the guards of the records. The bulk read hands over the lists of its first answer and cuts
// the bytes of all answers by the size list, which must account for every byte that arrived.
#include <string.h>

#include <string>
#include <vector>

#include <zq/definitions.h>

#include "api/definition_frame.h"
#include "base/record_alloc.h"
#include "check/validate.h"
#include "recorder/definition_call_writers.h"
#include "recorder/recorder.h"
#include "versions/converters.h"

namespace {

using zqapi::CallRow;
using zqapi::StubOf;
using zqapi::TextOrEmpty;
using zqapi::Wait;

// Carries out each image call as a steps record run by RunCall, or by RunChunkedCall for the bulk
// read, with a row that fixes its stub, queue and timeout. The entry points only copy their
// arguments into the record; Check validates them, Fill builds the request and Move hands the
// answer to the caller. The bulk read has Gather and Finish in place of Move: Gather collects
// lists and bytes answer by answer, and Finish cuts the bytes into images. Set and create share
// one record, told apart by a flag that must be set before the call runs.
const CallRow kGetListImage = {"ZQGetListImage", StubOf(zqgetlistimage_21), ZQ_QUEUE_FAST,
                               Wait::Normal, ZQ_ERROR_TIMEOUT_READ};
const CallRow kGetImage = {"ZQGetImage", StubOf(zqgetimage_21), ZQ_QUEUE_FAST, Wait::Normal,
                           ZQ_ERROR_TIMEOUT_READ};
// The bulk read keeps the cache id with its own (list) queue's connection.
const CallRow kGetMultipleImages = {"ZQGetMultipleImages", StubOf(zqgetmultipleimages_21),
                                    ZQ_QUEUE_LIST,         Wait::Normal,
                                    ZQ_ERROR_TIMEOUT_READ, nullptr,
                                    ZQ_QUEUE_LIST};
// The calls that change images use the admin queue and the change timeout, unlike the reads. Set
// and create also ask for the long wait, which delete does not.
const CallRow kSetImage = {"ZQSetImage", StubOf(zqsetimage_21), ZQ_QUEUE_ADMIN, Wait::Long,
                           ZQ_ERROR_TIMEOUT_CHANGE};
const CallRow kCreateImage = {"ZQCreateImage", StubOf(zqcreateimage_21), ZQ_QUEUE_ADMIN, Wait::Long,
                              ZQ_ERROR_TIMEOUT_CHANGE};
const CallRow kDeleteImage = {"ZQDeleteImage", StubOf(zqdeleteimage_21), ZQ_QUEUE_ADMIN,
                              Wait::Normal, ZQ_ERROR_TIMEOUT_CHANGE};

// The bits of a set or create: one for each member sent.
enum : unsigned {
    // This numbering belongs to set and create alone. The reads number their masks in their own
    // way: 0x1 is the new name here, the checksum in the single read and the exist list in the
    // bulk read.
    kSendNewName = 0x1,
    kSendBytes = 0x2,
    kSendType = 0x4,
    kSendDescription = 0x8,
    kSendHelpText = 0x10,
    kSendOwner = 0x20,
    kSendDiary = 0x40,
    kSendProps = 0x80,
};

// Passes on the result of ZQAddErrorMessage, so that a step can report an error and leave in one
// statement.
int AddError(ZQStatusList *status, int number, const char *text = "") {
    return ZQAddErrorMessage(status, ZQ_RETURN_ERROR, number, text);
}

// The steps of the image calls. Image bytes travel in guarded records, which are never converted
// between code sets; the image's texts (type, description, help, diary, names) are, so no call
// raises the session's bytes flag around its request (under it the texts would cross in the
// other side's code set).
template <typename In, typename Out, bool_t (*Routine)(XDR *, Out *)>
using ImageSteps = zqapi::DefinitionSteps<In, Out, Routine>;

// Passes ownership out of an answer. Clearing the source keeps a later release of the answer from
// freeing a text that the caller now holds.
template <typename T>
T *Take(T **from) {
    T *taken = *from;
    *from = nullptr;
    return taken;
}

// Unlike the other reads, this one insists on its output: a NULL imageList is an error in Check,
// so Move and Print use the pointer without testing it.
struct GetListImageSteps
    : zqapi::DefinitionSteps<ZqGetListImage19In, ZqGetListOfNames12Out, xdr_ZqGetListOfNames12Out> {
    ZQNameList *schemaList;
    ZQTimestamp changedSince;
    char *imageType;
    ZQPropList *objPropList;
    ZQNameList *imageList;
    zqapi::PropListOut props;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQPropList(objPropList, TRUE, status);
        // NULL and an empty list are treated alike: neither is validated here, and Fill then
        // leaves the request's schemaList as it found it.
        if (rc < ZQ_RETURN_ERROR && schemaList && schemaList->numItems)
            rc = ValidateZQNameList(schemaList, TRUE, status);
        if (rc < ZQ_RETURN_ERROR && imageList == nullptr)
            rc = AddError(status, ZQ_ERROR_NO_RESULT_LIST);
        // Emptied only when all checks have passed, which is also the only point where imageList
        // is known not to be NULL. After a failed check the caller's list is left as it was.
        if (rc < ZQ_RETURN_ERROR) *imageList = {0, nullptr};
        return rc;
    }
    void Record() { LogPrintGetListImage(schemaList, changedSince, imageType); }
    // Has to come before Fill, which puts props.Wire() into the request. props is a member so that
    // what it loaded lasts as long as the record.
    int Prepare(ZQControlStruct *, ZQStatusList *status) { return props.Load(objPropList, status); }
    void Fill(ZqGetListImage19In *arg) {
        arg->changedSince = changedSince;
        if (schemaList && schemaList->numItems) arg->schemaList = zqpairs::Lend(schemaList);
        arg->imageType = TextOrEmpty(imageType);
        arg->objPropList = props.Wire();
    }
    int Move(ZqGetListOfNames12Out *out, ZQControlStruct *, ZQStatusList *status) {
        // Converts the names inside the answer's own list, so the list handed over below already
        // holds the converted texts.
        int rc = convert8TslToZQNameList(&out->nameList);
        // The list is handed over even when its conversion failed (the caller releases it).
        static_assert(sizeof(ZQNameList) == sizeof(ZqTextStringList));
        // Copies just the count and the array pointer, not the names. This needs both structs to
        // have the same members in the same order; the assertion above compares their sizes only.
        memcpy(imageList, &out->nameList, sizeof *imageList);
        // The array now belongs to the caller, so the answer must forget it before it is released.
        out->nameList = {0, nullptr};
        if (rc != 0) AddError(status, rc);
        return 0;
    }
    void Print() { ZQAPIPrintResZQNameList("Image List:", "   ", imageList); }
};

// Reads one image. Every output is optional: a NULL pointer is left out of the mask, where the
// output has a bit, and is passed over by ClearOutputs, Move and Print.
struct GetImageSteps : ImageSteps<ZqNameMask12In, ZqGetImage14Out, xdr_ZqGetImage14Out> {
    static constexpr int kForm = 1;
    char *name;
    ZQImageDataStruct *content;
    char **imageType, **checkSum, **description, **helpText, **changeDiary;
    ZQTimestamp *timestamp;
    char *owner, *lastChanged;
    ZQPropList *objPropList;
    // Puts each given output into its empty state, so that whatever Move does not reach reads as
    // absent. owner and lastChanged are buffers of the caller and not pointers to be set, hence a
    // terminator instead of NULL.
    void ClearOutputs() {
        if (timestamp) *timestamp = 0;
        for (char **text : {imageType, checkSum, description, helpText, changeDiary})
            if (text) *text = nullptr;
        if (content) *content = {0, nullptr};
        if (owner) owner[0] = '\0';
        if (lastChanged) lastChanged[0] = '\0';
        if (objPropList) *objPropList = {0, nullptr};
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQNameType(name, FALSE, status);
        return rc;
    }
    void Record() { LogPrintGetImage(name); }
    void Fill(ZqNameMask12In *arg) {
        arg->name = name;
        // One bit for each output wanted: content and owner alone give 0x2 | 0x20 = 0x22. The
        // timestamp has no bit, so it cannot be asked for or declined.
        arg->mask = (checkSum ? 0x1 : 0) | (content ? 0x2 : 0) | (imageType ? 0x4 : 0) |
                    (description ? 0x8 : 0) | (helpText ? 0x10 : 0) | (owner ? 0x20 : 0) |
                    (changeDiary ? 0x40 : 0) | (objPropList ? 0x80 : 0) | (lastChanged ? 0x100 : 0);
    }
    int Move(ZqGetImage14Out *out, ZQControlStruct *, ZQStatusList *status) {
        // A zero in the answer counts as no timestamp and leaves the caller's value as it was.
        if (timestamp && out->timestamp != 0) *timestamp = out->timestamp;
        if (imageType) *imageType = Take(&out->imageType.imageType_val);
        if (checkSum) *checkSum = Take(&out->checkSum.ZqGuardedBytes_val);
        if (description) *description = Take(&out->description.description_val);
        if (helpText) *helpText = Take(&out->helpText.helpText_val);
        if (changeDiary) *changeDiary = Take(&out->changeDiary.changeDiary_val);
        if (content) {
            content->numItems = out->buf.content.content_len;
            // The cast changes the pointer type only. The bytes are neither copied nor converted,
            // and the caller takes over the array.
            content->bytes = reinterpret_cast<unsigned char *>(Take(&out->buf.content.content_val));
        }
        // Names are copied into buffers that the caller provides, so no pointer changes hands here
        // as it does for the texts above.
        if (owner) zqapi::CopyName(owner, out->owner);
        if (lastChanged) zqapi::CopyName(lastChanged, out->lastChanged);
        if (objPropList) {
            bool ok = zqapi::PropListToCaller(&out->objPropList);
            // Moved before ok is tested, so the caller gets the list even when its conversion ran
            // out of memory.
            zqpairs::Move(objPropList, &out->objPropList);
            if (!ok) return AddError(status, ZQ_ERROR_NO_MEMORY);
        }
        return 0;
    }
    void Print() {
        if (imageType) ZQAPIPrintResChar("Image Type:", *imageType);
        if (content) ZQAPIPrintResInt("Image Size:", static_cast<int>(content->numItems));
        if (checkSum) ZQAPIPrintResChar("CheckSum:", *checkSum);
        if (description) ZQAPIPrintResChar("Description:", *description);
        if (helpText) ZQAPIPrintResChar("Help Text:", *helpText);
        if (timestamp) ZQAPIPrintResZQTimestamp("Last Update Time:", *timestamp);
        if (owner) ZQAPIPrintResChar("Owner:", owner);
        if (lastChanged) ZQAPIPrintResChar("Last Changed:", lastChanged);
        if (objPropList) ZQAPIPrintResZQPropList("", objPropList);
        if (changeDiary) ZQAPIPrintResDiary("Change Diary:", *changeDiary);
    }
};

// The outputs of the bulk read; each may be NULL.
struct ImageOutputs {
    // ZQGetMultipleImages fills these members by position, so a new member or a changed order must
    // be matched there. Several neighbours share a type, and a swap between them would still
    // compile.
    ZQBooleanList *existList;
    ZQNameList *imageNameList;
    ZQTextStringList *imageTypeList;
    ZQTimestampList *timestampList;
    ZQTextStringList *descriptionList, *helpTextList;
    ZQAccessNameList *ownerList, *lastChangedList;
    ZQTextStringList *changeDiaryList;
    ZQPropListList *objPropListList;
    ZQTextStringList *checkSumList;
    ZQImageDataList *imageDataList;
};

// A counted list taken from an answer while the caller's is still empty.
template <typename To, typename From>
void TakeOnce(To *to, From *from) {
    // Goes by the count, so a list that was empty in the first answer can still be filled by a
    // later one. Once it has items, later answers leave it alone and their copy stays with the
    // answer.
    if (to && to->numItems == 0) zqpairs::Move(to, from);
}

// Holds what has to last across several answers. The lists in o go straight to the caller as they
// arrive, while sizes and bytes are gathered here until Finish turns them into images.
struct GetMultipleImagesSteps
    : ImageSteps<ZqGetMultipleImages15In, ZqGetMultipleImages15Out, xdr_ZqGetMultipleImages15Out> {
    static constexpr int kForm = 1;
    ZQTimestamp changedSince;
    ZQNameList *nameList;
    ImageOutputs o;
    // Entry i is the length in bytes of image i. The list is taken from the first answer that
    // carries one with entries.
    ZQUnsignedIntList sizes = {0, nullptr};
    // The bytes of all the images end to end, in the order in which the answers were gathered.
    std::string bytes;
    bool sizesArrived = false;
    // Must run before the first Gather. TakeOnce and Steal read a count or pointer that is already
    // set as a list already taken, so leftovers in the caller's structs would keep the answered
    // lists out.
    void ClearOutputs() {
        for (ZQTextStringList *t : {o.imageTypeList, o.descriptionList, o.helpTextList,
                                    o.changeDiaryList, o.checkSumList})
            if (t) *t = {0, nullptr};
        if (o.existList) *o.existList = {0, nullptr};
        if (o.imageNameList) *o.imageNameList = {0, nullptr};
        if (o.timestampList) *o.timestampList = {0, nullptr};
        if (o.ownerList) *o.ownerList = {0, nullptr};
        if (o.lastChangedList) *o.lastChangedList = {0, nullptr};
        if (o.objPropListList) *o.objPropListList = {0, nullptr};
        if (o.imageDataList) *o.imageDataList = {0, nullptr};
    }
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        // A missing or empty name list is allowed and needs no validation; Fill then leaves the
        // request's nameList untouched.
        if (rc < ZQ_RETURN_ERROR && nameList && nameList->numItems)
            rc = ValidateZQNameList(nameList, TRUE, status);
        return rc;
    }
    void Record() {
        // A missing name list is recorded as an empty one, so the writer is given a list in either
        // case.
        static const ZQNameList kAll = {0, nullptr};
        LogGetMultipleImages(changedSince, nameList ? nameList : &kAll);
    }
    void Fill(ZqGetMultipleImages15In *arg) {
        if (nameList && nameList->numItems) arg->nameList = zqpairs::Lend(nameList);
        arg->changedSince = changedSince;
        // The bits follow the order of ImageOutputs, from 0x1 for existList up to 0x800 for
        // imageDataList. Names and bytes alone give 0x2 | 0x800 = 0x802.
        arg->mask = (o.existList ? 0x1 : 0) | (o.imageNameList ? 0x2 : 0) |
                    (o.imageTypeList ? 0x4 : 0) | (o.timestampList ? 0x8 : 0) |
                    (o.descriptionList ? 0x10 : 0) | (o.helpTextList ? 0x20 : 0) |
                    (o.ownerList ? 0x40 : 0) | (o.lastChangedList ? 0x80 : 0) |
                    (o.changeDiaryList ? 0x100 : 0) | (o.objPropListList ? 0x200 : 0) |
                    (o.checkSumList ? 0x400 : 0) | (o.imageDataList ? 0x800 : 0);
        // These two are set on the session and not on the request, so they would outlast this
        // call; the destructor puts chunkSemaphore back to 0.
        session->chunkSemaphore = 1;
        session->chunkRpc = 0;
    }
    // Here the array pointer, and not the count, tells whether the caller already has the list. An
    // unwanted list and one already taken both count as success, and the texts stay with the
    // answer.
    static int Steal(ZQTextStringList *to, ZqTextStringList *from) {
        if (to == nullptr || to->stringList != nullptr) return 0;
        return StealZqTextStringList(to, from);
    }
    // Adds one answer to those before it: lists are taken only while the caller's are empty, bytes
    // are always appended. When it returns an error, lists taken so far stay in the caller's
    // structs.
    int Gather(ZqGetMultipleImages15Out *out, bool, ZQStatusList *status) {
        TakeOnce(o.existList, &out->existList);
        TakeOnce(o.imageNameList, &out->imageNameList);
        TakeOnce(o.timestampList, &out->timestampList);
        TakeOnce(o.ownerList, &out->ownerList);
        TakeOnce(o.lastChangedList, &out->lastChangedList);
        // Spelled out instead of using TakeOnce because the properties need converting before the
        // move, and a list that will not be taken need not be converted. If the conversion fails,
        // the list is not moved.
        if (o.objPropListList && o.objPropListList->numItems == 0) {
            if (!zqapi::PropListListToCaller(&out->objPropListList))
                return AddError(status, ZQ_ERROR_NO_MEMORY);
            zqpairs::Move(o.objPropListList, &out->objPropListList);
        }
        // A size list without entries does not count as arrived, so a later answer can still bring
        // the sizes.
        if (!sizesArrived && out->imageSizeList.ZqUnsignedIntList_len) {
            zqpairs::Move(&sizes, &out->imageSizeList);
            sizesArrived = true;
        }
        // The guarded list is viewed as a plain text list so that the checksums can go through the
        // same loop as the other texts. The assertion holds the two types to the same size.
        auto *checkSums = reinterpret_cast<ZqTextStringList *>(&out->checkSumList);
        static_assert(sizeof(ZqGuardedTextStringList) == sizeof(ZqTextStringList));
        for (auto [to, from] : {std::pair{o.imageTypeList, &out->imageTypeList},
                                std::pair{o.descriptionList, &out->descriptionList},
                                std::pair{o.helpTextList, &out->helpTextList},
                                std::pair{o.changeDiaryList, &out->changeDiaryList},
                                std::pair{o.checkSumList, checkSums}}) {
            int rc = Steal(to, from);
            // The first failure ends the step: the text lists after it are not taken, and the
            // bytes of this answer are not appended.
            if (rc != 0) return AddError(status, rc);
        }
        ZqGuardedBytes &buf = out->buf;
        if (buf.ZqGuardedBytes_len && buf.ZqGuardedBytes_val) {
            // append throws when memory runs out. The exception becomes an error code here,
            // because the call was entered through a C function whose callers expect a return
            // value.
            try {
                bytes.append(buf.ZqGuardedBytes_val, buf.ZqGuardedBytes_len);
            } catch (...) {
                return AddError(status, ZQ_ERROR_NO_MEMORY);
            }
        }
        return 0;
    }
    // Counts the image bytes gathered so far; the sizes and the other lists are not included.
    size_t Amount() const { return bytes.size(); }
    void Discard() {
        // Swapping with a temporary gives the buffer back at once, whereas clear() may keep its
        // capacity.
        std::string().swap(bytes);
        FreeZQUnsignedIntList(&sizes, FALSE);
    }
    // The bytes cut by the size list: every size within what arrived, and nothing left over.
    int Finish(ZQStatusList *status) {
        // When no images are wanted, or neither sizes nor bytes came, this is a success and the
        // caller's list is not touched. Bytes without sizes do go on, and fail the comparison
        // below because their total is 0.
        if (o.imageDataList == nullptr || (!sizesArrived && bytes.empty())) {
            Discard();
            return 0;
        }
        // Wider than the sizes so that the sum cannot wrap. Two sizes of 3,000,000,000 add up to
        // 6,000,000,000, where a 32-bit sum would show 1,705,032,704.
        unsigned long long total = 0;
        for (unsigned i = 0; i < sizes.numItems; ++i) total += sizes.intList[i];
        // This equality keeps the copies below within bytes. Sizes 3, 0 and 5 need exactly 8
        // bytes; 7 or 9 are refused before anything is allocated.
        if (total != bytes.size()) {
            Discard();
            return AddError(status, ZQ_ERROR_INVALID_DATA, "image sizes");
        }
        unsigned n = sizes.numItems;
        // Without sizes the array stays NULL, which together with count 0 is an empty list and not
        // an error. The loop relies on the items starting out zeroed, since an image of size 0
        // never has its bytes set.
        auto *images = static_cast<ZQImageDataStruct *>(
            n ? ZqRecordCalloc(n, sizeof(ZQImageDataStruct)) : nullptr);
        if (n && images == nullptr) {
            Discard();
            return AddError(status, ZQ_ERROR_NO_MEMORY);
        }
        // Put together aside and given to the caller only when complete, so a failure halfway can
        // be undone through built alone.
        ZQImageDataList built = {n, images};
        size_t at = 0;
        for (unsigned i = 0; i < n; ++i) {
            unsigned size = sizes.intList[i];
            images[i].numItems = size;
            // Sizes 3, 0 and 5 run like this: image 0 copies 3 bytes from offset 0, image 1 keeps
            // NULL bytes and leaves the offset at 3, image 2 copies 5 bytes from there, and the
            // offset ends at 8.
            if (size == 0) continue;
            images[i].bytes = static_cast<unsigned char *>(ZqRecordMemdup(bytes.data() + at, size));
            if (images[i].bytes == nullptr) {
                // The images after this one are still zeroed at this point, so the half-built list
                // can be released as a whole. The caller's list has not been written yet.
                FreeZQImageDataList(&built, FALSE);
                Discard();
                return AddError(status, ZQ_ERROR_NO_MEMORY);
            }
            at += size;
        }
        *o.imageDataList = built;
        // Each image has its own copy by now, so the gathered bytes and sizes need not wait for
        // the destructor.
        Discard();
        return 0;
    }
    // Gives NULL for a list that is missing, too short or without an array, so Print can ask for
    // item i without testing the list first.
    static const char *TextAt(const ZQTextStringList *list, unsigned i) {
        return list && i < list->numItems && list->stringList ? list->stringList[i] : nullptr;
    }
    void Print() {
        // The exist list supplies the number of images to print. Without it nothing is printed,
        // even when other lists arrived.
        if (o.existList == nullptr) return;
        for (unsigned i = 0; i < o.existList->numItems; ++i) {
            const char *name = o.imageNameList && i < o.imageNameList->numItems
                                   ? o.imageNameList->nameList[i]
                                   : "???";
            ZQAPIPrintResChar("\nImage Name:", name);
            ZQAPIPrintResZQBoolean("   Exists?:", o.existList->booleanList[i]);
            // An image that does not exist gets just its name and this flag; its places in the
            // other lists are not read.
            if (!o.existList->booleanList[i]) continue;
            // A text list that was asked for prints its line even when item i is missing, then
            // with NULL as the text. The lists of other kinds leave the line out.
            if (o.imageTypeList) ZQAPIPrintResChar("   Image Type:", TextAt(o.imageTypeList, i));
            if (o.imageDataList && i < o.imageDataList->numItems)
                ZQAPIPrintResInt("   Image Size:",
                                 static_cast<int>(o.imageDataList->imageList[i].numItems));
            if (o.checkSumList) ZQAPIPrintResChar("   CheckSum:", TextAt(o.checkSumList, i));
            if (o.descriptionList)
                ZQAPIPrintResChar("   Description:", TextAt(o.descriptionList, i));
            if (o.helpTextList) ZQAPIPrintResChar("   Help Text:", TextAt(o.helpTextList, i));
            if (o.timestampList && i < o.timestampList->numItems)
                ZQAPIPrintResZQTimestamp("   Last Update Time:", o.timestampList->timestampList[i]);
            if (o.ownerList && i < o.ownerList->numItems)
                ZQAPIPrintResChar("   Owner:", o.ownerList->nameList[i]);
            if (o.lastChangedList && i < o.lastChangedList->numItems)
                ZQAPIPrintResChar("   Last Changed:", o.lastChangedList->nameList[i]);
            if (o.objPropListList && i < o.objPropListList->numItems)
                ZQAPIPrintResZQPropList("   ", &o.objPropListList->propsList[i]);
            if (o.changeDiaryList)
                ZQAPIPrintResDiary("   Change Diary:", TextAt(o.changeDiaryList, i));
        }
    }
    // Reached on every way out of the call, so the gathered data and the session's mark are
    // cleared even when Finish never ran. The session is tested because the record can end without
    // one.
    ~GetMultipleImagesSteps() {
        Discard();
        if (session) session->chunkSemaphore = 0;
    }
};

// What set and create share: the members sent, each with its bit, or empty without it.
struct ImageDefinition {
    // Both entry points fill this struct by position. ZQCreateImage passes nullptr in the place of
    // newName, which it has no parameter for.
    char *name, *newName;
    ZQImageDataStruct *imageBuf;
    char *imageType, *description, *helpText, *owner, *changeDiary;
    ZQPropList *objPropList;
    char *label;
};

// One record for two calls with nearly the same request. A set may send any part of the
// definition, while a create must bring bytes and a type, which Check enforces.
struct SetCreateImageSteps
    : ImageSteps<ZqSetCreateImage15In, ZqStatusOnly12Out, xdr_ZqStatusOnly12Out> {
    static constexpr int kForm = 1;
    // Stands for a set unless ZQCreateImage turns it on. It tightens Check, picks the writer in
    // Record and keeps Fill from sending a new name.
    bool create = false;
    ImageDefinition d;
    zqapi::PropListOut props;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQNameType(d.name, FALSE, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQAccessNameType(d.owner, !create, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQPropList(d.objPropList, TRUE, status);
        // A set is finished here, as it may leave out the bytes and the type. The tests below
        // apply to a create only.
        if (rc >= ZQ_RETURN_ERROR || !create) return rc;
        // A create needs at least one byte: no buffer, a buffer without bytes and a count of 0 all
        // give the same error.
        if (d.imageBuf == nullptr || d.imageBuf->bytes == nullptr || d.imageBuf->numItems == 0)
            return AddError(status, ZQ_ERROR_NO_IMAGE_DATA);
        if (d.imageType == nullptr) return AddError(status, ZQ_ERROR_NO_IMAGE_TYPE);
        return rc;
    }
    void Record() {
        if (create)
            LogPrintCreateImage(d.name, d.imageType, d.description, d.imageBuf, d.helpText, d.owner,
                                d.changeDiary, d.objPropList, d.label, nullptr);
        else
            LogPrintSetImage(d.name, d.newName, d.imageType, d.description, d.imageBuf, d.helpText,
                             d.owner, d.changeDiary, d.objPropList, d.label, nullptr);
    }
    int Prepare(ZQControlStruct *, ZQStatusList *status) {
        return props.Load(d.objPropList, status);
    }
    static char *Member(char *text, unsigned bit, unsigned *mask) {
        if (text) *mask |= bit;
        return TextOrEmpty(text);
    }
    void Fill(ZqSetCreateImage15In *arg) {
        unsigned mask = 0;
        arg->name = d.name;
        // A new name is sent only by a set, and only if it is not empty and differs from the
        // present name. strcmp heeds case, so Logo to logo sets the bit and Logo to Logo does not.
        bool rename = !create && d.newName && d.newName[0] && strcmp(d.newName, d.name) != 0;
        arg->newName = Member(rename ? d.newName : nullptr, kSendNewName, &mask);
        arg->imageType = Member(d.imageType, kSendType, &mask);
        arg->description = Member(d.description, kSendDescription, &mask);
        arg->helpText = Member(d.helpText, kSendHelpText, &mask);
        arg->owner = Member(d.owner, kSendOwner, &mask);
        arg->changeDiary = Member(d.changeDiary, kSendDiary, &mask);
        // The bit goes by the caller's pointer, so an empty property list still counts as sent.
        // The wire list is filled in either way.
        if (d.objPropList) mask |= kSendProps;
        arg->objPropList = props.Wire();
        // In a set, any buffer given sets the bit, even one with a count of 0. The request borrows
        // the caller's bytes without copying them, so they must stay in place until it has been
        // sent.
        if (d.imageBuf) {
            mask |= kSendBytes;
            arg->buf.content.content_len = d.imageBuf->numItems;
            arg->buf.content.content_val = reinterpret_cast<char *>(d.imageBuf->bytes);
        }
        arg->objectModificationLogLabel = TextOrEmpty(d.label);
        arg->taskName = TextOrEmpty(nullptr);
        // Stored last, once every member has had its chance to add a bit. A description and an
        // owner alone give 0x8 | 0x20 = 0x28.
        arg->mask = mask;
    }
};

// Deletes by name. The answer is a status record, so there are no outputs to clear, move or print,
// and the request has no mask.
struct DeleteImageSteps : ImageSteps<ZqDeleteImage15In, ZqStatusOnly12Out, xdr_ZqStatusOnly12Out> {
    static constexpr int kForm = 1;
    char *name, *label;
    ZQBoolean updateRef;
    int Check(ZQControlStruct *control, ZQStatusList *status) {
        int rc = ValidateZQControlStruct(control, status);
        if (rc < ZQ_RETURN_ERROR) rc = ValidateZQNameType(name, FALSE, status);
        return rc;
    }
    void Record() { LogPrintDeleteImage(name, updateRef, label, nullptr); }
    void Fill(ZqDeleteImage15In *arg) {
        arg->name = name;
        arg->updateRef = updateRef;
        arg->objectModificationLogLabel = TextOrEmpty(label);
        arg->taskName = TextOrEmpty(nullptr);
    }
};

}  // namespace

extern "C" {

int ZQGetListImage(ZQControlStruct *control, ZQNameList *schemaList, ZQTimestamp changedSince,
                   char *imageType, ZQPropList *objPropList, ZQNameList *imageList,
                   ZQStatusList *status) {
    GetListImageSteps steps;
    steps.schemaList = schemaList;
    steps.changedSince = changedSince;
    steps.imageType = imageType;
    steps.objPropList = objPropList;
    steps.imageList = imageList;
    return zqapi::RunCall(kGetListImage, control, status, steps);
}

int ZQGetImage(ZQControlStruct *control, char *name, ZQImageDataStruct *content, char **imageType,
               ZQTimestamp *timestamp, char **checkSum, char **description, char **helpText,
               char *owner, char *lastChanged, char **changeDiary, ZQPropList *objPropList,
               ZQStatusList *status) {
    GetImageSteps steps;
    steps.name = name;
    steps.content = content;
    steps.imageType = imageType;
    steps.timestamp = timestamp;
    steps.checkSum = checkSum;
    steps.description = description;
    steps.helpText = helpText;
    steps.owner = owner;
    steps.lastChanged = lastChanged;
    steps.changeDiary = changeDiary;
    steps.objPropList = objPropList;
    return zqapi::RunCall(kGetImage, control, status, steps);
}

int ZQGetMultipleImages(ZQControlStruct *control, ZQTimestamp changedSince, ZQNameList *nameList,
                        ZQBooleanList *existList, ZQNameList *imageNameList,
                        ZQTextStringList *imageTypeList, ZQTimestampList *timestampList,
                        ZQTextStringList *descriptionList, ZQTextStringList *helpTextList,
                        ZQAccessNameList *ownerList, ZQAccessNameList *lastChangedList,
                        ZQTextStringList *changeDiaryList, ZQPropListList *objPropListList,
                        ZQTextStringList *checkSumList, ZQImageDataList *imageDataList,
                        ZQStatusList *status) {
    GetMultipleImagesSteps steps;
    steps.changedSince = changedSince;
    steps.nameList = nameList;
    // Positional, so the order here has to stay that of the members of ImageOutputs, not that of
    // the parameters by chance.
    steps.o = {existList,       imageNameList,   imageTypeList, timestampList,
               descriptionList, helpTextList,    ownerList,     lastChangedList,
               changeDiaryList, objPropListList, checkSumList,  imageDataList};
    // Needs the chunked runner because the steps offer Gather and Finish, and no Move for a single
    // answer.
    return zqapi::RunChunkedCall(kGetMultipleImages, control, status, steps);
}

int ZQSetImage(ZQControlStruct *control, char *name, char *newName, ZQImageDataStruct *imageBuf,
               char *imageType, char *description, char *helpText, char *owner, char *changeDiary,
               ZQPropList *objPropList, char *objectModificationLogLabel, ZQStatusList *status) {
    SetCreateImageSteps steps;
    steps.d = {name,     newName, imageBuf,    imageType,   description,
               helpText, owner,   changeDiary, objPropList, objectModificationLogLabel};
    return zqapi::RunCall(kSetImage, control, status, steps);
}

int ZQCreateImage(ZQControlStruct *control, char *name, ZQImageDataStruct *imageBuf,
                  char *imageType, char *description, char *helpText, char *owner,
                  char *changeDiary, ZQPropList *objPropList, char *objectModificationLogLabel,
                  ZQStatusList *status) {
    SetCreateImageSteps steps;
    // Has to be set before RunCall, as Check, Record and Fill all depend on it; without it the
    // call would be checked and logged as a set.
    steps.create = true;
    steps.d = {name,     nullptr, imageBuf,    imageType,   description,
               helpText, owner,   changeDiary, objPropList, objectModificationLogLabel};
    return zqapi::RunCall(kCreateImage, control, status, steps);
}

int ZQDeleteImage(ZQControlStruct *control, char *name, ZQBoolean updateRef,
                  char *objectModificationLogLabel, ZQStatusList *status) {
    // The record gives its members no initial values, so all three have to be set here before the
    // call runs.
    DeleteImageSteps steps;
    steps.name = name;
    steps.updateRef = updateRef;
    steps.label = objectModificationLogLabel;
    return zqapi::RunCall(kDeleteImage, control, status, steps);
}

}  // extern "C"
