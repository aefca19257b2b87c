#pragma once
// SHA-1 digests (for checksums and identifiers, not for secrets).

#include <array>
#include <cstdint>
#include <string_view>

namespace gk::crypto {

using Sha1Digest = std::array<uint8_t, 20>;

[[nodiscard]] Sha1Digest Sha1(std::string_view bytes);

}  // namespace gk::crypto
