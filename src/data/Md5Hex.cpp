#include "data/Md5Hex.h"

#if defined(__EMSCRIPTEN__)
#include "data/PlainMd5.h"

std::string Md5Hex(std::string_view text) {
    return PlainMd5Hex(text);
}
#else
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

std::string Md5Hex(std::string_view text) {
    // The digest needs none of the system's OpenSSL settings: leaving its configuration file
    // unread keeps the modules it names out of memory (about 0.8 MiB resident).
    [[maybe_unused]] static const bool initialised =
        OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG, nullptr) == 1;
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), text.data(), text.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1 || length != 16) {
        throw std::runtime_error("[Md5Hex] MD5 digest is not available");
    }
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * static_cast<std::size_t>(length));
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(Digits[digest[i] >> 4]);
        hex.push_back(Digits[digest[i] & 0x0f]);
    }
    return hex;
}
#endif
