#pragma once
// A 32-bit counter that never stands in memory as its plain number: it is held exclusive-or a
// salt, together with that salt, and the salt changes whenever the value does. Reads and writes
// look like a plain int. The salting lives only in memory; the store holds plain numbers.

#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <type_traits>

namespace gk {

class SecuredInt {
public:
    // Conversion from int: salted from the shared generator, 1000..3999.
    SecuredInt(int32_t value = 0);  // NOLINT(google-explicit-constructor): reads like an int

    // A salt in 1000..3999 from the shared generator; safe to call from any thread.
    [[nodiscard]] static int32_t GenerateRandomNumber();

    [[nodiscard]] int32_t Value() const { return myValue ^ salt; }
    // Stores value under a new salt from the engine's random source, over the whole int range.
    void SetValue(int32_t value);

    operator int32_t() const { return Value(); }  // NOLINT(google-explicit-constructor)

    // Increment and decrement wrap around at the ends of the int range and re-salt like SetValue.
    SecuredInt& operator++();
    SecuredInt operator++(int);
    SecuredInt& operator--();
    SecuredInt operator--(int);

private:
    int32_t myValue;  // the number exclusive-or the salt; first, so a copy of the pair is the value
    int32_t salt;

    // The shared salt generator, made on first use with a time-based seed; guarded by syncObj.
    static std::optional<std::mt19937> random;
    static std::mutex syncObj;
};

static_assert(std::is_standard_layout_v<SecuredInt> && std::is_trivially_copyable_v<SecuredInt> &&
                  sizeof(SecuredInt) == 2 * sizeof(int32_t),
              "SecuredInt is the pair (myValue, salt) and nothing else");

}  // namespace gk
