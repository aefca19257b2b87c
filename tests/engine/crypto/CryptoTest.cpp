// The crypto module against published answers, so that each of its backends (OpenSSL's
// libcrypto natively, mbed TLS in the browser build) is held to the same bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/crypto/AesCbc.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/DecodeError.h"
#include "engine/crypto/Sha1.h"

namespace gk::crypto {
namespace {

// Reads two digits per byte, so "603d" gives 0x60, 0x3d. A single digit left at the end is
// dropped.
std::vector<uint8_t> Hex(std::string_view text) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(
            static_cast<uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// Fills the array from the front and leaves zeros where the text is too short. The text must not
// hold more than N bytes, since the copy does not check the array's size.
template <size_t N>
std::array<uint8_t, N> HexArray(std::string_view text) {
    std::array<uint8_t, N> out{};
    const std::vector<uint8_t> bytes = Hex(text);
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return out;
}

// NIST SP 800-38A, F.2.5 (CBC-AES256.Encrypt): four whole blocks; PKCS#7 adds a fifth of padding.
TEST(Crypto, AesCbcGivesTheStandardsCiphertextAndReadsItBack) {
    AesCbc cipher(HexArray<32>("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"),
                  HexArray<16>("000102030405060708090a0b0c0d0e0f"));
    const std::vector<uint8_t> plain =
        Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
            "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const std::vector<uint8_t> expected =
        Hex("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
            "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
    const std::vector<uint8_t> encrypted = cipher.Encrypt(plain);
    // PKCS#7 always adds padding, so 64 bytes that already fill four blocks grow by a whole fifth
    // to 80.
    ASSERT_EQ(encrypted.size(), plain.size() + AesCbc::kBlockSize);
    // The published answer has no padding, so only the first 64 bytes can be compared with it.
    EXPECT_EQ(std::vector<uint8_t>(encrypted.begin(), encrypted.begin() + 64), expected);
    EXPECT_EQ(cipher.Encrypt(plain), encrypted) << "every operation starts from the IV";
    EXPECT_EQ(cipher.Decrypt(encrypted), plain);
    // Empty input still encrypts to one block, all padding, and must come back as nothing.
    EXPECT_EQ(cipher.Decrypt(cipher.Encrypt({})), std::vector<uint8_t>{});

    std::vector<uint8_t> damaged = encrypted;
    // Changing one byte of the last cipher block scrambles the whole block it decrypts to. That
    // block was padding only, so its check fails, and with a fixed key and IV it does so on each
    // run.
    damaged.back() ^= 0x5a;
    try {
        (void)cipher.Decrypt(damaged);
        // Reached only when Decrypt does not throw. The try block is needed because the reason
        // inside the error is checked too.
        ADD_FAILURE() << "a damaged last block decrypted";
    } catch (const DecodeError& error) {
        EXPECT_EQ(error.GetReason(), DecodeError::Reason::BadPadding);
    }
}

// RFC 4648, section 10.
TEST(Crypto, Base64GivesTheStandardsTextAndReadsItBack) {
    // The lengths cover each remainder by three: one byte over ends in "==", two over in "=", and
    // a full group has no padding.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, text] : cases) {
        EXPECT_EQ(Base64Encode(plain), text);
        const std::vector<uint8_t> bytes = Base64Decode(text);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), plain) << text;
    }
    // The decoder is strict: a wrong length, a line break, padding in the middle, a space and a
    // character outside the alphabet are each refused, not skipped.
    for (std::string_view bad : {"Zg=", "Zm9v\n", "Zm=v", "Zm9v YmFy", "Z!=="}) {
        EXPECT_THROW((void)Base64Decode(bad), DecodeError) << bad;
    }
}

// FIPS 180-2, appendix A.
TEST(Crypto, Sha1GivesTheStandardsDigests) {
    const Sha1Digest abc = Sha1("abc");
    EXPECT_EQ(std::vector<uint8_t>(abc.begin(), abc.end()),
              Hex("a9993e364706816aba3e25717850c26c9cd0d89d"));
    // These 56 bytes, with the marker byte and the 8-byte length, need 65, one more than a block
    // of 64, so the digest runs over two blocks.
    const Sha1Digest twoBlocks = Sha1("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq");
    EXPECT_EQ(std::vector<uint8_t>(twoBlocks.begin(), twoBlocks.end()),
              Hex("84983e441c3bd26ebaae4aa1f95129e5e54670f1"));
}

}  // namespace
}  // namespace gk::crypto
