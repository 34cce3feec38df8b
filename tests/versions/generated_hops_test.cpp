// The generated converters of the hops from protocol 10 to 15 where they do more than share:
// assigned-group lists that are copies of their own, group lists rebuilt for the element form of
// version 15 (and never lost when memory runs out), names cut to whole characters, the result of
// two action-list conversions, and run-process commands cut for the version-13 action form (or,
// going down as arguments, refused by its encoding).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "base/record_alloc.h"
#include "text/native_fixture.h"
#include "versions/converters.h"
#include "versions/generated_glue.h"
#include "zq_generated_converters.h"
#include "zq_plain.h"

namespace {

template <class T>
void Zero(T &record) {
    memset(static_cast<void *>(&record), 0, sizeof record);
}

ZqInternalIdList Ids(std::initializer_list<ZqInternalId> ids) {
    ZqInternalIdList list;
    list.ZqInternalIdList_len = static_cast<u_int>(ids.size());
    list.ZqInternalIdList_val =
        static_cast<ZqInternalId *>(malloc(sizeof(ZqInternalId) * ids.size()));
    u_int i = 0;
    for (ZqInternalId id : ids) list.ZqInternalIdList_val[i++] = id;
    return list;
}

void Name(char *field, const char *text) {
    memset(field, 0, 255);
    memcpy(field, text, strlen(text));
}

// An active link read from a version-14 server: its assigned groups equal its groups, in an
// array of their own, so releasing one list leaves the other intact; an empty group list gives
// an empty assigned list. Failing the copy gives 300 and an empty assigned list, and the rest is
// converted all the same.
TEST(GeneratedHop14, AssignedGroupsAreACopyOfTheirOwn) {
    ZqGetActiveLink14Out src;
    Zero(src);
    src.groupList = Ids({3, 7, 9});
    src.order = 5;
    Name(src.owner, "Demo");
    ZqGetActiveLink15Out dst;
    Zero(dst);
    ASSERT_EQ(V14ToV15ZqGetActiveLinkOut(&src, &dst), 0);
    ASSERT_EQ(dst.assignedGroupList.ZqInternalIdList_len, 3u);
    EXPECT_NE(dst.assignedGroupList.ZqInternalIdList_val, src.groupList.ZqInternalIdList_val);
    EXPECT_EQ(memcmp(dst.assignedGroupList.ZqInternalIdList_val, src.groupList.ZqInternalIdList_val,
                     3 * sizeof(ZqInternalId)),
              0);
    EXPECT_EQ(dst.groupList.ZqInternalIdList_val, src.groupList.ZqInternalIdList_val);  // shared
    EXPECT_STREQ(dst.owner, "Demo");
    ZqGenReleaseInternalIdList(&dst.assignedGroupList);
    EXPECT_EQ(src.groupList.ZqInternalIdList_val[2], 9u);

    Zero(dst);
    ZqRecordFailAllocation(1);
    EXPECT_EQ(V14ToV15ZqGetActiveLinkOut(&src, &dst), 300);
    EXPECT_TRUE(ZqRecordFailureFired());
    ZqRecordFailAllocation(0);
    EXPECT_EQ(dst.assignedGroupList.ZqInternalIdList_len, 0u);
    EXPECT_EQ(dst.assignedGroupList.ZqInternalIdList_val, nullptr);
    EXPECT_EQ(dst.order, 5u);
    EXPECT_STREQ(dst.owner, "Demo");
    free(src.groupList.ZqInternalIdList_val);

    Zero(src);
    Zero(dst);
    ASSERT_EQ(V14ToV15ZqGetActiveLinkOut(&src, &dst), 0);
    EXPECT_EQ(dst.assignedGroupList.ZqInternalIdList_len, 0u);
    EXPECT_EQ(dst.assignedGroupList.ZqInternalIdList_val, nullptr);
}

// Going down, the assigned groups that no record reaches any more are released in place.
TEST(GeneratedHop14, AssignedGroupsAreReleasedGoingDown) {
    ZqGetActiveLink15Out src;
    Zero(src);
    src.assignedGroupList = Ids({1, 2});
    ZqGetActiveLink14Out dst;
    Zero(dst);
    ASSERT_EQ(V15ToV14ZqGetActiveLinkOut(&src, &dst), 0);
    EXPECT_EQ(src.assignedGroupList.ZqInternalIdList_len, 0u);
    EXPECT_EQ(src.assignedGroupList.ZqInternalIdList_val, nullptr);
}

ZqGroupInfoList12 Groups(int n) {
    ZqGroupInfoList12 list;
    list.ZqGroupInfoList12_len = static_cast<u_int>(n);
    list.ZqGroupInfoList12_val =
        static_cast<ZqGroupInfoStruct12 *>(calloc(n, sizeof(ZqGroupInfoStruct12)));
    for (int i = 0; i < n; i++) {
        ZqGroupInfoStruct12 &g = list.ZqGroupInfoList12_val[i];
        g.groupId = 100 + i;
        g.groupType = 1;
        g.groupCategory = 2;
        g.groupName.ZqAccessNameList_len = 1;
        g.groupName.ZqAccessNameList_val =
            static_cast<ZqAccessNameType *>(calloc(1, sizeof(ZqAccessNameType)));
        Name(g.groupName.ZqAccessNameList_val[0], ("Group " + std::to_string(i)).c_str());
    }
    return list;
}

// Three groups from a version-14 server: three version-15 groups with parent 0 and the same names
// (moved, not copied); the source's list is empty afterwards and its array released. When the new
// array cannot be allocated the source keeps every group and name and the result is 300.
TEST(GeneratedHop14, GroupListMovesIntoTheNewElementForm) {
    ZqGetListGroup12Out src;
    Zero(src);
    src.groupList = Groups(3);
    ZqAccessNameType *firstName =
        src.groupList.ZqGroupInfoList12_val[0].groupName.ZqAccessNameList_val;
    ZqGetListGroup15Out dst;
    Zero(dst);

    ZqRecordFailAllocation(1);
    EXPECT_EQ(V14ToV15ZqGetListGroupOut(&src, &dst), 300);
    ZqRecordFailAllocation(0);
    EXPECT_EQ(dst.groupList.ZqGroupInfoList15_len, 0u);
    EXPECT_EQ(dst.groupList.ZqGroupInfoList15_val, nullptr);
    ASSERT_EQ(src.groupList.ZqGroupInfoList12_len, 3u);
    EXPECT_EQ(src.groupList.ZqGroupInfoList12_val[0].groupName.ZqAccessNameList_val, firstName);

    ASSERT_EQ(V14ToV15ZqGetListGroupOut(&src, &dst), 0);
    EXPECT_EQ(src.groupList.ZqGroupInfoList12_len, 0u);
    EXPECT_EQ(src.groupList.ZqGroupInfoList12_val, nullptr);
    ASSERT_EQ(dst.groupList.ZqGroupInfoList15_len, 3u);
    for (int i = 0; i < 3; i++) {
        const ZqGroupInfoStruct15 &g = dst.groupList.ZqGroupInfoList15_val[i];
        EXPECT_EQ(g.groupId, 100u + i);
        EXPECT_EQ(g.groupParent, 0u);
        EXPECT_EQ(g.groupCategory, 2u);
        ASSERT_EQ(g.groupName.ZqAccessNameList15_len, 1u);
        EXPECT_STREQ(g.groupName.ZqAccessNameList15_val[0], ("Group " + std::to_string(i)).c_str());
    }
    EXPECT_EQ(dst.groupList.ZqGroupInfoList15_val[0].groupName.ZqAccessNameList15_val, firstName);

    // And back down: a new array of the older element form, the names moved again.
    ZqGetListGroup12Out down;
    Zero(down);
    ASSERT_EQ(V15ToV14ZqGetListGroupOut(&dst, &down), 0);
    ASSERT_EQ(down.groupList.ZqGroupInfoList12_len, 3u);
    EXPECT_EQ(down.groupList.ZqGroupInfoList12_val[2].groupId, 102u);
    EXPECT_EQ(dst.groupList.ZqGroupInfoList15_val, nullptr);
    xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqGetListGroup12Out),
             reinterpret_cast<char *>(&down));

    ZqGetListGroup12Out none;
    Zero(none);
    Zero(dst);
    EXPECT_EQ(V14ToV15ZqGetListGroupOut(&none, &dst), 0);
    EXPECT_EQ(dst.groupList.ZqGroupInfoList15_val, nullptr);
}

