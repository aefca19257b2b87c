/*
 * Builds JSON by appending to a single string. Values and opening brackets pass through Key, which
 * writes the comma and the name, and one flag carries from call to call whether a comma is due.
 * Nesting isn't tracked, so callers must pair each Begin with its End.
 */
#include "engine/core/Json.h"

#include <cmath>
#include <cstdio>

namespace gk {

std::string JsonWriter::Quote(std::string_view raw) {
    std::string out = "\"";
    for (char c : raw) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // The cast keeps UTF-8 bytes, negative where char is signed, from being taken for
                // control characters.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

void JsonWriter::Key(std::string_view key) {
    if (needComma) text += ',';
    // An empty key writes no name, which is the form array elements need.
    if (!key.empty()) text += Quote(key) + ":";
    needComma = true;
}

JsonWriter& JsonWriter::BeginObject(std::string_view key) {
    Key(key);
    text += '{';
    // The first member after an opening bracket takes no comma.
    needComma = false;
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    text += '}';
    needComma = true;
    return *this;
}

JsonWriter& JsonWriter::BeginArray(std::string_view key) {
    Key(key);
    text += '[';
    needComma = false;
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    text += ']';
    needComma = true;
    return *this;
}

JsonWriter& JsonWriter::Value(std::string_view key, std::string_view value) {
    Key(key);
    text += Quote(value);
    return *this;
}

JsonWriter& JsonWriter::Value(std::string_view key, bool flag) {
    Key(key);
    text += flag ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Value(std::string_view key, int64_t number) {
    Key(key);
    text += std::to_string(number);
    return *this;
}

JsonWriter& JsonWriter::Value(std::string_view key, double number) {
    Key(key);
    // JSON has no form for NaN or infinity.
    if (!std::isfinite(number)) {
        text += "null";
        return *this;
    }
    char buffer[32];
    // Six significant digits are kept, so 1234567.0 is written as 1.23457e+06.
    std::snprintf(buffer, sizeof buffer, "%.6g", number);
    text += buffer;
    return *this;
}

}  // namespace gk
