#pragma once
// What damaged encoded input reports: text that is not Base64, ciphertext that is not a whole
// number of blocks, padding that does not check. A loader can catch it around one entry and go
// on with the next.

#include <stdexcept>
#include <string>

namespace gk {

class DecodeError : public std::runtime_error {
public:
    enum class Reason {
        NotBase64,    // a character outside the Base64 alphabet, or a length that is not a multiple
                      // of 4
        WrongLength,  // the ciphertext is empty or not a whole number of blocks
        BadPadding,   // the last block does not end in valid PKCS#7 padding
    };

    DecodeError(Reason reason, const std::string& message)
        : std::runtime_error(message), reason(reason) {}
    [[nodiscard]] Reason GetReason() const noexcept { return reason; }

private:
    Reason reason;
};

}  // namespace gk
