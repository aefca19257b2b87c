// AES-256-CBC and Base64 on OpenSSL's libcrypto (EVP).
#include <algorithm>
#include <array>
#include <stdexcept>

#include <openssl/err.h>
#include <openssl/evp.h>

#include "engine/crypto/Backend.h"

namespace gk::crypto::backend {

// Owns the context and keeps the IV, which RunCipher needs for each restart. The context may still
// be null when MakeCipher fails; EVP_CIPHER_CTX_free accepts that.
struct Cipher {
    EVP_CIPHER_CTX* context = nullptr;
    std::array<uint8_t, 16> iv{};
    ~Cipher() { EVP_CIPHER_CTX_free(context); }
};

void CipherDeleter::operator()(Cipher* cipher) const {
    delete cipher;
}

CipherPtr MakeCipher(bool encrypt, std::span<const uint8_t, 32> key,
                     std::span<const uint8_t, 16> iv) {
    CipherPtr cipher(new Cipher);
    std::copy(iv.begin(), iv.end(), cipher->iv.begin());
    cipher->context = EVP_CIPHER_CTX_new();
    // Padding is not set here because EVP applies PKCS#7 unless told otherwise.
    if (!cipher->context || EVP_CipherInit_ex(cipher->context, EVP_aes_256_cbc(), nullptr,
                                              key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
        // OpenSSL keeps errors in a queue for each thread; emptying it stops this one from being
        // taken for the failure of a later call.
        ERR_clear_error();
        throw std::runtime_error("could not set up AES-256-CBC");
    }
    return cipher;
}

// Update handles the bytes and Final the last block. Encrypting 20 bytes, Update writes 16 and
// Final 16 more, 32 in all. When decrypting, Update holds back the last full block, since it may
// carry padding, and Final checks it. The -1 in the restart keeps the direction chosen in
// MakeCipher.
bool RunCipher(Cipher& cipher, std::span<const uint8_t> bytes, std::vector<uint8_t>& output) {
    // Back to the IV, so a context used twice gives the same result both times; the key's
    // schedule, made once, is kept.
    if (EVP_CipherInit_ex(cipher.context, nullptr, nullptr, nullptr, cipher.iv.data(), -1) != 1) {
        ERR_clear_error();
        throw std::runtime_error("could not restart AES-256-CBC");
    }
    output.assign(bytes.size() + EVP_MAX_BLOCK_LENGTH, 0);
    int written = 0;
    // Gives Update a valid address when the span is empty and its data may be null; with length 0
    // the byte is not read.
    static const uint8_t none = 0;
    if (EVP_CipherUpdate(cipher.context, output.data(), &written,
                         bytes.empty() ? &none : bytes.data(),
                         static_cast<int>(bytes.size())) != 1) {
        ERR_clear_error();
        throw std::runtime_error("AES-256-CBC failed");
    }
    int finished = 0;
    // Final writes straight after Update's bytes. If it fails, the bytes already decrypted are
    // dropped as well, so the caller gets false and an empty output.
    if (EVP_CipherFinal_ex(cipher.context, output.data() + written, &finished) != 1) {
        ERR_clear_error();
        output.clear();
        return false;
    }
    output.resize(static_cast<size_t>(written + finished));
    return true;
}

std::string EncodeBase64(std::span<const uint8_t> bytes) {
    // The extra byte holds the terminating zero, which EVP_EncodeBlock writes but does not count:
    // 3 bytes need 5 characters of room, and 4 are returned.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(written));
    return text;
}

std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text) {
    // EVP_DecodeBlock counts the padding as zero bytes.
    size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<uint8_t> bytes(text.size() / 4 * 3);
    const int decoded =
        EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
    if (decoded < 0) return std::nullopt;
    // "QQ==" decodes to 3 bytes, and taking off its padding of 2 leaves 1. Base64Decode has
    // checked the length, so padded text gives at least 3 and the subtraction cannot wrap.
    bytes.resize(static_cast<size_t>(decoded) - padding);
    return bytes;
}

}  // namespace gk::crypto::backend
