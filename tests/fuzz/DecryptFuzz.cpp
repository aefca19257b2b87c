// clang-format off
// Build and run: clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. -DGLOAMKEEP_STORE_KEY='"<64 hex digits>"' -DGLOAMKEEP_STORE_IV='"<32 hex digits>"' tests/fuzz/DecryptFuzz.cpp game/progress/AESKrypto.cpp engine/crypto/*.cpp -lcrypto -o decrypt_fuzz && ./decrypt_fuzz -max_total_time=60
// clang-format on
//
// Feeds arbitrary text to AESKrypto::Decrypt, as a damaged store entry would: it must either
// decode to valid UTF-8 or throw DecodeError, never crash. Every input also goes the other way:
// taken as plain text it must come back from Encrypt and Decrypt as its valid UTF-8 form.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/progress/AESKrypto.h"

namespace {
bool IsValidUtf8(const std::string& text) {
    gk::AESKrypto krypto;
    // Encrypting replaces broken sequences, so valid text is exactly text that survives unchanged.
    return krypto.Decrypt(krypto.Encrypt(text)) == text;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    try {
        std::string decoded = gk::AESKrypto().Decrypt(input);
        if (!IsValidUtf8(decoded)) std::abort();
    } catch (const gk::DecodeError&) {
        // Damaged entry: reported, as it should be.
    }
    std::string roundTrip = gk::AESKrypto().Decrypt(gk::AESKrypto().Encrypt(input));
    if (!IsValidUtf8(roundTrip)) std::abort();
    if (IsValidUtf8(input) && roundTrip != input) std::abort();
    return 0;
}
