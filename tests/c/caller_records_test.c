/* An application's own records given to calls whose argument checks normalise them: the checks
 * change what they must and release nothing. Each call fails at a later bad item, so no server
 * is needed; built as C against libzqapi.so and run under the sanitizers in their build. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <zq/zq.h>

static int failures = 0;

static void Expect(int ok, const char *what) {
    if (ok) return;
    fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
}

/* A currency value without its amount text, then a value of no data type, which the check
 * refuses: the currency becomes a NULL value and its record stays the application's. */
static void CurrencyWithoutAmount(ZQControlStruct *control, ZQCurrencyStruct *currency) {
    ZQStatusList status = {0, NULL};
    ZQEntryIdType id = "000000000000001";
    ZQEntryIdList ids = {1, &id};
    ZQFieldValueStruct values[2];
    ZQFieldValueList fields = {2, values};
    memset(values, 0, sizeof values);
    values[0].fieldId = 536870913;
    values[0].value.dataType = ZQ_DATA_TYPE_CURRENCY;
    values[0].value.u.currencyVal = currency;
    values[1].fieldId = 536870914;
    values[1].value.dataType = 99;
    Expect(ZQSetEntry(control, "Form", &ids, &fields, 0, 0, &status) == ZQ_RETURN_ERROR,
           "the value of no data type is refused");
    Expect(values[0].value.dataType == ZQ_DATA_TYPE_NULL, "the currency became a NULL value");
    Expect(values[0].value.u.currencyVal == currency, "the currency record is left in place");
    Expect(strcmp(currency->currencyCode, "EUR") == 0, "the currency record is untouched");
    FreeZQStatusList(&status, FALSE);
}

/* A notify action whose field-list type takes no list, then an action of no kind: the list's
 * count goes to 0 and its array stays in the record, the application's. */
static void NotifyWithoutFieldList(ZQControlStruct *control) {
    ZQStatusList status = {0, NULL};
    ZQInternalId fieldIds[2] = {536870913, 536870914};
    ZQFilterActionStruct actions[2];
    ZQFilterActionList list = {2, actions};
    memset(actions, 0, sizeof actions);
    actions[0].action = ZQ_FILTER_ACTION_NOTIFY;
    actions[0].u.notify.notifyMechanism = 1;
    actions[0].u.notify.notifyText = "text";
    actions[0].u.notify.subjectText = "subject";
    actions[0].u.notify.fieldIdListType = 0;
    actions[0].u.notify.fieldIdList.numItems = 2;
    actions[0].u.notify.fieldIdList.internalIdList = fieldIds;
    actions[1].action = 0;
    Expect(ZQSetFilter(control, "Filter", NULL, NULL, NULL, NULL, NULL, NULL, &list, NULL, NULL,
                       NULL, NULL, NULL, NULL, NULL, NULL, &status) == ZQ_RETURN_ERROR,
           "the action of no kind is refused");
    Expect(actions[0].u.notify.fieldIdList.numItems == 0, "the field list is emptied");
    Expect(actions[0].u.notify.fieldIdList.internalIdList == fieldIds, "the array stays in place");
    Expect(fieldIds[0] == 536870913 && fieldIds[1] == 536870914, "the ids are untouched");
    FreeZQStatusList(&status, FALSE);
}

int main(void) {
    ZQControlStruct control;
    ZQStatusList status = {0, NULL};
    ZQCurrencyStruct onStack;
    ZQCurrencyStruct *onHeap;
    memset(&control, 0, sizeof control);
    strcpy(control.user, "Demo");
    strcpy(control.server, "127.0.0.1");
    if (ZQInitialization(&control, &status) >= ZQ_RETURN_ERROR) return 2;
    FreeZQStatusList(&status, FALSE);

    /* A record of the application's heap, which it frees itself as its owner. */
    onHeap = calloc(1, sizeof *onHeap);
    if (onHeap == NULL) return 2;
    strcpy(onHeap->currencyCode, "EUR");
    CurrencyWithoutAmount(&control, onHeap);
    FreeZQCurrencyStruct(onHeap, TRUE);
    /* A record on the application's stack. */
    memset(&onStack, 0, sizeof onStack);
    strcpy(onStack.currencyCode, "EUR");
    CurrencyWithoutAmount(&control, &onStack);

    NotifyWithoutFieldList(&control);

    ZQTermination(&control, &status);
    FreeZQStatusList(&status, FALSE);
    if (failures != 0) return 1;
    puts("caller records test passed");
    return 0;
}
