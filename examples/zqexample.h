/* What the small examples share: opening a session on the server named on the command line,
 * printing a status list, and closing the session. Each example is run as
 *   ZQTCPPORT=<port> example <server> <password>
 * (without ZQTCPPORT the port mapper on the server's host gives the port). */
#ifndef ZQEXAMPLE_H
#define ZQEXAMPLE_H

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <zq/zq.h>

/* Prints each item of a call's status list and releases it; returns the call's result. A
 * server's message may come without text: the catalogue's text of its number stands in. */
static inline int example_status(const char *what, int rc, ZQStatusList *status) {
    for (unsigned i = 0; i < status->numItems; ++i) {
        const ZQStatusStruct *s = &status->statusList[i];
        char *own = NULL;
        const char *text = s->messageText;
        if (text == NULL || *text == '\0')
            text = own = ZQGetTextForErrorMessage((int)s->messageNum);
        int appended = s->appendedText && *s->appendedText;
        printf("%s: type %u, message %d: %s%s%s\n", what, s->messageType, (int)s->messageNum,
               text ? text : "", appended ? " : " : "", appended ? s->appendedText : "");
        free(own);
    }
    FreeZQStatusList(status, FALSE);
    return rc;
}

/* Creates an entry of form whose field 8 (the short description) is text; the new entry's id
 * goes into id. The value list is the caller's input: the library only reads it. */
static inline int example_create_entry(ZQControlStruct *control, char *form, char *text,
                                       ZQEntryIdType id) {
    ZQFieldValueStruct value;
    memset(&value, 0, sizeof value);
    value.fieldId = 8;
    value.value.dataType = ZQ_DATA_TYPE_CHAR;
    value.value.u.charVal = text;
    ZQFieldValueList values = {1, &value};
    ZQStatusList status = {0, NULL};
    int rc =
        example_status("create entry", ZQCreateEntry(control, form, &values, id, &status), &status);
    printf("created entry %s: \"%s\" (%d)\n", id, text, rc);
    return rc;
}

/* Opens a session as user Demo on argv[1] with the password argv[2]; 0 when it is open. */
static inline int example_open(int argc, char **argv, ZQControlStruct *control) {
    ZQStatusList status = {0, NULL};
    if (argc < 3) {
        fprintf(stderr, "usage: %s <server> <password>   (ZQTCPPORT: the server's port)\n",
                argv[0]);
        return 1;
    }
    memset(control, 0, sizeof *control);
    snprintf(control->user, sizeof control->user, "%s", "Demo");
    snprintf(control->password, sizeof control->password, "%s", argv[2]);
    snprintf(control->server, sizeof control->server, "%s", argv[1]);
    if (example_status("open", ZQInitialization(control, &status), &status) >= ZQ_RETURN_ERROR)
        return 1;
    return 0;
}

/* Closes the session; the program's exit code: 0 when ok is true and the session closed. */
static inline int example_close(ZQControlStruct *control, int ok) {
    ZQStatusList status = {0, NULL};
    int rc = example_status("close", ZQTermination(control, &status), &status);
    printf("session closed (%d)\n", rc);
    return ok && rc < ZQ_RETURN_ERROR ? 0 : 1;
}

#endif
