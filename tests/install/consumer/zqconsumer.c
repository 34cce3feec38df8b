/* zqconsumer: a program outside the library's tree, built against an installed zqapi. It opens
 * a session, asks the server named on the command line for its product version with the given
 * password, prints every status item (the catalogue's text of its number, then the text the
 * server gave it and its appended text) and closes the session. Exit status 0 when the server
 * answered, 1 otherwise. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <zq/zq.h>

static void print_status(const ZQStatusList *status) {
    unsigned i;
    for (i = 0; i < status->numItems; ++i) {
        const ZQStatusStruct *s = &status->statusList[i];
        char *catalog = ZQGetTextForErrorMessage((int)s->messageNum);
        printf("message %d type %u: %s\n", (int)s->messageNum, s->messageType,
               catalog ? catalog : "");
        if (s->messageText && *s->messageText) printf("  text: %s\n", s->messageText);
        if (s->appendedText && *s->appendedText) printf("  appended: %s\n", s->appendedText);
        free(catalog);
    }
}

int main(int argc, char **argv) {
    ZQControlStruct control;
    ZQStatusList status = {0, NULL};
    unsigned int option = 4; /* the server's product version */
    ZQServerInfoRequestList request = {1, &option};
    ZQServerInfoList info = {0, NULL};
    unsigned i;
    int rc;
    if (argc != 3) {
        fprintf(stderr, "usage: zqconsumer SERVER PASSWORD\n");
        return 2;
    }
    memset(&control, 0, sizeof control);
    strcpy(control.user, "Consumer");
    rc = ZQInitialization(&control, &status);
    print_status(&status);
    FreeZQStatusList(&status, FALSE);
    if (rc >= ZQ_RETURN_ERROR) return 1;

    snprintf(control.server, sizeof control.server, "%s", argv[1]);
    snprintf(control.password, sizeof control.password, "%s", argv[2]);
    rc = ZQGetServerInfo(&control, &request, &info, &status);
    print_status(&status);
    FreeZQStatusList(&status, FALSE);
    for (i = 0; i < info.numItems; ++i)
        if (info.serverInfoList[i].value.dataType == ZQ_DATA_TYPE_CHAR)
            printf("version %s\n", info.serverInfoList[i].value.u.charVal);
    FreeZQServerInfoList(&info, FALSE);

    ZQTermination(&control, &status);
    print_status(&status);
    FreeZQStatusList(&status, FALSE);
    return rc >= ZQ_RETURN_ERROR ? 1 : 0;
}
