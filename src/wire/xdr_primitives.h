/* The code-set converting XDR primitives that every text member of a wire record goes through,
 * the conversion guards, and the version queries. They read the session bound to the calling
 * thread (code sets and the two suspension counters) and lean on libtirpc for the encodings. */
#ifndef ZQ_WIRE_XDR_PRIMITIVES_H
#define ZQ_WIRE_XDR_PRIMITIVES_H

#include <rpc/rpc.h>

#include <zq/types.h>

ZQ_EXTERN_C_BEGIN

/* Fixed buffer of cnt bytes holding a zero-terminated text (opaque[cnt]). */
bool_t Zq_xdr_opaque(XDR *xdrs, char *cp, u_int cnt);
/* String with a bound (0xFFFFFFFF: none). A NULL string is sent as the empty string. */
bool_t Zq_xdr_string(XDR *xdrs, char **strp, u_int maxsize);
/* Counted text bytes. A NULL array is sent as count 0. */
bool_t Zq_xdr_bytes(XDR *xdrs, char **arrp, u_int *sizep, u_int maxsize);
/* asize characters, one 32-bit word each, no count. */
bool_t xdr_charArray(XDR *xdrs, char *s, int asize);
/* A buffer of sz bytes sent as string<sz - 1>; b is a work buffer of at least 3 * sz + 1 bytes. */
bool_t xdr_charArrayAsString(XDR *xdrs, char *objp, int sz, char *b);

/* Conversion of a zero-terminated text for the wire and back; the target holds at least
 * 3 * length + 1 bytes. FALSE when the text cannot be converted. */
bool_t Zq_xdr_clntsvr_convert(const char *sourceChars, char *targetChars, int clientCodeSet,
                              int serverCodeSet);
bool_t Zq_xdr_svrclnt_convert(const char *sourceChars, char *targetChars, int serverCodeSet,
                              int clientCodeSet);
/* The ZQCHECKCONVERSION switches (0x.. hexadecimal, 0.. octal, else decimal; 0 when unset). */
int checkConversion(void);
int hasNonASCII(const char *s);

/* Protocol version of the server in use: 8 without a session or without a current server. */
int Zq_xdr_server_protocol_vers(void);
/* Bound of the server address string of the notification-registration records. */
int ipaddrmaxlen(void);

/* Platform-equivalent primitives with every wire length checked before allocation; the hooks
 * send the generated code's arrays and optional members through these. */
bool_t Zq_xdr_array(XDR *xdrs, char **addrp, u_int *sizep, u_int maxsize, u_int elsize,
                    xdrproc_t elproc);
bool_t Zq_xdr_pointer(XDR *xdrs, char **objpp, u_int objsize, xdrproc_t proc);
/* Counted bytes never converted (binary buffers), with the same checks. */
bool_t Zq_xdr_bytes_unconverted(XDR *xdrs, char **arrp, u_int *sizep, u_int maxsize);

ZQ_EXTERN_C_END

#endif
