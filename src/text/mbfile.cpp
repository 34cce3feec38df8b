/* Multibyte file reading and writing. Conversion is convertStrExtSized of text/codeset with a
 * target sized by mbConvertedSizeBound; the block reader repairs invalid bytes of a full block
 * and gives a character cut off at the block's end back to the stream for the next read. */
#include "text/mbfile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <vector>

#include "text/codeset.h"
#include "text/mbutil.h"

namespace {

constexpr size_t kFileBlock = 8192;

int CheckedCodeSet(int codeSet) {
    return (codeSet < 0 || codeSet >= ZQ_CODESET_COUNT) ? ZQ_CODESET_DEFAULT : codeSet;
}

// Finds the first character cut off by the end of a full block, replacing each invalid byte
// (or NUL) before it with "?"; returns the number of bytes of the cut-off character.
size_t RepairBlock(const Mbutilx *d, char *block, size_t got) {
    size_t pos = 0;
    while (pos < got) {
        size_t bytes = 0, chars = 0;
        mbxnbc(d, block + pos, got - pos, MB_NO_LIMIT, &bytes, &chars);
        pos += bytes;
        if (pos >= got) break;
        size_t left = got - pos;
        int need = d->mblen(block + pos, 1);  // the length its lead byte promises
        if (need > 0 && static_cast<size_t>(need) > left) return left;
        // Invalid byte, NUL inside the data, or a sequence the walk refuses: one byte becomes
        // "?" so that the repair always moves on.
        block[pos++] = '?';
    }
    return 0;
}

// Gives the last n bytes read back to the stream: by seeking where the stream can, else by
// pushing them back, so a pipe loses nothing either.
bool GiveBack(FILE *fp, const char *bytes, size_t n) {
    long at = ftell(fp);
    if (at >= static_cast<long>(n) && fseek(fp, at - static_cast<long>(n), SEEK_SET) == 0)
        return true;
    clearerr(fp);
    for (size_t i = n; i > 0; --i)
        if (ungetc(static_cast<unsigned char>(bytes[i - 1]), fp) == EOF) return false;
    return true;
}

FILE *OpenOutput(const char *path, bool append) {
    int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    int fd = open(path, flags, 0600);
    if (fd < 0) return nullptr;
    FILE *f = fdopen(fd, append ? "ab" : "wb");
    if (f == nullptr) close(fd);
    return f;
}

}  // namespace

extern "C" {

char *mbConvertToNewString(const char *src, int fromCodeSet, int toCodeSet) {
    if (src == nullptr) return nullptr;
    size_t size = mbConvertedSizeBound(fromCodeSet, toCodeSet, strlen(src));
    char *out = static_cast<char *>(malloc(size));
    if (out == nullptr) return nullptr;
    if (convertStrExtSized(src, fromCodeSet, out, size, toCodeSet, nullptr) != ZQ_CONV_OK) {
        free(out);
        return nullptr;
    }
    return out;
}

char *mbfgets(char *s, int n, FILE *fp, int fileCode) {
    if (s == nullptr || fp == nullptr || n <= 0) return nullptr;
    int native = mbGetNativeCodeSet();
    if (!mbIAmMultiByte() || fileCode == 0) return fgets(s, n, fp);
    char *line = static_cast<char *>(malloc(static_cast<size_t>(n)));
    if (line == nullptr) return nullptr;
    if (fgets(line, n, fp) == nullptr) {
        free(line);
        return nullptr;
    }
    char *converted = mbConvertToNewString(line, fileCode, native);
    free(line);
    if (converted == nullptr) return nullptr;
    size_t kept = mbstrncpyi(s, converted, static_cast<size_t>(n) - 1);
    s[kept] = '\0';
    free(converted);
    return s;
}

int mbfputs(const char *s, FILE *fp, int fileCode) {
    if (s == nullptr) return 0;
    if (fp == nullptr) return EOF;
    if (fileCode == 0) return fputs(s, fp);
    char local[1024];
    size_t size = mbConvertedSizeBound(mbGetNativeCodeSet(), fileCode, strlen(s));
    char *out = size <= sizeof local ? local : static_cast<char *>(malloc(size));
    if (out == nullptr) return EOF;
    int result = EOF;
    if (convertStrExtSized(s, mbGetNativeCodeSet(), out, size, fileCode, nullptr) == ZQ_CONV_OK)
        result = fputs(out, fp);
    if (out != local) free(out);
    return result;
}

int mbfreadstringtype(char *buffer, int size, FILE *fp, int codeset) {
    if (buffer == nullptr || fp == nullptr || size <= 0) return 0;
    InitMbutil();
    size_t want = static_cast<size_t>(size);
    size_t got = fread(buffer, 1, want, fp);
    buffer[got] = '\0';
    const Mbutilx *d = mbGetDescriptor(CheckedCodeSet(codeset));
    if (d->ncmax == 1 || got < want) return static_cast<int>(got);
    size_t cut = RepairBlock(d, buffer, got);
    if (cut == 0 || cut == got) return static_cast<int>(got);
    // Without a way to give the bytes back, handing them over cut is better than losing them.
    if (!GiveBack(fp, buffer + got - cut, cut)) return static_cast<int>(got);
    buffer[got - cut] = '\0';
    return static_cast<int>(got - cut);
}

int mbfreadstring(char *buffer, int size, FILE *fp) {
    return mbfreadstringtype(buffer, size, fp, mbGetNativeCodeSet());
}

ZQBoolean mbconvertfile2native_ex(const char *inputPath, const char *outputPath, ZQBoolean bAppend,
                                  int filecode) {
    if (inputPath == nullptr || outputPath == nullptr) return FALSE;
    int native = mbGetNativeCodeSet();
    if (!IsConversionSupport(filecode, native)) return FALSE;
    FILE *in = fopen(inputPath, "rb");
    if (in == nullptr) return FALSE;
    FILE *out = OpenOutput(outputPath, bAppend != 0);
    if (out == nullptr) {
        fclose(in);
        return FALSE;
    }
    size_t bound = mbConvertedSizeBound(filecode, native, kFileBlock);
    char *block = static_cast<char *>(malloc(kFileBlock + 1));
    char *converted = static_cast<char *>(malloc(bound));
    bool ok = block != nullptr && converted != nullptr;
    while (ok) {
        int got = mbfreadstringtype(block, static_cast<int>(kFileBlock), in, filecode);
        if (got == 0) break;
        size_t len = 0;
        ok = convertStrExtSized(block, filecode, converted, bound, native, &len) == ZQ_CONV_OK &&
             fwrite(converted, 1, len, out) == len;
    }
    if (ferror(in)) ok = false;
    fclose(in);
    if (fclose(out) != 0) ok = false;  // a failed flush is a failed write
    free(block);
    free(converted);
    return ok ? TRUE : FALSE;
}

ZQBoolean mbconvertnativestring(char *converted, const char *native, int codeSet) {
    if (converted == nullptr || native == nullptr) return FALSE;
    return convertStrExt(native, mbGetNativeCodeSet(), converted, codeSet) != nullptr;
}

}  // extern "C"
