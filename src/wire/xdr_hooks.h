/* Included only by the generated XDR routines: sends their strings, counted bytes and fixed
 * buffers through the converting primitives, and their arrays and optional members through the
 * bounded ones. The plain reference build (ZQ_XDR_PLAIN) keeps the platform primitives. */
#ifndef ZQ_WIRE_XDR_HOOKS_H
#define ZQ_WIRE_XDR_HOOKS_H

#ifndef ZQ_XDR_PLAIN
#include "wire/xdr_primitives.h"

#define xdr_string Zq_xdr_string
#define xdr_bytes Zq_xdr_bytes
#define xdr_opaque Zq_xdr_opaque
#define xdr_array Zq_xdr_array
#define xdr_pointer Zq_xdr_pointer
#endif

/* The hand-written fixed-buffer records are unknown to the generator's routine pass, which then
 * passes the address of the member array; these casts hand the routines the buffer they expect
 * (the same address). */
#ifndef ZQ_XDR_PLAIN
#define xdr_ZqNameType15(x, p) xdr_ZqNameType15((x), (char *)(p))
#define xdr_ZqAccessNameType15(x, p) xdr_ZqAccessNameType15((x), (char *)(p))
#define xdr_ZqPasswordTypePre12(x, p) xdr_ZqPasswordTypePre12((x), (char *)(p))
#define xdr_ZqRandomBytes(x, p) xdr_ZqRandomBytes((x), (char *)(p))
#define xdr_ZqPreMasterKey(x, p) xdr_ZqPreMasterKey((x), (char *)(p))
#else
#define zqplain_xdr_ZqNameType15(x, p) zqplain_xdr_ZqNameType15((x), (char *)(p))
#define zqplain_xdr_ZqAccessNameType15(x, p) zqplain_xdr_ZqAccessNameType15((x), (char *)(p))
#define zqplain_xdr_ZqPasswordTypePre12(x, p) zqplain_xdr_ZqPasswordTypePre12((x), (char *)(p))
#define zqplain_xdr_ZqRandomBytes(x, p) zqplain_xdr_ZqRandomBytes((x), (char *)(p))
#define zqplain_xdr_ZqPreMasterKey(x, p) zqplain_xdr_ZqPreMasterKey((x), (char *)(p))
#endif

#endif
