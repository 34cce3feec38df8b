/* zqthreads: sessions on several threads at once. Each thread opens a session of its own (a
 * session is used by one thread at a time), creates an entry on "ZQTESTD:Requests", reads it
 * back, deletes it and closes its session; the main thread waits for them and reports. */
#include "zqexample.h" /* first: it asks for the POSIX functions, pthread's among them */

#include <pthread.h>

enum { kThreads = 4 };
static char kForm[] = "ZQTESTD:Requests";

struct worker {
    char **argv; /* the server and the password in argv[1] and argv[2] */
    int number;
    int rc; /* the worst result of the thread's calls */
};

/* One thread's work on its own session; the status lists are the thread's own too. */
static int work(ZQControlStruct *control, int number) {
    char text[64];
    snprintf(text, sizeof text, "Request of thread %d", number);
    ZQStatusList status = {0, NULL};
    ZQEntryIdType id = "";
    int rc = example_create_entry(control, kForm, text, id);
    if (rc >= ZQ_RETURN_ERROR) return rc;

    ZQEntryIdList entry = {1, &id};
    ZQInternalId wanted = 8;
    ZQInternalIdList fields = {1, &wanted};
    ZQFieldValueList got = {0, NULL};
    rc = ZQGetEntry(control, kForm, &entry, &fields, &got, &status);
    if (example_status("get entry", rc, &status) < ZQ_RETURN_ERROR && got.numItems == 1)
        printf("thread %d: entry %s reads \"%s\"\n", number, id,
               got.fieldValueList[0].value.u.charVal);
    FreeZQFieldValueList(&got, FALSE);

    int deleted = ZQDeleteEntry(control, kForm, &entry, 0, &status);
    example_status("delete entry", deleted, &status);
    return rc > deleted ? rc : deleted;
}

static void *run(void *arg) {
    struct worker *w = arg;
    ZQControlStruct control;
    if (example_open(w->argv[1], w->argv[2], &control) != 0) {
        w->rc = ZQ_RETURN_ERROR;
        return NULL;
    }
    w->rc = work(&control, w->number);
    ZQStatusList status = {0, NULL};
    int closed = example_status("close", ZQTermination(&control, &status), &status);
    if (closed > w->rc) w->rc = closed;
    return NULL;
}

int main(int argc, char **argv) {
    int code = example_start(argc, argv, 2, 2, "<server> <password>");
    if (code >= 0) return code;
    pthread_t threads[kThreads];
    struct worker workers[kThreads];
    int started = 0, failed = 0;
    for (; started < kThreads; ++started) {
        workers[started] = (struct worker){argv, started + 1, 0};
        if (pthread_create(&threads[started], NULL, run, &workers[started]) != 0) {
            fprintf(stderr, "thread %d could not be started\n", started + 1);
            break;
        }
    }
    for (int i = 0; i < started; ++i) {
        pthread_join(threads[i], NULL);
        printf("thread %d ended (%d)\n", workers[i].number, workers[i].rc);
        if (workers[i].rc >= ZQ_RETURN_ERROR) failed = 1;
    }
    printf("%d thread(s) ran their own sessions\n", started);
    return started == kThreads && !failed ? 0 : 1;
}
