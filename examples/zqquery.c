/* zqquery: a list query with a qualification text. It creates three entries on the form
 * "ZQTESTD:Requests", parses qualifications written as a user types them into qualifier trees
 * (on the client, against the form's field labels), lists the entries each one matches with
 * their short descriptions, shows the message a faulty text gives, and deletes the entries. */
#include "zqexample.h"

static char kForm[] = "ZQTESTD:Requests";

/* The entries that match text, sorted by request id, with field 8 as short description. */
static int list_matching(ZQControlStruct *control, const char *text) {
    ZQStatusList status = {0, NULL};
    ZQQualifierStruct qualifier; /* filled by the parser; FreeZQQualifierStruct releases it */
    memset(&qualifier, 0, sizeof qualifier);
    int rc = ZQLoadZQQualifierStruct(control, kForm, NULL, text, &qualifier, &status);
    example_status("parse", rc, &status);
    printf("qualification %s (%d)\n", text, rc);
    if (rc >= ZQ_RETURN_ERROR) {
        FreeZQQualifierStruct(&qualifier, FALSE); /* a partial tree may have been built */
        return rc;
    }
    ZQEntryListFieldStruct shown = {8, 40, " "};
    ZQEntryListFieldList fields = {1, &shown};
    ZQSortStruct byId = {1, 1}; /* field 1, ascending */
    ZQSortList sort = {1, &byId};
    ZQEntryListList list = {0, NULL}; /* FreeZQEntryListList releases it */
    unsigned int matches = 0;
    rc = ZQGetListEntry(control, kForm, &qualifier, &fields, &sort, 0, 0, FALSE, &list, &matches,
                        &status);
    example_status("list entries", rc, &status);
    printf("  %u of %u match(es) (%d)\n", list.numItems, matches, rc);
    for (unsigned i = 0; i < list.numItems; ++i)
        printf("  %s  %s\n", list.entryList[i].entryId.entryIdList[0],
               list.entryList[i].shortDesc ? list.entryList[i].shortDesc : "");
    FreeZQEntryListList(&list, FALSE);
    FreeZQQualifierStruct(&qualifier, FALSE);
    return rc;
}

int main(int argc, char **argv) {
    static char *descriptions[] = {"Printer on fire", "Printer out of paper", "Mouse stuck"};
    static const char *const texts[] = {
        "'Short Description' LIKE \"Printer%\"",
        "'Short Description' LIKE \"%paper%\" OR 'Short Description' = \"Mouse stuck\"",
        "NOT ('Short Description' LIKE \"%fire%\") AND 'Request ID' != \"\"",
        "'8' LIKE \"%o%\"", /* a field by its id */
    };
    ZQControlStruct control;
    if (example_open(argc, argv, &control) != 0) return 1;

    ZQEntryIdType ids[3];
    int created = 0, rc = 0;
    for (; created < 3 && rc < ZQ_RETURN_ERROR; ++created)
        rc = example_create_entry(&control, kForm, descriptions[created], ids[created]);
    for (size_t i = 0; i < sizeof texts / sizeof texts[0] && rc < ZQ_RETURN_ERROR; ++i)
        rc = list_matching(&control, texts[i]);

    /* A faulty text: the appended text shows where the parser stopped. */
    if (rc < ZQ_RETURN_ERROR && list_matching(&control, "'Short Description' = ") < ZQ_RETURN_ERROR)
        rc = ZQ_RETURN_ERROR; /* the parser should have refused it */

    for (int i = 0; i < created; ++i) {
        ZQStatusList status = {0, NULL};
        ZQEntryIdList entry = {1, &ids[i]};
        int deleted = ZQDeleteEntry(&control, kForm, &entry, 0, &status);
        example_status("delete entry", deleted, &status);
        printf("deleted entry %s (%d)\n", ids[i], deleted);
        if (deleted >= ZQ_RETURN_ERROR) rc = deleted;
    }
    return example_close(&control, rc < ZQ_RETURN_ERROR);
}
