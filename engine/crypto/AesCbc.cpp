#include "engine/crypto/AesCbc.h"

#include <stdexcept>
#include <string>

#include <openssl/err.h>
#include <openssl/evp.h>

#include "engine/crypto/DecodeError.h"

namespace gk::crypto {

void AesCbc::ContextDeleter::operator()(evp_cipher_ctx_st* context) const {
    EVP_CIPHER_CTX_free(context);
}

AesCbc::AesCbc(const Key& key, const Iv& iv)
    : key(key), iv(iv), encryptor(EVP_CIPHER_CTX_new()), decryptor(EVP_CIPHER_CTX_new()) {
    if (!encryptor || !decryptor ||
        EVP_EncryptInit_ex(encryptor.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) !=
            1 ||
        EVP_DecryptInit_ex(decryptor.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) !=
            1) {
        ERR_clear_error();
        throw std::runtime_error("could not set up AES-256-CBC");
    }
}

AesCbc::~AesCbc() = default;

std::vector<uint8_t> AesCbc::Encrypt(std::span<const uint8_t> bytes) {
    return Run(bytes, encryptor.get());
}

std::vector<uint8_t> AesCbc::Decrypt(std::span<const uint8_t> bytes) {
    if (bytes.empty() || bytes.size() % kBlockSize != 0) {
        throw DecodeError(DecodeError::Reason::WrongLength,
                          "ciphertext of " + std::to_string(bytes.size()) +
                              " bytes is not a whole number of AES blocks");
    }
    return Run(bytes, decryptor.get());
}

std::vector<uint8_t> AesCbc::Run(std::span<const uint8_t> bytes, evp_cipher_ctx_st* context) {
    // Back to the IV, so a context used twice gives the same result both times.
    if (EVP_CipherInit_ex(context, nullptr, nullptr, key.data(), iv.data(), -1) != 1) {
        ERR_clear_error();
        throw std::runtime_error("could not restart AES-256-CBC");
    }
    std::vector<uint8_t> output(bytes.size() + kBlockSize);
    int written = 0;
    static const uint8_t none = 0;
    if (EVP_CipherUpdate(context, output.data(), &written, bytes.empty() ? &none : bytes.data(),
                         static_cast<int>(bytes.size())) != 1) {
        ERR_clear_error();
        throw std::runtime_error("AES-256-CBC failed");
    }
    int finished = 0;
    if (EVP_CipherFinal_ex(context, output.data() + written, &finished) != 1) {
        // Encryption cannot fail here; decryption fails when the padding does not check.
        ERR_clear_error();
        throw DecodeError(DecodeError::Reason::BadPadding,
                          "the ciphertext's padding does not check");
    }
    output.resize(static_cast<size_t>(written + finished));
    return output;
}

}  // namespace gk::crypto
