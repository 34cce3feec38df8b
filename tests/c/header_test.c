/* The public headers compile as C, and the exported calls link and run from a C program. */
#include <stdio.h>
#include <string.h>

#include <zq/zq.h>

int main(void) {
    ZQControlStruct control;
    ZQStatusList status = {0, NULL};
    memset(&control, 0, sizeof control);
    if (ZQInitialization(&control, NULL) != ZQ_RETURN_BAD_STATUS) return 1;
    if (ZQInitialization(&control, &status) >= ZQ_RETURN_ERROR) return 2;
    if (control.sessionId == 0) return 3;
    FreeZQStatusList(&status, FALSE);
    if (ZQTermination(&control, &status) != ZQ_RETURN_OK) return 4;
    if (control.sessionId != 0) return 5;
    puts("C header test passed");
    return 0;
}
