// The code-set converting primitives: fixed buffers, strings, counted text bytes, character
// vectors and 255-byte names go to the server in its code set and come back in the client's.
// Relies on the session bound to the thread (code sets, counters), the conversion seam of
// xdr_convert.h and the bounded decoders of xdr_limits.h. Freeing never needs a session.
#include "wire/xdr_primitives.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "text/mbutil.h"
#include "wire/xdr_convert.h"
#include "wire/xdr_limits.h"
#include "wire/xdr_session.h"

namespace {

enum class Counter { CharStr, Bytes };

ZqWireSessionState *Session() {
    return zqwire::CurrentState();
}

// Conversion is in force when the member's counter is zero and the code sets differ.
bool Converting(const ZqWireSessionState *s, Counter counter) {
    ZQBoolean suspended = counter == Counter::CharStr ? s->skipSvrClntCharStrConversion
                                                      : s->skipSvrClntBytesConversion;
    return suspended == 0 && s->clientCodeSet != s->serverCodeSet;
}

// A zero-terminated copy of a text read only within size bytes.
char *BoundedCopy(const char *text, size_t size) {
    size_t len = strnlen(text, size);
    char *copy = static_cast<char *>(malloc(len + 1));
    if (copy == nullptr) {
        ZqWireNoteNoMemory();
        return nullptr;
    }
    memcpy(copy, text, len);
    copy[len] = '\0';
    return copy;
}

size_t WorkSize(size_t textLen) {
    return 3 * textLen + 1;
}

// A string over its bound fails before anything of it is written; the encoding is xdr_string's
// (length, then the bytes padded), with the text measured once.
bool_t SendString(XDR *xdrs, char *text, u_int maxsize) {
    size_t len = strlen(text);
    if (len > maxsize) return FALSE;
    u_int size = static_cast<u_int>(len);
    return xdr_u_int(xdrs, &size) && xdr_opaque(xdrs, text, size);
}

// The wire text of a buffer converted for the server, in a zero-filled work buffer of at least
// minSize bytes; NULL on failure.
char *ToServer(const ZqWireSessionState *s, const char *text, size_t size, size_t minSize) {
    char *source = BoundedCopy(text, size);
    if (source == nullptr) return nullptr;
    size_t workSize = std::max(WorkSize(strlen(source)), minSize);
    char *work = static_cast<char *>(calloc(workSize, 1));
    if (work == nullptr) ZqWireNoteNoMemory();
    if (work != nullptr &&
        !Zq_xdr_clntsvr_convert(source, work, s->clientCodeSet, s->serverCodeSet)) {
        free(work);
        work = nullptr;
    }
    free(source);
    return work;
}

// The client text of a received buffer, in a zero-filled work buffer; NULL on failure.
char *ToClient(const ZqWireSessionState *s, const char *text, size_t size) {
    char *source = BoundedCopy(text, size);
    if (source == nullptr) return nullptr;
    char *work = static_cast<char *>(calloc(WorkSize(strlen(source)), 1));
    if (work == nullptr) ZqWireNoteNoMemory();
    if (work != nullptr &&
        !Zq_xdr_svrclnt_convert(source, work, s->serverCodeSet, s->clientCodeSet)) {
        free(work);
        work = nullptr;
    }
    free(source);
    return work;
}

}  // namespace