// A name of 254 bytes arrives whole and terminated; a field with no terminator in its 255 bytes
// arrives cut to its first 254; in UTF-8 the cut falls before a character that would cross it.
TEST(GeneratedHop14, NamesAreCutToWholeCharactersAndTerminated) {
    struct Case {
        std::string text;
        bool terminated;
        size_t expected;
    } cases[] = {
        {std::string(254, 'a'), true, 254},
        {std::string(255, 'b'), false, 254},
        {std::string(253, 'c') + "\xc3\xa9", false, 253},  // é would end at byte 255
        {"", true, 0},
    };
    setlocale(LC_ALL, "C.UTF-8");
    for (const Case &c : cases) {
        char src[255];
        memset(src, 0, sizeof src);
        memcpy(src, c.text.data(), std::min(c.text.size(), sizeof src));
        char dst[255];
        memset(dst, 'x', sizeof dst);
        ZqGenBoundedName255(src, dst);
        EXPECT_EQ(strnlen(dst, sizeof dst), c.expected) << c.text.size();
        EXPECT_EQ(memcmp(dst, src, c.expected), 0);
    }
    setlocale(LC_ALL, "C");
}

}  // namespace

namespace {

ZqActiveLinkActionList13 Actions13(std::initializer_list<unsigned> kinds) {
    ZqActiveLinkActionList13 list;
    list.ZqActiveLinkActionList13_len = static_cast<u_int>(kinds.size());
    list.ZqActiveLinkActionList13_val = static_cast<ZqActiveLinkActionStruct13 *>(
        calloc(kinds.size(), sizeof(ZqActiveLinkActionStruct13)));
    u_int i = 0;
    for (unsigned kind : kinds) list.ZqActiveLinkActionList13_val[i++].action = kind;
    return list;
}

ZqActiveLinkActionList13 Commands13(const char *command) {
    ZqActiveLinkActionList13 list = Actions13({3});
    list.ZqActiveLinkActionList13_val[0].ZqActiveLinkActionStruct13_u.process =
        const_cast<char *>(command);
    return list;
}

// Both action lists are converted, in order, each into an array of its own: a failed action list
// is not hidden by a good else list (nor the reverse), and the list that did convert is there.
// Allocations: the action array and its command, then the else array and its command.
TEST(GeneratedHop12, ActionListFailuresAreNotHiddenByTheOtherList) {
    for (int64_t failing : {1, 2, 3, 4}) {
        SCOPED_TRACE(failing);
        ZqCreateActiveLink13In src;
        Zero(src);
        char run[] = "/bin/run", other[] = "/bin/other";
        src.actionList = Commands13(run);
        src.elseList = Commands13(other);
        ZqCreateActiveLink12In dst;
        Zero(dst);
        ZqRecordFailAllocation(failing);
        int result = V13ToV12ZqCreateActiveLinkIn(&src, &dst);
        ZqRecordFailAllocation(0);
        EXPECT_TRUE(result == 154 || result == 300) << result;
        const ZqActiveLinkActionList10 &good = failing <= 2 ? dst.elseList : dst.actionList;
        const ZqActiveLinkActionList10 &bad = failing <= 2 ? dst.actionList : dst.elseList;
        ASSERT_EQ(good.ZqActiveLinkActionList10_len, 1u);
        EXPECT_STREQ(good.ZqActiveLinkActionList10_val[0].ZqActiveLinkActionStruct10_u.process,
                     failing <= 2 ? other : run);
        EXPECT_EQ(bad.ZqActiveLinkActionList10_val, nullptr);
        xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqActiveLinkActionList10),
                 reinterpret_cast<char *>(&dst.actionList));
        xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqActiveLinkActionList10),
                 reinterpret_cast<char *>(&dst.elseList));
        free(src.actionList.ZqActiveLinkActionList13_val);
        free(src.elseList.ZqActiveLinkActionList13_val);
    }
}

