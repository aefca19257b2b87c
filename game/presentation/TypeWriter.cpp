/*
 * Types a text out from a coroutine. Awake takes the full string from the text component and
 * blanks it, Start launches TypeWrite, and the routine appends one code point per pause. During
 * typing, isInstaText is checked before each character and makes the routine put in the whole
 * string itself, while InstantWrite stops the routine and does the same from outside.
 */
#include "game/presentation/TypeWriter.h"

#include "engine/core/Engine.h"

namespace gk {
namespace {

// Unicode's White_Space characters.
bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Encodes one code point as one to four bytes, high bits first; 0xE9 takes the two-byte branch and
// becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

void TypeWriter::Awake() {
    if (!text) text = GetComponent<Text>();
    if (!text) return;
    textToWrite = text->text;
    text->text.clear();
}

void TypeWriter::Start() {
    myAudio = GetComponent<AudioSource>();
    if (!isInstaText) typing = StartRoutine(TypeWrite());
}

Routine TypeWriter::TypeWrite() {
    for (char32_t c : DecodeUtf8(textToWrite)) {
        // The text may have gone away during the pause, so the handle is checked again for each
        // character.
        if (!text) co_return;
        if (isInstaText) {
            text->text = textToWrite;
            co_return;
        }
        AppendUtf8(text->text, c);
        // Whitespace is silent but still takes its full pause.
        if (!IsWhiteSpace(c) && myAudio && !typeClips.empty()) {
            const int pick = GetEngine().random.Range(0, static_cast<int>(typeClips.size()));
            myAudio->PlayOneShot(typeClips[pick]);
        }
        co_await WaitForSeconds(letterPause);
    }
}

void TypeWriter::InstantWrite() {
    StopRoutine(typing);
    if (text) text->text = textToWrite;
}

}  // namespace gk
