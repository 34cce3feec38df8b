// Letting go of secrets: OPENSSL_cleanse, which the optimiser may not drop, then free.
#include "base/secret.h"

#include <stdlib.h>
#include <string.h>

#include <openssl/crypto.h>

extern "C" {

void ZqFreeSecret(void *p, size_t size) {
    if (p == nullptr) return;
    OPENSSL_cleanse(p, size);
    free(p);
}

void ZqFreeSecretText(char *text) {
    if (text != nullptr) ZqFreeSecret(text, strlen(text));
}

}  // extern "C"
