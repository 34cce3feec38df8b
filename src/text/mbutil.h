/* Multibyte text: the code-set descriptors and the walk, copy and index functions that measure
 * and cut text in whole characters of the process's native code set (or of a given code set). */
#ifndef ZQ_TEXT_MBUTIL_H
#define ZQ_TEXT_MBUTIL_H

#include <stddef.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* Code-set ids of the two Unicode forms and the number of ids. */
#define ZQ_CODESET_DEFAULT 0
#define ZQ_CODESET_UTF16 64
#define ZQ_CODESET_UTF8 65
#define ZQ_CODESET_COUNT 66

/* The largest count any walk uses; it also stands for "no limit". */
#define MB_NO_LIMIT ((size_t)0x7FFFFFFF)

/* lingo family flags */
#define MB_LINGO_UNICODE 1
#define MB_LINGO_CONFIRM 2
#define MB_LINGO_JAPANESE 4
#define MB_LINGO_CHINESE 8
#define MB_LINGO_KOREAN 16
#define MB_LINGO_CYRILLIC 32
#define MB_LINGO_STATEFUL 64
#define MB_LINGO_NOCONVERT 128

/* bprop byte classes */
#define MB_BPROP_SAFE 1
#define MB_BPROP_SAFE2 2
#define MB_BPROP_SINGLE 4
#define MB_BPROP_LEAD 8

typedef int (*MbLenFunc)(const char *text, size_t count);

/* One constant descriptor per code set. */
typedef struct Mbutilx {
    MbLenFunc mblen;
    unsigned char ncmax;
    unsigned char lingo;
    const char *cname;
    unsigned char bprop[256];
} Mbutilx;

/* The descriptor of a code-set id; an id outside 0..65 selects the default (windows-1252). */
const Mbutilx *mbGetDescriptor(int codeSet);
/* The native code set of the process; the first use initialises the code-set model. */
int mbGetNativeCodeSet(void);
const Mbutilx *mbNativeDescriptor(void);
/* Chooses the native code set once; returns the native code set as it was on entry. */
int InitMbutil(void);
/* Test hook: forces the native code set (tests run where only C and C.utf8 exist). */
void mbSetNativeCodeSetForTest(int codeSet);

size_t zq_strnlen(const char *s, size_t limit);
int deflen(const char *s, size_t n);
int simpleUTF8Len(const char *s, size_t n);
int utf8len(const char *s, size_t n);
void unbc(const char *s, size_t nb, size_t nc, size_t *nbytes, size_t *nchars);
void mbxnbc(const Mbutilx *d, const char *s, size_t nb, size_t nc, size_t *nbytes, size_t *nchars);

int mbbytesinchar(const char *p);
int mbbytesinchartype(const char *p, int codeSet);
int mbidx(const char *s, int idx);
int mbidxtype(const char *s, int idx, int codeSet);
int mbnextidx(const char *s, int idx);
char *mbnextchar(const char *s, int idx);

char *mbstrncpy(char *dst, const char *src, size_t cnt);
size_t mbstrncpyi(char *dst, const char *src, size_t cnt);
size_t mbstrlcpy(char *dst, const char *src, size_t n);
size_t mbstrnlen(const char *s, size_t n);
size_t mbsllcpy(char *dst, size_t dsize, const char *src, size_t slen);

/* Copies at most size-1 bytes in whole characters and always terminates (size > 0). */
void mbCopyTerminated(char *dst, const char *src, size_t size);

ZQ_EXTERN_C_END

#endif
