/*
 * Keeps a string with its layout settings and turns them into glyph quads through TextGenerator.
 * The setters store a value and mark the vertices dirty; OnPopulateMesh() later gathers everything
 * with generationSettings() and generates the quads. The preferred sizes and glyphUV() use the
 * same settings, so they measure with the font, rectangle and scale a build would use. What
 * remains of the last layout serves the line count, used font size and inline box queries.
 */
#include "engine/ui/text.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace eng {
namespace {

// A function-local static is created on first use, so the slot also works when called during
// static initialization. Setter and getter share it by reference.
std::shared_ptr<Font>& defaultFontSlot() {
    static std::shared_ptr<Font> f;
    return f;
}

}  // namespace

void Text::setDefaultFont(std::shared_ptr<Font> f) {
    defaultFontSlot() = std::move(f);
}
std::shared_ptr<Font> Text::defaultFont() {
    return defaultFontSlot();
}

void Text::setText(std::string t) {
    // Assigning the same string again, for example every frame, costs a comparison and no rebuild.
    if (t == text_) return;
    text_ = std::move(t);
    SetVerticesDirty();
}
void Text::setFont(std::shared_ptr<Font> f) {
    font_ = std::move(f);
    SetVerticesDirty();
}
void Text::setFontSize(int s) {
    fontSize_ = s;
    SetVerticesDirty();
}
void Text::setLineSpacing(float v) {
    lineSpacing_ = v;
    SetVerticesDirty();
}
void Text::setSupportRichText(bool v) {
    richText_ = v;
    SetVerticesDirty();
}
void Text::setAlignment(TextAnchor a) {
    alignment_ = a;
    SetVerticesDirty();
}
void Text::setHorizontalOverflow(HorizontalWrapMode m) {
    hOverflow_ = m;
    SetVerticesDirty();
}
void Text::setVerticalOverflow(VerticalWrapMode m) {
    vOverflow_ = m;
    SetVerticesDirty();
}
void Text::setResizeTextForBestFit(bool v) {
    bestFit_ = v;
    SetVerticesDirty();
}
void Text::setResizeTextMinSize(int v) {
    bestFitMin_ = v;
    SetVerticesDirty();
}
void Text::setResizeTextMaxSize(int v) {
    bestFitMax_ = v;
    SetVerticesDirty();
}

void Text::setInlineBoxes(std::vector<InlineBox> boxes) {
    inlineBoxes_ = std::move(boxes);
    SetVerticesDirty();
}

// The pointer does not own the font, which lives only as long as font_ or the default slot holds
// it. It is null when both are empty.
Font* Text::resolvedFont() const {
    if (font_) return font_.get();
    return defaultFontSlot().get();
}

float Text::canvasScale() const {
    Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

// Built from the current fields on each call, so a measurement right after a setter already
// reflects it, before any mesh rebuild. Without a RectTransform, extents keeps its default.
TextSettings Text::generationSettings() const {
    TextSettings s;
    s.font = resolvedFont();
    s.fontSize = fontSize_;
    s.lineSpacing = lineSpacing_;
    s.richText = richText_;
    s.alignment = alignment_;
    s.horizontalOverflow = hOverflow_;
    s.verticalOverflow = vOverflow_;
    s.bestFit = bestFit_;
    s.bestFitMin = bestFitMin_;
    s.bestFitMax = bestFitMax_;
    s.color = color_;
    s.scaleFactor = canvasScale();
    if (RectTransform* rt = rectTransform()) s.extents = rt->rect();
    s.inlineBoxes = inlineBoxes_;
    return s;
}

float Text::preferredWidth() const {
    return TextGenerator::preferredWidth(text_, generationSettings());
}
float Text::preferredHeight() const {
    return TextGenerator::preferredHeight(text_, generationSettings());
}

bool Text::glyphUV(char32_t cp, std::array<Vec2, 4>& uv, std::shared_ptr<Texture>& page) const {
    TextSettings s = generationSettings();
    // With no font, uv and page are left untouched.
    if (!s.font) return false;
    return TextGenerator::glyphUV(cp, s, uv, page);
}

std::shared_ptr<Texture> Text::mainTexture() const {
    Font* f = resolvedFont();
    // Gives the first page only; in OnPopulateMesh() each quad is passed with its own page.
    return f && f->pageCount() > 0 ? f->page(0) : nullptr;
}

bool Text::meshStale() const {
    // The canvas scale can change without a setter here being called, so it is compared with the
    // scale of the last build. A mesh built at 1 is stale once the canvas is at 2.
    return canvasScale() != builtScale_;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    TextSettings s = generationSettings();
    // Stored before the no-font return, so that a text without a font does not keep counting as
    // stale.
    builtScale_ = s.scaleFactor;
    // Reset first so that a build without a font does not leave the previous line count and box
    // places behind.
    lastLayout_ = {};
    if (!s.font) {
        if (!text_.empty() && !warned_) {
            warned_ = true;
            Log::warning("Text at " + path() + " has no font and no default font; it draws nothing");
        }
        return;
    }
    lastLayout_ = TextGenerator::generate(text_, s);
    for (auto& q : lastLayout_.quads)
        vh.AddQuad(q.v, q.page);
    // The quads have been handed to vh, so only they are dropped; the line count, font size and
    // placed boxes stay readable until the next build.
    lastLayout_.quads.clear();
}

void Text::registerType() {
    ComponentRegistry::add<Text>("Text")
        .inherit<Graphic>()
        .property("text", &Text::textCopy, &Text::setText)
        .property("font", &Text::font, &Text::setFont)
        .property("fontSize", &Text::fontSize, &Text::setFontSize)
        .property("lineSpacing", &Text::lineSpacing, &Text::setLineSpacing)
        .property("supportRichText", &Text::supportRichText, &Text::setSupportRichText)
        .property("alignment", &Text::alignment, &Text::setAlignment)
        .property("horizontalOverflow", &Text::horizontalOverflow, &Text::setHorizontalOverflow)
        .property("verticalOverflow", &Text::verticalOverflow, &Text::setVerticalOverflow)
        .property("resizeTextForBestFit", &Text::resizeTextForBestFit, &Text::setResizeTextForBestFit)
        .property("resizeTextMinSize", &Text::resizeTextMinSize, &Text::setResizeTextMinSize)
        .property("resizeTextMaxSize", &Text::resizeTextMaxSize, &Text::setResizeTextMaxSize);
}

}  // namespace eng
