/* The stack one level of nesting takes when the record routines encode a tree (a qualifier, an
 * arithmetic operation, a multi-form qualifier), measured once per process: what lets a caller
 * tell before anything is sent whether the calling thread's stack carries a tree of a depth. */
#ifndef ZQ_WIRE_NESTING_COST_H
#define ZQ_WIRE_NESTING_COST_H

#include <stddef.h>

#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* The bytes of stack one level of the costliest of those trees takes, the first call measuring
 * it by encoding short chains of each into a stream that notes the deepest frame it sees. */
size_t ZqWireLevelStackBytes(void);

ZQ_EXTERN_C_END

#endif