// Going down from the version-14 action form, a run-process command of 256 bytes or more becomes
// its first 255 bytes in a buffer of its own; a shorter one moves as it is; the source's actions
// are cleared. When the cut buffer cannot be allocated the actions moved so far stay with the
// destination and the rest, the long command among them, with the source.
TEST(GeneratedHop12, LongRunProcessCommandsAreCutGoingDown) {
    auto make = [](const std::string &first, const std::string &second) {
        ZqActiveLinkActionList14 list;
        list.ZqActiveLinkActionList14_len = 2;
        list.ZqActiveLinkActionList14_val = static_cast<ZqActiveLinkActionStruct14 *>(
            calloc(2, sizeof(ZqActiveLinkActionStruct14)));
        list.ZqActiveLinkActionList14_val[0].action = 3;
        list.ZqActiveLinkActionList14_val[0].ZqActiveLinkActionStruct14_u.process =
            strdup(first.c_str());
        list.ZqActiveLinkActionList14_val[1].action = 3;
        list.ZqActiveLinkActionList14_val[1].ZqActiveLinkActionStruct14_u.process =
            strdup(second.c_str());
        return list;
    };
    std::string shortCommand = "/bin/true", longCommand(300, 'p');
    ZqActiveLinkActionList14 src = make(shortCommand, longCommand);
    char *shortPointer = src.ZqActiveLinkActionList14_val[0].ZqActiveLinkActionStruct14_u.process;
    ZqActiveLinkActionList13 dst;
    ASSERT_EQ(V14ToV13ZqActiveLinkActionList(&src, &dst), 0);
    ASSERT_EQ(dst.ZqActiveLinkActionList13_len, 2u);
    EXPECT_EQ(dst.ZqActiveLinkActionList13_val[0].ZqActiveLinkActionStruct13_u.process,
              shortPointer);
    EXPECT_EQ(std::string(dst.ZqActiveLinkActionList13_val[1].ZqActiveLinkActionStruct13_u.process),
              longCommand.substr(0, 255));
    EXPECT_EQ(src.ZqActiveLinkActionList14_len, 0u);
    EXPECT_EQ(src.ZqActiveLinkActionList14_val, nullptr);
    xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqActiveLinkActionList13),
             reinterpret_cast<char *>(&dst));

    src = make(shortCommand, longCommand);
    ZqRecordFailAllocation(2);  // the array, then the cut buffer
    EXPECT_EQ(V14ToV13ZqActiveLinkActionList(&src, &dst), 300);
    ZqRecordFailAllocation(0);
    EXPECT_EQ(dst.ZqActiveLinkActionList13_len, 1u);
    EXPECT_EQ(src.ZqActiveLinkActionList14_val[0].action, 0u);
    EXPECT_EQ(std::string(src.ZqActiveLinkActionList14_val[1].ZqActiveLinkActionStruct14_u.process),
              longCommand);
    xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqActiveLinkActionList13),
             reinterpret_cast<char *>(&dst));
    xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqActiveLinkActionList14),
             reinterpret_cast<char *>(&src));
}

}  // namespace

