/*
 * Encrypts and decrypts whole buffers through two backend ciphers, one for each direction, both
 * set up in the constructor. Decrypt checks the length before the backend runs, so a false from
 * RunCipher can be reported as bad padding.
 */
#include "engine/crypto/AesCbc.h"

#include <string>

#include "engine/crypto/DecodeError.h"

namespace gk::crypto {

AesCbc::AesCbc(const Key& key, const Iv& iv)
    : encryptor(backend::MakeCipher(true, key, iv)),
      decryptor(backend::MakeCipher(false, key, iv)) {}

AesCbc::~AesCbc() = default;

std::vector<uint8_t> AesCbc::Encrypt(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> output;
    // Encryption cannot fail on its padding.
    (void)backend::RunCipher(*encryptor, bytes, output);
    return output;
}

std::vector<uint8_t> AesCbc::Decrypt(std::span<const uint8_t> bytes) {
    // Padding adds at least one byte, so even empty plaintext encrypts to 16 bytes; 0 or 17 bytes
    // cannot be ciphertext.
    if (bytes.empty() || bytes.size() % kBlockSize != 0) {
        throw DecodeError(DecodeError::Reason::WrongLength,
                          "ciphertext of " + std::to_string(bytes.size()) +
                              " bytes is not a whole number of AES blocks");
    }
    std::vector<uint8_t> output;
    if (!backend::RunCipher(*decryptor, bytes, output)) {
        throw DecodeError(DecodeError::Reason::BadPadding,
                          "the ciphertext's padding does not check");
    }
    return output;
}

}  // namespace gk::crypto
