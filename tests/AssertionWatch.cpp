// Linked into every test program: a test during which an assertion of the code fails, even one
// caught and logged by the frame loop, fails, unless it said it expects that many.
#include "tests/AssertionWatch.h"

#include <gtest/gtest.h>

#include "engine/core/Assert.h"

namespace gk::test {
namespace {

int allowed = 0;

class AssertionWatch : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        before = FailedAssertionCount();
        allowed = 0;
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        const int failed = FailedAssertionCount() - before;
        if (failed > allowed) {
            ADD_FAILURE() << failed << " assertion(s) of the code failed during this test";
        }
    }
    int before = 0;
};

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new AssertionWatch);
    return true;
}();

}  // namespace

void AllowFailedAssertions(int count) {
    allowed += count;
}

}  // namespace gk::test
