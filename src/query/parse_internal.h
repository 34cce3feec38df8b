/* The pieces of the qualification parser that the field-reference translation shares: the
 * tokenizer with its token codes, and the value level that resolves one operand. */
#ifndef ZQ_QUERY_PARSE_INTERNAL_H
#define ZQ_QUERY_PARSE_INTERNAL_H

#include "query/query.h"

/* Token codes of ZQGetNextToken. */
#define ZQ_TOKEN_END 0
#define ZQ_TOKEN_OPEN 1
#define ZQ_TOKEN_CLOSE 2
#define ZQ_TOKEN_EQ 3
#define ZQ_TOKEN_NE 4
#define ZQ_TOKEN_LT 5
#define ZQ_TOKEN_LE 6
#define ZQ_TOKEN_GT 7
#define ZQ_TOKEN_GE 8
#define ZQ_TOKEN_LIKE 9
#define ZQ_TOKEN_ADD 10
#define ZQ_TOKEN_SUB 11
#define ZQ_TOKEN_MUL 12
#define ZQ_TOKEN_DIV 13
#define ZQ_TOKEN_MOD 14
#define ZQ_TOKEN_AND 15
#define ZQ_TOKEN_OR 16
#define ZQ_TOKEN_NOT 17
#define ZQ_TOKEN_NULL 18
#define ZQ_TOKEN_NUMBER 19
#define ZQ_TOKEN_STRING 20 /* double-quoted, or a word that is exactly one keyword */
#define ZQ_TOKEN_WORD 21   /* single-quoted, or any other word: a field reference */

ZQ_EXTERN_C_BEGIN

/* The token at queryLine (blanks skipped): its code, its value (data type 0 without one; a text
 * is record-allocated and the caller's) and the text behind it. 0, 1580 or 154. */
int ZQGetNextToken(ZQControlStruct *control, const char *queryLine, SchemaInfoRec *schemaInfo,
                   int *token, ZQValueStruct *value, const char **nextToken, int *errorWindow);
/* The text between the quote at queryLine and its partner, doubled quotes made single. */
int ZQLoadQuotedString(const char *queryLine, char **resultString, const char **closingQuote);

ZQ_EXTERN_C_END

namespace zq::query {
/* Resolves the token of one operand (18 to 21) into operand, as the parser's value level does;
 * the token's value is moved or released on success and left to the caller on failure. */
int Resolve(ZQControlStruct *control, SchemaInfoRec *schema, int token, ZQValueStruct *tokenVal,
            ZQFieldValueOrArithStruct *operand, int *errorWindow);
}  // namespace zq::query

#endif
