#include "game/progress/AESKrypto.h"

#include "engine/crypto/Base64.h"

namespace gk {

// The key and IV are build settings: string literals of hex digits passed by the build (CMake
// checks them at configure time). They are parsed here at compile time, once; a malformed value
// stops the build.
#ifndef GLOAMKEEP_STORE_KEY
#error "GLOAMKEEP_STORE_KEY must be defined by the build as a string of 64 hex digits"
#endif
#ifndef GLOAMKEEP_STORE_IV
#error "GLOAMKEEP_STORE_IV must be defined by the build as a string of 32 hex digits"
#endif

namespace {

consteval int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw "the store key and IV may hold hex digits only";  // not a constant: stops the build
}

template <size_t N, size_t M>
consteval std::array<uint8_t, N> ParseHex(const char (&text)[M]) {
    static_assert(M == 2 * N + 1, "wrong number of hex digits in the store key or IV");
    std::array<uint8_t, N> bytes{};
    for (size_t i = 0; i < N; ++i) {
        bytes[i] = static_cast<uint8_t>(HexDigit(text[2 * i]) * 16 + HexDigit(text[2 * i + 1]));
    }
    return bytes;
}

static_assert(sizeof(GLOAMKEEP_STORE_KEY) == 65, "GLOAMKEEP_STORE_KEY must be 64 hex digits");
static_assert(sizeof(GLOAMKEEP_STORE_IV) == 33, "GLOAMKEEP_STORE_IV must be 32 hex digits");

}  // namespace

const crypto::AesCbc::Key AESKrypto::key = ParseHex<32>(GLOAMKEEP_STORE_KEY);
const crypto::AesCbc::Iv AESKrypto::vector = ParseHex<16>(GLOAMKEEP_STORE_IV);

AESKrypto::AESKrypto() : cipher(key, vector) {}

std::string AESKrypto::Encrypt(std::string_view text) {
    return crypto::Base64Encode(Encrypt(encoder.GetBytes(text)));
}

std::string AESKrypto::Decrypt(std::string_view text) {
    return encoder.GetString(Decrypt(crypto::Base64Decode(text)));
}

std::vector<uint8_t> AESKrypto::Encrypt(const std::vector<uint8_t>& bytes) {
    return cipher.Encrypt(bytes);
}

std::vector<uint8_t> AESKrypto::Decrypt(const std::vector<uint8_t>& bytes) {
    return cipher.Decrypt(bytes);
}

namespace {

constexpr uint8_t replacement[] = {0xEF, 0xBF, 0xBD};  // U+FFFD

// Copies UTF-8 from bytes, replacing each maximal broken subsequence with U+FFFD, as Unicode
// recommends (the same choice as the common platform decoders).
template <typename Out>
void CopyValidUtf8(const uint8_t* bytes, size_t size, Out& out) {
    size_t i = 0;
    while (i < size) {
        uint8_t lead = bytes[i];
        if (lead < 0x80) {
            out.push_back(static_cast<typename Out::value_type>(lead));
            ++i;
            continue;
        }
        size_t length = 0;
        uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;   // no overlong forms
            if (lead == 0xED) high = 0x9F;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;   // no overlong forms
            if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
        }
        size_t valid = 1;
        if (length != 0) {
            while (valid < length && i + valid < size) {
                uint8_t next = bytes[i + valid];
                uint8_t min = valid == 1 ? low : 0x80;
                uint8_t max = valid == 1 ? high : 0xBF;
                if (next < min || next > max) break;
                ++valid;
            }
        }
        if (length != 0 && valid == length) {
            for (size_t k = 0; k < length; ++k) {
                out.push_back(static_cast<typename Out::value_type>(bytes[i + k]));
            }
        } else {
            for (uint8_t byte : replacement)
                out.push_back(static_cast<typename Out::value_type>(byte));
        }
        i += valid;
    }
}

}  // namespace

std::vector<uint8_t> AESKrypto::Utf8Encoding::GetBytes(std::string_view text) const {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size());
    CopyValidUtf8(reinterpret_cast<const uint8_t*>(text.data()), text.size(), bytes);
    return bytes;
}

std::string AESKrypto::Utf8Encoding::GetString(const std::vector<uint8_t>& bytes) const {
    std::string text;
    text.reserve(bytes.size());
    CopyValidUtf8(bytes.data(), bytes.size(), text);
    return text;
}

}  // namespace gk
