// The query layer's server operations as the exported calls serve them: installed before main,
// in place of the layer's own table (which reaches no server). A test puts it back after a fake
// with ZqSetQueryServerOps(zqapi::QueryServerCalls()).
#ifndef ZQ_API_QUERY_SERVER_OPS_H
#define ZQ_API_QUERY_SERVER_OPS_H

#include "query/server_ops.h"

namespace zqapi {

// The table of calls. The call files that hand work to the query layer call it once, which also
// keeps this file in every program that links them from the archive.
const ZqQueryServerOps *QueryServerCalls();

}  // namespace zqapi

#endif
