#include "game/progress/SecuredInt.h"

#include <chrono>
#include <limits>

#include "engine/core/Random.h"

namespace gk {

// Empty until the first draw, so a value made during static initialisation still finds it.
std::optional<std::mt19937> SecuredInt::random;
std::mutex SecuredInt::syncObj;

namespace {
int32_t ChangeSalt() {
    // The engine's integer range excludes its upper end, so 2147483647 is never drawn.
    return Random::Shared().Range(std::numeric_limits<int32_t>::min(),
                                  std::numeric_limits<int32_t>::max());
}

int32_t Wrapped(int32_t value, int32_t step) {
    return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(step));
}
}  // namespace

SecuredInt::SecuredInt(int32_t value) : salt(GenerateRandomNumber()) {
    myValue = value ^ salt;
}

int32_t SecuredInt::GenerateRandomNumber() {
    std::lock_guard<std::mutex> lock(syncObj);  // released also when the draw throws
    if (!random) {
        random.emplace(static_cast<std::mt19937::result_type>(
            std::chrono::system_clock::now().time_since_epoch().count()));
    }
    return std::uniform_int_distribution<int32_t>(0, 2999)(*random) + 1000;
}

void SecuredInt::SetValue(int32_t value) {
    salt = ChangeSalt();
    myValue = value ^ salt;
}

SecuredInt& SecuredInt::operator++() {
    SetValue(Wrapped(Value(), 1));
    return *this;
}

SecuredInt SecuredInt::operator++(int) {
    SecuredInt before = *this;
    ++*this;
    return before;
}

SecuredInt& SecuredInt::operator--() {
    SetValue(Wrapped(Value(), -1));
    return *this;
}

SecuredInt SecuredInt::operator--(int) {
    SecuredInt before = *this;
    --*this;
    return before;
}

}  // namespace gk
