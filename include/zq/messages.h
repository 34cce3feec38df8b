/* zqapi public constants: the numbers of the messages the library itself reports. Their texts
 * come from the message catalogue "zqsystem.cat" (set 1). */
#ifndef ZQ_MESSAGES_H
#define ZQ_MESSAGES_H

#define ZQ_MSG_CATALOG_MISSING_TEXT 1  /* set 1 message 1: text for a missing message */
#define ZQ_WARN_BAD_SETTING 68         /* a setting's value is not accepted */
#define ZQ_ENVNAME_RPC 84            /* set 255: name of the private-program variable */
#define ZQ_ENVNAME_RESPONSE_SIZE 86  /* set 255: name of the chunk-size variable */
#define ZQ_ENVNAME_TCPPORT 87        /* set 255: name of the TCP-port variable */
#define ZQ_ENVNAME_LOGGING 88        /* set 255: name of the recorder variable */
#define ZQ_ERROR_CANNOT_CONNECT 90
#define ZQ_ERROR_TIMEOUT_CHANGE 92
#define ZQ_ERROR_TIMEOUT_READ 93
#define ZQ_ERROR_TIMEOUT_LIST 94
#define ZQ_ERROR_RPC_FAILED 91
#define ZQ_ERROR_NO_USER 149
#define ZQ_ERROR_NULL_OUTPUT 105 /* an output argument the call needs is NULL */
#define ZQ_ERROR_BAD_STATISTIC 126
#define ZQ_ERROR_NO_MEMORY 154
#define ZQ_ERROR_NULL_ARGUMENT 155
#define ZQ_ERROR_BAD_COMPRESSED 160 /* a compressed value does not inflate */
#define ZQ_ERROR_NO_SESSION 161
#define ZQ_ERROR_BAD_MULTIMATCH 233
#define ZQ_ERROR_ATTACH_EMPTY 295 /* nothing could be read from an attachment file */
#define ZQ_ERROR_CALL_NOT_SUPPORTED 288
#define ZQ_ERROR_COPY_NO_MEMORY 300
#define ZQ_ERROR_BAD_DIARY_STRING 339
#define ZQ_ERROR_BAD_STATUS_HISTORY_STRING 340
#define ZQ_ERROR_SERVER_FILE 342
#define ZQ_ERROR_PASSWORD_TOO_LONG 559
#define ZQ_ERROR_TRANSACTION_IN_FORCE 899
#define ZQ_WARN_TEXT_LEFT_OVER 8036 /* text follows a decoded qualifier; appended: its offset */
#define ZQ_ERROR_BAD_RPC_PROGRAM 8201
#define ZQ_ERROR_BAD_TCP_PORT 8202
#define ZQ_ERROR_ATTACH_LOCATOR 8700 /* an attachment locator of an unknown type */
#define ZQ_ERROR_ATTACH_SIZE 8703    /* negative size, or above the server's maximum */
#define ZQ_ERROR_NO_AUTH_INFO 8762
#define ZQ_NOTE_WORKFLOW_TRACE 8914
#define ZQ_WARN_TRACE_WRITE 8915
#define ZQ_ERROR_NEEDS_ENCRYPTION 9001
#define ZQ_ERROR_AUTH_REFUSED 9002
#define ZQ_ERROR_REQUEST_TOO_LARGE 9008
#define ZQ_ERROR_NO_ENCRYPTION_LIBRARY 9010
#define ZQ_WARN_CLEAR_FALLBACK 9013 /* the connection went on without encryption */
#define ZQ_ERROR_BULK_OPEN 9710       /* a bulk-entry transaction is open already */
#define ZQ_ERROR_BULK_NOT_OPEN 9711   /* no bulk-entry transaction is open */
#define ZQ_ERROR_BULK_ACTION 9712     /* an end action other than send or cancel */
#define ZQ_ERROR_NO_TRANSACTION_HANDLE 9905
#define ZQ_ERROR_BAD_SESSION_VARIABLE 8948

#define ZQ_MSG_SET_MESSAGES 1
#define ZQ_MSG_SET_DATE_NAMES 2
#define ZQ_MSG_SET_HIGH 20
#define ZQ_MSG_SET_ENV_NAMES 255

#endif
