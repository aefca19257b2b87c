#pragma once
// A test that makes the code's assertions fail on purpose says how many it expects.

namespace gk::test {

void AllowFailedAssertions(int count);

}  // namespace gk::test
