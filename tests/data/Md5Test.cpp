#include <gtest/gtest.h>

#include <string>

#include "data/Md5Hex.h"
#include "data/PlainMd5.h"

#if !defined(__EMSCRIPTEN__)
#include <openssl/evp.h>
#endif

namespace {

// RFC 1321, appendix A.5: the game's digest and the plain one alike.
TEST(Md5Test, BothDigestsAnswerTheRfcTestVectors) {
    struct Case {
        const char* text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Md5Hex(c.text), c.digest);
        EXPECT_EQ(PlainMd5Hex(c.text), c.digest);
    }
}

#if !defined(__EMSCRIPTEN__)
std::string OpenSslMd5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(Digits[digest[i] >> 4]);
        hex.push_back(Digits[digest[i] & 0x0f]);
    }
    return hex;
}

// Every length over the 56- and 64-byte edges of the padding, with bytes of every value, as
// OpenSSL's digest makes it: the values stored before the game had its own digest still check.
TEST(Md5Test, TheGamesDigestIsOpenSslsOnEveryLengthOfAFewBlocks) {
    std::string text;
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(Md5Hex(text), OpenSslMd5Hex(text)) << i;
        text.push_back(static_cast<char>(i * 37));
    }
}
#endif

}  // namespace
