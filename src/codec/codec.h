/* The serialised text of values, qualifiers and assignments: the writers that turn a record into
 * backslash-terminated tokens and the readers that build the record back. Writers append to a
 * buffer at a position and return 0, -3 when the text does not fit, or a message number; the
 * builders own a buffer that grows. Readers advance a text position and return 0 or a message
 * number, leaving a context text in the session's error-message appendage. The session (when one
 * is bound to the thread) gives the code set in which counted lengths are measured. */
#ifndef ZQ_CODEC_CODEC_H
#define ZQ_CODEC_CODEC_H

#include <zq/messages.h>
#include <zq/records_definition.h>
#include <zq/records_workflow.h>

ZQ_EXTERN_C_BEGIN

/* The writers' "does not fit" result; it never leaves a builder. */
#define ZQ_TEXT_NO_ROOM (-3)
/* Writers and readers nest as deep as the calling thread's stack carries; a level more is 9012. */
/* The export version the assignment decode call reads with. */
#define ZQ_ASSIGN_EXPORT_VERSION 12

/* ---- Lengths of counted text ---- */
/* The length a counted text carries: its bytes in the session's lengths code set when that is
 * set (0 or more), else its bytes in the client's code set. */
int GetExportLength(const char *charStr);
/* The bytes of string (in myCodeset) that make up the first charLength bytes of the same text in
 * lengthsCodeset; *altLen gets the lengthsCodeset bytes covered, *errorCode 0 or 300. */
int ForApiGetSerializedFieldLength(int lengthsCodeset, int myCodeset, const char *string,
                                   int charLength, int *altLen, int *errorCode);

/* ---- Value text ---- */
/* The text of one value. tempBuf holds at least ZQ_VALUE_TEXT_SCRATCH bytes, or, for a byte
 * list, ZqValueTextScratchSize(value) bytes. */
#define ZQ_VALUE_TEXT_SCRATCH 64
size_t ZqValueTextScratchSize(const ZQValueStruct *value);
int ZQValueStructAsciiPtr(ZQValueStruct *value, ZQBoolean internalFlag, char *tempBuf,
                          char **valuePtr, ZQBoolean *freeNeeded);
/* The same; the library itself gives no field limits and asks for the internal forms only. */
int ZQValueStructAsciiPtrWithLimitFormatting(ZQValueStruct *value, ZQFieldLimitStruct *limits,
                                             ZQBoolean internalFlag, char *tempBuf, char **valuePtr,
                                             ZQBoolean *freeNeeded);
int CurrencyValueAsciiPtr(ZQValueStruct *value, ZQFieldLimitStruct *limits, ZQBoolean internalFlag,
                          ZQBoolean includeCode, char *tempBuf, char **valuePtr,
                          ZQBoolean *freeNeeded);
/* realBuf holds at least 64 bytes; the text is the same in every locale. */
char *ZQConvertRealtoString(double realNum, int precision, char *realBuf);

/* ---- Values and currency ---- */
int ZQValueStructToText(ZQValueStruct *value, int *currentPos, int maxLength, char *queryText);
int ZQValueStructToText2(ZQValueStruct *value, int *currentPos, int maxLength, char *queryText);
int LoadValueStruct(char **buffer, ZQValueStruct *value);
int LoadValueStruct2(char **buffer, ZQValueStruct *value);
int ConvertZQCurrencyStructToString(ZQCurrencyStruct *currencyStruct, char **string);
int LoadZQCurrencyStruct(char *buffer, ZQCurrencyStruct *value);

/* ---- Qualifiers ---- */
int BuildQualifierStructText(ZQQualifierStruct *query, char **queryText);
int ZQQualifierStructToText(ZQQualifierStruct *query, int *currentPos, int maxLength,
                            char *queryText);
int ZQRelOpToText(ZQRelOpStruct *relOp, int *currentPos, int maxLength, char *queryText);
int ZQArithOpStructToText(ZQArithOpStruct *arithOp, int *currentPos, int maxLength,
                          char *queryText);
int ZQFieldValueOrArithStructToText(ZQFieldValueOrArithStruct *fva, int *currentPos, int maxLength,
                                    char *queryText);
int LoadQualifierStruct(char **buffer, ZQQualifierStruct *query);
int LoadRelOpStruct(char **buffer, ZQRelOpStruct *relOp);
int LoadArithOpStruct(char **buffer, ZQArithOpStruct *arithOp);
int LoadFieldValueOrArithStruct(char **buffer, ZQFieldValueOrArithStruct *fva);

/* ---- Assignments ---- */
int BuildZQAssignStructText(ZQAssignStruct *assignStruct, char **assignText);
int ZQAssignStructToText(ZQAssignStruct *assignStruct, unsigned *currentPos, unsigned maxLength,
                         char *queryText);
int ZQAssignFieldStructToText(ZQAssignFieldStruct *assignFieldStruct, unsigned *currentPos,
                              unsigned maxLength, char *queryText);
int ZQArithOpAssignStructToText(ZQArithOpAssignStruct *arithOp, unsigned *currentPos,
                                unsigned maxLength, char *queryText);
int ZQFunctionAssignStructToText(ZQFunctionAssignStruct *function, unsigned *currentPos,
                                 unsigned maxLength, char *queryText);
int LoadZQAssignStruct(char **buffer, ZQAssignStruct *assignStruct, unsigned exportVersion);
int LoadZQAssignFieldStruct(char **buffer, ZQAssignFieldStruct *assignFieldStruct,
                            unsigned exportVersion);
int LoadArithOpAssignStruct(char **buffer, ZQArithOpAssignStruct *arithOp, unsigned exportVersion);
int LoadFunctionAssignStruct(char **buffer, ZQFunctionAssignStruct *function,
                             unsigned exportVersion);

ZQ_EXTERN_C_END

#endif
