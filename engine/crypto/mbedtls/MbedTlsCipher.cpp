// AES-256-CBC and Base64 on mbed TLS, for the browser build, which has no libcrypto.
#include <algorithm>
#include <array>
#include <stdexcept>

#include <mbedtls/base64.h>
#include <mbedtls/cipher.h>

#include "engine/crypto/Backend.h"

namespace gk::crypto::backend {

// Keeps the IV beside the context because RunCipher passes it again on every call. The
// constructor's init puts the context in a state that free accepts, so a Cipher whose setup failed
// half-way can still be destroyed.
struct Cipher {
    mbedtls_cipher_context_t context;
    std::array<uint8_t, 16> iv{};
    Cipher() { mbedtls_cipher_init(&context); }
    ~Cipher() { mbedtls_cipher_free(&context); }
};

void CipherDeleter::operator()(Cipher* cipher) const {
    delete cipher;
}

CipherPtr MakeCipher(bool encrypt, std::span<const uint8_t, 32> key,
                     std::span<const uint8_t, 16> iv) {
    // Owned from here on, so the throw below frees the context too.
    CipherPtr cipher(new Cipher);
    std::copy(iv.begin(), iv.end(), cipher->iv.begin());
    const mbedtls_cipher_info_t* info = mbedtls_cipher_info_from_type(MBEDTLS_CIPHER_AES_256_CBC);
    // The order matters: setup ties the context to AES-256-CBC before a key can be set, and the
    // first failure skips the rest. The 256 is the key's length in bits, for its 32 bytes.
    if (info == nullptr || mbedtls_cipher_setup(&cipher->context, info) != 0 ||
        mbedtls_cipher_setkey(&cipher->context, key.data(), 256,
                              encrypt ? MBEDTLS_ENCRYPT : MBEDTLS_DECRYPT) != 0 ||
        mbedtls_cipher_set_padding_mode(&cipher->context, MBEDTLS_PADDING_PKCS7) != 0) {
        throw std::runtime_error("could not set up AES-256-CBC");
    }
    return cipher;
}

// Sizes the output for the longest result, then cuts it to what was written. Encrypting 16 bytes
// fills the whole buffer of 32, since a full block of padding is added.
bool RunCipher(Cipher& cipher, std::span<const uint8_t> bytes, std::vector<uint8_t>& output) {
    // mbedtls_cipher_crypt starts from the IV each time.
    output.assign(bytes.size() + 16, 0);
    size_t written = 0;
    const int result = mbedtls_cipher_crypt(&cipher.context, cipher.iv.data(), cipher.iv.size(),
                                            bytes.empty() ? nullptr : bytes.data(), bytes.size(),
                                            output.data(), &written);
    // Bad padding is a finding about the data, so it is returned as false, with the decrypted
    // bytes dropped; other errors throw.
    if (result == MBEDTLS_ERR_CIPHER_INVALID_PADDING) {
        output.clear();
        return false;
    }
    if (result != 0) throw std::runtime_error("AES-256-CBC failed");
    output.resize(written);
    return true;
}

std::string EncodeBase64(std::span<const uint8_t> bytes) {
    // Four characters for every three bytes begun, plus one for the terminating zero that mbed TLS
    // writes: 4 bytes need 4 * 2 + 1 = 9, and the resize leaves 8.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    size_t written = 0;
    if (mbedtls_base64_encode(reinterpret_cast<unsigned char*>(text.data()), text.size(), &written,
                              bytes.data(), bytes.size()) != 0) {
        throw std::runtime_error("Base64 encoding failed");
    }
    text.resize(written);
    return text;
}

std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text) {
    if (text.empty()) return std::vector<uint8_t>{};  // mbed TLS wants somewhere to write
    // Room for the text as if it had no padding: "QQ==" gets 3 bytes, of which 1 is written and
    // kept.
    std::vector<uint8_t> bytes(text.size() / 4 * 3);
    size_t written = 0;
    if (mbedtls_base64_decode(bytes.data(), bytes.size(), &written,
                              reinterpret_cast<const unsigned char*>(text.data()),
                              text.size()) != 0) {
        return std::nullopt;
    }
    bytes.resize(written);
    return bytes;
}

}  // namespace gk::crypto::backend