namespace {

// Names whose bound narrows to 31 bytes for a version-11 server go into a 32-byte buffer of the
// destination's own, zero-filled and terminated: a longer one as the whole characters that fit
// in 31 bytes (a character that would cross byte 31 is left out whole), NULL as an empty name.
TEST(GeneratedHop11, NarrowedNamesAreCutToWholeCharacters) {
    std::string e = "\xc3\xa9";  // U+00E9, two bytes
    struct Case {
        std::string owner;
        bool null;
        std::string arrives;
    } cases[] = {{"twenty-byte-owner-xx", false, "twenty-byte-owner-xx"},
                 {"thirty-one-bytes-owner-abcdefgh", false, "thirty-one-bytes-owner-abcdefgh"},
                 {"thirty-two-bytes-owner-abcdefghi", false, "thirty-two-bytes-owner-abcdefgh"},
                 {std::string(100, 'o'), false, std::string(31, 'o')},
                 {std::string(30, 'o') + e + "tail", false, std::string(30, 'o')},
                 {std::string(29, 'o') + e + "tail", false, std::string(29, 'o') + e},
                 {"", true, ""}};
    NativeCodeSet utf8(ZQ_CODESET_UTF8);
    for (Case &c : cases) {
        SCOPED_TRACE(c.null ? "NULL" : c.owner);
        ZqCreateFilter12In src;
        Zero(src);
        src.owner = c.null ? nullptr : c.owner.data();
        ZqCreateFilter11In dst;
        Zero(dst);
        ASSERT_EQ(V12ToV11ZqCreateFilterIn(&src, &dst), 0);
        ASSERT_NE(dst.owner, nullptr);
        EXPECT_NE(dst.owner, src.owner);
        EXPECT_EQ(std::string(dst.owner), c.arrives);
        for (size_t i = strlen(dst.owner); i < 32; i++) EXPECT_EQ(dst.owner[i], 0);
        ZqRecordFree(dst.owner);
        xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqControlStruct11),
                 reinterpret_cast<char *>(&dst.control));
    }
}

