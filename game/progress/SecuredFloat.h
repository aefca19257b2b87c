#pragma once
// A float held in memory as its 32 bits exclusive-or a salt, byte by byte, least significant
// byte first. Reads and writes look like a plain float.

#include <array>
#include <bit>
#include <cstdint>

namespace gk {

class SecuredFloat {
public:
    // One 32-bit word seen as an int, a float and its four bytes. Reading a member other than the
    // one last written is defined by GCC and Clang, the compilers we build with.
    union BIFUnion {
        int32_t i;
        float f;
        struct {
            uint8_t b1, b2, b3, b4;  // b1 is the least significant byte on a little-endian CPU
        };
    };

    // Conversion from float: salted with the fixed construction salt.
    SecuredFloat(float value = 0.0f);  // NOLINT(google-explicit-constructor): reads like a float

    [[nodiscard]] float Value() const;
    // Stores value under a new salt from the engine's random source, over the whole int range.
    void SetValue(float value);

    operator float() const { return Value(); }  // NOLINT(google-explicit-constructor)

    // Adds 1.0 or -1.0 and stores the sum as SetValue does.
    SecuredFloat& operator++();
    SecuredFloat operator++(int);
    SecuredFloat& operator--();
    SecuredFloat operator--(int);

    // The float's bits exclusive-or this value's salt, least significant byte first.
    [[nodiscard]] std::array<uint8_t, 4> Encrypt(float value) const;

private:
    // Any constant serves; it only has to be the same in every build. Nothing stores a
    // SecuredFloat.
    static constexpr int32_t constructionSalt = 0x2F6B1D93;

    std::array<uint8_t, 4> myValue;
    int32_t salt;
};

static_assert(std::endian::native == std::endian::little,
              "BIFUnion's byte order assumes a little-endian CPU, as every target of the game is");
static_assert(sizeof(SecuredFloat::BIFUnion) == 4, "BIFUnion must be one 32-bit word");

}  // namespace gk
