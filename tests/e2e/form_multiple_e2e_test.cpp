// End-to-end tests of ZQGetMultipleSchemas against zqtestd, clear and encrypted: several forms
// in parallel lists with one the server lacks, only the asked-for lists in the mask that arrived,
// the archive information converted per item, the printed result, and the checks that refuse an
// argument before anything is sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/definition_masks.h"
#include "definitions_e2e.h"

namespace {

using zqdefs::DefinitionsE2E;

// Procedure number under which the server's received calls are looked up, both for the argument
// that SentMask decodes and for the count that closes the refusal test.
constexpr int kGetMultipleSchemas = 86;

// The API takes char * even for input texts. This casts and copies nothing, so the result must not
// go where a call writes through the pointer.
char *Text(const char *s) {
    return const_cast<char *>(s);
}

// Both helpers work on the control and status of the base class, so a test has to call Open before
// it uses either of them.
class FormMultipleE2E : public DefinitionsE2E {
  protected:
    // The result is kept in rc because Reset runs once more before the return. The caller
    // therefore starts its next call from a fresh status, but can judge a failed create by the
    // returned number alone.
    int CreateForm(const char *name, const char *help, ZQArchiveInfoStruct *archive) {
        ZQCompoundSchema schema = {};
        schema.schemaType = ZQ_SCHEMA_REGULAR;
        // The first number is the group id: the tests read group 3 back from the list of the
        // created form.
        ZQPermissionStruct perm = {3, 1};
        ZQPermissionList groups = {1, &perm};
        Reset();
        int rc = ZQCreateSchema(&control, Text(name), &schema, nullptr, &groups, nullptr, nullptr,
                                nullptr, nullptr, archive, nullptr, nullptr, nullptr, Text(help),
                                Text("Demo"), nullptr, nullptr, nullptr, &status);
        Reset();
        return rc;
    }
    // Decodes the argument of the last call of the procedure as it arrived, so the mask checked is
    // the one sent and not one worked out again from the parameters. The check is an EXPECT
    // because an ASSERT cannot be used in a function that returns a value.
    unsigned SentMask() {
        ZqGetMultipleSchemas15In sent;
        EXPECT_TRUE(LastArgument(kGetMultipleSchemas, zqplain_xdr_ZqGetMultipleSchemas15In, &sent));
        // Copied out first, since the record is given back to Release before the return.
        unsigned mask = sent.mask;
        Release(zqplain_xdr_ZqGetMultipleSchemas15In, &sent);
        return mask;
    }
};

TEST_P(FormMultipleE2E, SeveralFormsOneMissingOnlyTheAskedListsConverted) {
    Open({}, true);
    ZQArchiveInfoStruct archive = {};
    // Enable is a pair of bits: 3 here comes back as both enable flags, while the 2 of the second
    // form comes back as ZQ_ARCHIVE_ENABLE_SECOND alone. Using two different values shows that the
    // conversion is done per item and not once for the whole list.
    archive.enable = 3;
    archive.archiveType = ZQ_ARCHIVE_FORM;
    strcpy(archive.u.formName, "Alpha Archive");
    archive.description = Text("kept a year");
    archive.ageQualifierInDays = 365;
    ASSERT_EQ(CreateForm("Alpha", "alpha help", &archive), 0);
    ZQArchiveInfoStruct second = {};
    second.enable = 2;
    second.archiveType = ZQ_ARCHIVE_FORM;
    strcpy(second.u.formName, "Beta Archive");
    second.description = Text("");
    ASSERT_EQ(CreateForm("Beta", "beta help", &second), 0);

    // The unknown name stands in the middle on purpose: if the missing form were dropped instead
    // of keeping its place, Beta would move to index 1 and the checks at index 2 would fail.
    ZQNameType asked[] = {"Alpha", "Missing", "Beta"};
    ZQNameList names = {3, asked};
    ZQBooleanList exist = {0, nullptr};
    ZQNameList formNames = {0, nullptr};
    ZQPermissionListList groups = {0, nullptr};
    ZQArchiveInfoList archives = {0, nullptr};
    ZQTextStringList help = {0, nullptr};
    ZQAccessNameList owners = {0, nullptr};
    ZQTimestampList times = {0, nullptr};
    ASSERT_EQ(ZQGetMultipleSchemas(&control, 0, nullptr, &names, nullptr, &exist, &formNames,
                                   nullptr, nullptr, nullptr, &groups, nullptr, nullptr, nullptr,
                                   nullptr, &archives, nullptr, nullptr, nullptr, &help, &times,
                                   &owners, nullptr, nullptr, nullptr, &status),
              0);
    // Five lists give five bits. The exist list and the form names are asked for as well but have
    // no bit of their own, which the next test confirms with a mask of 0.
    EXPECT_EQ(SentMask(),
              ZQ_GMS_GROUPS | ZQ_GMS_ARCHIVE | ZQ_GMS_HELP | ZQ_GMS_TIMESTAMPS | ZQ_GMS_OWNERS);

    ASSERT_EQ(exist.numItems, 3u);
    EXPECT_EQ(std::vector<ZQBoolean>(exist.booleanList, exist.booleanList + 3),
              (std::vector<ZQBoolean>{TRUE, FALSE, TRUE}));
    ASSERT_EQ(formNames.numItems, 3u);
    EXPECT_STREQ(formNames.nameList[0], "Alpha");
    // The name comes back even for the form that does not exist, so a caller can match items by
    // name as well as by position.
    EXPECT_STREQ(formNames.nameList[1], "Missing");
    EXPECT_STREQ(formNames.nameList[2], "Beta");
    ASSERT_EQ(groups.numItems, 3u);
    ASSERT_EQ(groups.permissionList[0].numItems, 1u);
    EXPECT_EQ(groups.permissionList[0].permissionList[0].groupId, 3u);
    // The missing form has an item in the lists checked here, but an empty one: no groups, archive
    // type 0, a null help text, an empty owner and timestamp 0.
    EXPECT_EQ(groups.permissionList[1].numItems, 0u);

    // The enable value becomes the caller's enable flags in every item.
    ASSERT_EQ(archives.numItems, 3u);
    const ZQArchiveInfoStruct &a = archives.archiveInfoList[0];
    EXPECT_EQ(a.archiveType,
              unsigned(ZQ_ARCHIVE_FORM | ZQ_ARCHIVE_ENABLE_FIRST | ZQ_ARCHIVE_ENABLE_SECOND));
    EXPECT_STREQ(a.u.formName, "Alpha Archive");
    EXPECT_STREQ(a.description, "kept a year");
    EXPECT_EQ(a.ageQualifierInDays, 365u);
    EXPECT_EQ(archives.archiveInfoList[1].archiveType, 0u);
    const ZQArchiveInfoStruct &b = archives.archiveInfoList[2];
    EXPECT_EQ(b.archiveType, unsigned(ZQ_ARCHIVE_FORM | ZQ_ARCHIVE_ENABLE_SECOND));
    EXPECT_STREQ(b.u.formName, "Beta Archive");

    ASSERT_EQ(help.numItems, 3u);
    EXPECT_STREQ(help.stringList[0], "alpha help");
    // A null pointer, not an empty string, so code that walks this list has to test an item before
    // reading it.
    EXPECT_EQ(help.stringList[1], nullptr);
    EXPECT_STREQ(help.stringList[2], "beta help");
    ASSERT_EQ(owners.numItems, 3u);
    EXPECT_STREQ(owners.nameList[0], "Demo");
    EXPECT_STREQ(owners.nameList[1], "");
    ASSERT_EQ(times.numItems, 3u);
    EXPECT_NE(times.timestampList[0], 0);
    EXPECT_EQ(times.timestampList[1], 0);

    // The list heads are local variables, so they must not be freed themselves; the calls pass
    // FALSE and release what the heads point to.
    FreeZQBooleanList(&exist, FALSE);
    FreeZQNameList(&formNames, FALSE);
    FreeZQPermissionListList(&groups, FALSE);
    FreeZQArchiveInfoList(&archives, FALSE);
    FreeZQTextStringList(&help, FALSE);
    FreeZQAccessNameList(&owners, FALSE);
    FreeZQTimestampList(&times, FALSE);
    Reset();

    // The whole log text is streamed into the failure message, so a changed layout can be seen
    // without running the test again.
    std::string result = zqdefs::FileText(ResultLog());
    EXPECT_NE(result.find("Schema Name: Missing"), std::string::npos) << result;
    EXPECT_NE(result.find("   Exists?: F"), std::string::npos) << result;
    EXPECT_NE(result.find("   Help Text: beta help"), std::string::npos) << result;
    EXPECT_NE(zqdefs::FileText(CommandLog()).find("ZQGetMultipleSchemas"), std::string::npos);
}

TEST_P(FormMultipleE2E, NoNamesMeansEveryFormAndNoListsMeansMaskZero) {
    Open();
    // Together with the form the server starts with, this makes two, which is the count expected
    // of the lists below.
    ASSERT_EQ(CreateForm("Alpha", "", nullptr), 0);
    ZQBooleanList exist = {0, nullptr};
    ZQNameList formNames = {0, nullptr};
    ASSERT_EQ(ZQGetMultipleSchemas(&control, 0, nullptr, nullptr, nullptr, &exist, &formNames,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, &status),
              0);
    EXPECT_EQ(SentMask(), 0u);
    ASSERT_EQ(exist.numItems, 2u);
    EXPECT_TRUE(exist.booleanList[0] && exist.booleanList[1]);
    ASSERT_EQ(formNames.numItems, 2u);
    EXPECT_STREQ(formNames.nameList[0], "Alpha");
    EXPECT_STREQ(formNames.nameList[1], "ZQTESTD:Requests");
    FreeZQBooleanList(&exist, FALSE);
    FreeZQNameList(&formNames, FALSE);

    // Every list given: each has an item per form, and the record lists come back in the
    // caller's layout.
    ZQCompoundSchemaList schemas = {0, nullptr};
    ZQSortListList sorts = {0, nullptr};
    ZQPropListList props = {0, nullptr};
    ZQTextStringList diaries = {0, nullptr};
    ZQAssociationsToFollowInfoList follow = {0, nullptr};
    Reset();
    // The exist list is null here and the call still succeeds, unlike ZQGetMultipleFields, which
    // refuses a call without one. The five lists passed account for the five bits checked next.
    ASSERT_EQ(ZQGetMultipleSchemas(&control, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   &schemas, nullptr, nullptr, nullptr, nullptr, nullptr, &sorts,
                                   nullptr, nullptr, nullptr, &follow, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, &diaries, &props, &status),
              0);
    EXPECT_EQ(SentMask(),
              ZQ_GMS_COMPOUND | ZQ_GMS_SORT | ZQ_GMS_ASSOCIATIONS | ZQ_GMS_DIARIES | ZQ_GMS_PROPS);
    ASSERT_EQ(schemas.numItems, 2u);
    // Item 0 is Alpha, as in the name list above, and has the type CreateForm gave it.
    EXPECT_EQ(schemas.compoundSchema[0].schemaType, unsigned(ZQ_SCHEMA_REGULAR));
    EXPECT_EQ(sorts.numItems, 2u);
    EXPECT_EQ(props.numItems, 2u);
    EXPECT_EQ(diaries.numItems, 2u);
    EXPECT_EQ(follow.numItems, 2u);
    FreeZQCompoundSchemaList(&schemas, FALSE);
    FreeZQSortListList(&sorts, FALSE);
    FreeZQPropListList(&props, FALSE);
    FreeZQTextStringList(&diaries, FALSE);
    FreeZQAssociationsToFollowInfoList(&follow, FALSE);
}

// The checks, in their order; none lets the call reach the server.
TEST_P(FormMultipleE2E, BadArgumentsAreRefusedBeforeTheServerHearsOfThem) {
    Open();
    ZQNameType bad[] = {""};
    ZQNameList badNames = {1, bad};
    // A count above zero with no array behind it. Reading the items would follow a null pointer,
    // so the count and the pointer have to be checked together.
    ZQUnsignedIntList noTypes = {2, nullptr};
    ZQInternalIdList noIds = {1, nullptr};
    // A row spoils one argument and leaves the other two null, so the expected message can come
    // from one check only.
    struct Case {
        const char *name;
        ZQNameList *names;
        ZQUnsignedIntList *types;
        ZQInternalIdList *ids;
        int message;
    } cases[] = {{"empty name", &badNames, nullptr, nullptr, ZQ_ERROR_BAD_NAME_IN_LIST},
                 {"types without array", nullptr, &noTypes, nullptr, ZQ_ERROR_MISSING_PART},
                 {"ids without array", nullptr, nullptr, &noIds, ZQ_ERROR_MISSING_PART}};
    for (const Case &c : cases) {
        // The count starts at 7 so that the 0 expected below proves that a refused call clears its
        // output. Starting at 0 would prove nothing.
        ZQBooleanList exist = {7, nullptr};
        Reset();
        EXPECT_EQ(
            ZQGetMultipleSchemas(&control, 0, c.types, c.names, c.ids, &exist, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, &status),
            ZQ_RETURN_ERROR)
            << c.name;
        EXPECT_TRUE(Has(c.message)) << c.name;
        EXPECT_EQ(exist.numItems, 0u) << c.name;
    }
    // A zeroed control has no session. The result is compared with GE because the test accepts an
    // error or anything more severe, and no particular message is required.
    ZQControlStruct closed = {};
    Reset();
    EXPECT_GE(ZQGetMultipleSchemas(&closed, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, &status),
              ZQ_RETURN_ERROR);
    // Counted once at the end, so it covers the three rows and the call without a session
    // together.
    EXPECT_EQ(Calls(kGetMultipleSchemas), 0);
}

// The tests above are TEST_P, which run only for an instantiated suite; without this line none of
// them would run.
ZQ_DEFINITION_MODES(FormMultipleE2E);

}  // namespace
