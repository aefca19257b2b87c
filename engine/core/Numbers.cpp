#include "engine/core/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include <double-conversion/double-conversion.h>

namespace gk {
namespace {

using double_conversion::DoubleToStringConverter;
using double_conversion::StringToDoubleConverter;

std::to_chars_result Write(char* first, char* last, std::string_view text) {
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

}  // namespace

std::to_chars_result FloatToChars(char* first, char* last, double value, bool single) {
    if (std::isnan(value)) return Write(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return Write(first, last, value < 0 ? "-inf" : "inf");

    // The shortest digits d1 d2 ... dn that read back as the value, which is 0.d1...dn x 10^point.
    char digits[DoubleToStringConverter::kBase10MaximalLength + 1];
    bool negative = false;
    int count = 0;
    int point = 0;
    DoubleToStringConverter::DoubleToAscii(
        value,
        single ? DoubleToStringConverter::SHORTEST_SINGLE : DoubleToStringConverter::SHORTEST, 0,
        digits, sizeof digits, &negative, &count, &point);

    // Fixed or scientific notation, whichever is shorter.
    const int fixedLength = point <= 0 ? 2 - point + count : point < count ? count + 1 : point;
    const int exponent = point - 1;
    const int exponentDigits = std::abs(exponent) >= 100 ? 3 : 2;
    const int scientificLength = count + (count > 1 ? 1 : 0) + 2 + exponentDigits;

    char text[2 + DoubleToStringConverter::kBase10MaximalLength + 8];
    static_assert(sizeof text > 1 + 2 + DoubleToStringConverter::kBase10MaximalLength + 5);
    int n = 0;
    if (negative) text[n++] = '-';
    auto put = [&](char c, int times) {
        for (int i = 0; i < times; ++i) text[n++] = c;
    };
    if (fixedLength <= scientificLength) {
        // Never longer than the scientific text, so it fits as that does.
        if (point <= 0) {
            text[n++] = '0';
            text[n++] = '.';
            put('0', -point);
            std::memcpy(text + n, digits, count);
            n += count;
        } else if (point < count) {
            std::memcpy(text + n, digits, point);
            n += point;
            text[n++] = '.';
            std::memcpy(text + n, digits + point, count - point);
            n += count - point;
        } else {
            // A whole number: every text of it in this notation is as long, so the one that is
            // its exact value, as the standard asks (22531205120 for the float, not ...5000).
            char whole[DoubleToStringConverter::kBase10MaximalLength + 8];
            int wholeCount = 0;
            int wholePoint = 0;
            DoubleToStringConverter::DoubleToAscii(value, DoubleToStringConverter::FIXED, 0, whole,
                                                   sizeof whole, &negative, &wholeCount,
                                                   &wholePoint);
            std::memcpy(text + n, whole, wholeCount);
            n += wholeCount;
            put('0', point - wholeCount);
        }
    } else {
        text[n++] = digits[0];
        if (count > 1) {
            text[n++] = '.';
            std::memcpy(text + n, digits + 1, count - 1);
            n += count - 1;
        }
        text[n++] = 'e';
        text[n++] = exponent < 0 ? '-' : '+';
        const int magnitude = std::abs(exponent);
        if (exponentDigits == 3) text[n++] = static_cast<char>('0' + magnitude / 100);
        text[n++] = static_cast<char>('0' + magnitude / 10 % 10);
        text[n++] = static_cast<char>('0' + magnitude % 10);
    }
    return Write(first, last, std::string_view(text, n));
}

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value,
                                      bool single) {
    static const StringToDoubleConverter converter(
        StringToDoubleConverter::ALLOW_TRAILING_JUNK |
            StringToDoubleConverter::ALLOW_CASE_INSENSITIVITY,
        0.0, std::numeric_limits<double>::quiet_NaN(), "inf", "nan");
    // The converter would take a leading "+", which the standard's does not.
    if (first == last || *first == '+') return {first, std::errc::invalid_argument};
    const int length =
        static_cast<int>(std::min<std::ptrdiff_t>(last - first, std::numeric_limits<int>::max()));
    int used = 0;
    const double read = single ? converter.StringToFloat(first, length, &used)
                               : converter.StringToDouble(first, length, &used);
    if (used == 0) return {first, std::errc::invalid_argument};
    const char* end = first + used;
    // A number too large for the type reads as infinity; the text of infinity itself ends in
    // "inf" or "INF".
    if (std::isinf(read) && !(used >= 3 && (end[-1] == 'f' || end[-1] == 'F'))) {
        return {end, std::errc::result_out_of_range};
    }
    value = read;
    return {end, std::errc()};
}

}  // namespace gk
