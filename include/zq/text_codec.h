/* zqapi public calls: the text forms in which the server stores status histories, diaries,
 * qualifiers and assignments, turned into records and back. They work locally, without a
 * server. Every string they return is new storage that the caller frees; the lists and records
 * they fill are released with their Free... routines. Each needs an open session (the code sets
 * and the recorder are the session's); a NULL output gives ZQ_ERROR_NULL_ARGUMENT, and a text
 * that cannot be read its own error with the place as appended text. A NULL or empty input
 * decodes to an empty record. */
#ifndef ZQ_TEXT_CODEC_H
#define ZQ_TEXT_CODEC_H

#include <zq/control.h>
#include <zq/messages.h>
#include <zq/records_definition.h>
#include <zq/records_workflow.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* A status history as the server stores it: per status one entry (time and user, or empty for
 * a status never reached). *statHistString (out): free(); NULL for an empty list. */
ZQ_EXPORT int ZQEncodeStatusHistory(ZQControlStruct *control, ZQStatusHistoryList *statHistList,
                                    char **statHistString, ZQStatusList *status);
/* The stored text of a status history into statHistList (out): FreeZQStatusHistoryList. */
ZQ_EXPORT int ZQDecodeStatusHistory(ZQControlStruct *control, const char *statHistString,
                                    ZQStatusHistoryList *statHistList, ZQStatusList *status);
/* A diary (time, user, text per item) as the server stores it. *diaryString (out): free(); an
 * empty list gives NULL. */
ZQ_EXPORT int ZQEncodeDiary(ZQControlStruct *control, ZQDiaryList *diaryList, char **diaryString,
                            ZQStatusList *status);
/* The stored text of a diary into diaryList (out): FreeZQDiaryList. */
ZQ_EXPORT int ZQDecodeDiary(ZQControlStruct *control, const char *diaryString,
                            ZQDiaryList *diaryList, ZQStatusList *status);
/* A qualifier as serialised text, checked first as a call would check it (its messages);
 * *qualText (out): free(), NULL for an empty qualifier. Counted texts inside are measured in the
 * server's code set. */
ZQ_EXPORT int ZQEncodeZQQualifierStruct(ZQControlStruct *control, ZQQualifierStruct *qualStruct,
                                        char **qualText, ZQStatusList *status);
/* Serialised text into qualStruct (out): FreeZQQualifierStruct(qualStruct, FALSE). Text after
 * the qualifier is not read: ZQ_WARN_TEXT_LEFT_OVER. */
ZQ_EXPORT int ZQDecodeZQQualifierStruct(ZQControlStruct *control, const char *qualText,
                                        ZQQualifierStruct *qualStruct, ZQStatusList *status);
/* An assignment as serialised text, checked first; *assignText (out): free(), NULL for an empty
 * assignment. ZQDecodeZQAssignStruct: assignStruct (out) FreeZQAssignStruct(assignStruct, FALSE).
 */
ZQ_EXPORT int ZQEncodeZQAssignStruct(ZQControlStruct *control, ZQAssignStruct *assignStruct,
                                     char **assignText, ZQStatusList *status);
ZQ_EXPORT int ZQDecodeZQAssignStruct(ZQControlStruct *control, const char *assignText,
                                     ZQAssignStruct *assignStruct, ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
