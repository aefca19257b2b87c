#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gk::crypto {

[[nodiscard]] std::string Base64Encode(std::span<const uint8_t> bytes);
[[nodiscard]] std::string Base64Encode(std::string_view text);
// Strict: only the alphabet, "=" only as the last one or two characters, a length that is a
// multiple of 4. Anything else throws DecodeError (NotBase64).
[[nodiscard]] std::vector<uint8_t> Base64Decode(std::string_view text);

}  // namespace gk::crypto
