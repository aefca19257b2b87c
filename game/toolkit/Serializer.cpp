/*
 * Writes a tree of XmlNode as XML text, reads such text back into a tree, and converts scalars to
 * and from text. Writing recurses through the tree and appends to one shared string. Reading moves
 * a single position through a view of the text: each parsing step advances it past what it
 * accepts, and a false from one of them abandons the whole document without saying why. The
 * templates in the header use the tree and the scalar converters to store and load fields.
 */
#include "game/toolkit/Serializer.h"

#include <cmath>
#include <limits>

#include "engine/core/Numbers.h"

namespace gk {
namespace {

// The root counts as 0, so 65 elements can nest and one more makes the parse fail. The limit
// applies to reading; WriteNode has none.
constexpr int kMaxDepth = 64;

void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for below
        // 0x20. The cast lets UTF-8 bytes through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                if (byte < 0x20 && c != '\t' && c != '\n') {
                    // Carriage returns and control characters as references, so they read back.
                    out += "&#x";
                    if (byte >= 16) out.push_back(kDigits[byte >> 4]);
                    out.push_back(kDigits[byte & 15]);
                    out.push_back(';');
                } else {
                    out.push_back(c);
                }
        }
    }
}

// Adds no line break after the element; the parent places the breaks. The name is written
// unescaped, so it must already be a valid element name.
void WriteNode(std::string& out, const XmlNode& node, int depth, bool root) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += '<';
    out += node.name;
    if (root) {
        out +=
            " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
            " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";
    }
    if (node.children.empty() && !node.hasText) {
        out += " />";
        return;
    }
    out += '>';
    // Text sits directly between the tags, because added indentation would become part of the
    // value. When there are children, the node's own text is not written.
    if (node.children.empty()) {
        AppendEscaped(out, node.text);
    } else {
        for (const XmlNode& child : node.children) {
            out += '\n';
            WriteNode(out, child, depth + 1, false);
        }
        out += '\n';
        out.append(static_cast<size_t>(depth) * 2, ' ');
    }
    out += "</";
    out += node.name;
    out += '>';
}

// Writes a lead byte with the top bits, then six bits in each following byte. For 0xE9, the shift
// by 6 gives 3 and the low six bits are 0x29, so the bytes are C3 A9. Surrogates and values above
// 0x10FFFF are refused earlier, in Reference.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

bool IsNameStart(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || byte >= 0x80;
}

bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A recursive-descent reader over the whole text.
class Reader {
public:
    explicit Reader(std::string_view text) : text(text) {}

    std::optional<XmlNode> Document() {
        // The UTF-8 byte order mark is not space to IsSpace, so left in place it would hide the
        // root element.
        if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
        // The XML declaration looks like a processing instruction, so Misc skips it as well; the
        // encoding it names is not looked at.
        if (!Misc()) return std::nullopt;
        if (!At("<") || !IsNameStart(Peek(1))) return std::nullopt;
        XmlNode root;
        if (!Element(root, 0)) return std::nullopt;
        // Misc also succeeds when it stops at something it does not know, so the position tells
        // whether stray text or a second root follows.
        if (!Misc() || pos != text.size()) return std::nullopt;
        return root;
    }

private:
    std::string_view text;
    size_t pos = 0;

