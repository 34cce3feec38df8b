// The machine source id file. Another local user can create files in the shared temporary
// directories, so a file is trusted only when it is ours, regular and private, and a new one is
// created exclusively; the content is enciphered under the char-data pass phrase setting.
#include "core/source_id.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include "base/seam.h"
#include "base/secret.h"
#include "transport/crypto_settings.h"
#include "transport/password_crypt.h"

namespace {

constexpr size_t kMaxFileBytes = 4096;
constexpr size_t kMaxIdBytes = 128;

const ZqSourceIdFiles kSystemFiles = {ZQ_SOURCE_ID_FILE, ZQ_SOURCE_ID_FILE_ALT};
zq::Seam<ZqSourceIdFiles> gFiles{&kSystemFiles};

struct PassPhrase {
    char text[ZQ_CHARDATA_PASSPHRASE_LEN + 1] = "";
    bool ok = ZqGetCharDataPassPhrase(text, sizeof text) == 0;
    ~PassPhrase() { OPENSSL_cleanse(text, sizeof text); }
};

// Reads the identifier from a file this user owns and nobody else may write.
bool ReadSourceId(const char *path, char *id, size_t idSize) {
    int fd = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    char text[kMaxFileBytes + 1];
    ssize_t n = -1;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
        (st.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        n = read(fd, text, kMaxFileBytes);
    close(fd);
    if (n <= 0) return false;
    text[n] = '\0';
    PassPhrase phrase;
    char *plain = nullptr;
    bool ok = phrase.ok && DecryptCharData(1, text, phrase.text, &plain) == 0 && plain &&
              *plain != '\0' && strlen(plain) <= kMaxIdBytes;
    if (ok) snprintf(id, idSize, "%s", plain);
    ZqFreeSecretText(plain);
    return ok;
}

// Creates the file exclusively; false (errno kept) when it exists or cannot be written.
bool WriteSourceId(const char *path, const char *id) {
    PassPhrase phrase;
    char *cipher = nullptr;
    if (!phrase.ok || EncryptCharData(1, id, phrase.text, &cipher) != 0 || cipher == nullptr)
        return false;
    bool ok = false;
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        size_t len = strlen(cipher);
        ok = write(fd, cipher, len) == static_cast<ssize_t>(len);
        if (close(fd) != 0) ok = false;
        if (!ok) unlink(path);
    }
    int saved = errno;
    free(cipher);
    errno = saved;
    return ok;
}

// A random identifier in the usual text form of a version-4 UUID.
bool GenerateId(char *id, size_t idSize) {
    unsigned char b[16];
    if (RAND_bytes(b, sizeof b) != 1) return false;
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    snprintf(id, idSize, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
             b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
             b[14], b[15]);
    return true;
}

}  // namespace

extern "C" {

const ZqSourceIdFiles *ZqSetSourceIdFiles(const ZqSourceIdFiles *files) {
    return gFiles.Set(files);
}

void SetApiSourceGuid(ZQControlStruct *) {
    ZQSessionControlBlock *block = GetSessionControlBlockPtr(nullptr, nullptr);
    if (block == nullptr) return;
    // The names copied into buffers of the call: nothing here allocates, so a lack of memory
    // cannot end the session's first call (a name too long for a path is no file).
    const ZqSourceIdFiles *installed = gFiles.Get();
    char files[2][PATH_MAX];
    int kept = 0;
    for (const char *name : {installed->first, installed->second})
        if (name != nullptr && strlen(name) < sizeof files[0])
            snprintf(files[kept++], sizeof files[0], "%s", name);
    char *id = block->machineSourceId;
    const size_t size = sizeof block->machineSourceId;
    for (int i = 0; i < kept; ++i)
        if (ReadSourceId(files[i], id, size)) return;
    char fresh[64];
    if (!GenerateId(fresh, sizeof fresh)) {
        id[0] = '\0';
        return;
    }
    for (int i = 0; i < kept; ++i) {
        if (WriteSourceId(files[i], fresh)) break;
        // Another process may have created it meanwhile: its identifier wins.
        if (errno == EEXIST && ReadSourceId(files[i], id, size)) return;
    }
    // Also when no file could be kept, the session has an identifier of its own.
    snprintf(id, size, "%s", fresh);
}

}  // extern "C"
