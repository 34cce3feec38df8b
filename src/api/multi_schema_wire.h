// The caller's multi-form query in the records the version-17 argument sends. The caller writes
// one family of records; the wire mixes three (fixed aliases, counted aliases, and field
// functions), so every node is rebuilt in the family its place on the wire takes. The rebuilt
// nodes belong to the converter and go with it; values and value lists are lent from the
// caller's records, which must outlive the call. Relies on the layout pairs of the value records.
#ifndef ZQ_API_MULTI_SCHEMA_WIRE_H
#define ZQ_API_MULTI_SCHEMA_WIRE_H

#include <vector>

#include <zq/zq.h>

#include "zq_schema.h"

namespace zqapi {

// Where the rebuilt nodes live; all are released together.
class WireArena {
  public:
    WireArena() = default;
    WireArena(const WireArena &) = delete;
    WireArena &operator=(const WireArena &) = delete;
    ~WireArena();
    // n zeroed records, or NULL when memory runs out.
    void *Take(size_t n, size_t size);

  private:
    std::vector<void *> blocks_;
};

// The caller's query parts of the list call.
struct MultiSchemaQuery {
    const ZQMultiSchemaFuncQueryFromList *queryFromList;
    const ZQMultiSchemaFieldFuncList *getListFields;
    const ZQMultiSchemaQualifierStruct *qualifier;   // may be NULL: no WHERE
    const ZQMultiSchemaSortList *sortList;           // may be NULL
    const ZQMultiSchemaFieldIdList *groupBy;         // may be NULL
    const ZQMultiSchemaFuncQualifierStruct *having;  // may be NULL: no HAVING
};

// Fills the query members of arg. 0; 154 when memory runs out; 233 for a status-history value
// that does not fit its 32-bit form; 148 or 142 for an operand tag or an operation the wire does
// not know; 9982 for a query source of a type the wire does not know; 9997 (with the field id)
// for a field function or a grouping in a place whose record has none; 9012 for a tree nested
// deeper than the calling thread's stack carries. *detail gets the field id of the last (0
// else).
int MultiSchemaQueryToWire(const MultiSchemaQuery &query,
                           ZqGetListEntryWithMultiSchemaFields17In *arg, WireArena *arena,
                           unsigned int *detail);

}  // namespace zqapi

#endif
