/* Code sets: the ids and their names, the native code set and its detection from the locale,
 * the table-free converters and the conversion between any two code sets. Internal to the
 * library; the descriptors themselves are declared in text/mbutil.h. */
#ifndef ZQ_TEXT_CODESET_H
#define ZQ_TEXT_CODESET_H

#include <stdio.h>

#include "text/mbutil.h"

ZQ_EXTERN_C_BEGIN

/* Code-set ids named by the converters. */
#define ZQ_CODESET_JIS 3
#define ZQ_CODESET_EUCJP 4
#define ZQ_CODESET_SJIS 5
#define ZQ_CODESET_GB2312 7
#define ZQ_CODESET_EUCCN 8
#define ZQ_CODESET_BIG5 9
#define ZQ_CODESET_EUCTW 10
#define ZQ_CODESET_KSC87 11
#define ZQ_CODESET_KSC92 12
#define ZQ_CODESET_EUCKR 13
#define ZQ_CODESET_8859_2 14
#define ZQ_CODESET_8859_5 17
#define ZQ_CODESET_CP1250 23
#define ZQ_CODESET_CP1251 24

/* ---- Native code set and detection ---- */
int InitMbutilExt(int ocode);
int mbGetLocaleCodeSet(void);
int mbGetNonUnicodeLocaleCodeSet(void);
ZQBoolean mbIsMultiByte(void);
ZQBoolean mbIsJapanese(void);
void setICUDefaultCodeSet(void);
/* The name last handed to ICU as its default converter name (empty when none was). */
const char *mbICUDefaultName(void);
int semispoofServerCodeSet(int s);
/* The code set that initialisation chooses for a character-type locale name. */
int mbDetectCodeSetFromLocale(const char *localeName);
/* True once the native multibyte flag is set (ncmax of the native descriptor above 1). */
ZQBoolean mbIAmMultiByte(void);
/* The collator of the default locale opened at initialisation, or NULL. */
struct UCollator *mbSharedCollator(void);

/* ---- Names and ids ---- */
int mbCheckCodeSet(const char *lang_desp);
int mbGetCodeSet(const char *lang_desp);
void mbGetCodeSetString(const int codeSet, char *codeSetStr);
int checkCodeSetFromLangInfo(const char *pLangInfo);
int codeSetFromLangInfo(const char *pLangInfo);
ZQBoolean isUTF8(const char *s);
char *istrstr(const char *haystack, const char *needle);
int codeSetFromCodePage(int codePage);
void SetCharset(char *charset, int codeset);
/* charsetName must have room for 13 bytes: the Windows names are longer than some ISO ones. */
void MapToWindowsCharsetName(char *charsetName);
void SetCodePage(const char *language, char *clientCodeSet);
void RederiveCodeSetName(const char *language, char *clientCodeSet);
int mbGetLocaleLanguage(void);
int languageFromLangInfo(const char *pLangInfo);
/* newLocale is a ZQLocaleType (ZQ_MAX_LOCALE_SIZE + 1 bytes); the result is cut to fit. */
void mbGetCorrectedLocaleForUnix(const char *locale, char *newLocale);

/* ---- Character classes and lengths ---- */
int mb_isleadbyte(int c);
int isleadbyteExt(int c, int code);
int mbmaxcharlen(void);
int mbmaxcharlenExt(int code);
int mb_mblen(const char *mbstr, size_t count);
int mblenExt(const char *mbstr, size_t count, int code);
int ismbcprint(int c);
unsigned mbGetCharLengthFactor(int codeSet);

/* ---- Character-length functions of the East-Asian descriptors ---- */
int mblenInSJIS(const char *mbstr, size_t count);
int mblenInEUC(const char *mbstr, size_t count);
int mblenInEUC_C(const char *mbstr, size_t count);
int mblenInEUC_K(const char *mbstr, size_t count);
int mblenInGB(const char *mbstr, size_t count);
int mblenInBIG5(const char *mbstr, size_t count);
int mblenInEUC_H(const char *mbstr, size_t count);
int mblenInKSC92(const char *mbstr, size_t count);
int mblenInKSC87(const char *mbstr, size_t count);

/* ---- Table-free converters ----
 * Every converter writes at most outSize bytes, terminator included, and returns out; when the
 * converted text does not fit it returns NULL and leaves out empty (outSize > 0). */
