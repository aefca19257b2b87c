/*
 * Turns a UTF-8 string, with optional size tags, into lines of positioned glyphs. ParseRichText
 * splits the string into runs of one size, DecodeUtf8 turns each run into code points, and
 * LayoutText distributes them over rows, measures the rows and then aligns them in the box. Text
 * only gathers the settings from its fields and rectangle. Nothing is cached: each layout call
 * starts again from the string.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <charconv>

#include "engine/ui/RectTransform.h"

namespace gk {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Joins text to the previous run when the size is the same, so "a<size=14>b</size>" at base size
// 14 gives the single run "ab".
void AppendRun(std::vector<TextRun>& runs, std::string_view text, int size) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().size == size) {
        runs.back().text.append(text);
    } else {
        runs.push_back({std::string(text), size});
    }
}

// "<size=N>" at the start of text: the tag's length and N; 0 when it is not one.
size_t MatchSizeOpen(std::string_view text, int& size) {
    constexpr std::string_view open = "<size=";
    if (text.substr(0, open.size()) != open) return 0;
    const size_t close = text.find('>', open.size());
    if (close == std::string_view::npos) return 0;
    const std::string_view digits = text.substr(open.size(), close - open.size());
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text between "=" and ">" must be a positive number that fits an int: "12px", an
    // empty size, "0" and "-3" are all refused, and the tag is then shown as text.
    if (error != std::errc() || end != digits.data() + digits.size() || value <= 0) return 0;
    size = value;
    return close + 1;
}

}  // namespace

// Keeps a stack of sizes whose top applies to the text being read. At base size 14,
// "a<size=20>b</size>c" gives "a" at 14, "b" at 20 and "c" at 14.
std::vector<TextRun> ParseRichText(std::string_view text, int baseSize, bool richText) {
    std::vector<TextRun> runs;
    if (!richText) {
        AppendRun(runs, text, baseSize);
        return runs;
    }
    constexpr std::string_view closeTag = "</size>";
    std::vector<int> sizes{baseSize};
    size_t start = 0;  // of the text not yet added
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        int size = 0;
        const std::string_view rest = text.substr(at);
        size_t tag = MatchSizeOpen(rest, size);
        // The base size at the bottom of the stack is never popped, so sizes.back() is valid
        // throughout; a closing tag with nothing to close stays in the text.
        const bool closes =
            tag == 0 && sizes.size() > 1 && rest.substr(0, closeTag.size()) == closeTag;
        if (closes) tag = closeTag.size();
        if (tag == 0) {
            // Only the search moves on. start stays behind, so the "<" and what follows it are
            // added with the next run.
            ++at;
            continue;
        }
        AppendRun(runs, text.substr(start, at - start), sizes.back());
        if (closes) {
            sizes.pop_back();
        } else {
            sizes.push_back(size);
        }
        at += tag;
        start = at;
    }
    // A size tag left open applies to the end of the text.
    AppendRun(runs, text.substr(start), sizes.back());
    return runs;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // Each code point takes at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The last continuation byte must lie inside the text; this also keeps the loop below from
        // reading past the end.
        bool valid = i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
            } else {
                // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and
                // ends as 0x20AC.
                cp = (cp << 6) | (next & 0x3F);
            }
        }
        // The smallest code point that needs each length, indexed by the number of continuation
        // bytes. It refuses overlong forms: C0 80 decodes to 0, below 0x80. Surrogates and values
        // above 0x10FFFF are refused as well.
        static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (!valid || cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            // Skips the lead byte alone, so a valid character right after a broken sequence is
            // still decoded. A text ending in E2 82 therefore gives two replacements, one for each
            // byte.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::u32string TextLine::Codepoints() const {
    std::u32string out;
    for (const PlacedGlyph& glyph : glyphs) out.push_back(glyph.codepoint);
    return out;
}

namespace {

bool IsSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t';
}

// Pen positions, width and height of a line's glyphs.
void Measure(TextLine& line, const TextLayoutSettings& settings, int emptySize) {
    float pen = 0.0f;
    line.size = 0;
    line.width = 0.0f;
    for (size_t i = 0; i < line.glyphs.size(); ++i) {
        PlacedGlyph& glyph = line.glyphs[i];
        glyph.x = pen;
        // Taken before the letter spacing is added, so the last glyph leaves no gap behind it: two
        // glyphs of advance 10 with spacing 2 sit at 0 and 12, and the width is 22.
        line.width = pen + glyph.advance;
        pen += glyph.advance + settings.letterSpacing;
        line.size = std::max(line.size, glyph.size);
    }
    // A line without glyphs still takes up height, from the size in effect where it began.
    if (line.size == 0) line.size = emptySize;
    line.height = static_cast<float>(line.size) * settings.lineSpacing;
}

// Must follow the same spacing rule as Measure, or rows would be broken at a different width from
// the one they are aligned by.
float WidthOf(const std::vector<PlacedGlyph>& glyphs, size_t count, float letterSpacing) {
    float width = 0.0f;
    for (size_t i = 0; i < count; ++i)
        width += glyphs[i].advance + (i + 1 < count ? letterSpacing : 0.0f);
    return width;
}

void TrimTrailingSpaces(std::vector<PlacedGlyph>& glyphs) {
    while (!glyphs.empty() && IsSpace(glyphs.back().codepoint)) glyphs.pop_back();
}

}  // namespace

// Works in three passes: fill the rows glyph by glyph, measure each row, then place the rows once
// the total height is known.
TextLayout LayoutText(std::string_view text, const TextLayoutSettings& settings,
                      const GlyphAdvance& advance) {
    TextLayout layout;
    const float limit = settings.boxSize.x;
    const bool wrapping = settings.wrap && limit > 0.0f;
    // These three vectors run in parallel: wherever a row is added, the other two must grow with
    // it.
    std::vector<std::vector<PlacedGlyph>> rows(1);
    std::vector<int> rowSizes{settings.fontSize};  // the size in effect, for empty lines
    std::vector<bool> wrapped{false};              // the row starts at a wrap, not at '\n'

    for (const TextRun& run : ParseRichText(text, settings.fontSize, settings.richText)) {
        for (const char32_t cp : DecodeUtf8(run.text)) {
            // Dropped so that "\r\n" makes one line break.
            if (cp == U'\r') continue;
            if (cp == U'\n') {
                rows.emplace_back();
                rowSizes.push_back(run.size);
                wrapped.push_back(false);
                continue;
            }
            // x is filled in later by Measure and the alignment. An empty callback gives every
            // glyph a zero advance.
            PlacedGlyph glyph{cp, run.size, 0.0f, advance ? advance(cp, run.size) : 0.0f};
            std::vector<PlacedGlyph>& row = rows.back();
            // The first glyph of a row is accepted without a test, so a glyph wider than the box
            // still gets placed.
            if (wrapping && !row.empty()) {
                // The glyph is added just long enough to measure the row with it, then taken off
                // again until its row is settled.
                row.push_back(glyph);
                const bool over = WidthOf(row, row.size(), settings.letterSpacing) > limit;
                row.pop_back();
                if (over) {
                    if (IsSpace(cp)) {
                        // The break falls on this space: it is dropped.
                        TrimTrailingSpaces(row);
                        rows.emplace_back();
                        rowSizes.push_back(run.size);
                        wrapped.push_back(true);
                        continue;
                    }
                    // Break after the last space on the line, or before this glyph when none.
                    size_t cut = row.size();
                    for (size_t i = row.size(); i-- > 0;) {
                        if (IsSpace(row[i].codepoint)) {
                            cut = i + 1;
                            break;
                        }
                    }
                    // With glyphs 10 wide and a box of 50, "ab cdef" overflows at "e": cut is 3,
                    // "cd" is carried over, the row is trimmed to "ab", and "e" then joins "cd" on
                    // the new row.
                    std::vector<PlacedGlyph> carried(row.begin() + static_cast<std::ptrdiff_t>(cut),
                                                     row.end());
                    row.resize(cut);
                    TrimTrailingSpaces(row);
                    if (row.empty()) {
                        // Only spaces before a word: keep the word where it is, break before the
                        // glyph.
                        row = std::move(carried);
                        // A moved-from vector has unspecified contents, so it is emptied before it
                        // becomes the next row.
                        carried.clear();
                    }
                    rows.push_back(std::move(carried));
                    rowSizes.push_back(run.size);
                    wrapped.push_back(true);
                }
            }
            // Fetched again because adding a row may have reallocated rows, leaving the earlier
            // reference dangling. The wrapped flag lets spaces after a '\n' stay as indentation.
            std::vector<PlacedGlyph>& target = rows.back();
            // Spaces right after a wrap are part of the break.
            if (target.empty() && IsSpace(cp) && wrapped.back()) continue;
            target.push_back(glyph);
        }
    }

    for (size_t i = 0; i < rows.size(); ++i) {
        TextLine line;
        line.glyphs = std::move(rows[i]);
        Measure(line, settings, rowSizes[i]);
        layout.width = std::max(layout.width, line.width);
        layout.height += line.height;
        layout.lines.push_back(std::move(line));
    }

    // Relies on the order of TextAnchor, three columns per row: MiddleRight is 5, which gives
    // column 2 and row 1.
    const int anchor = static_cast<int>(settings.alignment);
    const int column = anchor % 3;  // 0 left, 1 centre, 2 right
    const int row = anchor / 3;     // 0 upper, 1 middle, 2 lower
    const glm::vec2 box = settings.boxSize;
    // y runs upwards, so this is the top edge of the first line. For a box 100 high and lines
    // totalling 40 it is 100 for upper, 70 for middle and 40 for lower.
    float top = row == 0 ? box.y : row == 1 ? (box.y + layout.height) * 0.5f : layout.height;
    for (TextLine& line : layout.lines) {
        line.top = top;
        top -= line.height;
        // A line wider than the box gets a negative shift: 120 in a box of 100 starts at -10 when
        // centred and -20 when right aligned.
        const float shift = column == 0   ? 0.0f
                            : column == 1 ? (box.x - line.width) * 0.5f
                                          : box.x - line.width;
        for (PlacedGlyph& glyph : line.glyphs) glyph.x += shift;
    }
    return layout;
}

TextLayoutSettings Text::LayoutSettings() const {
    TextLayoutSettings settings;
    settings.fontSize = fontSize;
    settings.alignment = alignment;
    // Without a rectangle the box stays at zero size, which turns wrapping off in LayoutText.
    if (const RectTransform* rect = GetRectTransform()) settings.boxSize = rect->LocalRect().Size();
    settings.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    settings.letterSpacing = letterSpacing;
    settings.lineSpacing = lineSpacing;
    settings.richText = richText;
    return settings;
}

}  // namespace gk
