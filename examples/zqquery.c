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
    if (example_status("parse", rc, &status) >= ZQ_RETURN_ERROR) {
        FreeZQQualifierStruct(&qualifier, FALSE); /* a partial tree may have been built */
        return rc;
    }
    printf("qualification %s (%d)\n", text, rc);
    ZQEntryListFieldStruct shown = {8, 40, " "};
    ZQEntryListFieldList fields = {1, &shown};
    ZQSortStruct byId = {1, 1}; /* field 1, ascending */
    ZQSortList sort = {1, &byId};
    ZQEntryListList list = {0, NULL}; /* FreeZQEntryListList releases it */
    unsigned int matches = 0;
    rc = ZQGetListEntry(control, kForm, &qualifier, &fields, &sort, 0, 0, FALSE, &list, &matches,
                        &status);
    if (example_status("list entries", rc, &status) < ZQ_RETURN_ERROR) {
        printf("  %u of %u match(es) (%d)\n", list.numItems, matches, rc);
        for (unsigned i = 0; i < list.numItems; ++i)
            printf("  %s  %s\n", list.entryList[i].entryId.entryIdList[0],
                   list.entryList[i].shortDesc ? list.entryList[i].shortDesc : "");
    }
    FreeZQEntryListList(&list, FALSE);
    FreeZQQualifierStruct(&qualifier, FALSE);
    return rc;
}

/* A faulty text, which the parser must refuse: its message's appended text shows where the
 * parser stopped. ZQ_RETURN_OK when it was refused. */
static int show_refusal(ZQControlStruct *control, const char *text) {
    ZQStatusList status = {0, NULL};
    ZQQualifierStruct qualifier;
    memset(&qualifier, 0, sizeof qualifier);
    int rc = ZQLoadZQQualifierStruct(control, kForm, NULL, text, &qualifier, &status);
    FreeZQQualifierStruct(&qualifier, FALSE);
    if (rc < ZQ_RETURN_ERROR) {
        example_messages(stderr, "parse", &status);
        fprintf(stderr, "parse of the faulty qualification %s did not fail (%d)\n", text, rc);
        return ZQ_RETURN_ERROR;
    }
    printf("qualification %s refused (%d):\n", text, rc);
    example_messages(stdout, "parse", &status);
    return ZQ_RETURN_OK;
}

int main(int argc, char **argv) {
    static char *descriptions[] = {"Printer on fire", "Printer out of paper", "Mouse stuck"};
    static const char *const texts[] = {
        "'Short Description' LIKE \"Printer%\"",
        "'Short Description' LIKE \"%paper%\" OR 'Short Description' = \"Mouse stuck\"",
        "NOT ('Short Description' LIKE \"%fire%\") AND 'Request ID' != \"\"",
        "'8' LIKE \"%o%\"", /* a field by its id */
    };
    int code = example_start(argc, argv, 2, 2, "<server> <password>");
    if (code >= 0) return code;
    ZQControlStruct control;
    if (example_open(argv[1], argv[2], &control) != 0) return 1;

    ZQEntryIdType ids[3];
    int created = 0, rc = 0;
    for (; created < 3; ++created) /* only the entries created are deleted below */
        if ((rc = example_create_entry(&control, kForm, descriptions[created], ids[created])) >=
            ZQ_RETURN_ERROR)
            break;
    for (size_t i = 0; i < sizeof texts / sizeof texts[0] && rc < ZQ_RETURN_ERROR; ++i)
        rc = list_matching(&control, texts[i]);

    if (rc < ZQ_RETURN_ERROR) rc = show_refusal(&control, "'Short Description' = ");

    for (int i = 0; i < created; ++i) {
        ZQStatusList status = {0, NULL};
        ZQEntryIdList entry = {1, &ids[i]};
        int deleted = ZQDeleteEntry(&control, kForm, &entry, 0, &status);
        if (example_status("delete entry", deleted, &status) >= ZQ_RETURN_ERROR)
            rc = deleted;
        else
            printf("deleted entry %s (%d)\n", ids[i], deleted);
    }
    return example_close(&control, rc < ZQ_RETURN_ERROR);
}
