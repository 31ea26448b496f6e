/*
 * Lays tappable links over a text mesh that the base class has already built. Each rebuild parses
 * the sentence into drawn-glyph ranges, recolours those vertices and collects boxes, then appends
 * underlines; each step reads what the one before it left. Taps are tested against the boxes of
 * the latest rebuild, and a press changes innerTextColor and marks the mesh dirty so that the next
 * rebuild shows it. The glyph ranges fit when the drawn text is ShownText of the sentence given to
 * Init.
 */
#include "game/toolkit/UIHyperlinkText.h"

#include <algorithm>
#include <array>

#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace {

// Dot matches line breaks too: labels and tags may span lines.
const std::regex& hrefRegex() {
    // Group 1 is the address, which cannot hold blanks, and group 2 the label. The label match is
    // lazy, so it stops at the nearest closing tag; a greedy one would join two links into one.
    static const std::regex r(R"(<a href=([^>\n\s]+)>([\s\S]*?)(</a>))");
    return r;
}
const std::regex& colorRegex() {
    static const std::regex r(R"(<color=([^>\n\s]+)>([\s\S]*?)(</color>))");
    return r;
}

std::string WithoutBlanks(std::string s) {
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\n' || c == '\r'; }), s.end());
    return s;
}

// Character count of UTF-8 text (one drawn glyph per character).
int Utf8Length(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The label of a link match: group 2, or the inner text of its colour tag.
std::string LabelOf(const std::smatch& m) {
    std::string label = m.str(2);
    std::smatch colour;
    // Label text outside the first colour tag is dropped. str(2) makes its copy before the
    // assignment, which matters because the match points into label.
    if (std::regex_search(label, colour, colorRegex())) label = colour.str(2);
    return label;
}

}  // namespace

std::string UIHyperlinkText::ShownText(const std::string& marked) {
    std::string shown;
    std::size_t last = 0;
    for (auto it = std::sregex_iterator(marked.begin(), marked.end(), hrefRegex()); it != std::sregex_iterator();
         ++it) {
        shown += marked.substr(last, static_cast<std::size_t>(it->position(0)) - last) + LabelOf(*it);
        last = static_cast<std::size_t>(it->position(0) + it->length(0));
    }
    return shown + marked.substr(std::min(last, marked.size()));
}

// Only stores the sentence and lets later rebuilds parse it; the drawn text has to be set
// separately.
void UIHyperlinkText::Init(const std::string& txtvalue) {
    fixValue = txtvalue;
    istartInit = true;
    SetVerticesDirty();
}

void UIHyperlinkText::InitHyperlinkInfo() {
    hyperlinkInfoList.clear();
    std::string result;
    std::size_t last = 0;
    for (auto it = std::sregex_iterator(fixValue.begin(), fixValue.end(), hrefRegex()); it != std::sregex_iterator();
         ++it) {
        const std::smatch& m = *it;
        result += fixValue.substr(last, static_cast<std::size_t>(m.position(0)) - last);
        // The whole result is stripped again at each link, so blanks of earlier labels go too and
        // StartIndex counts drawn glyphs. With "Go to " before the label "my page", result becomes
        // "Goto", StartIndex 4 and EndIndex 10.
        result = WithoutBlanks(result);
        HyperlinkInfo info;
        info.StartIndex = Utf8Length(result);
        const std::string label = LabelOf(m);
        // Blanks inside a label draw no glyph either: the label ends after its drawn characters.
        info.EndIndex = info.StartIndex + Utf8Length(WithoutBlanks(label));
        info.RefValue = m.str(1);
        info.InnerValue = label;
        result += label;
        hyperlinkInfoList.push_back(std::move(info));
        last = static_cast<std::size_t>(m.position(0) + m.length(0));
    }
    result += fixValue.substr(std::min(last, fixValue.size()));
    fixedText = result;
}

void UIHyperlinkText::OnPopulateMesh(eng::VertexHelper& vh) {
    eng::Text::OnPopulateMesh(vh);
    if (!istartInit) return;
    InitHyperlinkInfo();
    LayoutBoxes(vh);
    AddUnderlines(vh);
}

