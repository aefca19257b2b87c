/*
 * Holds a float as the four bytes of its bit pattern XORed with a salt; Value undoes this with the
 * same XOR. Increments and decrements go through SetValue, so each takes a new salt.
 */
#include "game/progress/SecuredFloat.h"

#include <limits>

#include "engine/core/Random.h"

namespace gk {

SecuredFloat::SecuredFloat(float value) : salt(constructionSalt) {
    myValue = Encrypt(value);
}

std::array<uint8_t, 4> SecuredFloat::Encrypt(float value) const {
    BIFUnion bits;
    bits.f = value;
    bits.i ^= salt;
    return {bits.b1, bits.b2, bits.b3, bits.b4};
}

float SecuredFloat::Value() const {
    BIFUnion bits;
    bits.b1 = myValue[0];
    bits.b2 = myValue[1];
    bits.b3 = myValue[2];
    bits.b4 = myValue[3];
    bits.i ^= salt;
    return bits.f;
}

void SecuredFloat::SetValue(float value) {
    // Has to come before Encrypt, which reads the salt; changed afterwards, Value would decode the
    // bytes wrongly.
    salt = Random::Shared().Range(std::numeric_limits<int32_t>::min(),
                                  std::numeric_limits<int32_t>::max());
    myValue = Encrypt(value);
}

SecuredFloat& SecuredFloat::operator++() {
    SetValue(Value() + 1.0f);
    return *this;
}

SecuredFloat SecuredFloat::operator++(int) {
    // Taken before the change, as the postfix form returns the old value.
    SecuredFloat before = *this;
    ++*this;
    return before;
}

SecuredFloat& SecuredFloat::operator--() {
    SetValue(Value() - 1.0f);
    return *this;
}

SecuredFloat SecuredFloat::operator--(int) {
    SecuredFloat before = *this;
    --*this;
    return before;
}

}  // namespace gk
