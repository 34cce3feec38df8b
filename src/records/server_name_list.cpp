// Release of the server name list that the server-list call hands to callers.
#include <stdlib.h>

#include <zq/release.h>

extern "C" void FreeZQServerNameList(ZQServerNameList *value, ZQBoolean freeStruct) {
    if (value == nullptr) return;
    free(value->nameList);
    value->numItems = 0;
    value->nameList = nullptr;
    if (freeStruct) free(value);
}
