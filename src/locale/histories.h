// The stored texts of status histories and diaries read into their lists: entries ended by the
// byte 0x03, with 0x04 between time, user and (diary) text. Used by the text calls and by the
// recorder, which prints such field values decoded.
#ifndef ZQ_LOCALE_HISTORIES_H
#define ZQ_LOCALE_HISTORIES_H

#include <zq/zq.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZQ_HISTORY_ENTRY_END '\x03'
#define ZQ_HISTORY_PART_SEPARATOR '\x04'
#define ZQ_HISTORY_USER_BYTES 254 /* a status-history user, and a diary user when written */
#define ZQ_DIARY_USER_BYTES 30    /* a diary user when read */

/* Reads a non-empty status-history text into *list (zeroed first; released with
 * FreeZQStatusHistoryList). The text is checked whole before anything is allocated. Returns 0,
 * ZQ_ERROR_BAD_STATUS_HISTORY_STRING or ZQ_ERROR_NO_MEMORY. */
int ZqReadStatusHistory(const char *text, ZQStatusHistoryList *list);

/* Reads a non-empty diary text into *list (zeroed first; released with FreeZQDiaryList). Users
 * are kept to their first 30 bytes, cut at a whole character. Returns 0,
 * ZQ_ERROR_BAD_DIARY_STRING or ZQ_ERROR_NO_MEMORY; *beforeEntries tells a failure before any
 * entry was decoded (a bad text, or no room for the entries) from one while decoding them. */
int ZqReadDiary(const char *text, ZQDiaryList *list, ZQBoolean *beforeEntries);

#ifdef __cplusplus
}
#endif

#endif
