// The companion's entry-call documents and special reads, through the entry points the loader
// found: pushed arguments pull back the same, and hand-written documents read as described.
#include <gtest/gtest.h>
#include <zq/zq.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "api/xml_loader.h"
#include "records/release_internal.h"

namespace {

// Drives the companion directly through the entry-point table x, with no session in between. SetUp
// loads the library, each test hands x documents held as character strings, and the calls report
// into the shared status list that TearDown releases. One test pushes calls into a document and
// pulls them back, one reads hand-written text, and one checks that real numbers keep their
// decimal point. Records the calls fill belong to the test, which releases them with the matching
// Free call or free.
class XmlEntryCalls : public ::testing::Test {
  protected:
    // A failed load is fatal here, so the test body is skipped and never calls through an entry
    // point that was not set.
    void SetUp() override { ASSERT_EQ(LoadZQXMLSharedLibrary(), 0); }
    void TearDown() override { FreeZQStatusList(&status, FALSE); }
    // Bound while the fixture is built, before SetUp loads the library, so it must refer to the
    // table the loader fills; a copy taken here could hold pointers from before the load.
    const zqapi::XmlLibrary &x = zqapi::Xml();
    ZQStatusList status = {0, nullptr};
};

TEST_F(XmlEntryCalls, PushedCallsPullBack) {
    ZQXMLOutputDoc out = {ZQ_XML_DOC_CHAR_STR, {nullptr}};
    // The empty second id must come back as an item, so the count stays 2 instead of the blank
    // being dropped.
    ZQEntryIdType ids[2] = {"000000000000001", ""};
    ZQEntryIdList entryId = {2, ids};
    ZQFieldValueStruct values[2] = {};
    values[0].fieldId = 8;
    values[0].value.dataType = ZQ_DATA_TYPE_CHAR;
    values[0].value.u.charVal = const_cast<char *>("short <description>");
    values[1].fieldId = 7;
    values[1].value.dataType = ZQ_DATA_TYPE_ENUM;
    values[1].value.u.enumVal = 3;
    ZQFieldValueList fields = {2, values};
    // Header, calls and footer go into the same output in this order. The pushes pass FALSE
    // because header and footer are written separately; RealsIgnoreTheNumericLocale passes TRUE
    // and writes neither.
    ASSERT_EQ(x.SetDocHeaderToXML(&out, TRUE, &status), 0);
    ASSERT_EQ(x.PushSetEntryToXML(&out, FALSE, const_cast<char *>("HPD:Help Desk"), &entryId,
                                  &fields, 1700000000, 2, &status),
              0);
    ZQSortStruct sorts[1] = {{3, 2}};
    ZQSortList sortList = {1, sorts};
    ASSERT_EQ(x.PushGetListEntryToXML(&out, FALSE, const_cast<char *>("F"), nullptr, nullptr,
                                      &sortList, 10, 500, &status),
              0);
    ASSERT_EQ(x.SetDocFooterToXML(&out, TRUE, &status), 0);
    std::ofstream(std::string(ZQ_XML_DOCS) + "/entry_calls.xml") << out.u.charBuffer;

    // Borrows the output's buffer, so out may be released only after the last pull.
    ZQXMLInputDoc in = {ZQ_XML_DOC_CHAR_STR, {out.u.charBuffer}};
    ZQNameType schema = "";
    ZQEntryIdList rId = {};
    ZQFieldValueList rFields = {};
    ZQTimestamp getTime = 0;
    unsigned int option = 0;
    // Each pull finds its own kind of call in the document and uses nothing up: the same input
    // serves the list call next and this call once more below.
    ASSERT_EQ(x.PullSetEntryFromXML(&in, schema, &rId, &rFields, &getTime, &option, &status), 0);
    EXPECT_STREQ(schema, "HPD:Help Desk");
    ASSERT_EQ(rId.numItems, 2u);
    EXPECT_STREQ(rId.entryIdList[0], "000000000000001");
    EXPECT_STREQ(rId.entryIdList[1], "");
    ASSERT_EQ(rFields.numItems, 2u);
    EXPECT_STREQ(rFields.fieldValueList[0].value.u.charVal, "short <description>");
    EXPECT_EQ(rFields.fieldValueList[1].value.u.enumVal, 3u);
    EXPECT_EQ(getTime, 1700000000);
    EXPECT_EQ(option, 2u);
    unsigned int first = 0, max = 0;
    ZQSortList rSort = {};
    ASSERT_EQ(
        x.PullGetListEntryFromXML(&in, schema, nullptr, nullptr, &rSort, &first, &max, &status), 0);
    EXPECT_EQ(rSort.numItems, 1u);
    EXPECT_EQ(max, 500u);
    // Outputs not wanted are released by the companion, also when the list already holds an
    // error of an earlier call.
    ASSERT_EQ(x.PullDeleteEntryFromXML(&in, schema, nullptr, nullptr, &status), ZQ_RETURN_ERROR);
    // Status still holds the error of the delete pull, yet this must return 0: the result tells of
    // this call alone, not of what the list already contains.
    ASSERT_EQ(x.PullSetEntryFromXML(&in, schema, nullptr, nullptr, nullptr, nullptr, &status), 0);
    // Emptied so that statusList[0] below is the next call's error and not the earlier one.
    FreeZQStatusList(&status, FALSE);
    // A call the document does not hold.
    EXPECT_EQ(x.PullDeleteEntryFromXML(&in, schema, nullptr, nullptr, &status), ZQ_RETURN_ERROR);
    EXPECT_EQ(status.statusList[0].messageNum, ZQ_ERROR_XML_NO_OBJECT);
    FreeZQEntryIdList(&rId, FALSE);
    FreeZQFieldValueList(&rFields, FALSE);
    FreeZQSortList(&rSort, FALSE);
    FreeZQXMLOutputDoc(&out, FALSE);
}

TEST_F(XmlEntryCalls, SpecialReads) {
    const char *text =
        "<zqDocument version=\"1\">"
        "<complexEntryCreate><formName>Parent</formName><children>"
        "<entry><formName>Child "
        "A</formName><children><entry><formName>Grandchild</formName></entry>"
        "</children></entry><entry><formName>Child "
        "B</formName></entry></children></complexEntryCreate>"
        "<lockBlock><lockType>2</lockType><lockKey>k&amp;1</lockKey></lockBlock>"
        "<formData name=\"F\"><entry><entryId><id>1</id></entryId><values><fieldValue>"
        "<fieldId>8</fieldId><value><dataType>2</dataType><intVal>-3</intVal></value></fieldValue>"
        "</values></entry></formData></zqDocument>";
    std::ofstream(std::string(ZQ_XML_DOCS) + "/special.xml") << text;
    ZQXMLInputDoc in = {ZQ_XML_DOC_CHAR_STR, {const_cast<char *>(text)}};
    ZQComplexEntryCreate tree = {};
    ASSERT_EQ(x.GetComplexEntryCreateFromXML(&in, &tree, &status), 0);
    ASSERT_EQ(tree.children.numItems, 2u);
    // Parent pointers lead to the records in place: a.parent is the address of tree itself, and
    // Grandchild's parent is the address of the list item. Moving or copying tree would leave them
    // pointing at the old record.
    ZQComplexEntryCreate &a = tree.children.list[0];
    EXPECT_EQ(a.parent, &tree);
    ASSERT_EQ(a.children.numItems, 1u);
    EXPECT_EQ(a.children.list[0].parent, &a);
    EXPECT_STREQ(a.children.list[0].formName, "Grandchild");
    FreeZQComplexEntryCreate(&tree, FALSE);
    unsigned int lockType = 0;
    char *lockKey = nullptr;
    ASSERT_EQ(x.GetLockBlockFromXML(&in, &lockType, &lockKey, &status), 0);
    EXPECT_EQ(lockType, 2u);
    EXPECT_STREQ(lockKey, "k&1");
    free(lockKey);

    ZQXMLParserHandle handle = {};
    ASSERT_EQ(x.CreateXMLParserHandle(&handle, &status), 0);
    ZQXMLParsedStream stream = {};
    ASSERT_EQ(x.ParseXMLDocument(&handle, &in, nullptr, &stream, nullptr, nullptr, &status), 0);
    ZQEntryListFieldValueList data = {};
    ASSERT_EQ(x.GetSchemaDataFromXML(&stream, const_cast<char *>("F"), nullptr, &data, &status), 0);
    ASSERT_EQ(data.numItems, 1u);
    ASSERT_NE(data.entryList[0].entryValues, nullptr);
    EXPECT_EQ(data.entryList[0].entryValues->fieldValueList[0].value.u.intVal, -3);
    FreeZQEntryListFieldValueList(&data, FALSE);
    // The stream goes before the handle it was parsed with, and the handle's release must also
    // clear its pointer.
    FreeZQXMLParsedStream(&stream, FALSE);
    FreeZQXMLParserHandle(&handle, FALSE);
    EXPECT_EQ(handle.handle, nullptr);
}

// Reals are written and read in the C form whatever the process's numeric locale: a document
// written under a decimal-comma locale is valid and reads the same everywhere.
TEST_F(XmlEntryCalls, RealsIgnoreTheNumericLocale) {
    // setlocale changes the whole process, so the destructor puts the old locale back even when an
    // ASSERT leaves the test early. The name is kept as a string copy because a later setlocale
    // may overwrite the buffer it returned.
    struct CommaLocale {
        std::string saved;
        CommaLocale() {
            const char *old = setlocale(LC_NUMERIC, nullptr);
            saved = old ? old : "C";
            // Any installed locale with a comma; the test still checks the C form where none is.
            for (const char *name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "C"})
                if (setlocale(LC_NUMERIC, name)) break;
        }
        ~CommaLocale() { setlocale(LC_NUMERIC, saved.c_str()); }
    } comma;
    ZQFieldValueStruct value = {};
    value.fieldId = 9;
    value.value.dataType = ZQ_DATA_TYPE_REAL;
    value.value.u.realVal = 2.5;
    ZQFieldValueList fields = {1, &value};
    ZQXMLOutputDoc out = {ZQ_XML_DOC_CHAR_STR, {nullptr}};
    ASSERT_EQ(x.PushCreateEntryToXML(&out, TRUE, const_cast<char *>("F"), &fields, &status), 0);
    EXPECT_NE(strstr(out.u.charBuffer, "<realVal>2.5</realVal>"), nullptr) << out.u.charBuffer;
    const char *text =
        "<zqDocument version=\"1\"><createEntry><form>F</form><fieldValues><fieldValue>"
        "<fieldId>9</fieldId><value><dataType>3</dataType><realVal>0.125</realVal></value>"
        "</fieldValue></fieldValues></createEntry></zqDocument>";
    ZQXMLInputDoc in = {ZQ_XML_DOC_CHAR_STR, {const_cast<char *>(text)}};
    ZQNameType schema = "";
    ZQFieldValueList read = {};
    ASSERT_EQ(x.PullCreateEntryFromXML(&in, schema, &read, &status), 0);
    ASSERT_EQ(read.numItems, 1u);
    // 0.125 is 1/8 and exact in binary, so plain equality works. A conversion that followed a
    // comma locale would stop at the point and give 0.
    EXPECT_EQ(read.fieldValueList[0].value.u.realVal, 0.125);
    FreeZQFieldValueList(&read, FALSE);
    FreeZQXMLOutputDoc(&out, FALSE);
}

}  // namespace
