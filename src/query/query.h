/* The query layer: the words of the qualification language, keyword values, the parse context
 * with the form's field list, and the qualification parser that turns typed text into a
 * qualifier tree without asking the server. What it needs of a server goes through the
 * operations of query/server_ops.h. */
#ifndef ZQ_QUERY_QUERY_H
#define ZQ_QUERY_QUERY_H

#include <stddef.h>
#include <zq/control.h>
#include <zq/records_definition.h>
#include <zq/records_query.h>
#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* ---- Words of the language (catalogue set 2, with built-in defaults) ---- */
#define ZQ_KEYWORD_COUNT 54 /* keywords 0..53; the NULL keyword is -1 */
#define ZQ_KEYWORD_NULL (-1)
#define ZQ_PARSE_OP_LIKE 0
#define ZQ_PARSE_OP_AND 1
#define ZQ_PARSE_OP_OR 2
#define ZQ_PARSE_OP_NOT 3
#define ZQ_PARSE_OP_USER 4
#define ZQ_PARSE_OP_TIME 5

typedef struct ZqParserWords {
    const char *keywords[ZQ_KEYWORD_COUNT + 1]; /* entry 54 is the NULL word */
    const char *operators[6];                   /* LIKE AND OR NOT USER TIME */
    const char *currencyParts[3];               /* VALUE TYPE DATE */
} ZqParserWords;

/* The built-in words. */
const ZqParserWords *ZqDefaultParserWords(void);
/* The words for the calling thread: loaded from the catalogue once, race-free, at the first call
 * on a thread bound to a session; the defaults while no session was ever met. Never NULL. */
const ZqParserWords *ZqParserWordsGet(void);
/* Loads the table when a session is bound (0), or reports 154 when memory runs out. */
int LoadParseInfo(ZQStatusList *status);
/* Test hook: forgets a loaded table (the old one stays allocated for readers still holding it). */
void ZqParserWordsResetForTest(void);

/* ---- Parse context and field list ---- */
typedef struct MultiDefaultNode {
    struct MultiDefaultNode *next;
    char *defaultVal;
    unsigned long defaultId;
} MultiDefaultNode;

typedef struct UIFieldStruct {
    ZQDisplayInstanceList dInstanceList;
    ZQInternalId id;
    unsigned int dataType;
    MultiDefaultNode *multiDefaults; /* selection items: name and value */
    ZQNameType curVUILabel;          /* the text by which a qualification names the field */
} UIFieldStruct;

typedef struct UIFieldStructList {
    unsigned int numItems;
    UIFieldStruct *fieldList;
} UIFieldStructList;

typedef struct SchemaInfoRec {
    ZQNameType schemaName;
    char serverName[ZQ_MAX_SERVER_SIZE + 1];
    ZQNameType vuiName;
    UIFieldStructList *fieldList;
} SchemaInfoRec;

#define ZQ_FIELD_ID_STATUS 7
#define ZQ_FIELD_ID_STATUS_HISTORY 15

int ZQLoadFieldListForParse(ZQControlStruct *control, const char *schema, const char *displayTag,
                            char *vuiName, UIFieldStructList *fieldList, ZQStatusList *status);
void FreeUIFieldStructList(UIFieldStructList *value, ZQBoolean freeStruct);

/* ---- Keywords ---- */
#define ZQ_KEYWORD_BUFFER 256
#define ZQ_KEY_CONVERT_NUMBER 1 /* write $-n$ */
#define ZQ_KEY_CONVERT_NAME 2   /* write $NAME$ */
#define ZQ_KEY_CONVERT_EXPAND 3 /* the keyword's value */
#define ZQ_KEY_CONVERT_NAME_ALL 4

ZQBoolean ZQIsParameterAKeyword(const char *string, int length, int *keyValue);
/* tempBuf: ZQ_KEYWORD_BUFFER bytes. Returns string (unchanged), tempBuf (the whole text is one
 * keyword) or *expandedString (allocated; the caller frees it). string is never written. */
char *ZQCheckStringForKeyword(ZQControlStruct *control, char *tempBuf, const char *string,
                              unsigned int *dataType, void *schemaInfo, const char *defaultVal,
                              int keyConvertCode, char **expandedString, int *errorWindow);
/* buffer: ZQ_KEYWORD_BUFFER bytes. */
char *ZQConvertKeywordToText(ZQControlStruct *control, int keyNum, const char *defaultVal,
                             void *schemaInfo, const char *badKeywordString, int *errorWindow,
                             char *buffer);

/* ---- Server facts of keyword values (empty text or 0 when anything fails) ---- */
/* Group names separated by blanks, within 255 bytes; buffer: ZQ_KEYWORD_BUFFER bytes. */
void ZQGetGroupsForUser(const char *userName, const char *password, char *buffer);
/* ";3;7;" for groups 3 and 7, empty without groups. */
void ZQGetGroupIdsForUser(const char *userName, const char *password, char *buffer);
/* The server's database texts, each followed by a blank. */
void ZQGetDatabaseInfo(char *buffer);
void ZQGetServerTimestamp(ZQTimestamp *serverTimestamp);
/* 0 for a sound escalation time (also NULL), else the message number of what is wrong with it:
 * 246 the type, 247 the interval, 248 no day, 249 no hour, 250 the minute. The create and set
 * escalation calls check with it before anything is sent. */
int ValidateEscalationTm(const ZQEscalationTmStruct *escalationTm);

/* ---- The parser ---- */
#define ZQ_PARSE_MAX_PARENS 64
#define ZQ_PARSE_POSITION_MESSAGE 256

/* Parses queryLine into value (the caller's root, released by FreeZQQualifierStruct also after a
 * failure). Returns 0 or a message number; *errorPos is the position, in characters, of the
 * token where parsing stopped. */
int ZQLoadConstructedQueryQualifier(ZQControlStruct *control, SchemaInfoRec *schemaInfo,
                                    const char *queryLine, ZQQualifierStruct *value, int *errorPos,
                                    int *errorWindow);
/* "position N   (...before^after...)" into messageBuf (ZQ_PARSE_POSITION_MESSAGE bytes); the
 * position and the context are counted in characters. */
char *ZQBuildParsePositionMessage(char *messageBuf, int position, const char *queryText);

/* Rewrites the field references of queryLine into ids (transCode 1) or labels (any other). */
int ZQTranslateFieldsInQualString(ZQControlStruct *control, SchemaInfoRec *schemaInfo,
                                  const char *queryLine, int transCode, char **newQueryLine,
                                  int *errorWindow);

ZQ_EXTERN_C_END

#endif
