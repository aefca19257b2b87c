/*
 * Converts bytes to Base64 and back, leaving the conversion itself to the backend. Decoding checks
 * the length, then counts the padding, then checks the characters before it, and only then hands
 * the text over.
 */
#include "engine/crypto/Base64.h"

#include <string>
#include <utility>

#include "engine/crypto/Backend.h"
#include "engine/crypto/DecodeError.h"

namespace gk::crypto {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
    return backend::EncodeBase64(bytes);
}

std::string Base64Encode(std::string_view text) {
    return Base64Encode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// The libraries' decoders would skip white space or take "=" in the middle, so the text is
// checked here first.
std::vector<uint8_t> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        throw DecodeError(
            DecodeError::Reason::NotBase64,
            "Base64 text length " + std::to_string(text.size()) + " is not a multiple of 4");
    }
    // Counts at most two trailing "=" characters: "QUI=" gives 1 and "QQ==" gives 2. A third, as
    // in "Q===", stays in the range scanned below and is refused there, at position 1.
    size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    // Padding is 0 for empty text, so the unsigned subtraction cannot wrap.
    for (size_t i = 0; i < text.size() - padding; ++i) {
        if (kAlphabet.find(text[i]) == std::string_view::npos) {
            throw DecodeError(DecodeError::Reason::NotBase64,
                              "not a Base64 character at position " + std::to_string(i));
        }
    }
    std::optional<std::vector<uint8_t>> bytes = backend::DecodeBase64(text);
    if (!bytes) throw DecodeError(DecodeError::Reason::NotBase64, "not Base64 text");
    return std::move(*bytes);
}

}  // namespace gk::crypto