void UIHyperlinkText::LayoutBoxes(eng::VertexHelper& vh) {
    const int count = vh.currentVertCount();
    for (std::size_t k = 0; k < hyperlinkInfoList.size(); ++k) {
        HyperlinkInfo& info = hyperlinkInfoList[k];
        info.BoxList.clear();
        // Grown before the range check below, because AddUnderlines looks up a colour for each
        // link, even one without boxes. Existing entries keep a pressed colour across rebuilds.
        if (innerTextColor.size() <= k) innerTextColor.resize(k + 1, blueNeed);
        // A glyph owns four consecutive vertices: StartIndex 5 and EndIndex 8 cover vertices 20 to
        // 31. A label starting beyond the mesh gets no box.
        const int first = 4 * info.StartIndex;
        if (first >= count) continue;
        const eng::Color32 colour = eng::Color32::FromColor(innerTextColor[k]);
        eng::Vec2 start = vh.vertex(first).position;
        float xMin = start.x, xMax = start.x, yMin = start.y, yMax = start.y;
        for (int v = first; v < 4 * info.EndIndex && v < count; ++v) {
            eng::UIVertex& vert = vh.vertex(v);
            vert.color = colour;
            const eng::Vec2 p = vert.position;
            // Line breaks are read from positions: a glyph whose first vertex lies both left of
            // and below that of the glyph before it starts a new line, so the box so far is closed
            // and another begins here. The test v > first keeps the glyph before the label out of
            // it.
            if (v > first && v % 4 == 0) {
                const eng::Vec2 prev = vh.vertex(v - 4).position;
                if (p.x < prev.x && p.y < prev.y) {
                    info.BoxList.push_back(eng::Rect(xMin, yMin, xMax - xMin, yMax - yMin));
                    xMin = xMax = p.x;
                    yMin = yMax = p.y;
                    continue;
                }
            }
            xMin = std::min(xMin, p.x);
            xMax = std::max(xMax, p.x);
            yMin = std::min(yMin, p.y);
            yMax = std::max(yMax, p.y);
        }
        info.BoxList.push_back(eng::Rect(xMin, yMin, xMax - xMin, yMax - yMin));
    }
}

void UIHyperlinkText::AddUnderlines(eng::VertexHelper& vh) {
    std::array<eng::Vec2, 4> uv{};
    std::shared_ptr<eng::Texture> page;
    // The em dash's solid middle serves as the line's texture.
    if (!glyphUV(U'\u2014', uv, page)) return;
    for (std::size_t k = 0; k < hyperlinkInfoList.size(); ++k) {
        const eng::Color32 colour = eng::Color32::FromColor(innerTextColor[k]);
        for (const eng::Rect& box : hyperlinkInfoList[k].BoxList) {
            // The line reaches 8 units past the box on either side and hangs 4 units below it; the
            // box is not widened, so the overhang takes no taps.
            const float left = box.xMin() - 8.0f, right = box.xMax() + 8.0f;
            const float bottom = box.yMin();
            eng::UIVertex q[4];
            q[0] = {{left, bottom}, uv[0], colour};
            q[1] = {{right, bottom}, uv[1], colour};
            q[2] = {{right, bottom - 4.0f}, uv[2], colour};
            q[3] = {{left, bottom - 4.0f}, uv[3], colour};
            vh.AddQuad(q, page);
        }
    }
}

int UIHyperlinkText::LinkAt(eng::Vec2 local) const {
    for (std::size_t k = 0; k < hyperlinkInfoList.size(); ++k)
        for (const eng::Rect& box : hyperlinkInfoList[k].BoxList)
            if (box.Contains(local)) return static_cast<int>(k);
    return -1;
}

bool UIHyperlinkText::ToLocal(const eng::ui::PointerEventData& eventData, eng::Vec2& local) const {
    return eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), eventData.position,
                                                                         eventData.pressEventCamera(), local);
}

void UIHyperlinkText::OnPointerClick(eng::ui::PointerEventData& eventData) {
    eng::Vec2 local;
    if (!ToLocal(eventData, local)) return;
    int k = LinkAt(local);
    if (k >= 0) eng::UrlOpener::open(hyperlinkInfoList[static_cast<std::size_t>(k)].RefValue);
}

void UIHyperlinkText::OnPointerDown(eng::ui::PointerEventData& eventData) {
    eng::Vec2 local;
    if (!ToLocal(eventData, local)) return;
    int k = LinkAt(local);
    if (k < 0) return;
    if (innerTextColor.size() <= static_cast<std::size_t>(k)) innerTextColor.resize(static_cast<std::size_t>(k) + 1, blueNeed);
    innerTextColor[static_cast<std::size_t>(k)] = redNeed;
    SetVerticesDirty();
}

void UIHyperlinkText::OnPointerUp(eng::ui::PointerEventData&) { resetIn_ = waitSec; }

void UIHyperlinkText::Update() {
    if (resetIn_ < 0.0f) return;
    // With waitSec 0.2 and frames of 0.1 seconds, the second Update resets the colours. Setting -1
    // then disarms the timer, so the mesh is not rebuilt every frame.
    resetIn_ -= eng::Time::deltaTime;
    if (resetIn_ > 0.0f) return;
    resetIn_ = -1.0f;
    std::fill(innerTextColor.begin(), innerTextColor.end(), blueNeed);
    SetVerticesDirty();
}

void UIHyperlinkText::registerType() {
    eng::ComponentRegistry::add<UIHyperlinkText>("UIHyperlinkText").inherit<eng::Text>();
}
