/* Included only by the generated XDR routines: sends their strings, counted bytes and fixed
 * buffers through the converting primitives, and their arrays and optional members through the
 * bounded ones. The plain reference build (ZQ_XDR_PLAIN) keeps the platform primitives, but for
 * optional members, which nest only as deep as the calling thread's stack carries there too. */
#ifndef ZQ_WIRE_XDR_HOOKS_H
#define ZQ_WIRE_XDR_HOOKS_H

#ifndef ZQ_XDR_PLAIN
#include "wire/xdr_primitives.h"

#define xdr_string Zq_xdr_string
#define xdr_bytes Zq_xdr_bytes
#define xdr_opaque Zq_xdr_opaque
#define xdr_array Zq_xdr_array
#define xdr_pointer Zq_xdr_pointer
#else
#include <rpc/rpc.h>

#include <zq/types.h>

ZQ_EXTERN_C_BEGIN
bool_t zqplain_xdr_pointer(XDR *xdrs, char **objpp, u_int objsize, xdrproc_t proc);
ZQ_EXTERN_C_END

#define xdr_pointer zqplain_xdr_pointer
#endif

/* The hand-written fixed-buffer records are unknown to rpcgen's routine pass, which then passes
 * the address of the member array; zqgen writes the casts that hand the routines their buffer. */
#include "zq_handwritten_casts.h"

#endif
