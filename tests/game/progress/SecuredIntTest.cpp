/*
 * Checks that a salted int reads back as its number while memory holds something else, and that
 * its salt comes from the right range at the right time. Construction draws a salt from 1000 to
 * 3999, and each later change draws a new one from a wider range. The tests see both halves by
 * bit-casting the object to a value and a salt. The shared generator is reseeded before each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>
#include <limits>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/BitCast.h"
#include "engine/core/Random.h"
#include "game/progress/SecuredInt.h"

namespace gk {
namespace {

// What a salted int holds in memory.
struct IntPair {
    int32_t myValue;
    int32_t salt;
};
IntPair Held(const SecuredInt& value) {
    return BitCast<IntPair>(value);
}

class SecuredIntTest : public ::testing::Test {
protected:
    void SetUp() override { Random::Shared().InitState(4242); }
};

TEST_F(SecuredIntTest, IntConstructedFromZeroReadsZeroAndHoldsItsSalt) {
    // Each construction draws its own salt, so many objects are made to try the range bounds on
    // many draws.
    for (int i = 0; i < 500; ++i) {
        SecuredInt zero(0);
        IntPair held = Held(zero);
        EXPECT_EQ(zero.Value(), 0);
        EXPECT_GE(held.salt, 1000);
        EXPECT_LE(held.salt, 3999);
        EXPECT_EQ(held.myValue, held.salt);
    }
}

TEST_F(SecuredIntTest, IntNeverHoldsItsPlainNumber) {
    for (int32_t number : {1, 7, 42, 1000, 3999, -1, INT_MAX, INT_MIN}) {
        SecuredInt constructed = number;
        EXPECT_EQ(static_cast<int32_t>(constructed), number);
        EXPECT_NE(Held(constructed).myValue, number);

        SecuredInt written;
        written.SetValue(number);
        EXPECT_EQ(written.Value(), number);
        EXPECT_NE(Held(written).myValue, number);
    }
}

TEST_F(SecuredIntTest, IntSaltChangesWithEveryChange) {
    SecuredInt value(5);
    std::set<int32_t> salts{Held(value).salt};
    for (int i = 0; i < 20; ++i) {
        value.SetValue(5);
        salts.insert(Held(value).salt);
        ++value;
        salts.insert(Held(value).salt);
    }
    EXPECT_EQ(value.Value(), 6);
    // One construction and 40 changes give at most 41 different salts, so the limit tolerates up
    // to five repeats.
    EXPECT_GT(salts.size(), 35u) << "a change must draw a new salt";
    // Changes draw from the whole int range, not only 1000..3999.
    bool outsideConstructionRange = false;
    for (int32_t salt : salts) outsideConstructionRange |= salt < 1000 || salt > 3999;
    EXPECT_TRUE(outsideConstructionRange);
}

TEST_F(SecuredIntTest, IntIncrementAndDecrementWrapAtTheEnds) {
    struct Case {
        int32_t start;
        bool increment;
        int32_t result;
    };
    // Signed overflow is undefined in C++, so wrapping from INT_MAX to INT_MIN and back is a rule
    // the class must keep itself; a plain ++ on an int32_t would not promise it.
    const Case cases[] = {
        {INT_MAX, true, INT_MIN}, {INT_MIN, false, INT_MAX}, {-1, true, 0}, {0, false, -1},
        {41, true, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        SecuredInt prefix = c.start;
        SecuredInt& same = c.increment ? ++prefix : --prefix;
        EXPECT_EQ(&same, &prefix);
        EXPECT_EQ(prefix.Value(), c.result);

        SecuredInt postfix = c.start;
        SecuredInt before = c.increment ? postfix++ : postfix--;
        EXPECT_EQ(before.Value(), c.start);
        EXPECT_EQ(postfix.Value(), c.result);
    }
}

TEST_F(SecuredIntTest, IntsFromTheSameNumberReadTheSameButUsuallyHoldDifferentBits) {
    std::set<int32_t> held;
    for (int i = 0; i < 50; ++i) {
        SecuredInt value(77);
        EXPECT_EQ(value.Value(), 77);
        held.insert(Held(value).myValue);
    }
    // Two objects may draw the same salt by chance, so the test asks only that the 50 held values
    // are not all alike.
    EXPECT_GT(held.size(), 1u);
}

TEST_F(SecuredIntTest, IntCopyIsTheSamePairAndStaysIndependent) {
    SecuredInt original(12);
    SecuredInt copy = original;
    // Copying must not draw a new salt: both halves match byte for byte until one of the objects
    // is changed.
    EXPECT_EQ(std::memcmp(&original, &copy, sizeof original), 0);
    ++copy;
    EXPECT_EQ(original.Value(), 12);
    EXPECT_EQ(copy.Value(), 13);
}

TEST_F(SecuredIntTest, ConstructionSaltsStayInRangeWhenDrawnFromManyThreads) {
    std::vector<std::thread> threads;
    std::array<std::vector<int32_t>, 8> drawn;
    for (auto& out : drawn) {
        // Each thread appends to its own vector, so the generator is the only thing the threads
        // share; the array outlives them because they are joined before it is read.
        threads.emplace_back([&out] {
            for (int i = 0; i < 20000; ++i) out.push_back(SecuredInt::GenerateRandomNumber());
        });
    }
    for (auto& thread : threads) thread.join();
    int32_t lowest = INT_MAX, highest = INT_MIN;
    for (const auto& out : drawn) {
        for (int32_t salt : out) {
            lowest = std::min(lowest, salt);
            highest = std::max(highest, salt);
        }
    }
    // The 160000 draws cover 3000 possible salts, about 53 draws each if they are even, so both
    // inclusive ends should turn up and exact equality can be asked for.
    EXPECT_EQ(lowest, 1000);
    EXPECT_EQ(highest, 3999);
}

}  // namespace
}  // namespace gk
