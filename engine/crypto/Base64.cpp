#include "engine/crypto/Base64.h"

#include <openssl/evp.h>

#include "engine/crypto/DecodeError.h"

namespace gk::crypto {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(written));
    return text;
}

std::string Base64Encode(std::string_view text) {
    return Base64Encode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// EVP_DecodeBlock alone would skip white space and count the padding as zero bytes, so the text
// is checked first.
std::vector<uint8_t> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        throw DecodeError(
            DecodeError::Reason::NotBase64,
            "Base64 text length " + std::to_string(text.size()) + " is not a multiple of 4");
    }
    size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    for (size_t i = 0; i < text.size() - padding; ++i) {
        if (kAlphabet.find(text[i]) == std::string_view::npos) {
            throw DecodeError(DecodeError::Reason::NotBase64,
                              "not a Base64 character at position " + std::to_string(i));
        }
    }
    std::vector<uint8_t> bytes(text.size() / 4 * 3);
    const int decoded =
        EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
    if (decoded < 0) throw DecodeError(DecodeError::Reason::NotBase64, "not Base64 text");
    bytes.resize(static_cast<size_t>(decoded) - padding);
    return bytes;
}

}  // namespace gk::crypto
