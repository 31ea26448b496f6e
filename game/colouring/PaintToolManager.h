#pragma once
// The in-game page's one-tool-at-a-time selection: a colour, the paint pot or the paint boom. Switching
// cancels the old tool before choosing the new one; each tool only calls back into the page, which
// decides which game (board or model) the call reaches. The eraser sits outside this selection.
#include <cstdint>
#include <map>
#include <memory>

#include "game/frame/ObjectList.h"

class UGUI_NormalRun;

enum class PaintToolType : int32_t { None = 0, Color = 1, PaintPot = 2, PaintBoom = 3 };

class PaintToolBase {
public:
    PaintToolBase(PaintToolType id, UGUI_NormalRun* ui) : Id(id), mUI(ui) {}
    virtual ~PaintToolBase() = default;

    virtual void Choose(const ObjectList& pParas) { (void)pParas; }
    virtual void Cancel(const ObjectList& pParas) { (void)pParas; }
    virtual void Reset(const ObjectList& pParas) { (void)pParas; }

    PaintToolType Id;
    // The page that owns the manager, and so outlives the tool.
    UGUI_NormalRun* mUI;
};

class PaintToolColor : public PaintToolBase {
public:
    explicit PaintToolColor(UGUI_NormalRun* ui) : PaintToolBase(PaintToolType::Color, ui) {}
    // pParas[0]: the colour number (an int).
    void Choose(const ObjectList& pParas) override;
    void Cancel(const ObjectList& pParas) override;
    void Reset(const ObjectList& pParas) override;

    int32_t curColorIndex = -100;
};

class PaintToolPaintPot : public PaintToolBase {
public:
    explicit PaintToolPaintPot(UGUI_NormalRun* ui) : PaintToolBase(PaintToolType::PaintPot, ui) {}
    void Choose(const ObjectList& pParas) override;
    void Cancel(const ObjectList& pParas) override;
    void Reset(const ObjectList& pParas) override;
};

class PaintToolPaintBoom : public PaintToolBase {
public:
    explicit PaintToolPaintBoom(UGUI_NormalRun* ui) : PaintToolBase(PaintToolType::PaintBoom, ui) {}
    void Choose(const ObjectList& pParas) override;
    void Cancel(const ObjectList& pParas) override;
    void Reset(const ObjectList& pParas) override;
};

class PaintToolManager {
public:
    explicit PaintToolManager(UGUI_NormalRun* ui);

    void Choose(PaintToolType type, const ObjectList& chooseParas = {});
    void Reset();

    std::map<PaintToolType, std::unique_ptr<PaintToolBase>> map;
    PaintToolType curTool = PaintToolType::None;
};
