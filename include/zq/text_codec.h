/* zqapi public calls: the text forms in which the server stores status histories, diaries,
 * qualifiers and assignments, turned into records and back. They work locally, without a
 * server. Every string they return is new storage that the caller frees; the lists and records
 * they fill are released with their Free... routines. */
#ifndef ZQ_TEXT_CODEC_H
#define ZQ_TEXT_CODEC_H

#include <zq/control.h>
#include <zq/messages.h>
#include <zq/records_definition.h>
#include <zq/records_workflow.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

ZQ_EXPORT int ZQEncodeStatusHistory(ZQControlStruct *control, ZQStatusHistoryList *statHistList,
                                    char **statHistString, ZQStatusList *status);
ZQ_EXPORT int ZQDecodeStatusHistory(ZQControlStruct *control, const char *statHistString,
                                    ZQStatusHistoryList *statHistList, ZQStatusList *status);
ZQ_EXPORT int ZQEncodeDiary(ZQControlStruct *control, ZQDiaryList *diaryList, char **diaryString,
                            ZQStatusList *status);
ZQ_EXPORT int ZQDecodeDiary(ZQControlStruct *control, const char *diaryString,
                            ZQDiaryList *diaryList, ZQStatusList *status);
/* Counted texts inside are measured in the server's code set. */
ZQ_EXPORT int ZQEncodeZQQualifierStruct(ZQControlStruct *control, ZQQualifierStruct *qualStruct,
                                        char **qualText, ZQStatusList *status);
ZQ_EXPORT int ZQDecodeZQQualifierStruct(ZQControlStruct *control, const char *qualText,
                                        ZQQualifierStruct *qualStruct, ZQStatusList *status);
ZQ_EXPORT int ZQEncodeZQAssignStruct(ZQControlStruct *control, ZQAssignStruct *assignStruct,
                                     char **assignText, ZQStatusList *status);
ZQ_EXPORT int ZQDecodeZQAssignStruct(ZQControlStruct *control, const char *assignText,
                                     ZQAssignStruct *assignStruct, ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
