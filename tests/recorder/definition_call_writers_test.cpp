// The command writers of the image, overlay, cache-event and association calls: each call's
// arguments, all different, read back by the replay reader in the places of its grammar row.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "recorder/call_grammar.h"
#include "recorder/definition_call_writers.h"
#include "recorder_fixture.h"
#include "replay_reader.h"

namespace {

// These tests go round trip: a writer's text is parsed again and the parsed call is compared, so a
// check depends on the place an argument lands in and not on the exact lines. A call's name is
// held apart from its numbered items.
class DefinitionCallWriters : public RecorderTest {
  protected:
    void SetUp() override {
        RecorderTest::SetUp();
        Open(1);
    }
    // The one call the writer put down, read back.
    template <typename Write>
    replay::Call ReadBack(Write write) {
        std::string text = CommandLines(write);
        std::vector<replay::Call> calls;
        std::string error;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so can't
        // stand in a function that returns one. The text is streamed along to show what the reader
        // stumbled over.
        EXPECT_TRUE(replay::ReadCommandText(text, &calls, &error)) << error << "\n" << text;
        EXPECT_EQ(calls.size(), 1u) << text;
        // With nothing parsed, calls[0] would be out of range, so an empty call is returned
        // instead. The failure is already recorded by then, even for a caller that expects no
        // items.
        return calls.empty() ? replay::Call{} : calls[0];
    }
};

TEST_F(DefinitionCallWriters, ImageCallsPutEachArgumentInItsPlace) {
    unsigned char bytes[] = {1, 2, 0xff};
    ZQImageDataStruct image = {3, bytes};
    ZQValueStruct v = {};
    v.dataType = ZQ_DATA_TYPE_INTEGER;
    v.u.intVal = 5;
    // The property's tag comes back as the number of the one numbered entry in item 7.
    ZQPropStruct prop = {60020, v};
    ZQPropList props = {1, &prop};
    replay::Call set = ReadBack([&] {
        LogPrintSetImage("Logo", "Logo2", "png", "the description", &image, "the help", "Owner",
                         "the diary", &props, "label", nullptr);
    });
    // A wrong count has to end the test here, since the lines below index into the items.
    ASSERT_EQ(set.items.size(), 10u);
    EXPECT_EQ(set.name, "Logo");
    // The name is not an item, so the items start with the second argument: "Logo2" is 0 and
    // "label", the tenth argument, is 8.
    EXPECT_EQ(set.items[0].text, "Logo2");
    EXPECT_EQ(set.items[1].text, "png");
    EXPECT_EQ(set.items[2].text, "the description");
    EXPECT_TRUE(set.items[3].present);
    EXPECT_EQ(set.items[4].text, "the help");
    EXPECT_EQ(set.items[5].text, "Owner");
    EXPECT_EQ(set.items[6].text, "the diary");
    ASSERT_EQ(set.items[7].numbered.size(), 1u);
    EXPECT_EQ(set.items[7].numbered[0].number, 60020u);
    EXPECT_EQ(set.items[8].text, "label");

    replay::Call create = ReadBack([&] {
        LogPrintCreateImage("Logo", "png", nullptr, &image, nullptr, "Owner", nullptr, nullptr,
                            "label", nullptr);
    });
    // Creation has no new name, so the places move down by one against the change above: the owner
    // is item 4 here and 5 there. The NULL description (1) and NULL properties (6) still hold
    // their places, otherwise "Owner" would not be found at 4.
    ASSERT_EQ(create.items.size(), 9u);
    EXPECT_EQ(create.items[0].text, "png");
    EXPECT_FALSE(create.items[1].present);
    EXPECT_EQ(create.items[4].text, "Owner");
    EXPECT_FALSE(create.items[6].present);

    replay::Call del = ReadBack([] { LogPrintDeleteImage("Logo", TRUE, "label", nullptr); });
    ASSERT_EQ(del.items.size(), 3u);
    // The TRUE passed before the label takes item 0.
    EXPECT_EQ(del.items[1].text, "label");

    ZQNameType forms[] = {"A", "B"};
    ZQNameList formList = {2, forms};
    replay::Call list = ReadBack([&] { LogPrintGetListImage(&formList, 1234, "jpg"); });
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_TRUE(list.items[0].present);  // the forms, not all
    // Searching the tokens avoids relying on what precedes the names in the item. "B" is the last
    // form, so finding it shows that the list did not end after the first.
    EXPECT_NE(std::find(list.items[0].tokens.begin(), list.items[0].tokens.end(), "B"),
              list.items[0].tokens.end());
    EXPECT_EQ(list.items[1].number, 1234u);
    EXPECT_EQ(list.items[2].text, "jpg");

    replay::Call many = ReadBack([&] { LogGetMultipleImages(77, &formList); });
    // The time is read from the call's own number here, whereas the list call above gives 1234 as
    // its item 1.
    EXPECT_EQ(many.number, 77u);
}

TEST_F(DefinitionCallWriters, CacheEventsAndOverlays) {
    ZQInternalId ids[] = {3, 9};
    ZQInternalIdList idList = {2, ids};
    replay::Call events = ReadBack([&] { LogGetCacheEvent(&idList, 4); });
    ASSERT_EQ(events.items.size(), 2u);
    // The numbers hold the two ids without their count. The 4 arriving as the next item shows that
    // the reader stopped after exactly two ids.
    EXPECT_EQ(events.items[0].numbers, (std::vector<unsigned>{3, 9}));
    EXPECT_EQ(events.items[1].number, 4u);

    ZQOverlaidStruct filter = {};
    strcpy(filter.name, "Route");
    filter.objType = 5;
    replay::Call overlay = ReadBack([&] { LogCreateOverlay(&filter, "label"); });
    ASSERT_EQ(overlay.items.size(), 2u);
    EXPECT_EQ(overlay.items[1].text, "label");
    // Two objects go in, the first of them absent, and the label is still the second of two items:
    // a NULL object does not shift what follows it.
    replay::Call pair = ReadBack([&] { LogCreateOverlayFromObject(nullptr, &filter, "other"); });
    ASSERT_EQ(pair.items.size(), 2u);
    EXPECT_EQ(pair.items[1].text, "other");
    // A call without arguments still has to be there: ReadBack itself expects one call in the
    // text, so an empty text fails even though no items are wanted.
    EXPECT_EQ(ReadBack([] { LogPrintGetObjectChangeTimes(); }).items.size(), 0u);
}

TEST_F(DefinitionCallWriters, AssociationCallsPutEachArgumentInItsPlace) {
    ZQPKFKMappingInfoStruct pair = {536870913, 536870914};
    ZQAssociationMappingInfoStruct mapping = {};
    mapping.associationType = ZQ_ASSOCIATION_PKFK;
    mapping.u.pkFkMappingInfoList = {1, &pair};
    // Enable is passed to a change by pointer, so that NULL can mean "not set"; the creation
    // further down takes it as a plain number.
    unsigned enable = 1;
    replay::Call set = ReadBack([&] {
        LogSetAssociation("Assoc", "Assoc2", "P", "S", nullptr, nullptr, 1, &mapping, &enable, 2, 3,
                          "the description", "the help", "Owner", "the diary", nullptr, "label",
                          nullptr);
    });
    ASSERT_EQ(set.items.size(), 16u);
    EXPECT_EQ(set.name, "Assoc");
    // Item 0 is the key mapping, which puts the new name at 1.
    EXPECT_EQ(set.items[1].text, "Assoc2");
    // The written order differs from the argument order. The call passes enable, 2 and 3, but 3
    // comes back first at item 6, then enable at 7 and 2 at 8. The description is passed before
    // the help text, yet lands behind the label at 14.
    EXPECT_EQ(set.items[6].number, 3u);  // cardinality
    EXPECT_TRUE(set.items[7].present);   // enable
    EXPECT_EQ(set.items[8].number, 2u);  // enforcement
    EXPECT_EQ(set.items[9].text, "the help");
    EXPECT_EQ(set.items[10].text, "Owner");
    EXPECT_EQ(set.items[11].text, "the diary");
    EXPECT_EQ(set.items[13].text, "label");
    EXPECT_EQ(set.items[14].text, "the description");
    // A NULL enable is written as not set, never read.
    replay::Call unset = ReadBack([&] {
        LogSetAssociation("Assoc", nullptr, nullptr, nullptr, nullptr, nullptr, 1, &mapping,
                          nullptr, 0, 0, "d", nullptr, nullptr, nullptr, nullptr, "", nullptr);
    });
    // The count stays 16, so an absent enable keeps its item and the later places hold.
    ASSERT_EQ(unset.items.size(), 16u);
    EXPECT_FALSE(unset.items[7].present);

    // A change without a key mapping reads back whole, of either type: the items after the
    // mapping keep their places.
    for (unsigned type : {ZQ_ASSOCIATION_PKFK, ZQ_ASSOCIATION_FORM}) {
        SCOPED_TRACE(type);
        replay::Call bare = ReadBack([&] {
            LogSetAssociation("Assoc", nullptr, "P", nullptr, nullptr, nullptr, type, nullptr,
                              &enable, 2, 3, "the description", nullptr, "Owner", nullptr, nullptr,
                              "label", nullptr);
        });
        ASSERT_EQ(bare.items.size(), 16u);
        // Without a mapping the type argument decides the shape: a form association has two key
        // lists and gives "2", "0", "0", a PKFK one has a single list and gives "1", "0". A
        // missing zero would make the reader take the next item's line as a count.
        replay::Tokens noKeys =
            type == ZQ_ASSOCIATION_FORM ? replay::Tokens{"2", "0", "0"} : replay::Tokens{"1", "0"};
        EXPECT_EQ(bare.items[0].tokens, noKeys);
        // no association form qualifier
        if (type == ZQ_ASSOCIATION_FORM) {
            EXPECT_FALSE(bare.items[5].present);
        }
        EXPECT_EQ(bare.items[6].number, 3u);  // cardinality
        EXPECT_TRUE(bare.items[7].present);   // enable
        EXPECT_EQ(bare.items[8].number, 2u);  // enforcement
        EXPECT_EQ(bare.items[10].text, "Owner");
        EXPECT_EQ(bare.items[13].text, "label");
        EXPECT_EQ(bare.items[14].text, "the description");
    }
    // A change whose mapping is of another type than its association type argument reads back
    // whole: the mapping's type line tells which items follow.
    ZQRelOpStruct relOp = {};
    // The form mapping needs a real qualifier, here field 7 compared with field 8, so that item 5
    // can be seen as present below.
    relOp.operation = 1;
    relOp.operandLeft.tag = ZQ_FIELD;
    relOp.operandLeft.u.fieldId = 7;
    relOp.operandRight.tag = ZQ_FIELD;
    relOp.operandRight.u.fieldId = 8;
    ZQAssociationMappingInfoStruct formMapping = {};
    formMapping.associationType = ZQ_ASSOCIATION_FORM;
    ZQAssociationFormMappingInfoStruct &form = formMapping.u.associationFormMapping;
    strcpy(form.associationFormName, "Link");
    form.primaryToAssociationFormKeyMapping = {1, &pair};
    form.associationFormQual.operation = ZQ_COND_OP_REL_OP;
    form.associationFormQual.u.relOp = &relOp;
    struct Change {
        unsigned argument;
        const ZQAssociationMappingInfoStruct *mapping;
    };
    // In each row the argument disagrees with the mapping: PKFK with a form mapping, the form type
    // with a PKFK mapping, and 7, which is neither type.
    for (Change c : {Change{ZQ_ASSOCIATION_PKFK, &formMapping},
                     Change{ZQ_ASSOCIATION_FORM, &mapping}, Change{7, &formMapping}}) {
        SCOPED_TRACE(c.argument);
        replay::Call changed = ReadBack([&] {
            LogSetAssociation("Assoc", nullptr, "P", nullptr, nullptr, nullptr, c.argument,
                              c.mapping, &enable, 2, 3, "the description", nullptr, "Owner",
                              nullptr, nullptr, "label", nullptr);
        });
        ASSERT_EQ(changed.items.size(), 16u);
        // The expectation follows the mapping and ignores the argument: the first row passes PKFK
        // but has to read back with type line "2".
        bool formType = c.mapping->associationType == ZQ_ASSOCIATION_FORM;
        EXPECT_EQ(changed.items[0].tokens[0], formType ? "2" : "1");
        EXPECT_TRUE(changed.items[2].present);  // the form names
        // Three names in fixed places: the NULL secondary form is an empty token, and the third is
        // filled from the mapping, "Link" for a form mapping and empty for a PKFK one.
        EXPECT_EQ(changed.items[2].tokens, (replay::Tokens{"P", "", formType ? "Link" : ""}));
        // the association form's qualifier: there for a form mapping only
        EXPECT_EQ(changed.items[5].tokens.empty(), !formType);
        EXPECT_TRUE(!formType || changed.items[5].present);
        EXPECT_EQ(changed.items[6].number, 3u);  // cardinality
        EXPECT_EQ(changed.items[8].number, 2u);  // enforcement
        EXPECT_EQ(changed.items[10].text, "Owner");
        EXPECT_EQ(changed.items[13].text, "label");
        EXPECT_EQ(changed.items[14].text, "the description");
    }
    // A creation with the mapping, and without it of either type.
    struct Creation {
        unsigned type;
        const ZQAssociationMappingInfoStruct *mapping;
    };
    for (Creation c :
         {Creation{ZQ_ASSOCIATION_PKFK, &mapping}, Creation{ZQ_ASSOCIATION_PKFK, nullptr},
          Creation{ZQ_ASSOCIATION_FORM, nullptr}}) {
        // PKFK occurs twice in the rows, so the type alone would not tell which one failed.
        SCOPED_TRACE(testing::Message() << c.type << (c.mapping ? " with" : " without"));
        replay::Call made = ReadBack([&] {
            LogCreateAssociation("Assoc", "P", "S", nullptr, nullptr, c.type, c.mapping, 1, 2, 3,
                                 "the description", nullptr, "Owner", nullptr, nullptr, "label");
        });
        // All three rows give 18 items, so a missing mapping keeps its places here too.
        // Cardinality again comes before enable and enforcement, although 3 is passed after 1 and
        // 2, and the description is the last item.
        ASSERT_EQ(made.items.size(), 18u);
        EXPECT_EQ(made.items[0].number, c.type);
        EXPECT_EQ(made.items[2].text, "P");
        EXPECT_EQ(made.items[3].text, "S");
        EXPECT_EQ(made.items[9].number, 3u);   // cardinality
        EXPECT_EQ(made.items[10].number, 1u);  // enable
        EXPECT_EQ(made.items[11].number, 2u);  // enforcement
        EXPECT_EQ(made.items[13].text, "Owner");
        EXPECT_EQ(made.items[16].text, "label");
        EXPECT_EQ(made.items[17].text, "the description");
    }

    replay::Call list = ReadBack([] { LogGetListAssociation(50, "Form", 2, 3, 1, nullptr); });
    // The 50 is found twice, as the call's number and again as item 4 behind the four filters.
    EXPECT_EQ(list.number, 50u);
    ASSERT_EQ(list.items.size(), 6u);
    EXPECT_EQ(list.items[0].text, "Form");
    EXPECT_EQ(list.items[1].number, 2u);
    EXPECT_EQ(list.items[2].number, 3u);
    EXPECT_EQ(list.items[3].number, 1u);
    EXPECT_EQ(list.items[4].number, 50u);
    replay::Call del = ReadBack([] { LogDeleteAssociation("Assoc", 4, "label", nullptr); });
    ASSERT_EQ(del.items.size(), 3u);
    EXPECT_EQ(del.items[0].number, 4u);
}

}  // namespace
