#pragma once
// The one library under engine/crypto: OpenSSL's libcrypto (openssl/), or, in the browser build,
// which has no libcrypto, mbed TLS (mbedtls/). Each backend folder defines these and
// crypto::Sha1; the rules around them (the checks of Base64 text and of cipher lengths) are
// kept once, in engine/crypto itself. Only the backends include their library.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gk::crypto::backend {

// AES-256-CBC with PKCS#7 padding in one direction, set up once for a key and IV.
struct Cipher;
struct CipherDeleter {
    void operator()(Cipher* cipher) const;
};
using CipherPtr = std::unique_ptr<Cipher, CipherDeleter>;

// Throws std::runtime_error when the library cannot set it up.
[[nodiscard]] CipherPtr MakeCipher(bool encrypt, std::span<const uint8_t, 32> key,
                                   std::span<const uint8_t, 16> iv);
// All of the bytes from the IV, padded (encrypting) or unpadded (decrypting). False when the
// decrypted padding does not check.
[[nodiscard]] bool RunCipher(Cipher& cipher, std::span<const uint8_t> bytes,
                             std::vector<uint8_t>& output);

[[nodiscard]] std::string EncodeBase64(std::span<const uint8_t> bytes);
// Text already checked to be strict Base64: its bytes, or none when the library refuses it.
[[nodiscard]] std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text);

}  // namespace gk::crypto::backend
