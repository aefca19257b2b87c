/*
 * Checks that a salted float gives back exactly the number put into it while its memory holds a
 * salted form of it. The tests bit-cast the object to a byte array and a salt, then compare that
 * pair with the plain bits of the number. Reseeding the shared random generator before each test
 * makes the salts drawn from it repeatable.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>

#include "engine/core/BitCast.h"
#include "engine/core/Random.h"
#include "game/progress/SecuredFloat.h"

namespace gk {
namespace {

// What a salted float holds in memory.
struct FloatPair {
    // Field order and sizes must mirror SecuredFloat, value bytes first and salt second, because
    // Held reinterprets the whole object.
    std::array<uint8_t, 4> myValue;
    int32_t salt;
};
FloatPair Held(const SecuredFloat& value) {
    return BitCast<FloatPair>(value);
}

class SecuredFloatTest : public ::testing::Test {
protected:
    void SetUp() override { Random::Shared().InitState(4242); }
};

TEST_F(SecuredFloatTest, FloatWrittenWithOnePointFiveReadsExactlyOnePointFive) {
    SecuredFloat value;
    value.SetValue(1.5f);
    EXPECT_EQ(value.Value(), 1.5f);
    SecuredFloat constructed = 1.5f;
    EXPECT_EQ(static_cast<float>(constructed), 1.5f);
}

TEST_F(SecuredFloatTest, FloatKeepsEveryBitPatternAndNeverHoldsIt) {
    const float cases[] = {0.0f,
                           -0.0f,
                           1.5f,
                           -273.15f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::lowest(),
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    for (float number : cases) {
        SCOPED_TRACE(number);
        // Bits are compared instead of floats because NaN is unequal to itself and -0.0 equals
        // 0.0, so a float comparison would fail on the one and miss a lost sign on the other.
        uint32_t bits = BitCast<uint32_t>(number);
        SecuredFloat constructed = number;
        SecuredFloat written;
        written.SetValue(number);
        for (const SecuredFloat& value : {constructed, written}) {
            EXPECT_EQ(BitCast<uint32_t>(value.Value()), bits);
            FloatPair held = Held(value);
            // Held least significant byte first, exclusive-or the salt.
            uint32_t salted = bits ^ static_cast<uint32_t>(held.salt);
            // For example, 1.5f has the bits 0x3FC00000; with a salt of 1 the salted word is
            // 0x3FC00001, held as the bytes 01 00 C0 3F.
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(held.myValue[i], static_cast<uint8_t>(salted >> (8 * i))) << "byte " << i;
            }
            EXPECT_NE(BitCast<uint32_t>(held.myValue), bits);
        }
    }
}

TEST_F(SecuredFloatTest, FloatConstructionUsesOneFixedSaltAndWritesANewOne) {
    SecuredFloat first = 2.0f, second = 2.0f;
    EXPECT_EQ(Held(first).salt, Held(second).salt);
    EXPECT_EQ(Held(first).myValue, Held(second).myValue);
    EXPECT_EQ(first.Encrypt(2.0f), Held(first).myValue);

    std::set<int32_t> salts{Held(first).salt};
    for (int i = 0; i < 10; ++i) {
        first.SetValue(2.0f);
        salts.insert(Held(first).salt);
    }
    // The set can reach 11 salts, one from construction and ten from the writes; asking for more
    // than 5 leaves room for repeated draws.
    EXPECT_GT(salts.size(), 5u);
}

TEST_F(SecuredFloatTest, FloatIncrementAndDecrementAddOne) {
    SecuredFloat value = 1.5f;
    EXPECT_EQ((++value).Value(), 2.5f);
    EXPECT_EQ((value++).Value(), 2.5f);
    EXPECT_EQ(value.Value(), 3.5f);
    EXPECT_EQ((--value).Value(), 2.5f);
    EXPECT_EQ((value--).Value(), 2.5f);
    EXPECT_EQ(value.Value(), 1.5f);
}

}  // namespace
}  // namespace gk
