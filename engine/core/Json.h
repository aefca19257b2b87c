/*
 * Declares a writer whose calls chain, with overloads that lead each C++ type to its JSON form.
 */
#pragma once
// Writes one JSON object on one line (the automation's state lines).

#include <cstdint>
#include <string>
#include <string_view>

namespace gk {

class JsonWriter {
public:
    JsonWriter& BeginObject(std::string_view key = {});
    JsonWriter& EndObject();
    JsonWriter& BeginArray(std::string_view key = {});
    JsonWriter& EndArray();
    JsonWriter& Value(std::string_view key, std::string_view text);
    // Without this overload a string literal would turn into a bool, which C++ prefers to a
    // conversion to string_view, and be written as true.
    JsonWriter& Value(std::string_view key, const char* text) {
        return Value(key, std::string_view(text));
    }
    JsonWriter& Value(std::string_view key, bool flag);
    JsonWriter& Value(std::string_view key, int64_t number);
    // A plain int would otherwise fit bool, int64_t and double equally well and not compile.
    JsonWriter& Value(std::string_view key, int number) {
        return Value(key, static_cast<int64_t>(number));
    }
    JsonWriter& Value(std::string_view key, double number);
    JsonWriter& Value(std::string_view key, float number) {
        return Value(key, static_cast<double>(number));
    }
    // Array elements: the same with an empty key.
    template <class T>
    JsonWriter& Element(T value) {
        return Value({}, value);
    }

    // Complete JSON only once each Begin has had its End.
    [[nodiscard]] const std::string& Text() const { return text; }
    static std::string Quote(std::string_view raw);

private:
    void Key(std::string_view key);
    std::string text;
    bool needComma = false;
};

}  // namespace gk
