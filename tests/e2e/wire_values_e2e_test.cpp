// Values whose layout differs between the caller's records and the wire's (byte lists) go out and
// come back whole through the families that carry values beside entries: the object properties
// of a workflow object, an image and a field, a field's default value, and the defaults and
// properties of a multiple-field creation and the keywords and parameters of a search-menu
// expansion (read back from the argument the server decoded). A property whose id is that of the
// password field travels as it stands; an attachment travels as no property.
#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include <zq/zq.h>

#include "e2e_session.h"
#include "zq_plain.h"

namespace {

using zqtest::Text;

// Writable, as a caller's buffer is: libtirpc's encoder of single bytes stores each byte back.
unsigned char kBytes[] = {0x00, 0x01, 0x7f, 0x80, 0xfe, 0xff, 0x00, 0x2a};
constexpr ZQULong32 kByteType = 3;
constexpr unsigned int kBytesProp = 60010, kPasswordIdProp = 102;

// A byte-list value and a text value, in the caller's layout.
struct Values {
    ZQByteList bytes = {kByteType, 0, sizeof kBytes, kBytes};
    ZQValueStruct byteValue = {};
    ZQPropStruct props[2] = {};
    ZQPropList propList = {2, props};
    Values() {
        byteValue.dataType = ZQ_DATA_TYPE_BYTES;
        byteValue.u.byteListVal = &bytes;
        props[0].prop = kBytesProp;
        props[0].value = byteValue;
        props[1].prop = kPasswordIdProp;
        props[1].value.dataType = ZQ_DATA_TYPE_CHAR;
        props[1].value.u.charVal = Text("kept as it is");
    }
};

std::string Bytes(const unsigned char *bytes, size_t n) {
    return std::string(reinterpret_cast<const char *>(bytes), n);
}

// The caller's value as "type:bytes" or its text.
std::string Shown(const ZQValueStruct &v) {
    if (v.dataType == ZQ_DATA_TYPE_CHAR) return v.u.charVal ? v.u.charVal : "";
    if (v.dataType != ZQ_DATA_TYPE_BYTES || v.u.byteListVal == nullptr) return "?";
    return std::to_string(v.u.byteListVal->type) + ":" +
           zqtest::Hex(Bytes(v.u.byteListVal->bytes, v.u.byteListVal->numItems));
}
std::string Shown(const ZqValueStruct &v) {
    const ZqByteList *b = v.ZqValueStruct_u.byteListVal;
    if (v.dataType == ZQ_DATA_TYPE_CHAR) return v.ZqValueStruct_u.charVal;
    if (v.dataType != ZQ_DATA_TYPE_BYTES || b == nullptr) return "?";
    return std::to_string(b->type) + ":" +
           zqtest::Hex(Bytes(b->bytes.bytes_val, b->bytes.bytes_len));
}

const std::string kShownBytes = std::to_string(kByteType) + ":" + zqtest::Hex(Bytes(kBytes, 8));

// The properties of a list by id, as shown.
template <typename List>
std::vector<std::string> ShownProps(const List &list) {
    std::vector<std::string> out;
    for (unsigned i = 0; i < list.numItems; ++i)
        out.push_back(std::to_string(list.props[i].prop) + "=" + Shown(list.props[i].value));
    return out;
}
const std::vector<std::string> kShownProps = {std::to_string(kBytesProp) + "=" + kShownBytes,
                                              "102=kept as it is"};

// The parts a filter of one log action on HelpDesk needs.
struct Filter {
    ZQFilterActionStruct log = {};
    ZQFilterActionList actions = {1, &log};
    ZQNameType form = "HelpDesk";
    ZQNameList forms = {1, &form};
    ZQWorkflowConnectStruct connect = {ZQ_WORKFLOW_CONNECT_SCHEMA_LIST, {&forms}};
    Filter() {
        log.action = ZQ_FILTER_ACTION_LOG;
        log.u.logFile = Text("/tmp/filter.log");
    }
};

class WireValuesE2E : public zqtest::Session {};

TEST_P(WireValuesE2E, AFiltersPropertiesReadBack) {
    Open();
    Values v;
    Filter filter;
    ASSERT_EQ(ZQCreateFilter(&control, Text("Bytes"), 5, &filter.connect, 3, 1, nullptr,
                             &filter.actions, nullptr, nullptr, Text("Demo"), nullptr, &v.propList,
                             0, nullptr, nullptr, &status),
              0)
        << zqtest::Messages(status);
    ZQPropList got = {};
    ASSERT_EQ(ZQGetFilter(&control, Text("Bytes"), nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &got,
                          nullptr, nullptr, &status),
              0)
        << zqtest::Messages(status);
    EXPECT_EQ(ShownProps(got), kShownProps);
    FreeZQPropList(&got, FALSE);
}

TEST_P(WireValuesE2E, AFieldsDefaultAndPropertiesReadBack) {
    Open();
    Values v;
    ZQInternalId id = 0;
    ASSERT_LT(ZQCreateField(&control, Text("ZQTESTD:Requests"), &id, FALSE, Text("Blob"), nullptr,
                            ZQ_DATA_TYPE_BYTES, 1, 1, 0, &v.byteValue, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, &v.propList, &status),
              ZQ_RETURN_ERROR)
        << zqtest::Messages(status);
    Reset();
    ZQValueStruct defaultVal = {};
    ZQPropList got = {};
    ASSERT_EQ(ZQGetField(&control, Text("ZQTESTD:Requests"), id, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, &defaultVal, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, &got, &status),
              0)
        << zqtest::Messages(status);
    EXPECT_EQ(Shown(defaultVal), kShownBytes);
    EXPECT_EQ(ShownProps(got), kShownProps);
    FreeZQValueStruct(&defaultVal, FALSE);
    FreeZQPropList(&got, FALSE);
}

TEST_P(WireValuesE2E, AnImagesPropertiesReadBack) {
    Open();
    Values v;
    unsigned char png[] = {0x89, 'P', 'N', 'G'};
    ZQImageDataStruct data = {sizeof png, png};
    ASSERT_EQ(ZQCreateImage(&control, Text("Bytes"), &data, Text("png"), nullptr, nullptr,
                            Text("Demo"), nullptr, &v.propList, nullptr, &status),
              0)
        << zqtest::Messages(status);
    ZQPropList got = {};
    ASSERT_EQ(ZQGetImage(&control, Text("Bytes"), nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, &got, &status),
              0)
        << zqtest::Messages(status);
    EXPECT_EQ(ShownProps(got), kShownProps);
    FreeZQPropList(&got, FALSE);
}

TEST_P(WireValuesE2E, MultipleFieldsSendDefaultsAndPropertiesInTheWiresLayout) {
    Open();
    Values v;
    ZQInternalId ids[1] = {536870990};
    ZQInternalIdList idList = {1, ids};
    ZQBoolean reserved[1] = {FALSE};
    ZQBooleanList reservedList = {1, reserved};
    char *names[1] = {Text("Blob")};
    ZQNamePtrList nameList = {1, names};
    unsigned int types[1] = {ZQ_DATA_TYPE_BYTES}, options[1] = {1}, modes[1] = {1},
                 fieldOptions[1] = {1};
    ZQUnsignedIntList typeList = {1, types}, optionList = {1, options}, modeList = {1, modes},
                      fieldOptionList = {1, fieldOptions};
    ZQFieldMappingStruct mapping = {};
    mapping.fieldType = 1;
    ZQFieldMappingList mappingList = {1, &mapping};
    ZQValueStruct *defaults[1] = {&v.byteValue};
    ZQValuePtrList defaultList = {1, defaults};
    ZQPropListList propLists = {1, &v.propList};
    ASSERT_EQ(ZQCreateMultipleFields(&control, Text("ZQTESTD:Requests"), &idList, &reservedList,
                                     &nameList, &mappingList, &typeList, &optionList, &modeList,
                                     &fieldOptionList, &defaultList, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, nullptr, &propLists, &status),
              0)
        << zqtest::Messages(status);
    FreeZQInternalIdList(&idList, FALSE);  // the server's ids
    ZqCreateMultipleFields16In arg;
    ASSERT_TRUE(zqtest::LoggedArgument(server, 151, zqplain_xdr_ZqCreateMultipleFields16In, &arg))
        << zqtest::Messages(status);
    ASSERT_EQ(arg.defaultValList.ZqValueList_len, 1u);
    EXPECT_EQ(Shown(arg.defaultValList.ZqValueList_val[0]), kShownBytes);
    ASSERT_EQ(arg.objPropListList.ZqPropListList_len, 1u);
    const ZqPropList &sent = arg.objPropListList.ZqPropListList_val[0];
    std::vector<std::string> shown;
    for (u_int i = 0; i < sent.ZqPropList_len; ++i)
        shown.push_back(std::to_string(sent.ZqPropList_val[i].prop) + "=" +
                        Shown(sent.ZqPropList_val[i].value));
    EXPECT_EQ(shown, kShownProps);
    zqtest::ReleaseArgument(zqplain_xdr_ZqCreateMultipleFields16In, &arg);
}

TEST_P(WireValuesE2E, SearchMenuExpansionSendsKeywordsAndParametersInTheWiresLayout) {
    Open();
    Values v;
    ZQFieldValueStruct keyword = {536870913, {}};
    keyword.value.dataType = ZQ_DATA_TYPE_CHAR;
    keyword.value.u.charVal = Text("a keyword");
    ZQFieldValueStruct parameter = {536870914, v.byteValue};
    ZQCharMenuSSStruct menu = {};
    strcpy(menu.menuName, "Bytes");
    menu.keywordList = {1, &keyword};
    menu.parameterList = {1, &parameter};
    ZQCharMenuStruct got = {};
    ZQExpandSSMenu(&control, &menu, &got, &status);  // the canned answer carries errors
    FreeZQCharMenuStruct(&got, FALSE);
    ZqExpandSSMenu15In arg;
    ASSERT_TRUE(zqtest::LoggedArgument(server, 108, zqplain_xdr_ZqExpandSSMenu15In, &arg));
    ASSERT_EQ(arg.keywordList.ZqFieldValueList_len, 1u);
    EXPECT_EQ(Shown(arg.keywordList.ZqFieldValueList_val[0].value), "a keyword");
    ASSERT_EQ(arg.parameterList.ZqFieldValueList_len, 1u);
    EXPECT_EQ(arg.parameterList.ZqFieldValueList_val[0].fieldId, 536870914u);
    EXPECT_EQ(Shown(arg.parameterList.ZqFieldValueList_val[0].value), kShownBytes);
    zqtest::ReleaseArgument(zqplain_xdr_ZqExpandSSMenu15In, &arg);
}

// An attachment never travels as a property: the older servers' layouts would read its file name
// as a buffer. Every family that sends property lists refuses it, naming the property, before
// anything reaches the server.
TEST_P(WireValuesE2E, AnAttachmentPropertyIsRefusedByEveryFamily) {
    Open();
    ZQAttachStruct attach = {};
    attach.name = Text("notes.txt");
    attach.origSize = 3;
    attach.loc.locType = ZQ_LOC_FILENAME;
    attach.loc.u.filename = Text("/nonexistent/notes.txt");
    ZQPropStruct props[2] = {};
    props[0].prop = 60011;
    props[0].value.dataType = ZQ_DATA_TYPE_CHAR;
    props[0].value.u.charVal = Text("text");
    props[1].prop = kBytesProp;
    props[1].value.dataType = ZQ_DATA_TYPE_ATTACH;
    props[1].value.u.attachVal = &attach;
    ZQPropList propList = {2, props};
    Filter filter;
    unsigned char png[] = {0x89, 'P', 'N', 'G'};
    ZQImageDataStruct image = {sizeof png, png};
    ZQInternalId fieldId = 0;
    ZQDisplayInstanceList displays = {propList, 0, nullptr};
    ZQPropListList propLists = {1, &propList};
    ZQInternalId ids[1] = {536870990};
    ZQInternalIdList idList = {1, ids};
    ZQNameList names = {0, nullptr};
    ZQStatusListList fieldStatus = {0, nullptr};
    struct Case {
        const char *call;
        int proc;
        std::function<int()> run;
    };
    const Case cases[] = {
        {"filter", 23,
         [&] {
             return ZQCreateFilter(&control, Text("Attached"), 5, &filter.connect, 3, 1, nullptr,
                                   &filter.actions, nullptr, nullptr, Text("Demo"), nullptr,
                                   &propList, 0, nullptr, nullptr, &status);
         }},
        {"image", 157,
         [&] {
             return ZQCreateImage(&control, Text("Attached"), &image, Text("png"), nullptr, nullptr,
                                  Text("Demo"), nullptr, &propList, nullptr, &status);
         }},
        {"field properties", 14,
         [&] {
             return ZQCreateField(&control, Text("ZQTESTD:Requests"), &fieldId, FALSE,
                                  Text("Attached"), nullptr, ZQ_DATA_TYPE_CHAR, 1, 1, 0, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &propList,
                                  &status);
         }},
        {"field display", 14,
         [&] {
             return ZQCreateField(&control, Text("ZQTESTD:Requests"), &fieldId, FALSE,
                                  Text("Attached"), nullptr, ZQ_DATA_TYPE_CHAR, 1, 1, 0, nullptr,
                                  nullptr, nullptr, &displays, nullptr, nullptr, nullptr, nullptr,
                                  &status);
         }},
        {"multiple fields", 152,
         [&] {
             return ZQSetMultipleFields(&control, Text("ZQTESTD:Requests"), &idList, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        &propLists, &fieldStatus, &status);
         }},
        {"menu list", 20,
         [&] {
             return ZQGetListCharMenu(&control, 0, nullptr, nullptr, &propList, &names, &status);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        int before = Calls(c.proc);
        EXPECT_EQ(c.run(), ZQ_RETURN_ERROR);
        ASSERT_GE(status.numItems, 1u);  // the worst first
        EXPECT_EQ(status.statusList[0].messageNum, ZQ_ERROR_BAD_DATA_TYPE);
        EXPECT_STREQ(status.statusList[0].appendedText, "property 60010 holds an attachment");
        EXPECT_EQ(Calls(c.proc), before) << "nothing reached the server";
        Reset();
    }
    EXPECT_EQ(attach.loc.u.filename, std::string("/nonexistent/notes.txt"));
}

ZQTEST_IN_BOTH_MODES(WireValuesE2E);

}  // namespace
