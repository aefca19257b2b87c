#include "game/progress/AESKrypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>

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

constexpr std::string_view base64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string ToBase64(const std::vector<uint8_t>& bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(written));
    return text;
}

// Strict standard Base64: the alphabet above, "=" only as the last one or two characters, and a
// length that is a multiple of 4. EVP_DecodeBlock alone would skip white space and count the
// padding as zero bytes, so the text is checked first.
std::vector<uint8_t> FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        throw DecodeError(
            DecodeError::Reason::NotBase64,
            "Base64 text length " + std::to_string(text.size()) + " is not a multiple of 4");
    }
    size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    for (size_t i = 0; i < text.size() - padding; ++i) {
        if (base64Alphabet.find(text[i]) == std::string_view::npos) {
            throw DecodeError(DecodeError::Reason::NotBase64,
                              "not a Base64 character at position " + std::to_string(i));
        }
    }
    std::vector<uint8_t> bytes(text.size() / 4 * 3);
    int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (decoded < 0) throw DecodeError(DecodeError::Reason::NotBase64, "not Base64 text");
    bytes.resize(static_cast<size_t>(decoded) - padding);
    return bytes;
}

}  // namespace

const std::array<uint8_t, 32> AESKrypto::key = ParseHex<32>(GLOAMKEEP_STORE_KEY);
const std::array<uint8_t, 16> AESKrypto::vector = ParseHex<16>(GLOAMKEEP_STORE_IV);

DecodeError::DecodeError(Reason reason, const std::string& message)
    : std::runtime_error(message), reason(reason) {}

void AESKrypto::CipherDeleter::operator()(evp_cipher_ctx_st* context) const {
    EVP_CIPHER_CTX_free(context);
}

AESKrypto::AESKrypto() : encryptor(EVP_CIPHER_CTX_new()), decryptor(EVP_CIPHER_CTX_new()) {
    if (!encryptor || !decryptor ||
        EVP_EncryptInit_ex(encryptor.get(), EVP_aes_256_cbc(), nullptr, key.data(),
                           vector.data()) != 1 ||
        EVP_DecryptInit_ex(decryptor.get(), EVP_aes_256_cbc(), nullptr, key.data(),
                           vector.data()) != 1) {
        ERR_clear_error();
        throw std::runtime_error("could not set up AES-256-CBC");
    }
}

AESKrypto::~AESKrypto() = default;

std::string AESKrypto::Encrypt(std::string_view text) {
    return ToBase64(Encrypt(encoder.GetBytes(text)));
}

std::string AESKrypto::Decrypt(std::string_view text) {
    return encoder.GetString(Decrypt(FromBase64(text)));
}

std::vector<uint8_t> AESKrypto::Encrypt(const std::vector<uint8_t>& bytes) {
    return Transform(bytes, encryptor.get());
}

std::vector<uint8_t> AESKrypto::Decrypt(const std::vector<uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() % blockSize != 0) {
        throw DecodeError(DecodeError::Reason::WrongLength,
                          "ciphertext of " + std::to_string(bytes.size()) +
                              " bytes is not a whole number of AES blocks");
    }
    return Transform(bytes, decryptor.get());
}

std::vector<uint8_t> AESKrypto::Transform(const std::vector<uint8_t>& bytes,
                                          evp_cipher_ctx_st* transform) {
    // Back to the fixed IV, so a transform used twice gives the same result both times.
    if (EVP_CipherInit_ex(transform, nullptr, nullptr, key.data(), vector.data(), -1) != 1) {
        ERR_clear_error();
        throw std::runtime_error("could not restart AES-256-CBC");
    }
    std::vector<uint8_t> output(bytes.size() + blockSize);
    int written = 0;
    static const uint8_t none = 0;
    if (EVP_CipherUpdate(transform, output.data(), &written, bytes.empty() ? &none : bytes.data(),
                         static_cast<int>(bytes.size())) != 1) {
        ERR_clear_error();
        throw std::runtime_error("AES-256-CBC failed");
    }
    int finished = 0;
    if (EVP_CipherFinal_ex(transform, output.data() + written, &finished) != 1) {
        // Encryption cannot fail here; decryption fails when the padding does not check.
        ERR_clear_error();
        throw DecodeError(DecodeError::Reason::BadPadding,
                          "the ciphertext's padding does not check");
    }
    output.resize(static_cast<size_t>(written + finished));
    return output;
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
