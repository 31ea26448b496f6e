/*
 * Turns a string and its settings into placed quads. parse strips the tags and yields one entry
 * per remaining character, measure gives each entry an advance, breakLines groups entry indices
 * into lines, and generate aligns those lines and emits the quads. The order matters, because line
 * breaking and the width helpers read the advances that measure writes. Layout runs in local
 * units; the font is asked in pixels and its answers are divided by Metrics::scale. The
 * preferred-size queries share the same steps but stop before placement.
 */
#include "engine/ui/text_generator.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/utf8.h"

namespace eng {
namespace {

// parse fills cp, color and box; measure fills advance and glyph and may run again at another
// size, which lets best fit reuse one parsed array.
struct Ch {
    char32_t cp = 0;
    Color color;
    float advance = 0.0f;  // local units, kerning with the previous character included
    // Stays empty for line breaks, inline boxes and characters the font has no glyph for; such
    // entries draw no quad.
    std::optional<Glyph> glyph;
    int box = -1;  // the inline box this character stands for
};

// Characters accepted here may hang past the wrap width, are dropped from the front of a wrapped
// remainder, do not count at the end of a line and draw no quad.
bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0;
}

// Kana lie in the first range and Hangul syllables in the second, so both may break between any
// two characters.
bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

int hexDigit(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a') + 10;
    if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
    return -1;
}

// Accepts #rrggbb, #rrggbbaa or a listed name, optionally in matching quotes. Hex digits may be in
// either case, names must be lower case; anything else gives nullopt, and parse then leaves the
// tag as text.
std::optional<Color> parseColor(std::u32string v) {
    // The size check keeps a lone quote from matching itself as both ends, which would make size()
    // - 2 wrap around.
    if (v.size() >= 2 && (v.front() == U'"' || v.front() == U'\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == U'#') {
        if (v.size() != 7 && v.size() != 9) return std::nullopt;
        float ch[4] = {1, 1, 1, 1};
        // Each step reads the two digits after position i. For #ff8000, i = 0, 2, 4 give 255, 128
        // and 0, so green is 128 / 255 = 0.502 and alpha keeps its default of 1.
        for (size_t i = 0; i + 1 < v.size(); i += 2) {
            int hi = hexDigit(v[i + 1]), lo = i + 2 < v.size() ? hexDigit(v[i + 2]) : -1;
            if (hi < 0 || lo < 0) return std::nullopt;
            ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{ch[0], ch[1], ch[2], ch[3]};
    }
    struct Named {
        const char32_t* name;
        Color c;
    };
    static const Named names[] = {
        {U"red", {1, 0, 0, 1}},           {U"green", {0, 0.5f, 0, 1}},    {U"blue", {0, 0, 1, 1}},
        {U"white", {1, 1, 1, 1}},         {U"black", {0, 0, 0, 1}},       {U"yellow", {1, 1, 0, 1}},
        {U"cyan", {0, 1, 1, 1}},          {U"magenta", {1, 0, 1, 1}},     {U"grey", {0.5f, 0.5f, 0.5f, 1}},
        {U"gray", {0.5f, 0.5f, 0.5f, 1}}, {U"orange", {1, 0.647f, 0, 1}}, {U"purple", {0.5f, 0, 0.5f, 1}},
    };
    for (const auto& n : names)
        if (v == n.name) return n.c;
    return std::nullopt;
}

// Splits rich text into characters with their colours; the first placeholders stand for the boxes.
std::vector<Ch> parse(const std::string& text, bool rich, Color base, std::size_t boxes) {
    std::vector<char32_t> cps = decodeUtf8(text);
    std::vector<Ch> out;
    // Open colour tags, innermost last; a closing tag restores the enclosing colour, or the base
    // colour once the stack is empty.
    std::vector<Color> stack;
    int bold = 0, italic = 0, size = 0, nextBox = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        char32_t c = cps[i];
        if (rich && c == U'<') {
            size_t close = i + 1;
            // Stopping at another '<' or a line break keeps a stray '<' from swallowing a later
            // tag: in "a <b <i>", the first '<' is plain text and <i> is still recognised.
            while (close < cps.size() && cps[close] != U'>' && cps[close] != U'<' && cps[close] != U'\n')
                ++close;
            if (close < cps.size() && cps[close] == U'>') {
                std::u32string tag(cps.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                   cps.begin() + static_cast<std::ptrdiff_t>(close));
                // Stays true only for a tag that took effect or is accepted and ignored; otherwise
                // the '<' is emitted below and scanning goes on with the next character, so the
                // whole tag appears as text.
                bool consumed = true;
                if (tag.rfind(U"color=", 0) == 0) {
                    if (auto col = parseColor(tag.substr(6)))
                        stack.push_back({col->r, col->g, col->b, col->a * base.a});
                    else
                        consumed = false;
                } else if (tag == U"/color") {
                    if (stack.empty())
                        consumed = false;
                    else
                        stack.pop_back();
                } else if (tag == U"b")
                    ++bold;
                else if (tag == U"i")
                    ++italic;
                else if (tag.rfind(U"size=", 0) == 0)
                    ++size;
                else if (tag == U"/b")
                    consumed = bold > 0 && bold--;
                else if (tag == U"/i")
                    consumed = italic > 0 && italic--;
                else if (tag == U"/size")
                    consumed = size > 0 && size--;
                else
                    consumed = false;
                if (consumed) {
                    // The loop's own ++i then steps past the '>'.
                    i = close;
                    continue;
                }
            }
        }
        Ch ch;
        ch.cp = c;
        ch.color = stack.empty() ? base : stack.back();
        // Boxes are handed out in text order. Once they run out, box stays -1 and the character is
        // measured as a glyph like any other.
        if (c == kInlineBoxChar && static_cast<std::size_t>(nextBox) < boxes) ch.box = nextBox++;
        out.push_back(ch);
    }
    return out;
}

struct Metrics {
    int pixelSize = 0;
    float scale = 1.0f;  // pixels per local unit
    float lineHeight = 0.0f;
    float ascender = 0.0f;
};

// A pixelSize of 0 in the result means there is no font or no positive font size; callers test it
// before using scale or asking for glyphs.
Metrics metricsFor(Font* font, int fontSize, float scaleFactor) {
    Metrics m;
    if (!font || fontSize <= 0) return m;
    // A zero, negative, infinite or NaN factor counts as 1.
    float sf = scaleFactor > 0.0f && std::isfinite(scaleFactor) ? scaleFactor : 1.0f;
    m.pixelSize = std::clamp(static_cast<int>(std::lround(fontSize * sf)), 1, Font::kMaxPixelSize);
    // Derived from the rounded and clamped size, not from sf, so local sizes match the glyphs
    // really used: size 14 at factor 1.25 gives 17.5, rounded to 18 pixels, and a scale of 18 / 14
    // = 1.286.
    m.scale = static_cast<float>(m.pixelSize) / static_cast<float>(fontSize);
    FontMetrics fm = font->metrics(m.pixelSize);
    m.lineHeight = fm.lineHeight / m.scale;
    m.ascender = fm.ascender / m.scale;
    return m;
}

// Negative and non-finite heights fall back to the line height just as 0 does.
float boxHeight(const InlineBox& b, const Metrics& m) {
    return b.height > 0.0f && std::isfinite(b.height) ? b.height : m.lineHeight;
}

// Writes the advance and glyph of each entry for one size. The font must not be null, and boxes
// must be the list whose size was given to parse, since ch.box indexes it unchecked.
void measure(std::vector<Ch>& chars, Font* font, const Metrics& m, const std::vector<InlineBox>& boxes) {
    char32_t prev = 0;
    for (auto& ch : chars) {
        if (ch.cp == U'\n') {
            // Kerning applies between neighbouring glyphs, so a line break or a box ends the pair.
            prev = 0;
            continue;
        }
        if (ch.box >= 0) {
            const InlineBox& b = boxes[static_cast<std::size_t>(ch.box)];
            // An unusable aspect gives the box no width. With aspect 2 and a line height of 20, a
            // box of height 0 advances by 40.
            const float aspect = b.aspect > 0.0f && std::isfinite(b.aspect) ? b.aspect : 0.0f;
            ch.advance = aspect * boxHeight(b, m);
            prev = 0;
            continue;
        }
        ch.glyph = font->glyph(ch.cp, m.pixelSize);
        ch.advance = ch.glyph ? ch.glyph->advance / m.scale : 0.0f;
        if (prev && ch.glyph) ch.advance += font->kerning(prev, ch.cp, m.pixelSize) / m.scale;
        // A character without a glyph takes no room, so the previous one stays the kerning partner
        // of the next.
        prev = ch.glyph ? ch.cp : prev;
    }
}

// Width used for fitting and alignment: trailing spaces are left out, leading ones count.
float lineWidth(const std::vector<Ch>& chars, const std::vector<size_t>& line) {
    size_t end = line.size();
    while (end > 0 && isSpace(chars[line[end - 1]].cp))
        --end;
    float w = 0.0f;
    for (size_t k = 0; k < end; ++k)
        w += chars[line[k]].advance;
    return w;
}

// Unlike lineWidth, this counts trailing spaces, because a character appended to the line would
// stand after them.
float fullWidth(const std::vector<Ch>& chars, const std::vector<size_t>& line) {
    float w = 0.0f;
    for (size_t k : line)
        w += chars[k].advance;
    return w;
}

// Returns lines of indices into chars. Line breaks belong to no line, but each opens a new one, so
// "a\n" gives two lines and the second, empty one still adds height.
std::vector<std::vector<size_t>> breakLines(const std::vector<Ch>& chars, bool wrap, float width) {
    std::vector<std::vector<size_t>> lines(1);
    // Tolerance for rounding in summed advances, so that text exactly as wide as the rectangle
    // does not wrap.
    const float eps = 1e-3f;
    for (size_t i = 0; i < chars.size(); ++i) {
        const Ch& ch = chars[i];
        if (ch.cp == U'\n') {
            lines.emplace_back();
            continue;
        }
        auto& line = lines.back();
        // Spaces are appended even past the width, and an empty line takes any character, so a
        // character wider than the rectangle still gets placed.
        if (!wrap || isSpace(ch.cp) || line.empty() || fullWidth(chars, line) + ch.advance <= width + eps) {
            line.push_back(i);
            continue;
        }
        // Break at the last opportunity: after a space, or on either side of a CJK character; a word
        // without one breaks right before this character.
        size_t cut = line.size();
        // Walks back from the end, where k is the number of characters kept. With width 50 and
        // advances of 10, the last b of "aaa bbb" overflows the line "aaa b"; k = 4 follows the
        // space, so "aaa " stays and "bb" starts the next line.
        for (size_t k = line.size(); k >= 1; --k) {
            const Ch& before = chars[line[k - 1]];
            const Ch& after = k < line.size() ? chars[line[k]] : ch;
            char32_t a = before.cp;
            char32_t b = after.cp;
            if (isSpace(a) || isCjk(a) || isCjk(b) || before.box >= 0 || after.box >= 0) {
                cut = k;
                break;
            }
        }
        std::vector<size_t> rest(line.begin() + static_cast<std::ptrdiff_t>(cut), line.end());
        line.resize(cut);
        while (!rest.empty() && isSpace(chars[rest.front()].cp))
            rest.erase(rest.begin());
        // The moved tail may be too wide to take this character as well: with width 50, a tail of
        // 40 and a character of 20 need 60, so the character gets a line of its own.
        bool restOverflows = !rest.empty() && fullWidth(chars, rest) + ch.advance > width + eps;
        lines.push_back(std::move(rest));
        if (restOverflows) lines.emplace_back();
        lines.back().push_back(i);
    }
    return lines;
}

// With line height 20 and spacing 1.5, three lines take 20 + 2 x 30 = 80.
float blockHeight(int lines, const Metrics& m, float spacing) {
    if (lines <= 0) return 0.0f;
    return m.lineHeight + static_cast<float>(lines - 1) * m.lineHeight * spacing;
}

bool fits(const std::vector<std::vector<size_t>>& lines, const std::vector<Ch>& chars, const Metrics& m,
          const TextSettings& s) {
    if (blockHeight(static_cast<int>(lines.size()), m, s.lineSpacing) > s.extents.height + 1e-3f) return false;
    for (const auto& l : lines)
        if (lineWidth(chars, l) > s.extents.width + 1e-3f) return false;
    return true;
}

}  // namespace

TextLayout TextGenerator::generate(const std::string& text, const TextSettings& s) {
    TextLayout out;
    if (!s.font || !s.font->valid() || text.empty()) return out;
    std::vector<Ch> chars = parse(text, s.richText, s.color, s.inlineBoxes.size());
    bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    int size = s.fontSize;
    Metrics m;
    std::vector<std::vector<size_t>> lines;
    if (s.bestFit && s.bestFitMin <= s.bestFitMax && s.bestFitMax > 0) {
        // Each size needs new metrics, advances and breaks. On leaving the loop, m, chars and
        // lines belong to the last size tried, whether it fitted or not.
        for (size = s.bestFitMax; size >= std::max(1, s.bestFitMin); --size) {
            m = metricsFor(s.font, size, s.scaleFactor);
            measure(chars, s.font, m, s.inlineBoxes);
            lines = breakLines(chars, wrap, s.extents.width);
            if (fits(lines, chars, m, s)) break;
        }
        // If nothing fitted, the loop ended one below the minimum; this returns size to the one
        // the lines were laid out with.
        size = std::max(size, std::max(1, s.bestFitMin));
    } else {
        m = metricsFor(s.font, size, s.scaleFactor);
        if (m.pixelSize == 0) return out;
        measure(chars, s.font, m, s.inlineBoxes);
        lines = breakLines(chars, wrap, s.extents.width);
    }
    out.fontSizeUsed = size;

    float pitch = m.lineHeight * s.lineSpacing;
    size_t shown = lines.size();
    if (s.verticalOverflow == VerticalWrapMode::Truncate) {
        shown = 0;
        // Counts the leading lines that fit whole: a height of 50 with line height 20 and spacing
        // 1 shows two lines (40), as a third would need 60.
        while (shown < lines.size() &&
               blockHeight(static_cast<int>(shown + 1), m, s.lineSpacing) <= s.extents.height + 1e-3f)
            ++shown;
    }
    out.lineCount = static_cast<int>(shown);
    out.height = blockHeight(out.lineCount, m, s.lineSpacing);
    int a = static_cast<int>(s.alignment);
    // Relies on the order of TextAnchor, three columns per row: MiddleRight is 5, so column 2 and
    // row 1.
    int column = a % 3, row = a / 3;
    float top = row == 0 ? s.extents.yMax()
                         : (row == 1 ? s.extents.center().y + out.height * 0.5f : s.extents.yMin() + out.height);
    for (size_t li = 0; li < shown; ++li) {
        const auto& line = lines[li];
        float w = lineWidth(chars, line);
        out.width = std::max(out.width, w);
        float x = column == 0 ? s.extents.xMin()
                              : (column == 1 ? s.extents.xMin() + (s.extents.width - w) * 0.5f : s.extents.xMax() - w);
        // y grows upwards, so later lines are placed at smaller y.
        const float lineTop = top - static_cast<float>(li) * pitch;
        float baseline = lineTop - m.ascender;
        for (size_t idx : line) {
            const Ch& ch = chars[idx];
            if (ch.box >= 0) {
                const float h = boxHeight(s.inlineBoxes[static_cast<std::size_t>(ch.box)], m);
                const float middle = lineTop - m.lineHeight * 0.5f;
                out.inlineBoxes.push_back({ch.box, Rect(x, middle - h * 0.5f, ch.advance, h)});
            } else if (ch.glyph && ch.glyph->width > 0 && ch.glyph->height > 0 && !isSpace(ch.cp) && ch.glyph->page >= 0) {
                const Glyph& g = *ch.glyph;
                float x0 = x + static_cast<float>(g.bearingX) / m.scale;
                float x1 = x0 + static_cast<float>(g.width) / m.scale;
                float y1 = baseline + static_cast<float>(g.bearingY) / m.scale;
                float y0 = y1 - static_cast<float>(g.height) / m.scale;
                TextQuad q;
                Color32 c = Color32::FromColor(ch.color);
                q.v[0] = {{x0, y0}, {g.uv.xMin(), g.uv.yMin()}, c};
                q.v[1] = {{x0, y1}, {g.uv.xMin(), g.uv.yMax()}, c};
                q.v[2] = {{x1, y1}, {g.uv.xMax(), g.uv.yMax()}, c};
                q.v[3] = {{x1, y0}, {g.uv.xMax(), g.uv.yMin()}, c};
                q.page = s.font->page(g.page);
                out.quads.push_back(std::move(q));
            }
            // Runs for undrawn entries too, so spaces and boxes keep their room.
            x += ch.advance;
        }
    }
    return out;
}

// Uses fontSize even when best fit is on.
float TextGenerator::preferredWidth(const std::string& text, const TextSettings& s) {
    if (!s.font || !s.font->valid() || text.empty()) return 0.0f;
    std::vector<Ch> chars = parse(text, s.richText, s.color, s.inlineBoxes.size());
    Metrics m = metricsFor(s.font, s.fontSize, s.scaleFactor);
    if (m.pixelSize == 0) return 0.0f;
    measure(chars, s.font, m, s.inlineBoxes);
    float w = 0.0f;
    // Without wrapping only line breaks split the text, and the width of 0 passed here is not
    // used.
    for (const auto& l : breakLines(chars, false, 0.0f))
        w = std::max(w, lineWidth(chars, l));
    return w;
}

// Counts all lines, even those Truncate would drop in generate, and also ignores best fit.
float TextGenerator::preferredHeight(const std::string& text, const TextSettings& s) {
    if (!s.font || !s.font->valid() || text.empty()) return 0.0f;
    std::vector<Ch> chars = parse(text, s.richText, s.color, s.inlineBoxes.size());
    Metrics m = metricsFor(s.font, s.fontSize, s.scaleFactor);
    if (m.pixelSize == 0) return 0.0f;
    measure(chars, s.font, m, s.inlineBoxes);
    auto lines = breakLines(chars, s.horizontalOverflow == HorizontalWrapMode::Wrap, s.extents.width);
    return blockHeight(static_cast<int>(lines.size()), m, s.lineSpacing);
}

bool TextGenerator::glyphUV(char32_t cp, const TextSettings& s, std::array<Vec2, 4>& uv,
                            std::shared_ptr<Texture>& page) {
    Metrics m = metricsFor(s.font, s.fontSize, s.scaleFactor);
    // A null font yields pixelSize 0, so this test has to come before the call through s.font.
    if (m.pixelSize == 0 || !s.font->valid()) return false;
    auto g = s.font->glyph(cp, m.pixelSize);
    if (!g || g->page < 0) return false;
    // Same corner order as TextQuad::v.
    uv = {Vec2{g->uv.xMin(), g->uv.yMin()}, Vec2{g->uv.xMin(), g->uv.yMax()}, Vec2{g->uv.xMax(), g->uv.yMax()},
          Vec2{g->uv.xMax(), g->uv.yMin()}};
    page = s.font->page(g->page);
    return true;
}

}  // namespace eng
