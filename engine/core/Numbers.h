#pragma once
// Floating-point numbers to text and back, alike on every target: the standard library of some
// (the browser's among them) has no floating-point std::to_chars/std::from_chars. These keep the
// standard's contract, on Google's double-conversion:
//   ToChars writes the shortest text that reads back as the same value, in fixed or scientific
//   notation, whichever is shorter (fixed on a tie), with "." whatever the locale: "0.1", "1e+20",
//   "-0", "inf", "nan".
//   FromChars reads the longest number at the start of the text (no leading space or "+"), case
//   aside "inf" and "nan"; a text without one is invalid_argument, one that overflows is
//   result_out_of_range, and value is changed only on success.
// Integers go straight to the standard's, so either may be called with any arithmetic type.

#include <charconv>
#include <type_traits>

namespace gk {

std::to_chars_result FloatToChars(char* first, char* last, double value, bool single);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value,
                                      bool single);

template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
    if constexpr (std::is_floating_point_v<T>) {
        return FloatToChars(first, last, static_cast<double>(value), std::is_same_v<T, float>);
    } else {
        return std::to_chars(first, last, value);
    }
}

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    if constexpr (std::is_floating_point_v<T>) {
        double read = 0.0;
        const std::from_chars_result result =
            FloatFromChars(first, last, read, std::is_same_v<T, float>);
        if (result.ec == std::errc()) value = static_cast<T>(read);
        return result;
    } else {
        return std::from_chars(first, last, value);
    }
}

}  // namespace gk
