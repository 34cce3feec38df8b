// libxml2 running out of memory while the companion writes: libxml2's allocator is replaced by
// one that refuses the n-th allocation, and a write is walked with every one of its allocations
// refused in turn. Each such write must fail with the out-of-memory message and leave the output
// document as it was; none may crash or report an incomplete document as written (LeakSanitizer
// checks that nothing is left behind).
#include <gtest/gtest.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlmemory.h>
#include <zq/zq.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/session_fixture.h"

namespace {

// libxml2's allocations since the count was reset, and the one to refuse (0: none).
long gAllocations = 0;
long gRefuse = 0;

bool Refused() {
    return ++gAllocations == gRefuse;
}
void *CountedMalloc(size_t size) {
    return Refused() ? nullptr : malloc(size);
}
void *CountedRealloc(void *block, size_t size) {
    return Refused() ? nullptr : realloc(block, size);
}
char *CountedStrdup(const char *text) {
    return Refused() ? nullptr : strdup(text);
}

void Quiet(void *, const char *, ...) {}

class XmlWriteFailures : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        ASSERT_EQ(xmlMemGet(&free_, &malloc_, &realloc_, &strdup_), 0);
        ASSERT_EQ(xmlMemSetup(free, CountedMalloc, CountedRealloc, CountedStrdup), 0);
        xmlSetGenericErrorFunc(nullptr, Quiet);  // libxml2 reports each refusal on stderr
    }
    void TearDown() override {
        xmlSetGenericErrorFunc(nullptr, nullptr);
        xmlMemSetup(free_, malloc_, realloc_, strdup_);
        SessionTest::TearDown();
    }
    // One write of the filter into a document of its own, with allocation n refused.
    int Write(long n, ZQXMLOutputDoc *out) {
        gAllocations = 0;
        gRefuse = n;
        int rc = ZQSetFilterToXML(&control, out, TRUE, const_cast<char *>("Filter One"), &order,
                                  &forms, &opSet, &enable, &query, &actions, nullptr,
                                  const_cast<char *>("help"), nullptr, owner, nullptr, nullptr,
                                  &props, nullptr, nullptr, nullptr, &status);
        gRefuse = 0;
        return rc;
    }

    xmlFreeFunc free_;
    xmlMallocFunc malloc_;
    xmlReallocFunc realloc_;
    xmlStrdupFunc strdup_;
    // A filter with a name list, a condition, an action and properties: elements, texts, lists
    // and the name attribute.
    unsigned int order = 500, opSet = 7, enable = 1;
    ZQNameType names[2] = {"HPD:Help Desk", "Other Form"};
    ZQNameList formNames = {2, names};
    ZQWorkflowConnectStruct forms = {1, {&formNames}};
    ZQRelOpStruct relation = {};
    ZQQualifierStruct sides[2] = {};
    ZQQualifierStruct query = {};
    ZQFilterActionStruct action = {};
    ZQFilterActionList actions = {1, &action};
    ZQPropStruct prop = {};
    ZQPropList props = {1, &prop};
    ZQAccessNameType owner = "Demo";

  public:
    XmlWriteFailures() {
        relation.operation = 1;
        relation.operandLeft.tag = ZQ_FIELD;
        relation.operandLeft.u.fieldId = 7;
        relation.operandRight.tag = ZQ_VALUE;
        relation.operandRight.u.value.dataType = ZQ_DATA_TYPE_CHAR;
        relation.operandRight.u.value.u.charVal = const_cast<char *>("Open & <new>");
        for (ZQQualifierStruct &side : sides) {
            side.operation = ZQ_COND_OP_REL_OP;
            side.u.relOp = &relation;
        }
        query.operation = ZQ_COND_OP_AND;
        query.u.andor = {&sides[0], &sides[1]};
        action.action = 2;
        action.u.message = {1, 10001, const_cast<char *>("Status is New")};
        prop.prop = 20;
        prop.value.dataType = ZQ_DATA_TYPE_INTEGER;
        prop.value.u.intVal = -5;
    }
};

TEST_F(XmlWriteFailures, EveryRefusedAllocationFailsTheWrite) {
    // The first write also sets up the parser once for the process; the document it gives is
    // the one every later write must give.
    ZQXMLOutputDoc whole = {ZQ_XML_DOC_CHAR_STR, {nullptr}};
    ASSERT_EQ(Write(0, &whole), ZQ_RETURN_OK);
    FreeZQStatusList(&status, FALSE);
    ASSERT_NE(whole.u.charBuffer, nullptr);
    const std::string expected = whole.u.charBuffer;
    EXPECT_NE(expected.find("Open &amp; &lt;new&gt;"), std::string::npos) << expected;
    FreeZQXMLOutputDoc(&whole, FALSE);

    long refused = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE(n);
        ZQXMLOutputDoc out = {ZQ_XML_DOC_CHAR_STR, {nullptr}};
        int rc = Write(n, &out);
        if (gAllocations < n) {
            // The write needed fewer allocations: nothing was refused, the same document.
            ASSERT_EQ(rc, ZQ_RETURN_OK);
            ASSERT_NE(out.u.charBuffer, nullptr);
            EXPECT_EQ(out.u.charBuffer, expected);
            FreeZQXMLOutputDoc(&out, FALSE);
            break;
        }
        ++refused;
        EXPECT_EQ(rc, ZQ_RETURN_ERROR);
        ASSERT_GE(status.numItems, 1u);
        EXPECT_EQ(status.statusList[0].messageNum, ZQ_ERROR_NO_MEMORY);
        EXPECT_EQ(out.u.charBuffer, nullptr) << "a failed write appended " << out.u.charBuffer;
        FreeZQStatusList(&status, FALSE);
        FreeZQXMLOutputDoc(&out, FALSE);
    }
    EXPECT_GT(refused, 20);
}

}  // namespace
