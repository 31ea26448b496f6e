#pragma once
// A text whose links (anchor tags in a marked-up copy of the sentence) show coloured and underlined and
// open their address when tapped. The shown text is the sentence with each link replaced by its label;
// Init hands over the marked-up sentence, and every mesh rebuild finds the links in it again, colours
// their glyphs, records one box per line a label occupies and draws an underline under each box.
#include <regex>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/text.h"

class UIHyperlinkText : public eng::Text,
                        public eng::ui::IPointerClickHandler,
                        public eng::ui::IPointerDownHandler,
                        public eng::ui::IPointerUpHandler {
public:
    struct HyperlinkInfo {
        int StartIndex = 0;  // drawn-glyph number of the label's first character
        int EndIndex = 0;    // drawn-glyph number after its last
        std::string RefValue;
        std::string InnerValue;
        std::vector<eng::Rect> BoxList;  // one per line of the label, in the text's local space
    };

    static inline const eng::Color blueNeed{90.0f / 255.0f, 90.0f / 255.0f, 89.0f / 255.0f, 1.0f};
    static inline const eng::Color redNeed{187.0f / 255.0f, 62.0f / 255.0f, 55.0f / 255.0f, 1.0f};

    std::vector<HyperlinkInfo> hyperlinkInfoList;
    std::string fixedText;
    std::vector<eng::Color> innerTextColor;
    bool istartInit = false;
    std::string fixValue;
    float waitSec = 0.2f;

    void Init(const std::string& txtvalue);
    // The marked-up text as shown: every link tag replaced by its label.
    static std::string ShownText(const std::string& marked);
    void InitHyperlinkInfo();

    void OnPointerClick(eng::ui::PointerEventData& eventData) override;
    void OnPointerDown(eng::ui::PointerEventData& eventData) override;
    void OnPointerUp(eng::ui::PointerEventData& eventData) override;
    void Update() override;

    // The first link with a box holding the local point, or -1.
    int LinkAt(eng::Vec2 local) const;

    static void registerType();

protected:
    void OnPopulateMesh(eng::VertexHelper& vh) override;

private:
    bool ToLocal(const eng::ui::PointerEventData& eventData, eng::Vec2& local) const;
    void LayoutBoxes(eng::VertexHelper& vh);
    void AddUnderlines(eng::VertexHelper& vh);

    float resetIn_ = -1.0f;  // seconds until the colours go back to rest, -1 none pending
};
