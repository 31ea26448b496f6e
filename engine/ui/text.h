#pragma once
// UI text: a string laid out in the rectangle by TextGenerator (rich-text colour tags, wrapping,
// alignment, one quad per drawn character with vertex colours).
//
// The font is the `font` field, else the default font set for the process (setDefaultFont); a text
// with neither draws nothing (logged once per text). The glyph pixel size follows the canvas scale
// factor; the mesh is rebuilt when the text, a setting, the rectangle or that scale changed.
// Subclasses may override OnPopulateMesh, call the base, then recolour or add quads (glyphUV gives a
// glyph's texture coordinates for that).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/text_generator.h"

namespace eng {

class Text : public Graphic, public ILayoutElement {
public:
    const std::string& text() const { return text_; }
    std::string textCopy() const { return text_; }
    void setText(std::string t);
    std::shared_ptr<Font> font() const { return font_; }
    void setFont(std::shared_ptr<Font> f);
    int fontSize() const { return fontSize_; }
    void setFontSize(int s);
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float v);
    bool supportRichText() const { return richText_; }
    void setSupportRichText(bool v);
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor a);
    HorizontalWrapMode horizontalOverflow() const { return hOverflow_; }
    void setHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return vOverflow_; }
    void setVerticalOverflow(VerticalWrapMode m);
    bool resizeTextForBestFit() const { return bestFit_; }
    void setResizeTextForBestFit(bool v);
    int resizeTextMinSize() const { return bestFitMin_; }
    void setResizeTextMinSize(int v);
    int resizeTextMaxSize() const { return bestFitMax_; }
    void setResizeTextMaxSize(int v);
    // Boxes the text's U+FFFC characters stand for (see text_generator.h); their places are in
    // placedInlineBoxes() after each mesh build.
    const std::vector<InlineBox>& inlineBoxes() const { return inlineBoxes_; }
    void setInlineBoxes(std::vector<InlineBox> boxes);

    // Unwrapped width of the widest line; height of all lines wrapped at the current width.
    float preferredWidth() const override;
    float preferredHeight() const override;
    // The settings the mesh is built with (font resolved, current rectangle and scale).
    TextSettings generationSettings() const;
    // Lines drawn and the font size used (best fit), building the mesh first when it is out of date.
    int lineCount() {
        mesh();
        return lastLayout_.lineCount;
    }
    int fontSizeUsed() {
        mesh();
        return lastLayout_.fontSizeUsed;
    }

    // Where the last mesh build put the inline boxes, in local units.
    const std::vector<PlacedInlineBox>& placedInlineBoxes() const { return lastLayout_.inlineBoxes; }

    bool glyphUV(char32_t codepoint, std::array<Vec2, 4>& uv, std::shared_ptr<Texture>& page) const;

    std::shared_ptr<Texture> mainTexture() const override;

    static void setDefaultFont(std::shared_ptr<Font> f);
    static std::shared_ptr<Font> defaultFont();

    static void registerType();

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    bool meshStale() const override;

private:
    Font* resolvedFont() const;
    float canvasScale() const;

    std::string text_;
    std::shared_ptr<Font> font_;
    int fontSize_ = 14;
    float lineSpacing_ = 1.0f;
    bool richText_ = true;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode hOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode vOverflow_ = VerticalWrapMode::Truncate;
    bool bestFit_ = false;
    int bestFitMin_ = 10;
    int bestFitMax_ = 40;
    float builtScale_ = 0.0f;
    TextLayout lastLayout_;
    bool warned_ = false;
    std::vector<InlineBox> inlineBoxes_;
};

}  // namespace eng
