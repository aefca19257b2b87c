/*
 * Hashes the bytes in a single EVP call, throwing when it fails or reports a length other than the
 * digest's 20 bytes.
 */
#include "engine/crypto/Sha1.h"

#include <stdexcept>

#include <openssl/evp.h>

namespace gk::crypto {

Sha1Digest Sha1(std::string_view bytes) {
    Sha1Digest digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha1(), nullptr) != 1 ||
        length != digest.size()) {
        throw std::runtime_error("SHA-1 digest failed");
    }
    return digest;
}

}  // namespace gk::crypto
