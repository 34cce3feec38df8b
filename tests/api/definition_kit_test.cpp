// A wire list of field limits brought into the caller's layout in place: a plain limit keeps its
// values, and a selection list's query, whose qualifier the wire holds by pointer, gets it in
// place with the names and ids after it where the caller's record has them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <zq/release.h>

#include "api/definition_kit.h"

namespace {

TEST(LimitsToCaller, PlainLimitsStayAndAQueryListTakesItsQualifierInPlace) {
    auto *items = static_cast<ZqFieldLimitStruct15 *>(calloc(2, sizeof(ZqFieldLimitStruct15)));
    ASSERT_NE(items, nullptr);
    items[0].dataType = ZQ_DATA_TYPE_INTEGER;
    items[0].ZqFieldLimitStruct15_u.intLimits = {-5, 9};

    items[1].dataType = ZQ_DATA_TYPE_ENUM;
    ZqEnumLimitsStruct15 &wire = items[1].ZqFieldLimitStruct15_u.enumLimits;
    wire.listStyle = ZQ_ENUM_STYLE_QUERY;
    ZqEnumQueryStruct15 &q = wire.ZqEnumLimitsStruct15_u.queryList;
    strcpy(q.schema, "States");
    strcpy(q.server, "other");
    q.qualifier = static_cast<ZqQualifierStruct8 *>(calloc(1, sizeof(ZqQualifierStruct8)));
    ASSERT_NE(q.qualifier, nullptr);
    q.qualifier->operation = ZQ_COND_OP_FROM_FIELD;
    q.qualifier->ZqQualifierStruct8_u.fieldId = 7;
    q.nameField = 536870920;
    q.numberField = 536870921;

    ZqFieldLimitList15 list = {2, items};
    zqapi::LimitsToCaller(&list);
    ZQFieldLimitList mine;
    static_assert(sizeof mine == sizeof list);
    memcpy(&mine, &list, sizeof mine);

    ASSERT_EQ(mine.numItems, 2u);
    EXPECT_EQ(mine.fieldLimitList[0].dataType, unsigned(ZQ_DATA_TYPE_INTEGER));
    EXPECT_EQ(mine.fieldLimitList[0].u.intLimits.rangeLow, -5);
    EXPECT_EQ(mine.fieldLimitList[0].u.intLimits.rangeHigh, 9);

    const ZQFieldLimitStruct &sel = mine.fieldLimitList[1];
    ASSERT_EQ(sel.dataType, unsigned(ZQ_DATA_TYPE_ENUM));
    ASSERT_EQ(sel.u.enumLimits.listStyle, unsigned(ZQ_ENUM_STYLE_QUERY));
    const ZQEnumQueryStruct &query = sel.u.enumLimits.u.queryList;
    EXPECT_STREQ(query.schema, "States");
    EXPECT_STREQ(query.server, "other");
    EXPECT_EQ(query.qualifier.operation, unsigned(ZQ_COND_OP_FROM_FIELD));
    EXPECT_EQ(query.qualifier.u.fieldId, 7u);
    EXPECT_EQ(query.nameField, 536870920u);
    EXPECT_EQ(query.numberField, 536870921u);
    // The caller's release routine takes the whole list (the wire's qualifier block is gone).
    FreeZQFieldLimitList(&mine, FALSE);
}

}  // namespace
