// Floating-point text both ways, as the standard library writes and reads it, on every target.

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/BitCast.h"
#include "engine/core/Numbers.h"

namespace gk {
namespace {

// Turns numbers into text with ToChars and back with FromChars, through the helpers Text and
// ReadDouble. Tables fix the exact text and the exact count of characters read; random bit
// patterns then check the round trip and, where the standard library offers to_chars for floating
// point, equality with its output. The random tests use fixed seeds, so a failure comes back on
// the next run.
template <class T>
std::string Text(T value) {
    // Ample room: the longest shortest form of a double, such as "-1.7976931348623157e+308", has
    // 24 characters.
    char buffer[64];
    const auto [end, ec] = ToChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(ec, std::errc());
    // The length comes from the returned end, so no terminating zero is needed.
    return std::string(buffer, end);
}

struct Read {
    std::errc ec;
    size_t used;
    double value;
};

Read ReadDouble(std::string_view text) {
    // A mark that no successful case yields: the failing cases expect -7 back, which shows that a
    // failed read leaves the value untouched.
    double value = -7.0;
    const auto [end, ec] = FromChars(text.data(), text.data() + text.size(), value);
    return {ec, static_cast<size_t>(end - text.data()), value};
}

TEST(Numbers, WriteTheShortestTextInTheShorterNotation) {
    // The shorter notation wins: 1e5 becomes "1e+05" (5 characters against 6 for "100000"), while
    // 123456 stays plain because "1.23456e+05" is longer. On a tie plain wins: "0.001" and "1e-03"
    // both take 5.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {1e20, "1e+20"},
        {123456789.0, "123456789"},
        {1e-5, "1e-05"},
        {0.001, "0.001"},
        {1.5e300, "1.5e+300"},
        {5e-324, "5e-324"},
        {100.0, "100"},
        {1e5, "1e+05"},
        {123456.0, "123456"},
        {1e15, "1e+15"},
        {1234567e10, "1.234567e+16"},
        {1234567e3, "1234567000"},
        {-22531205120.0, "-22531205120"},
        {0.1 + 0.2, "0.30000000000000004"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    // Compares texts and not values, since -0.0 equals 0.0 as a number.
    for (const auto& c : cases) EXPECT_EQ(Text(c.value), c.text) << c.text;
    // Widened to double first, this would come out as 0.10000000149011612.
    EXPECT_EQ(Text(0.1f), "0.1") << "a float's own shortest digits, not its double's";
    EXPECT_EQ(Text(1.0f / 3.0f), "0.33333334");
    EXPECT_EQ(Text(16777216.0f), "16777216");
    EXPECT_EQ(Text(3e38f), "3e+38");
}

TEST(Numbers, TooSmallABufferIsReportedAndLeftAlone) {
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // "0.125" needs five characters and is given three. The returned end is then the end of the
    // range, not a place within the text.
    const auto [end, ec] = ToChars(buffer, buffer + 3, 0.125);
    EXPECT_EQ(ec, std::errc::value_too_large);
    EXPECT_EQ(end, buffer + 3);
}

TEST(Numbers, ReadTheLongestNumberAtTheStart) {
    // An exponent without digits is left unread, so "1e" uses one character. A leading plus or
    // space is refused. "1e999" is well formed, so all 5 characters count as used although the
    // value does not fit.
    const struct {
        const char* text;
        std::errc ec;
        size_t used;
        double value;
    } cases[] = {
        {"0.5", std::errc(), 3, 0.5},
        {"-12e-1", std::errc(), 6, -1.2},
        {"1.", std::errc(), 2, 1.0},
        {".25", std::errc(), 3, 0.25},
        {"3 apples", std::errc(), 1, 3.0},
        {"1e", std::errc(), 1, 1.0},
        {"INF", std::errc(), 3, std::numeric_limits<double>::infinity()},
        {"-inf", std::errc(), 4, -std::numeric_limits<double>::infinity()},
        {"", std::errc::invalid_argument, 0, -7.0},
        {"+1", std::errc::invalid_argument, 0, -7.0},
        {" 1", std::errc::invalid_argument, 0, -7.0},
        {"abc", std::errc::invalid_argument, 0, -7.0},
        {"-", std::errc::invalid_argument, 0, -7.0},
        {"1e999", std::errc::result_out_of_range, 5, -7.0},
    };
    for (const auto& c : cases) {
        const Read read = ReadDouble(c.text);
        EXPECT_EQ(read.ec, c.ec) << '"' << c.text << '"';
        EXPECT_EQ(read.used, c.used) << '"' << c.text << '"';
        EXPECT_EQ(read.value, c.value) << '"' << c.text << '"';
    }
    // Kept out of the table because NaN never equals itself.
    EXPECT_TRUE(std::isnan(ReadDouble("nan").value));
    float single = 0.0f;
    const std::string_view big = "1e39";
    // The largest float is about 3.4e38, so the limit has to be that of the type being read.
    EXPECT_EQ(FromChars(big.data(), big.data() + big.size(), single).ec,
              std::errc::result_out_of_range)
        << "too large for a float, though not for a double";
}

// Every bit pattern that is a number reads back from its text as itself.
TEST(Numbers, EveryValueReadsBackFromItsText) {
    std::mt19937_64 bits(20240517);
    for (int i = 0; i < 20000; ++i) {
        // Random bits spread over all exponents, which also brings in very small and very large
        // values. NaNs are skipped below because they could not compare equal.
        const double value = BitCast<double>(bits());
        const float single = BitCast<float>(static_cast<uint32_t>(bits()));
        if (!std::isnan(value)) {
            const std::string text = Text(value);
            double back = 0.0;
            // ASSERT stops at the first bad value instead of reporting thousands.
            ASSERT_EQ(FromChars(text.data(), text.data() + text.size(), back).ec, std::errc());
            ASSERT_EQ(back, value) << text;
        }
        if (!std::isnan(single)) {
            const std::string text = Text(single);
            float back = 0.0f;
            ASSERT_EQ(FromChars(text.data(), text.data() + text.size(), back).ec, std::errc());
            ASSERT_EQ(back, single) << text;
        }
    }
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
// Where the standard library has its own, the texts are the very same.
TEST(Numbers, WritesAsTheStandardLibraryDoes) {
    std::mt19937_64 bits(7);
    for (int i = 0; i < 20000; ++i) {
        const double value = BitCast<double>(bits());
        const float single = BitCast<float>(static_cast<uint32_t>(bits()));
        // Also plain numbers of a few digits, the kind saves hold.
        const double plain = static_cast<double>(bits() % 200000) / 64.0 - 1000.0;
        // plain runs from -1000 to 2124.984375 in steps of 1/64, all exact in a double; random bit
        // patterns would hardly ever give such short numbers.
        for (double v : {value, plain}) {
            char ours[64], theirs[64];
            const auto a = ToChars(ours, ours + 64, v);
            const auto b = std::to_chars(theirs, theirs + 64, v);
            ASSERT_EQ(std::string(ours, a.ptr), std::string(theirs, b.ptr));
        }
        char ours[64], theirs[64];
        // Passed as a float, so both sides look for the shortest digits that identify a float.
        const auto a = ToChars(ours, ours + 64, single);
        const auto b = std::to_chars(theirs, theirs + 64, single);
        ASSERT_EQ(std::string(ours, a.ptr), std::string(theirs, b.ptr));
    }
}
#endif

}  // namespace
}  // namespace gk
