/* What the small examples share: the command line and its usage line, the files that come with
 * the examples, opening a session on the server named on the command line, telling how a call
 * went, and closing the session. Each example is run as
 *   ZQTCPPORT=<port> example <server> <password>
 * (without ZQTCPPORT the port mapper on the server's host gives the port). Include this header
 * before any other: it asks for the POSIX functions it uses. */
#ifndef ZQEXAMPLE_H
#define ZQEXAMPLE_H

#ifndef _POSIX_C_SOURCE
#define _POSIX_C_SOURCE 200809L /* readlink, setenv */
#endif

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <zq/zq.h>

/* Prints the usage line: on standard output when it was asked for (the exit code 0), else on
 * standard error (the exit code 2, for arguments the program cannot take). */
static inline int example_usage(int bad, const char *program, const char *args) {
    fprintf(bad ? stderr : stdout, "usage: %s %s   (ZQTCPPORT: the server's port)\n", program,
            args);
    return bad ? 2 : 0;
}

/* The library reads its message catalogue (NLSPATH) and its server list (ZQCONFIGDIR) from the
 * environment, and by default from folders of the system and of the working directory. Where the
 * environment names neither, the ones beside the program are taken, wherever it is run from: the
 * build puts its catalogue in "catalog" and the examples' server list in "conf" beside them. */
static inline void example_locate(const char *program) {
    char dir[1024] = "";
    ssize_t n = readlink("/proc/self/exe", dir, sizeof dir - 1);
    if (n > 0)
        dir[n] = '\0';
    else if (strlen(program) < sizeof dir)
        strcpy(dir, program);
    char *slash = strrchr(dir, '/');
    if (slash == NULL) return; /* found through PATH: no folder to look in */
    *slash = '\0';
    char path[1100];
    const char *nls = getenv("NLSPATH");
    snprintf(path, sizeof path, "%s/catalog/zqsystem.cat", dir);
    if ((nls == NULL || *nls == '\0') && access(path, R_OK) == 0) {
        snprintf(path, sizeof path, "%s/catalog/%%N", dir);
        setenv("NLSPATH", path, 1);
    }
    const char *conf = getenv("ZQCONFIGDIR");
    snprintf(path, sizeof path, "%s/conf/zq", dir);
    if ((conf == NULL || *conf == '\0') && access(path, R_OK) == 0) {
        snprintf(path, sizeof path, "%s/conf", dir);
        setenv("ZQCONFIGDIR", path, 1);
    }
}

/* Reads the command line of a program that takes from least to most arguments, the first no
 * option; args describes them in the usage line. --help or -h prints the usage line and ends the
 * program with 0; arguments it cannot take end it with the usage line and 2. Returns that exit
 * code, or -1 when the program goes on (the files beside it are then located). Call it before
 * starting threads: it may change the environment. */
static inline int example_start(int argc, char **argv, int least, int most, const char *args) {
    if (argc > 1 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0))
        return example_usage(0, argv[0], args);
    if (argc - 1 < least || argc - 1 > most || (argc > 1 && argv[1][0] == '-'))
        return example_usage(1, argv[0], args);
    example_locate(argv[0]);
    return -1;
}

/* Prints each item of a status list on out and releases it. A server's message may come without
 * text: the catalogue's text of its number stands in. */
static inline void example_messages(FILE *out, const char *what, ZQStatusList *status) {
    for (unsigned i = 0; i < status->numItems; ++i) {
        const ZQStatusStruct *s = &status->statusList[i];
        char *own = NULL;
        const char *text = s->messageText;
        if (text == NULL || *text == '\0')
            text = own = ZQGetTextForErrorMessage((int)s->messageNum);
        int appended = s->appendedText && *s->appendedText;
        fprintf(out, "%s: type %u, message %d: %s%s%s\n", what, s->messageType, (int)s->messageNum,
                text ? text : "", appended ? " : " : "", appended ? s->appendedText : "");
        free(own);
    }
    FreeZQStatusList(status, FALSE);
}

/* Tells how a call went and releases its status list; returns the call's result rc. A call that
 * failed (an error or worse) has its messages and a line naming it on standard error, so that
 * nothing after it reads as if it had succeeded; otherwise its messages (warnings, notes) go to
 * standard output. */
static inline int example_status(const char *what, int rc, ZQStatusList *status) {
    int failed = rc >= ZQ_RETURN_ERROR;
    if (failed) fflush(stdout); /* what went before comes first in a log of both streams */
    example_messages(failed ? stderr : stdout, what, status);
    if (failed) fprintf(stderr, "%s failed (%d)\n", what, rc);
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
    if (rc < ZQ_RETURN_ERROR) printf("created entry %s: \"%s\" (%d)\n", id, text, rc);
    return rc;
}

/* Opens a session as user Demo on server with password; 0 when it is open. */
static inline int example_open(const char *server, const char *password, ZQControlStruct *control) {
    ZQStatusList status = {0, NULL};
    memset(control, 0, sizeof *control);
    snprintf(control->user, sizeof control->user, "%s", "Demo");
    snprintf(control->password, sizeof control->password, "%s", password);
    snprintf(control->server, sizeof control->server, "%s", server);
    if (example_status("open", ZQInitialization(control, &status), &status) >= ZQ_RETURN_ERROR)
        return 1;
    return 0;
}

/* Closes the session; the program's exit code: 0 when ok is true and the session closed. */
static inline int example_close(ZQControlStruct *control, int ok) {
    ZQStatusList status = {0, NULL};
    int rc = example_status("close", ZQTermination(control, &status), &status);
    if (rc < ZQ_RETURN_ERROR) printf("session closed (%d)\n", rc);
    return ok && rc < ZQ_RETURN_ERROR ? 0 : 1;
}

#endif