void sjis2jis(unsigned *p1, unsigned *p2);
void jis2sjis(unsigned *p1, unsigned *p2);
void han2zen(unsigned char **in, unsigned *p1, unsigned *p2, int incode);
int SkipESCSeq(unsigned char **in, int temp, int *intwobyte);
unsigned char *shift2eucx(unsigned char *in, unsigned char *out, size_t outSize);
unsigned char *euc2shiftx(unsigned char *in, unsigned char *out, size_t outSize);
unsigned char *shift2jisx(unsigned char *in, unsigned char *out, size_t outSize);
unsigned char *jis2shiftx(unsigned char *in, unsigned char *out, size_t outSize);
unsigned char *jis2eucx(unsigned char *in, unsigned char *out, size_t outSize);
unsigned char *euc2jisx(unsigned char *in, unsigned char *out, size_t outSize);
unsigned char *big2euchx(unsigned char *in, unsigned char *out, size_t outSize);
unsigned char *euch2bigx(unsigned char *in, unsigned char *out, size_t outSize);
unsigned char *c8859_5To1251x(unsigned char *in, unsigned char *out, size_t outSize);
unsigned char *c1251To8859_5x(unsigned char *in, unsigned char *out, size_t outSize);
unsigned char *c8859_2To1250x(unsigned char *in, unsigned char *out, size_t outSize);
unsigned char *c1250To8859_2x(unsigned char *in, unsigned char *out, size_t outSize);
int Big5ToCnsCodeConvert(unsigned char *b_code, unsigned char *c_code);

int bytesInEucChar(unsigned char *in);
int bytesInShiftChar(unsigned char *in);
int ismbcprintInSJIS(int c);
unsigned eucLength(unsigned char *in);
unsigned shiftLength(unsigned char *in);
unsigned big5Length(unsigned char *in);
unsigned euchLength(unsigned char *in);
int DetectJPCodeType(FILE *in);

/* ---- Conversion between code sets ---- */

/* Results of convertStrExtSized. */
#define ZQ_CONV_OK 0
#define ZQ_CONV_UNSUPPORTED 1 /* no converter for the pair (UTF-16, a converter ICU lacks) */
#define ZQ_CONV_TOO_LONG 2    /* the converted text does not fit the target */
#define ZQ_CONV_FAILED 3      /* the conversion engine reported an error */
#define ZQ_CONV_BAD_ARGUMENT 4

/* The size a target needs, terminator included, to hold any text of srcLen bytes converted from
 * fromCodeSet to toCodeSet: the real worst case, JIS escape sequences included. */
size_t mbConvertedSizeBound(int fromCodeSet, int toCodeSet, size_t srcLen);

/* Converts srcStr into dstStr of dstSize bytes. Returns ZQ_CONV_OK, or another ZQ_CONV_ code
 * with dstStr left empty; *dstLen (may be NULL) receives the converted length. */
int convertStrExtSized(const char *srcStr, int fromCodeSet, char *dstStr, size_t dstSize,
                       int toCodeSet, size_t *dstLen);

/* dstStr holds three times the source length plus one byte. Returns dstStr, or NULL when the
 * conversion cannot be done or does not fit; dstStr is then empty. */
char *convertStrExt(const char *srcStr, int fromCodeSet, char *dstStr, int toCodeSet);
char *convertStrExtWithNames(const char *srcStr, const char *fromCodeSetStr, char *dstStr,
                             const char *toCodeSetStr);
/* Converts piece by piece through Shift-JIS; dstStr holds dstSize bytes. */
int convertStrViaSJIS(const char *srcStr, int fromCodeSet, char *dstStr, size_t dstSize,
                      int toCodeSet, size_t *dstLen);
int GetLengthInAnotherCodeset(int currentCodeset, int otherCodeset, const char *str);
int MaxStringLengthOnWinAndUnix(const char *string);
int mbImportStrLen(int lenEncoding, const char *str);
int mbExportStrLen(int clientCodeset, const char *str);
ZQBoolean IsConversionSupport(int fromCode, int toCode);
char *UnixCodingToWindowsCodingExt(const char *fromString, char *toString);
char *WindowsCodingToUnixCodingExt(const char *fromString, char *toString);
int ConvertMBNumberToSBNumber(const char *inStr, char *outStr);
ZQLong32 AccumulateAsciiForStr(const char *str);

ZQ_EXTERN_C_END

#endif