extern "C" {

int checkConversion(void) {
    // Read at every conversion, without a lock: a host that changes its environment while a
    // call runs may race with this read.
    const char *value = getenv("ZQCHECKCONVERSION");
    if (value == nullptr) return 0;
    return static_cast<int>(strtol(value, nullptr, 0));
}

int hasNonASCII(const char *s) {
    for (; *s; ++s)
        if (static_cast<unsigned char>(*s) & 0x80) return 1;
    return 0;
}

bool_t Zq_xdr_clntsvr_convert(const char *sourceChars, char *targetChars, int clientCodeSet,
                              int serverCodeSet) {
    if (sourceChars == nullptr || !ZqWireValidText(sourceChars, clientCodeSet)) return FALSE;
    size_t sourceLen = strlen(sourceChars);
    if (!ZqWireConvertText(sourceChars, clientCodeSet, targetChars, WorkSize(sourceLen),
                           serverCodeSet))
        return FALSE;
    if (serverCodeSet == ZQ_CODESET_UTF8) {
        int checks = checkConversion();
        if ((checks & 1) && hasNonASCII(sourceChars) && sourceLen >= strlen(targetChars))
            return FALSE;
        if ((checks & 2) && !ZqWireValidText(targetChars, ZQ_CODESET_UTF8)) return FALSE;
    }
    return TRUE;
}

bool_t Zq_xdr_svrclnt_convert(const char *sourceChars, char *targetChars, int serverCodeSet,
                              int clientCodeSet) {
    if (sourceChars == nullptr) return FALSE;
    return ZqWireConvertText(sourceChars, serverCodeSet, targetChars, WorkSize(strlen(sourceChars)),
                             clientCodeSet)
               ? TRUE
               : FALSE;
}

bool_t Zq_xdr_opaque(XDR *xdrs, char *cp, u_int cnt) {
    if (xdrs->x_op == XDR_FREE) return TRUE;  // the buffer is part of the record
    ZqWireSessionState *s = Session();
    if (s == nullptr) return FALSE;
    if (cnt == 0 || !Converting(s, Counter::CharStr)) return ZqWireOpaque(xdrs, cp, cnt);
    if (xdrs->x_op == XDR_ENCODE) {
        if (cp[0] == '\0') return xdr_opaque(xdrs, cp, cnt);
        // A converted text of cnt bytes or more goes out cut to its first cnt bytes.
        char *work = ToServer(s, cp, cnt, size_t{cnt} + 1);
        if (work == nullptr) return FALSE;
        bool_t ok = xdr_opaque(xdrs, work, cnt);
        free(work);
        return ok;
    }
    if (!ZqWireOpaque(xdrs, cp, cnt)) return FALSE;
    char *work = ToClient(s, cp, cnt);
    if (work == nullptr) return FALSE;
    mbstrncpy(cp, work, cnt);
    cp[cnt - 1] = '\0';
    free(work);
    return TRUE;
}

bool_t Zq_xdr_string(XDR *xdrs, char **strp, u_int maxsize) {
    if (xdrs->x_op == XDR_FREE) {
        free(*strp);
        *strp = nullptr;
        return TRUE;
    }
    ZqWireSessionState *s = Session();
    if (s == nullptr) return FALSE;
    bool converting = Converting(s, Counter::CharStr);
    if (xdrs->x_op == XDR_ENCODE) {
        char empty[1] = {'\0'};
        char *text = *strp != nullptr ? *strp : empty;  // a NULL string goes out empty
        if (!converting) return SendString(xdrs, text, maxsize);
        char *work = ToServer(s, text, strlen(text), 0);
        if (work == nullptr) return FALSE;
        bool_t ok = SendString(xdrs, work, maxsize);  // the bound applies to the wire text
        free(work);
        return ok;
    }
    u_int len = 0;
    if (!ZqWireDecodeCounted(xdrs, strp, &len, maxsize)) return FALSE;
    if (!converting) return TRUE;
    // On failure the received text stays in the record, released with it.
    char *work = ToClient(s, *strp, len);
    if (work == nullptr) return FALSE;
    free(*strp);
    *strp = work;
    return TRUE;
}

bool_t Zq_xdr_bytes(XDR *xdrs, char **arrp, u_int *sizep, u_int maxsize) {
    if (xdrs->x_op == XDR_FREE) return Zq_xdr_bytes_unconverted(xdrs, arrp, sizep, maxsize);
    ZqWireSessionState *s = Session();
    if (s == nullptr) return FALSE;
    if (!Converting(s, Counter::Bytes)) return Zq_xdr_bytes_unconverted(xdrs, arrp, sizep, maxsize);
    if (xdrs->x_op == XDR_ENCODE) {
        if (*arrp == nullptr) return Zq_xdr_bytes_unconverted(xdrs, arrp, sizep, maxsize);
        // The text ends at its zero byte or its count; the terminating zero travels with it.
        char *work = ToServer(s, *arrp, *sizep, 0);
        if (work == nullptr) return FALSE;
        u_int count = static_cast<u_int>(strlen(work) + 1);
        bool_t ok = xdr_bytes(xdrs, &work, &count, maxsize);
        free(work);
        return ok;
    }
    if (!ZqWireDecodeCounted(xdrs, arrp, sizep, maxsize)) return FALSE;
    char *work = ToClient(s, *arrp, *sizep);
    if (work == nullptr) return FALSE;
    free(*arrp);
    *arrp = work;
    *sizep = static_cast<u_int>(strlen(work));  // a zero byte always follows the count
    return TRUE;
}

bool_t xdr_charArray(XDR *xdrs, char *s, int asize) {
    if (xdrs->x_op == XDR_FREE) return TRUE;
    ZqWireSessionState *block = Session();
    if (block == nullptr || asize < 0) return FALSE;
    u_int size = static_cast<u_int>(asize);
    if (size == 0 || !Converting(block, Counter::Bytes))
        return xdr_vector(xdrs, s, size, sizeof(char), reinterpret_cast<xdrproc_t>(xdr_char));
    if (xdrs->x_op == XDR_ENCODE) {
        char *work = ToServer(block, s, size, size);
        if (work == nullptr) return FALSE;
        bool_t ok = strlen(work) < size && xdr_vector(xdrs, work, size, sizeof(char),
                                                      reinterpret_cast<xdrproc_t>(xdr_char));
        free(work);
        return ok;
    }
    if (!xdr_vector(xdrs, s, size, sizeof(char), reinterpret_cast<xdrproc_t>(xdr_char)))
        return FALSE;
    char *work = ToClient(block, s, size);
    if (work == nullptr) return FALSE;
    size_t len = strlen(work);
    bool_t ok = len < size;  // else the buffer keeps the text as received
    if (ok) {
        memset(s, 0, size);
        memcpy(s, work, len);
    }
    free(work);
    return ok;
}

bool_t xdr_charArrayAsString(XDR *xdrs, char *objp, int sz, char *b) {
    if (xdrs->x_op == XDR_FREE) return TRUE;  // the buffer is part of the record
    ZqWireSessionState *s = Session();
    if (s == nullptr || sz < 2) return FALSE;
    u_int size = static_cast<u_int>(sz);
    bool converting = Converting(s, Counter::CharStr);
    if (xdrs->x_op == XDR_ENCODE) {
        if (strnlen(objp, size) >= size) return FALSE;  // no zero byte within the buffer
        char *text = objp;
        if (converting) {
            if (!Zq_xdr_clntsvr_convert(objp, b, s->clientCodeSet, s->serverCodeSet)) return FALSE;
            text = b;
        }
        return SendString(xdrs, text, size - 1);
    }
    u_int len = 0;
    if (!ZqWireDecodeLength(xdrs, &len, size - 1)) return FALSE;
    if (len > 0 && !ZqWireOpaque(xdrs, objp, len)) return FALSE;
    memset(objp + len, 0, size - len);
    if (!converting) return TRUE;
    if (!Zq_xdr_svrclnt_convert(objp, b, s->serverCodeSet, s->clientCodeSet)) return FALSE;
    size_t converted = strlen(b);
    if (converted >= size) return FALSE;
    memcpy(objp, b, converted + 1);
    return TRUE;
}

int Zq_xdr_server_protocol_vers(void) {
    ZqWireSessionState *s = Session();
    if (s == nullptr) return 8;
    unsigned int version = ZqWireServerProtocolVersion();
    return version != 0 ? static_cast<int>(version)
                        : 8;  // no current server record: as without a session
}

int ipaddrmaxlen(void) {
    return Zq_xdr_server_protocol_vers() >= 19 ? 47 : 16;
}

}  // extern "C"
