// The client's address and the authentication string that carries it to the server. The address
// is settled once per session; the string is rebuilt for every call from the caller's text.
#include "core/client_ids.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <charconv>

#include "base/os.h"

namespace {

constexpr const char *kLoopback = "127.0.0.1";

}  // namespace

extern "C" {

void SetIPaddress(ZQSessionControlBlock *block, const ZQControlStruct *) {
    if (block->ipAddress[0] != '\0') return;
    char host[256];
    const char *addr = nullptr;
    if (gethostname(host, sizeof host) == 0) {
        host[sizeof host - 1] = '\0';
        addr = OSGetHostAddrByName(host);
    }
    snprintf(block->ipAddress, sizeof block->ipAddress, "%s", addr ? addr : kLoopback);
}

void LoadClientIPIntoAuth(ZQControlStruct *control, ZQStatusList *) {
    ZQSessionControlBlock *block = GetSessionControlBlockPtr(nullptr, nullptr);
    if (block == nullptr || control == nullptr) return;
    SetIPaddress(block, control);
    size_t len = strnlen(control->authString, sizeof control->authString - 1);
    // "<length>:<text>:<address>". The caller's string is at most 2047 bytes and the address 128:
    // the member holds both, so it is put together directly rather than through a format.
    constexpr size_t kLengthDigits = 4;  // of at most 2047
    static_assert(sizeof control->authString - 1 < 10000, "the length has four digits at most");
    static_assert(sizeof block->authString >=
                      kLengthDigits + 1 + sizeof control->authString + sizeof block->ipAddress,
                  "the authentication string holds its parts");
    char *end = std::to_chars(block->authString, block->authString + kLengthDigits, len).ptr;
    *end++ = ':';
    memcpy(end, control->authString, len);
    end += len;
    *end++ = ':';
    size_t ipLen = strnlen(block->ipAddress, sizeof block->ipAddress - 1);
    memcpy(end, block->ipAddress, ipLen);
    end[ipLen] = '\0';
}

}  // extern "C"