    // pos may equal text.size() but must not pass it, or substr throws. Near the end substr
    // returns a shorter piece, which does not match.
    [[nodiscard]] bool At(std::string_view s) const { return text.substr(pos, s.size()) == s; }
    [[nodiscard]] char Peek(size_t ahead = 0) const {
        return pos + ahead < text.size() ? text[pos + ahead] : '\0';
    }
    void SkipSpace() {
        while (pos < text.size() && IsSpace(text[pos])) ++pos;
    }
    bool SkipPast(std::string_view end) {
        const size_t found = text.find(end, pos);
        if (found == std::string_view::npos) return false;
        pos = found + end.size();
        return true;
    }
    // Space, comments and processing instructions between the top-level parts.
    bool Misc() {
        for (;;) {
            SkipSpace();
            if (At("<?")) {
                if (!SkipPast("?>")) return false;
            } else if (At("<!--")) {
                if (!SkipPast("-->")) return false;
            } else if (At("<!")) {
                return false;  // document types and anything else declared are not read
            } else {
                return true;
            }
        }
    }
    bool Name(std::string& name) {
        if (!IsNameStart(Peek())) return false;
        const size_t start = pos;
        while (pos < text.size() && IsNameChar(text[pos])) ++pos;
        name.assign(text.substr(start, pos - start));
        return true;
    }
    bool Reference(std::string& out) {
        const size_t end = text.find(';', pos);
        // At most 11 characters may stand between the ampersand and the semicolon. That leaves
        // room for #x10FFFF, which has 8, and keeps a stray ampersand from pairing with a distant
        // semicolon.
        if (end == std::string_view::npos || end - pos > 12) return false;
        const std::string_view entity = text.substr(pos + 1, end - pos - 1);
        pos = end + 1;
        if (entity == "lt")
            out.push_back('<');
        else if (entity == "gt")
            out.push_back('>');
        else if (entity == "amp")
            out.push_back('&');
        else if (entity == "quot")
            out.push_back('"');
        else if (entity == "apos")
            out.push_back('\'');
        else if (entity.size() >= 2 && entity[0] == '#') {
            const bool hex = entity[1] == 'x';
            const std::string_view digits = entity.substr(hex ? 2 : 1);
            uint32_t code = 0;
            auto [ptr, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            // from_chars stops at the first character it cannot use, so ptr must have reached the
            // end: 12z is refused. A number too large for 32 bits comes back as an error.
            if (digits.empty() || error != std::errc() || ptr != digits.data() + digits.size())
                return false;
            if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
            AppendUtf8(out, code);
        } else {
            return false;
        }
        return true;
    }
    // Checks the form of the attributes and drops their values. On success pos rests on the
    // closing > or />, which Element then consumes.
    bool Attributes() {
        for (;;) {
            const size_t before = pos;
            SkipSpace();
            if (At("/>") || At(">")) return true;
            if (pos == before) return false;  // attributes are set apart by space
            std::string name;
            if (!Name(name)) return false;
            SkipSpace();
            if (Peek() != '=') return false;
            ++pos;
            SkipSpace();
            const char quote = Peek();
            if (quote != '"' && quote != '\'') return false;
            ++pos;
            std::string ignored;
            while (pos < text.size() && text[pos] != quote) {
                if (text[pos] == '<') return false;
                if (text[pos] == '&') {
                    if (!Reference(ignored)) return false;
                } else {
                    ++pos;
                }
            }
            if (pos >= text.size()) return false;
            ++pos;
        }
    }
    // Expects pos at the opening < and leaves it just after the element. On failure node may be
    // half filled, and Document discards it.
    bool Element(XmlNode& node, int depth) {
        if (depth > kMaxDepth) return false;
        ++pos;  // '<'
        if (!Name(node.name) || !Attributes()) return false;
        if (At("/>")) {
            pos += 2;
            return true;
        }
        ++pos;  // '>'
        for (;;) {
            if (pos >= text.size()) return false;
            if (At("</")) {
                pos += 2;
                std::string closing;
                if (!Name(closing) || closing != node.name) return false;
                SkipSpace();
                if (Peek() != '>') return false;
                ++pos;
                // A pair of tags with nothing between them therefore reads like a self-closing
                // element, and is written back as one.
                node.hasText = !node.text.empty();
                // Text between child elements is layout, not content.
                if (!node.children.empty()) node.text.clear();
                return true;
            }
            // The longer openings come before the plain <, which would otherwise take them for a
            // child element. Other <! declarations do reach Element and fail there, since ! cannot
            // start a name. Text on either side of a comment is joined.
            if (At("<!--")) {
                if (!SkipPast("-->")) return false;
            } else if (At("<![CDATA[")) {
                pos += 9;
                const size_t end = text.find("]]>", pos);
                if (end == std::string_view::npos) return false;
                // Copied as it stands: &lt; inside CDATA stays four characters.
                node.text.append(text.substr(pos, end - pos));
                pos = end + 3;
            } else if (At("<?")) {
                if (!SkipPast("?>")) return false;
            } else if (At("<")) {
                XmlNode child;
                if (!Element(child, depth + 1)) return false;
                node.children.push_back(std::move(child));
            } else if (At("&")) {
                if (!Reference(node.text)) return false;
            } else {
                node.text.push_back(text[pos++]);
            }
        }
    }
};

}  // namespace

std::string Serializer::WriteDocument(const XmlNode& root) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    WriteNode(out, root, 0, true);
    return out;
}

std::optional<XmlNode> Serializer::ParseDocument(std::string_view text) {
    return Reader(text).Document();
}

std::string Serializer::ToText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buffer[64];
    auto [end, error] = ToChars(buffer, buffer + sizeof buffer, value);
    (void)error;
    return std::string(buffer, end);
}

// Kept apart from the double version so that 0.1f gives 0.1; widened to double it would come out
// as 0.10000000149011612.
std::string Serializer::ToText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buffer[64];
    auto [end, error] = ToChars(buffer, buffer + sizeof buffer, value);
    (void)error;
    return std::string(buffer, end);
}

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

template <class F>
bool ReadFloating(std::string_view text, F& value) {
    text = Trimmed(text);
    if (text == "NaN") {
        value = std::numeric_limits<F>::quiet_NaN();
        return true;
    }
    if (text == "INF" || text == "-INF") {
        value = text[0] == '-' ? -std::numeric_limits<F>::infinity()
                               : std::numeric_limits<F>::infinity();
        return true;
    }
    // std::from_chars, whose interface FromChars follows, takes no leading plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // Asking for a digit or a point at the end shuts out nan, inf and infinity in other spellings,
    // and an unfinished 1e.
    if (text.empty() ||
        !(std::isdigit(static_cast<unsigned char>(text.back())) || text.back() == '.')) {
        return false;
    }
    auto [ptr, error] = FromChars(text.data(), text.data() + text.size(), value);
    // The text "1.5 2" passes the check above, but the number ends at the inner space, so it is
    // refused here.
    return error == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

// Fails on empty text, on a fraction such as 12.5 and on a value beyond 64 bits. Load also reads
// int fields through this and then checks the narrower range.
bool Serializer::FromText(std::string_view text, int64_t& value) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto [ptr, error] = FromChars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && ptr == text.data() + text.size();
}

bool Serializer::FromText(std::string_view text, double& value) {
    return ReadFloating(text, value);
}

bool Serializer::FromText(std::string_view text, float& value) {
    return ReadFloating(text, value);
}

// Case matters: True fails and leaves value as it was. The digits are accepted on reading, though
// Store writes the words.
bool Serializer::FromText(std::string_view text, bool& value) {
    text = Trimmed(text);
    if (text == "true" || text == "1") {
        value = true;
    } else if (text == "false" || text == "0") {
        value = false;
    } else {
        return false;
    }
    return true;
}

}  // namespace gk
