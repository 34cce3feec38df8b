/* Run with OPENSSL_MODULES naming an empty folder (argv[1]): OpenSSL's legacy provider, which
 * holds DES, cannot be loaded. No session starts (every password of a current server travels
 * under DES, whatever the server's policy), and the one error says why and where OpenSSL looked;
 * a call on the control record then finds no session. */
#include <stdio.h>
#include <string.h>

#include <zq/zq.h>

static int fail(const char *what) {
    fprintf(stderr, "no_legacy_provider: %s\n", what);
    return 1;
}

int main(int argc, char **argv) {
    ZQControlStruct control;
    ZQStatusList status = {0, NULL};
    ZQServerInfoRequestList request = {0, NULL};
    ZQServerInfoList info = {0, NULL};
    const ZQStatusStruct *s;
    if (argc != 2) return fail("usage: no_legacy_provider EMPTY_MODULES_FOLDER");
    memset(&control, 0, sizeof control);
    strcpy(control.user, "Demo");
    if (ZQInitialization(&control, &status) != ZQ_RETURN_ERROR) return fail("a session started");
    if (control.sessionId != 0) return fail("a session id was left");
    if (status.numItems != 1) return fail("not one message");
    s = &status.statusList[0];
    if (s->messageNum != ZQ_ERROR_CRYPTO_LIBRARY || s->messageType != ZQ_RETURN_ERROR)
        return fail("not error 9005");
    if (s->appendedText == NULL || strstr(s->appendedText, "legacy provider") == NULL ||
        strstr(s->appendedText, "DES") == NULL || strstr(s->appendedText, argv[1]) == NULL ||
        strstr(s->appendedText, "OPENSSL_MODULES") == NULL)
        return fail(s->appendedText ? s->appendedText : "no appended text");
    printf("%s\n", s->appendedText);
    FreeZQStatusList(&status, FALSE);

    strcpy(control.server, "127.0.0.1");
    if (ZQGetServerInfo(&control, &request, &info, &status) != ZQ_RETURN_FATAL)
        return fail("a call without a session did not return 3");
    FreeZQStatusList(&status, FALSE);
    FreeZQServerInfoList(&info, FALSE);
    return 0;
}
