/*
 * Hashes the bytes in a single mbed TLS call and returns the digest by value, throwing when the
 * library reports a failure.
 */
#include "engine/crypto/Sha1.h"

#include <stdexcept>

#include <mbedtls/sha1.h>

namespace gk::crypto {

Sha1Digest Sha1(std::string_view bytes) {
    Sha1Digest digest{};
    if (mbedtls_sha1_ret(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                         digest.data()) != 0) {
        throw std::runtime_error("SHA-1 digest failed");
    }
    return digest;
}

}  // namespace gk::crypto
