#pragma once
// A value holder that reports every write: OnChanged gets the new value after each write, also
// when the value did not change. It converts from and to its value, and its text, equality and
// hash are those of the value.
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>

namespace gk {

template <class T>
class Observable {
public:
    T value{};
    std::function<void(const T&)> OnChanged;

    Observable() = default;
    Observable(T initial) : value(std::move(initial)) {}  // NOLINT: converts from a T on purpose

    [[nodiscard]] const T& Value() const { return value; }
    void Value(T newValue) {
        value = std::move(newValue);
        if (OnChanged) OnChanged(value);
    }

    operator T() const { return value; }  // NOLINT: converts to its value on purpose

    [[nodiscard]] std::string ToString() const {
        std::ostringstream out;
        out << value;
        return out.str();
    }

    friend bool operator==(const Observable& a, const Observable& b) { return a.value == b.value; }
    friend std::ostream& operator<<(std::ostream& out, const Observable& holder) {
        return out << holder.value;
    }
};

}  // namespace gk

template <class T>
struct std::hash<gk::Observable<T>> {
    size_t operator()(const gk::Observable<T>& holder) const {
        return std::hash<T>{}(holder.value);
    }
};
