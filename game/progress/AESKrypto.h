#pragma once
// The cipher of the encrypted preference entries: AES-256 in CBC mode with PKCS#7 padding, the
// build's fixed key and IV, and standard Base64 (no line breaks) for text.
//
// Because the IV never changes, the same text always encrypts to the same Base64 text; the store
// lookups rely on that to find an entry by its encrypted key name. Every operation starts from the
// fixed IV, so one AESKrypto serves any number of operations (the store keeps one per thread).
//
// Text is UTF-8 without a byte-order mark. A byte sequence that is not valid UTF-8 (in the input
// of Encrypt or in what Decrypt recovers) becomes U+FFFD, one per broken sequence, so Decrypt
// always returns valid UTF-8.
//
// Decrypt reports damaged input by throwing DecodeError (engine/crypto): text that is not Base64,
// ciphertext that is empty or not a whole number of 16-byte blocks, and padding that does not
// check. A loader can catch it around one entry and go on with the next.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/crypto/AesCbc.h"
#include "engine/crypto/DecodeError.h"

namespace gk {

class AESKrypto {
public:
    AESKrypto();

    [[nodiscard]] std::string Encrypt(std::string_view text);  // UTF-8 bytes, encrypted, as Base64
    [[nodiscard]] std::string Decrypt(std::string_view text);  // Base64 decoded, decrypted, UTF-8
    // The cipher alone. Decrypt throws DecodeError (WrongLength, BadPadding) on damaged input.
    [[nodiscard]] std::vector<uint8_t> Encrypt(const std::vector<uint8_t>& bytes);
    [[nodiscard]] std::vector<uint8_t> Decrypt(const std::vector<uint8_t>& bytes);

    static constexpr size_t blockSize = crypto::AesCbc::kBlockSize;

private:
    // UTF-8 text to bytes and back, replacing broken sequences with U+FFFD.
    struct Utf8Encoding {
        [[nodiscard]] std::vector<uint8_t> GetBytes(std::string_view text) const;
        [[nodiscard]] std::string GetString(const std::vector<uint8_t>& bytes) const;
    };

    static const crypto::AesCbc::Key key;    // from the build setting GLOAMKEEP_STORE_KEY
    static const crypto::AesCbc::Iv vector;  // from the build setting GLOAMKEEP_STORE_IV

    crypto::AesCbc cipher;
    Utf8Encoding encoder;
};

}  // namespace gk
