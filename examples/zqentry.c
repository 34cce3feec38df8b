/* zqentry: one entry's round trip on the form "ZQTESTD:Requests": create it with a short
 * description (field 8), read it back, change the description, read it again, delete it. */
#include "zqexample.h"

static char kForm[] = "ZQTESTD:Requests";

/* Reads every field of the entry and prints the texts and numbers among them. */
static int show_entry(ZQControlStruct *control, ZQEntryIdList *entry) {
    ZQStatusList status = {0, NULL};
    ZQFieldValueList got = {0, NULL}; /* the call fills it; FreeZQFieldValueList releases it */
    int rc = ZQGetEntry(control, kForm, entry, NULL, &got, &status);
    if (example_status("get entry", rc, &status) < ZQ_RETURN_ERROR) {
        printf("entry %s (%d):\n", entry->entryIdList[0], rc);
        for (unsigned i = 0; i < got.numItems; ++i) {
            const ZQFieldValueStruct *f = &got.fieldValueList[i];
            if (f->value.dataType == ZQ_DATA_TYPE_CHAR)
                printf("  field %u: \"%s\"\n", (unsigned)f->fieldId, f->value.u.charVal);
            else if (f->value.dataType == ZQ_DATA_TYPE_INTEGER)
                printf("  field %u: %ld\n", (unsigned)f->fieldId, (long)f->value.u.intVal);
            else if (f->value.dataType == ZQ_DATA_TYPE_TIME)
                printf("  field %u: time %lld\n", (unsigned)f->fieldId,
                       (long long)f->value.u.timeVal);
        }
    }
    FreeZQFieldValueList(&got, FALSE);
    return rc;
}

static int round_trip(ZQControlStruct *control) {
    ZQStatusList status = {0, NULL};
    ZQEntryIdType id = ""; /* the new entry's id (zqexample.h shows how its values are filled) */
    int rc = example_create_entry(control, kForm, "Printer on fire", id);
    if (rc >= ZQ_RETURN_ERROR) return rc;

    ZQEntryIdList entry = {1, &id}; /* an entry of a plain form has one id */
    if ((rc = show_entry(control, &entry)) >= ZQ_RETURN_ERROR) return rc;

    /* The fields to change: field id, then the value with its data type and the member of the
     * union that type uses. Input records stay the caller's. */
    ZQFieldValueStruct description;
    memset(&description, 0, sizeof description);
    description.fieldId = 8;
    description.value.dataType = ZQ_DATA_TYPE_CHAR;
    description.value.u.charVal = "Printer cooled down";
    ZQFieldValueList values = {1, &description};
    rc = ZQSetEntry(control, kForm, &entry, &values, 0, 0, &status);
    if (example_status("set entry", rc, &status) >= ZQ_RETURN_ERROR) return rc;
    printf("changed entry %s (%d)\n", id, rc);
    if ((rc = show_entry(control, &entry)) >= ZQ_RETURN_ERROR) return rc;

    rc = ZQDeleteEntry(control, kForm, &entry, 0, &status);
    if (example_status("delete entry", rc, &status) < ZQ_RETURN_ERROR)
        printf("deleted entry %s (%d)\n", id, rc);
    return rc;
}

int main(int argc, char **argv) {
    int code = example_start(argc, argv, 2, 2, "<server> <password>");
    if (code >= 0) return code;
    ZQControlStruct control;
    if (example_open(argv[1], argv[2], &control) != 0) return 1;
    int rc = round_trip(&control);
    return example_close(&control, rc < ZQ_RETURN_ERROR);
}
