// End-to-end tests of the association calls against zqtestd, clear and encrypted: both kinds of
// key mapping written and read back (one and many), the change masks, the change test, the
// checks that send nothing, the whole key-mapping output cleared on entry, and servers older
// than the calls refused before any request.
#include <stdio.h>

#include <string>
#include <vector>

#include "core/connection.h"
#include "core/session.h"
#include "definitions_e2e.h"

namespace {

using zqdefs::DefinitionsE2E;

// Drives the association calls through a live session and judges them from three sides: what the
// call returns, what the server recorded as the request's argument, and what a later read gives
// back. The fixture prepares one mapping of each kind before each test, and the tests create their
// associations from these, then read, change, list or delete them. Control, status and server are
// shared state, so Reset stands between calls and the memory of one result is released before its
// variable is used again. Two tests go further: one reads the client's result log after ending the
// session, the other edits the session's own connection records.
constexpr int kCreate = 199, kSet = 200, kGetMultiple = 203;

// Both mappings borrow their key pairs from the pairs member instead of owning copies. They
// therefore hold as long as the fixture does and must not be given to the FreeZQ functions, which
// are for results that a call allocated.
class AssociationE2E : public DefinitionsE2E {
  protected:
    // Gives each mapping its own use of the same two pairs: direct lists both, while viaForm
    // points at pairs[0] for the primary side and pairs[1] for the secondary, one item each. The
    // read-back checks rest on these numbers, so 536870914 is the foreign key of pairs[0] and 8
    // the primary key of pairs[1].
    void SetUp() override {
        pairs[0] = {536870913, 536870914};
        pairs[1] = {8, 9};
        direct.associationType = ZQ_ASSOCIATION_PKFK;
        direct.u.pkFkMappingInfoList = {2, pairs};
        viaForm.associationType = ZQ_ASSOCIATION_FORM;
        ZQAssociationFormMappingInfoStruct &f = viaForm.u.associationFormMapping;
        strcpy(f.associationFormName, "Link");
        f.primaryToAssociationFormKeyMapping = {1, &pairs[0]};
        f.secondaryToAssociationFormKeyMapping = {1, &pairs[1]};
        f.associationFormQual.operation = ZQ_COND_OP_FROM_FIELD;
        f.associationFormQual.u.fieldId = 7;
    }
    // Takes the type argument from the mapping itself, so the two cannot disagree. The other
    // values are fixed, and tests compare against them: enable 1, enforcement 1, cardinality 2,
    // "describes" and "helps". The qualifiers and the owner go in as null. The call's result is
    // returned and its messages stay in status until the next Reset.
    int Create(const char *name, ZQAssociationMappingInfoStruct *mapping) {
        return ZQCreateAssociation(&control, const_cast<char *>(name),
                                   const_cast<char *>("Incident"), const_cast<char *>("Person"),
                                   nullptr, nullptr, mapping->associationType, mapping, 1, 1, 2,
                                   const_cast<char *>("describes"), const_cast<char *>("helps"),
                                   nullptr, nullptr, nullptr, nullptr, &status);
    }
    ZQPKFKMappingInfoStruct pairs[2];
    ZQAssociationMappingInfoStruct direct = {}, viaForm = {};
};

// Follows both associations through their whole life: create, read one, read several by name, read
// all, list by form, delete. Later steps count on the earlier ones, for instance the counts of 2
// hold only while both still exist.
TEST_P(AssociationE2E, BothMappingsReadBack) {
    Open();
    ASSERT_EQ(Create("Direct", &direct), 0);
    Reset();
    ASSERT_EQ(Create("ViaForm", &viaForm), 0);
    Reset();

    char primary[255], secondary[255], owner[255];
    ZQAssociationMappingInfoStruct mapping;
    memset(&mapping, 0x5a, sizeof mapping);  // the whole output is cleared first
    // 9 is a value that no association here was created with, so an output left unwritten fails
    // its comparison below instead of passing by luck.
    unsigned enable = 9, enforcement = 9, cardinality = 9;
    char *description = nullptr, *helpText = nullptr;
    ASSERT_EQ(ZQGetAssociation(&control, const_cast<char *>("ViaForm"), primary, secondary, nullptr,
                               nullptr, &mapping, &enable, &enforcement, &cardinality, &description,
                               &helpText, nullptr, owner, nullptr, nullptr, nullptr, &status),
              0);
    EXPECT_STREQ(primary, "Incident");
    EXPECT_STREQ(secondary, "Person");
    // Create passed no owner, so this name was filled in for the session and not sent by the test.
    EXPECT_STREQ(owner, "Demo");
    EXPECT_EQ(enable, 1u);
    EXPECT_EQ(enforcement, 1u);
    EXPECT_EQ(cardinality, 2u);
    EXPECT_STREQ(description, "describes");
    EXPECT_STREQ(helpText, "helps");
    // An assertion, not an expectation: the type decides which union member holds data, and
    // reading the form mapping of another kind would misread its bytes.
    ASSERT_EQ(mapping.associationType, 2u);
    const ZQAssociationFormMappingInfoStruct &f = mapping.u.associationFormMapping;
    EXPECT_STREQ(f.associationFormName, "Link");
    // The count has to be asserted before item 0 is touched, since an empty list has no item to
    // read.
    ASSERT_EQ(f.primaryToAssociationFormKeyMapping.numItems, 1u);
    EXPECT_EQ(f.primaryToAssociationFormKeyMapping.zqPKFKMappingInfoList[0].foreignKeyFieldId,
              536870914u);
    ASSERT_EQ(f.secondaryToAssociationFormKeyMapping.numItems, 1u);
    EXPECT_EQ(f.associationFormQual.operation, ZQ_COND_OP_FROM_FIELD);
    EXPECT_EQ(f.associationFormQual.u.fieldId, 7u);
    // The mapping is a local variable, so what it points to is released and the structure itself
    // is not. The reference f looks into it and must not be used after this.
    FreeZQAssociationMappingStruct(&mapping, FALSE);
    free(description);
    free(helpText);
    Reset();

    // The missing name stands in the middle on purpose: results have to keep the positions of the
    // names, so a list that dropped it would put ViaForm at index 1 and not 2.
    ZQNameType names[] = {"Direct", "Nothing", "ViaForm"};
    ZQNameList nameList = {3, names};
    ZQBooleanList exist = {0, nullptr};
    ZQAssociationMappingInfoList mappings = {0, nullptr};
    ZQTextStringList descriptions = {0, nullptr};
    ZQAccessNameList owners = {0, nullptr};
    ASSERT_EQ(ZQGetMultipleAssociations(&control, 0, &nameList, &exist, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, &mappings, nullptr, nullptr, nullptr,
                                        &descriptions, nullptr, nullptr, &owners, nullptr, nullptr,
                                        nullptr, &status),
              0);
    // Three names give three items, with index 1 marked as not existing. The other lists keep the
    // same length, which is why index 2 is still ViaForm in each of them.
    ASSERT_EQ(exist.numItems, 3u);
    EXPECT_FALSE(exist.booleanList[1]);
    ASSERT_EQ(mappings.numItems, 3u);
    const ZQAssociationMappingInfoStruct &d = mappings.associationMappingInfoList[0];
    ASSERT_EQ(d.associationType, 1u);
    ASSERT_EQ(d.u.pkFkMappingInfoList.numItems, 2u);
    EXPECT_EQ(d.u.pkFkMappingInfoList.zqPKFKMappingInfoList[1].primaryKeyFieldID, 8u);
    EXPECT_STREQ(
        mappings.associationMappingInfoList[2].u.associationFormMapping.associationFormName,
        "Link");
    ASSERT_EQ(descriptions.numItems, 3u);
    EXPECT_STREQ(descriptions.stringList[2], "describes");
    ASSERT_EQ(owners.numItems, 3u);
    EXPECT_STREQ(owners.nameList[0], "Demo");
    // exist takes the next call's result as well, so its present contents have to be released
    // first or they would be lost.
    FreeZQBooleanList(&exist, FALSE);
    FreeZQAssociationMappingList(&mappings, FALSE);
    FreeZQTextStringList(&descriptions, FALSE);
    FreeZQAccessNameList(&owners, FALSE);
    Reset();
    // No names: all of them, asked for with an empty list.
    ASSERT_EQ(
        ZQGetMultipleAssociations(&control, 0, nullptr, &exist, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr, &status),
        0);
    // With no names given, the length comes from what the server holds: Direct and ViaForm, hence
    // 2.
    EXPECT_EQ(exist.numItems, 2u);
    FreeZQBooleanList(&exist, FALSE);
    Reset();
    ZqGetMultipleAssociations21In asked;
    // Decoding with an XDR routine allocates the strings and lists inside the structure. Release
    // is therefore handed the same routine, and must come after the last look at the fields.
    ASSERT_TRUE(LastArgument(kGetMultiple, zqplain_xdr_ZqGetMultipleAssociations21In, &asked));
    EXPECT_EQ(asked.nameList.ZqNameList15_len, 0u);
    // 0x81 is the two bits 0x80 and 0x1, although exist is the only output this call was given.
    EXPECT_EQ(asked.mask, 0x81u);
    Release(zqplain_xdr_ZqGetMultipleAssociations21In, &asked);

    ZQNameList list = {0, nullptr};
    // Person is the secondary form of both associations, so both names come back.
    ASSERT_EQ(ZQGetListAssociation(&control, 0, 0, const_cast<char *>("Person"), nullptr, 0, 0,
                                   &list, &status),
              0);
    EXPECT_EQ(list.numItems, 2u);
    FreeZQNameList(&list, FALSE);
    Reset();
    ASSERT_EQ(ZQDeleteAssociation(&control, const_cast<char *>("Direct"), 0, nullptr, &status), 0);
    Reset();
    // The same delete again has to fail, with message 9965, which shows that the first one really
    // removed the association.
    EXPECT_EQ(ZQDeleteAssociation(&control, const_cast<char *>("Direct"), 0, nullptr, &status), 2);
    EXPECT_TRUE(Has(9965));
    Reset();
    EXPECT_EQ(server.Stop(), 0);
}

// Looks at the requests as the server received them, then confirms the change by reading the
// association under its new name. The second half makes calls that must be turned down before
// anything is sent.
TEST_P(AssociationE2E, ChangesSendTheirMask) {
    Open();
    ASSERT_EQ(Create("A", &direct), 0);
    Reset();
    ZqCreateAssociation21In created;
    ASSERT_TRUE(LastArgument(kCreate, zqplain_xdr_ZqCreateAssociation21In, &created));
    EXPECT_EQ(created.keyMapping.associationType, 1u);
    EXPECT_EQ(created.keyMapping.ZqAssociationMapping21_u.pkFkMapping.ZqPkFkMappingList21_len, 2u);
    // A null qualifier travels as operation 0 and a null owner as an empty string, so the request
    // has a value in place of each omitted argument.
    EXPECT_EQ(created.primaryFormQual.operation, 0u);
    EXPECT_STREQ(created.owner, "");
    Release(zqplain_xdr_ZqCreateAssociation21In, &created);

    // Enable is passed by pointer, which lets a change to 0 be told from no change: here it points
    // at 0, while the later call that changes nothing passes null.
    unsigned enable = 0;
    ASSERT_EQ(ZQSetAssociation(&control, const_cast<char *>("A"), const_cast<char *>("B"), nullptr,
                               nullptr, nullptr, nullptr, ZQ_ASSOCIATION_FORM, &viaForm, &enable, 2,
                               0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &status),
              0);
    Reset();
    ZqSetAssociation21In set;
    ASSERT_TRUE(LastArgument(kSet, zqplain_xdr_ZqSetAssociation21In, &set));
    // The bits add up to 0x3d, and the comparison is exact: one more, set for an argument that was
    // null, would fail it. The null help text below still arrives as an empty string, so the field
    // alone does not show whether a change was meant.
    EXPECT_EQ(set.mask, 0x1u | 0x4 | 0x8 | 0x10 | 0x20);
    EXPECT_STREQ(set.newName, "B");
    // The type was passed as ZQ_ASSOCIATION_FORM, yet this field goes out as 0; the form mapping
    // itself travels in keyMapping.
    EXPECT_EQ(set.associationType, 0u);
    EXPECT_STREQ(set.keyMapping.ZqAssociationMapping21_u.associationFormMapping.associationFormName,
                 "Link");
    EXPECT_STREQ(set.helpText, "");
    Release(zqplain_xdr_ZqSetAssociation21In, &set);
    ZQAssociationMappingInfoStruct mapping;
    // 5 is neither the created value 1 nor the new value 0, so a pass proves that the call wrote
    // it.
    unsigned gotEnable = 5;
    ASSERT_EQ(ZQGetAssociation(&control, const_cast<char *>("B"), nullptr, nullptr, nullptr,
                               nullptr, &mapping, &gotEnable, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, &status),
              0);
    // The association was created with type 1, so 2 shows that the change replaced one kind of
    // mapping with the other.
    EXPECT_EQ(mapping.associationType, 2u);
    EXPECT_EQ(gotEnable, 0u);
    FreeZQAssociationMappingStruct(&mapping, FALSE);
    Reset();

    // One set request has already gone out, so the check compares with this count and not with
    // zero. The new name in the call below equals the current one and does not count as a change
    // either.
    int before = Calls(kSet);
    // Only the type (and a label) given: nothing to change.
    EXPECT_EQ(
        ZQSetAssociation(&control, const_cast<char *>("B"), const_cast<char *>("B"), nullptr,
                         nullptr, nullptr, nullptr, 2, nullptr, nullptr, 0, 0, nullptr, nullptr,
                         nullptr, nullptr, nullptr, const_cast<char *>("label"), &status),
        1);
    EXPECT_TRUE(Has(54));
    Reset();
    EXPECT_EQ(Calls(kSet), before);
    // A null output list is the mistake under test: the call returns 2 with message 105, and no
    // request numbered 204 may appear in the server's log.
    ZQNameList *none = nullptr;
    EXPECT_EQ(ZQGetListAssociation(&control, 0, 0, nullptr, nullptr, 0, 0, none, &status), 2);
    EXPECT_TRUE(Has(105));
    Reset();
    EXPECT_EQ(Calls(204), 0);
    EXPECT_EQ(server.Stop(), 0);
}

// Reads the file in pieces of up to 4096 bytes, so 5000 bytes take two reads of 4096 and 904, and
// a third that returns 0 ends the loop. A file that cannot be opened gives an empty string, which
// the caller notices when its search finds nothing.
std::string FileText(const std::string &path) {
    std::string text;
    if (FILE *f = fopen(path.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
        fclose(f);
    }
    return text;
}

// The result block of a read of many prints, for each association the call returned, every
// attribute asked for; one that does not exist only its name and that it does not.
TEST_P(AssociationE2E, ReadOfManyPrintsEveryAttributeOfEachAssociation) {
    Open({}, true);
    ASSERT_EQ(Create("Direct", &direct), 0);
    Reset();
    ASSERT_EQ(Create("ViaForm", &viaForm), 0);
    Reset();
    ZQNameType names[] = {"Direct", "Nothing", "ViaForm"};
    ZQNameList nameList = {3, names};
    // An output list is passed for each attribute because the expected text below contains all of
    // them.
    ZQBooleanList exist = {}, enables = {};
    ZQNameList assocNames = {}, primaries = {}, secondaries = {};
    ZQQualifierList primaryQuals = {}, secondaryQuals = {};
    ZQAssociationMappingInfoList mappings = {};
    ZQUnsignedIntList enforcements = {}, cardinalities = {};
    ZQTextStringList descriptions = {}, helpTexts = {}, diaries = {};
    ZQTimestampList times = {};
    ZQAccessNameList owners = {}, changers = {};
    ZQPropListList props = {};
    ASSERT_EQ(
        ZQGetMultipleAssociations(&control, 0, &nameList, &exist, &assocNames, &primaries,
                                  &secondaries, &primaryQuals, &secondaryQuals, &mappings, &enables,
                                  &enforcements, &cardinalities, &descriptions, &helpTexts, &times,
                                  &owners, &changers, &diaries, &props, &status),
        0);
    FreeZQBooleanList(&exist, FALSE);
    FreeZQBooleanList(&enables, FALSE);
    FreeZQNameList(&assocNames, FALSE);
    FreeZQNameList(&primaries, FALSE);
    FreeZQNameList(&secondaries, FALSE);
    FreeZQQualifierList(&primaryQuals, FALSE);
    FreeZQQualifierList(&secondaryQuals, FALSE);
    FreeZQAssociationMappingList(&mappings, FALSE);
    FreeZQUnsignedIntList(&enforcements, FALSE);
    FreeZQUnsignedIntList(&cardinalities, FALSE);
    FreeZQTextStringList(&descriptions, FALSE);
    FreeZQTextStringList(&helpTexts, FALSE);
    FreeZQTextStringList(&diaries, FALSE);
    FreeZQTimestampList(&times, FALSE);
    FreeZQAccessNameList(&owners, FALSE);
    FreeZQAccessNameList(&changers, FALSE);
    FreeZQPropListList(&props, FALSE);
    Reset();
    // The session is ended before its log is read, and the id is cleared so that control does not
    // go on naming a session that is over.
    ZQTermination(&control, &status);
    control.sessionId = 0;

    std::string results = FileText(ResultLog());
    // The header includes the return code, so a failed read does not match. Its position becomes
    // the start of the later searches, which keeps text logged earlier, such as that of the two
    // creates, from satisfying them.
    size_t block = results.find("ZQGetMultipleAssociations results\nReturn Code: OK\n");
    ASSERT_NE(block, std::string::npos) << results;
    // Each piece in this order, the next looked for after the one before.
    auto inOrder = [&](const std::vector<std::string> &pieces) {
        // Returns an empty string when all pieces are found, otherwise a message naming the first
        // that is not. The search position moves past each match, so "Cardinality: 2" for the
        // second association has to be found a second time and cannot be met by the first one's
        // line.
        size_t at = block;
        for (const std::string &piece : pieces) {
            size_t found = results.find(piece, at);
            if (found == std::string::npos) return "missing or out of order: " + piece;
            at = found + piece.size();
        }
        return std::string();
    };
    // Both associations were made by Create with the same values, so one list of 13 pieces serves
    // for both. Pieces that stop after their label, such as the update time, check only that the
    // attribute is printed, as its value is not fixed here.
    const std::vector<std::string> item = {"   Exists?: TRUE\n",
                                           "Primary Form Name: Incident\n",
                                           "Secondary Form Name: Person\n",
                                           "ASSOCIATION Type: ",
                                           "Cardinality: 2\n",
                                           "Enable Flag: 1\n",
                                           "Enforcement: 1\n",
                                           "   Help Text: helps\n",
                                           "   Last Update Time: ",
                                           "   Owner: Demo\n",
                                           "   Last Changed: ",
                                           "   Change Diary:",
                                           "Description: describes\n"};
    // The full sequence is 31 pieces: a name and 13 attributes for Direct, three lines that lead
    // from the missing name to ViaForm, 13 attributes again, and the status line that follows the
    // results.
    std::vector<std::string> all = {"Association Name: Direct\n"};
    all.insert(all.end(), item.begin(), item.end());
    for (const char *piece :
         {"Association Name: Nothing\n", "   Exists?: FALSE\n", "Association Name: ViaForm\n"})
        all.push_back(piece);
    all.insert(all.end(), item.begin(), item.end());
    all.push_back("Status List: 0 items");
    EXPECT_EQ(inOrder(all), "") << results.substr(block);
    // The missing one prints nothing past whether it exists.
    const std::string missing =
        "Association Name: Nothing\n   Exists?: FALSE\n"
        "Association Name: ViaForm\n";
    // The ordered search allows other text between its pieces. This one looks for the three lines
    // as a single string, so anything printed between them makes it fail.
    EXPECT_NE(results.find(missing, block), std::string::npos) << results.substr(block);
    // The mappings of both kinds.
    EXPECT_NE(results.find("PKFK Association Info:", block), std::string::npos);
    EXPECT_NE(results.find("External Association Info:", block), std::string::npos);
    EXPECT_EQ(server.Stop(), 0);
}

// Once the session knows the server speaks an older protocol, no association request goes out.
// (No call steps down to version 20 yet, so the session is told by hand what it would learn.)
TEST_P(AssociationE2E, OlderServersAreRefusedWithoutARequest) {
    // A request has to succeed first, so that the session has a server socket and connections
    // whose recorded version can be changed.
    Open();
    unsigned int option = 4;
    ZQServerInfoRequestList request = {1, &option};
    ZQServerInfoList info = {0, nullptr};
    ASSERT_EQ(ZQGetServerInfo(&control, &request, &info, &status), 0);
    FreeZQServerInfoList(&info, FALSE);
    Reset();
    ZQSessionControlBlock *s = GetSessionControlBlockPtr(&control, nullptr);
    ZQServerSocket *sock = GetServerSocketPtr(s, control.server);
    ASSERT_NE(sock, nullptr);
    // The version is recorded both on the server socket and on each connection, so both are set.
    // Queues without a connection have a null slot and are skipped.
    sock->rpcVersion = 20;
    for (unsigned q = 0; q < ZQ_QUEUE_COUNT; ++q)
        if (s->connectionPtr[q]) s->connectionPtr[q]->protocolVersion = 20;

    EXPECT_EQ(Create("A", &direct), 2);
    EXPECT_TRUE(Has(288));
    Reset();
    ZQAssociationMappingInfoStruct mapping;
    // The fill stands for whatever a caller's memory held before. The call fails, yet type and
    // list pointer must come back as zero, so no stray pointer is left for a later free to follow.
    memset(&mapping, 0x5a, sizeof mapping);
    EXPECT_EQ(ZQGetAssociation(&control, const_cast<char *>("A"), nullptr, nullptr, nullptr,
                               nullptr, &mapping, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, &status),
              2);
    EXPECT_TRUE(Has(288));
    EXPECT_EQ(mapping.associationType, 0u);  // cleared whole on entry
    EXPECT_EQ(mapping.u.pkFkMappingInfoList.zqPKFKMappingInfoList, nullptr);
    Reset();
    ZQNameList list = {0, nullptr};
    EXPECT_EQ(ZQGetListAssociation(&control, 0, 0, nullptr, nullptr, 0, 0, &list, &status), 2);
    EXPECT_TRUE(Has(288));
    Reset();
    EXPECT_EQ(ZQDeleteAssociation(&control, const_cast<char *>("A"), 0, nullptr, &status), 2);
    Reset();
    // Covers the whole range 199 to 204, which includes the create, set and read-many numbers
    // named at the top. The server info request made earlier lies outside it and does not disturb
    // the zero counts.
    for (int proc = 199; proc <= 204; ++proc) EXPECT_EQ(Calls(proc), 0) << proc;
    EXPECT_EQ(server.Stop(), 0);
}

// TEST_P bodies run only for the parameters supplied to their fixture, so the tests above depend
// on this line to run at all.
ZQ_DEFINITION_MODES(AssociationE2E);

}  // namespace
