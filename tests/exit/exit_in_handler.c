/* A host that finishes its work in an atexit handler: the handler is registered before the
 * library is first called, so everything the library (and the crypto library under it) sets up
 * for the process comes after it, and the exit reaches the handler with that state still in place
 * only if none of it is destroyed at exit. main opens a session and makes a call, sealed, on a
 * server that demands encryption; the handler makes another call on it, opens a second session
 * whose first call runs a key exchange of its own, ends that one, and ends the first with
 * ZQTermination, whose last call goes out sealed too.
 *   exit_in_handler <server> <password> <status> return|exit
 * returns status from main or ends with exit(status); a step that fails ends the process with 98
 * (before the exit) or 97 (in the handler) through _exit. */
#define _POSIX_C_SOURCE 200809L /* _exit */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <zq/zq.h>

static char **gArgv;
static ZQControlStruct gControl;

static int step(const char *what, int rc, ZQStatusList *status) {
    unsigned i;
    if (rc >= ZQ_RETURN_ERROR) {
        fprintf(stderr, "%s failed (%d)\n", what, rc);
        for (i = 0; i < status->numItems; ++i)
            fprintf(stderr, "%s: message %d\n", what, (int)status->statusList[i].messageNum);
    }
    FreeZQStatusList(status, FALSE);
    return rc < ZQ_RETURN_ERROR;
}

static int open_session(ZQControlStruct *control) {
    ZQStatusList status = {0, NULL};
    memset(control, 0, sizeof *control);
    snprintf(control->user, sizeof control->user, "%s", "Demo");
    snprintf(control->password, sizeof control->password, "%s", gArgv[2]);
    snprintf(control->server, sizeof control->server, "%s", gArgv[1]);
    return step("open", ZQInitialization(control, &status), &status);
}

static int call(ZQControlStruct *control) {
    ZQServerInfoRequestList request;
    ZQServerInfoList info = {0, NULL};
    ZQStatusList status = {0, NULL};
    unsigned int option = 4; /* the server's version */
    int rc;
    request.numItems = 1;
    request.requestList = &option;
    rc = ZQGetServerInfo(control, &request, &info, &status);
    FreeZQServerInfoList(&info, FALSE);
    return step("server information", rc, &status);
}

static int close_session(ZQControlStruct *control) {
    ZQStatusList status = {0, NULL};
    return step("close", ZQTermination(control, &status), &status);
}

static void at_exit(void) {
    ZQControlStruct second;
    if (!call(&gControl) || !open_session(&second) || !call(&second) || !close_session(&second) ||
        !close_session(&gControl)) {
        fflush(stderr);
        _exit(97);
    }
    printf("sessions closed\n");
    fflush(stdout);
}

int main(int argc, char **argv) {
    int code;
    if (argc != 5 || (strcmp(argv[4], "return") != 0 && strcmp(argv[4], "exit") != 0)) {
        fprintf(stderr, "usage: exit_in_handler <server> <password> <status> return|exit\n");
        return 2;
    }
    gArgv = argv;
    code = atoi(argv[3]);
    if (atexit(at_exit) != 0) return 2;
    if (!open_session(&gControl) || !call(&gControl)) _exit(98);
    printf("called\n");
    if (strcmp(argv[4], "exit") == 0) exit(code);
    return code;
}
