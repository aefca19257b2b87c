#pragma once
// AES-256 in CBC mode with PKCS#7 padding under one key and IV. Every operation starts from the
// IV, so the same input always gives the same output; the cipher contexts are set up once and
// reused for every operation.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/crypto/Backend.h"

namespace gk::crypto {

class AesCbc {
public:
    static constexpr size_t kBlockSize = 16;
    using Key = std::array<uint8_t, 32>;
    using Iv = std::array<uint8_t, 16>;

    AesCbc(const Key& key, const Iv& iv);
    ~AesCbc();
    AesCbc(const AesCbc&) = delete;
    AesCbc& operator=(const AesCbc&) = delete;

    [[nodiscard]] std::vector<uint8_t> Encrypt(std::span<const uint8_t> bytes);
    // Throws DecodeError: WrongLength for an empty or partial block, BadPadding when the last
    // block's padding does not check.
    [[nodiscard]] std::vector<uint8_t> Decrypt(std::span<const uint8_t> bytes);

private:
    backend::CipherPtr encryptor;
    backend::CipherPtr decryptor;
};

}  // namespace gk::crypto
