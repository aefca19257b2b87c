#pragma once
// Broken promises of the code itself (a programming error, not bad data): GK_ASSERT(condition,
// "what went wrong") throws AssertionFailure. An exception escaping a component's step is logged
// with the component's name and the frame loop goes on, so a failed assertion costs one step,
// not the game; the tests fail on any assertion that fails while they run.

#include <stdexcept>
#include <string_view>

namespace gk {

class AssertionFailure : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Throws AssertionFailure: "assertion failed: message (condition at file:line)". (The place comes
// from the macro: not every standard library has <source_location> yet, the browser build's not.)
[[noreturn]] void FailAssertion(std::string_view condition, std::string_view message,
                                const char* file, int line);
// How many assertions have failed in this process.
[[nodiscard]] int FailedAssertionCount();

}  // namespace gk

#define GK_ASSERT(condition, message)   \
    ((condition) ? static_cast<void>(0) \
                 : ::gk::FailAssertion(#condition, message, __FILE__, __LINE__))
