// The variants of the qualifier and assignment text calls that name the code set in which
// counted lengths are measured (-2: the server's code set). Local to the library.
#ifndef ZQ_API_TEXT_CODEC_H
#define ZQ_API_TEXT_CODEC_H

#include <zq/text_codec.h>

ZQ_EXTERN_C_BEGIN

int ZQEncodeZQQualifierStructC(ZQControlStruct *control, int lengthsCodeSet,
                               ZQQualifierStruct *qualStruct, char **qualText,
                               ZQStatusList *status);
int ZQDecodeZQQualifierStructC(ZQControlStruct *control, int lengthsCodeSet, const char *qualText,
                               ZQQualifierStruct *qualStruct, ZQStatusList *status);
int ZQEncodeZQAssignStructC(ZQControlStruct *control, int lengthsCodeSet,
                            ZQAssignStruct *assignStruct, char **assignText, ZQStatusList *status);
int ZQDecodeZQAssignStructC(ZQControlStruct *control, int lengthsCodeSet, const char *assignText,
                            ZQAssignStruct *assignStruct, ZQStatusList *status);

ZQ_EXTERN_C_END

#endif
