/* The status lookup hands the wire status list of a result record to the dispatcher as the
 * caller's ZQStatusList: the build stops here if the two layouts ever part. Relies on the
 * rpcgen header of the schema. */
#include <stddef.h>

#include <zq/types.h>

#include "zq_schema.h"

static_assert(sizeof(ZqStatusList6) == sizeof(ZQStatusList));
static_assert(offsetof(ZqStatusList6, ZqStatusList6_len) == offsetof(ZQStatusList, numItems));
static_assert(offsetof(ZqStatusList6, ZqStatusList6_val) == offsetof(ZQStatusList, statusList));
static_assert(sizeof(ZqStatusStruct6) == sizeof(ZQStatusStruct));
static_assert(offsetof(ZqStatusStruct6, messageType) == offsetof(ZQStatusStruct, messageType));
static_assert(offsetof(ZqStatusStruct6, messageNum) == offsetof(ZQStatusStruct, messageNum));
static_assert(offsetof(ZqStatusStruct6, messageText) == offsetof(ZQStatusStruct, messageText));
static_assert(offsetof(ZqStatusStruct6, appendedText) == offsetof(ZQStatusStruct, appendedText));
