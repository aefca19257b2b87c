/*
 * Counts each failed assertion for the whole process before throwing, so the failure stays on
 * record even when the exception is caught further up.
 */
#include "engine/core/Assert.h"

#include <atomic>
#include <string>

namespace gk {
namespace {

std::atomic<int> failures{0};

}  // namespace

void FailAssertion(std::string_view condition, std::string_view message, const char* file,
                   int line) {
    // Relaxed order is enough, as the counter guards no other data.
    failures.fetch_add(1, std::memory_order_relaxed);
    throw AssertionFailure("assertion failed: " + std::string(message) + " (" +
                           std::string(condition) + " at " + file + ":" + std::to_string(line) +
                           ")");
}

int FailedAssertionCount() {
    return failures.load(std::memory_order_relaxed);
}

}  // namespace gk
