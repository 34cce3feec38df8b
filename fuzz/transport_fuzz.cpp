// Arbitrary bytes into the decoders that read what a peer or a file sends: compressed blocks,
// Base64 text, the provider's decryption and unsalting, framed buffers and the password and
// char-data texts. None may crash, leak or read outside its input.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "transport/base64.h"
#include "transport/compress.h"
#include "transport/crypto_settings.h"
#include "transport/framed_buffer.h"
#include "transport/password_crypt.h"
#include "transport/provider_builtin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > (1u << 20)) return 0;
    ZqSetMaxUncompressedLength(64u << 20);
    unsigned int n = static_cast<unsigned int>(size);

    unsigned char *out = nullptr;
    unsigned int outLen = 0;
    ZQDecompressMemToMem(data, n, &out, &outLen);
    free(out);

    std::string text(reinterpret_cast<const char *>(data), size);  // NUL-terminated copy
    out = nullptr;
    DecodeBase64(text.c_str(), &out, &outLen);
    free(out);

    unsigned char keyIv[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ZQDataKeyStruct key = {keyIv, 16, {}, ZQ_DATA_ALG_DES};
    out = nullptr;
    if (STAT_DecryptData(nullptr, &key, data, n, &out, &outLen) == 0) free(out);
    out = nullptr;
    if (UnSaltData(nullptr, data, n, &out, &outLen) == 0) free(out);

    ZQBufStruct in = {n, const_cast<unsigned char *>(data)}, plain = {0, nullptr};
    if (CRYPTLIB_DecryptBuffer(&key, size & 1 ? TRUE : FALSE, &in, &plain) == 0) free(plain.buffer);

    ZQBufStruct passwordKey = {0, nullptr};
    ZqGetPasswordKey(&passwordKey);
    std::string password = text.substr(0, strnlen(text.c_str(), 120));
    DecryptCharPasswordEx(&passwordKey, password.data());
    free(passwordKey.buffer);

    char phrase[21];
    ZqGetCharDataPassPhrase(phrase, sizeof phrase);
    char *decrypted = nullptr;
    if (DecryptCharData(static_cast<int>(size % 2), text.c_str(), phrase, &decrypted) == 0)
        free(decrypted);
    return 0;
}