// The structure-text name keeps a bound of 31 bytes below protocol 11: a longer one is cut.
TEST(GeneratedHop11, StructureTextNameBelowVersion11) {
    std::string longName(200, 'n');
    ZqGetStructureText11In src;
    Zero(src);
    src.objName = longName.data();
    ZqGetStructureText6In dst;
    Zero(dst);
    ASSERT_EQ(V11ToV6ZqGetStructureTextIn(&src, &dst), 0);
    ASSERT_NE(dst.objName, nullptr);
    EXPECT_EQ(std::string(dst.objName), longName.substr(0, 31));
    ZqRecordFree(dst.objName);
    xdr_free(reinterpret_cast<xdrproc_t>(zqplain_xdr_ZqControlStruct6),
             reinterpret_cast<char *>(&dst.control));
}

// A create-user argument whose password buffer cannot be allocated gives 300 with the user name
// already cut and the alias still NULL; going up the names are widened into buffers of 256 bytes
// (the password 32), each a copy of its own.
TEST(GeneratedHop11, CreateUserNamesInTurn) {
    char user[] = "Demo", password[] = "secret", alias[] = "alias";
    ZqCreateUser12In src;
    Zero(src);
    src.user = user;
    src.password = password;
    src.authAliasName = alias;
    ZqCreateUser10In dst;
    Zero(dst);
    ZqRecordFailAllocation(2);
    EXPECT_EQ(V12ToV10ZqCreateUserIn(&src, &dst), 300);
    ZqRecordFailAllocation(0);
    ASSERT_NE(dst.user, nullptr);
    EXPECT_STREQ(dst.user, "Demo");
    EXPECT_EQ(dst.password, nullptr);
    EXPECT_EQ(dst.authAliasName, nullptr);
    ASSERT_EQ(V12ToV10ZqCreateUserIn(&src, &dst), 0);  // the user buffer is reused
    EXPECT_STREQ(dst.password, "secret");
    EXPECT_STREQ(dst.authAliasName, "alias");

    ZqCreateUser12In up;
    Zero(up);
    ASSERT_EQ(V10ToV12ZqCreateUserIn(&dst, &up), 0);
    EXPECT_STREQ(up.user, "Demo");
    EXPECT_NE(up.user, dst.user);
    EXPECT_STREQ(up.password, "secret");
    EXPECT_EQ(CleanV12ZqCreateUserIn(&up), 0);  // releases the widened names
    EXPECT_EQ(up.user, nullptr);
    EXPECT_EQ(up.password, nullptr);
    EXPECT_EQ(up.authAliasName, nullptr);
    for (char *name : {dst.user, dst.password, dst.authAliasName}) ZqRecordFree(name);
}

}  // namespace

namespace {

// Going down to version 13 an active link's action lists are shared as they stand: a run-process
// command of more than 256 bytes passes the converter unchanged, and the version-13 encoding
// then refuses the record, so the call fails before anything is sent.
TEST(GeneratedHop12, LongCommandsPassTheArgumentConverterAndFailTheOlderEncoding) {
    std::string command(300, 'c');
    ZqActiveLinkActionStruct14 action;
    Zero(action);
    action.action = 3;
    action.ZqActiveLinkActionStruct14_u.process = command.data();
    ZqCreateActiveLink14In src;
    Zero(src);
    src.actionList.ZqActiveLinkActionList14_len = 1;
    src.actionList.ZqActiveLinkActionList14_val = &action;
    ZqCreateActiveLink13In dst;
    Zero(dst);
    ASSERT_EQ(V14ToV13ZqCreateActiveLinkIn(&src, &dst), 0);
    ASSERT_EQ(dst.actionList.ZqActiveLinkActionList13_val[0].ZqActiveLinkActionStruct13_u.process,
              command.data());
    std::vector<char> buffer(1 << 16);
    XDR xdrs;
    xdrmem_create(&xdrs, buffer.data(), static_cast<u_int>(buffer.size()), XDR_ENCODE);
    EXPECT_FALSE(zqplain_xdr_ZqActiveLinkActionList13(&xdrs, &dst.actionList));
    xdr_destroy(&xdrs);
}

}  // namespace
