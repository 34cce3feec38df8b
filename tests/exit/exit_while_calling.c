/* A host that exits while its threads are in calls: four threads, each on a session of its own
 * (sealed, on a server that demands encryption), call the server in a loop and never stop; once
 * every thread has made a few calls, the main thread calls exit(0). The process must end with
 * that status, whatever the threads are doing in the library meanwhile.
 *   exit_while_calling <server> <password>
 * Exits 98 when a session does not open or a call fails before the exit. */
#define _POSIX_C_SOURCE 200809L /* pthreads */

#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <zq/zq.h>

enum { kThreads = 4, kCallsBeforeExit = 3 };

static char **gArgv;
static pthread_mutex_t gMutex = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t gCalled = PTHREAD_COND_INITIALIZER;
static int gReady; /* threads that made kCallsBeforeExit calls */

static void *run(void *unused) {
    ZQControlStruct control;
    ZQStatusList status = {0, NULL};
    unsigned int option = 4; /* the server's version */
    ZQServerInfoRequestList request;
    long calls = 0;
    int rc;
    (void)unused;
    memset(&control, 0, sizeof control);
    snprintf(control.user, sizeof control.user, "%s", "Demo");
    snprintf(control.password, sizeof control.password, "%s", gArgv[2]);
    snprintf(control.server, sizeof control.server, "%s", gArgv[1]);
    rc = ZQInitialization(&control, &status);
    FreeZQStatusList(&status, FALSE);
    if (rc >= ZQ_RETURN_ERROR) {
        fprintf(stderr, "open failed (%d)\n", rc);
        _exit(98);
    }
    request.numItems = 1;
    request.requestList = &option;
    for (;;) {
        ZQServerInfoList info = {0, NULL};
        rc = ZQGetServerInfo(&control, &request, &info, &status);
        FreeZQServerInfoList(&info, FALSE);
        FreeZQStatusList(&status, FALSE);
        /* Only the calls before the exit must succeed: the ones it overtakes may fail. */
        if (rc >= ZQ_RETURN_ERROR && calls < kCallsBeforeExit) {
            fprintf(stderr, "server information failed (%d)\n", rc);
            _exit(98);
        }
        if (++calls == kCallsBeforeExit) {
            pthread_mutex_lock(&gMutex);
            ++gReady;
            pthread_cond_signal(&gCalled);
            pthread_mutex_unlock(&gMutex);
        }
    }
    return NULL;
}

int main(int argc, char **argv) {
    pthread_t thread;
    int i;
    if (argc != 3) {
        fprintf(stderr, "usage: exit_while_calling <server> <password>\n");
        return 2;
    }
    gArgv = argv;
    for (i = 0; i < kThreads; ++i)
        if (pthread_create(&thread, NULL, run, NULL) != 0) {
            fprintf(stderr, "thread %d could not be started\n", i + 1);
            return 2;
        }
    pthread_mutex_lock(&gMutex);
    while (gReady < kThreads) pthread_cond_wait(&gCalled, &gMutex);
    pthread_mutex_unlock(&gMutex);
    printf("%d threads in calls\n", kThreads);
    fflush(stdout);
    exit(0);
}
