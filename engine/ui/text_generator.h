#pragma once
// Lays out UI text: rich-text parsing, line breaking, alignment, one quad per drawn character.
//
// Rules:
// - Glyphs are rasterised at fontSize x scaleFactor pixels (the canvas scale, so text stays sharp) and
//   placed in local units (pixels / scaleFactor).
// - Rich text (when on): <color=#rrggbb>, <color=#rrggbbaa> and <color=name> (red, green, blue, white,
//   black, yellow, cyan, magenta, grey/gray, orange, purple) set the colour of the characters up to the
//   matching </color>; the tag's alpha is multiplied by the base colour's alpha so that fading a text
//   fades its coloured parts too. <b>, <i>, <size=n> and their closing tags are accepted and ignored.
//   Anything else that looks like a tag (an unknown name, a bad colour, a closing tag with nothing
//   open) is drawn as ordinary text.
// - Spaces, line breaks and tags draw no quad; every other character that the font (or a fallback)
//   has draws exactly one quad, in text order. Characters the fonts lack draw nothing and take no room.
// - Wrapping breaks after spaces and on either side of CJK characters; a word longer than the width
//   breaks between characters. Spaces at the end of a line take no width.
// - Line pitch = the font's line height x lineSpacing; the text block is one line height plus a pitch
//   per further line. Truncate drops every line whose bottom falls below the rectangle.
// - Inline boxes: the k-th U+FFFC of the text stands for settings.inlineBoxes[k] when there is one (any
//   further U+FFFC is an ordinary character): it draws no quad and takes the box's width, the line may
//   break on either side of it, and its rectangle (centred on its line) is listed in the layout, for a
//   caller to draw something there. A box of height 0 is as high as a line; its width is its aspect
//   (width / height) times its height. Without boxes the layout is as if they did not exist.
// - Best fit tries sizes from resizeTextMaxSize down to resizeTextMinSize and keeps the largest whose
//   lines all fit (wrapping as set); fontSize is used when the range is empty.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/font.h"
#include "engine/render/renderer_2d.h"

namespace eng {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

inline constexpr char32_t kInlineBoxChar = 0xFFFC;

struct InlineBox {
    float aspect = 1.0f;  // width / height
    float height = 0.0f;  // local units; 0: the line height
    bool operator==(const InlineBox& o) const = default;
};

struct PlacedInlineBox {
    int index = 0;  // into TextSettings::inlineBoxes
    Rect rect;      // local units
};

struct TextSettings {
    Font* font = nullptr;
    int fontSize = 14;
    float lineSpacing = 1.0f;
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool bestFit = false;
    int bestFitMin = 10;
    int bestFitMax = 40;
    Color color = Color::white();
    float scaleFactor = 1.0f;
    Rect extents;  // the rectangle to fill, local units
    std::vector<InlineBox> inlineBoxes;
};

struct TextQuad {
    UIVertex v[4];  // bottom-left, top-left, top-right, bottom-right
    std::shared_ptr<Texture> page;
};

struct TextLayout {
    std::vector<TextQuad> quads;
    int lineCount = 0;    // lines drawn
    float width = 0.0f;   // widest line drawn
    float height = 0.0f;  // block height of the lines drawn
    int fontSizeUsed = 0;
    std::vector<PlacedInlineBox> inlineBoxes;  // boxes on the lines drawn, in text order
};

class TextGenerator {
public:
    static TextLayout generate(const std::string& text, const TextSettings& settings);
    // Width of the widest line without wrapping; height of all lines with wrapping as set.
    static float preferredWidth(const std::string& text, const TextSettings& settings);
    static float preferredHeight(const std::string& text, const TextSettings& settings);
    // The quad corners' texture coordinates of one glyph at the settings' size, and its atlas page.
    static bool glyphUV(char32_t codepoint, const TextSettings& settings, std::array<Vec2, 4>& uv,
                        std::shared_ptr<Texture>& page);
};

}  // namespace eng
