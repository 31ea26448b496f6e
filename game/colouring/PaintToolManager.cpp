/*
 * Keeps one tool object per type in a map and turns selection changes into calls on the page.
 * Choose cancels the current tool before starting the next, while Reset ends the selection without
 * a successor. Every tool tests its page pointer first, so a null page makes the callbacks do
 * nothing.
 */
#include "game/colouring/PaintToolManager.h"

#include "game/colouring/UGUI_NormalRun.h"

void PaintToolColor::Choose(const ObjectList& pParas) {
    // A missing colour number becomes -100, which Reset later skips as negative, though Cancel
    // still passes it on.
    curColorIndex = ObjectListGet<int>(pParas, 0).value_or(-100);
    if (mUI) mUI->PaintTool_ColorChoose(curColorIndex);
}

void PaintToolColor::Cancel(const ObjectList& pParas) {
    (void)pParas;
    if (mUI) mUI->PaintTool_ColorCancel(curColorIndex);
}

void PaintToolColor::Reset(const ObjectList& pParas) {
    (void)pParas;
    if (curColorIndex >= 0 && mUI) mUI->PaintTool_ColorReset(curColorIndex);
}

void PaintToolPaintPot::Choose(const ObjectList& pParas) {
    (void)pParas;
    if (mUI) mUI->PaintTool_PaintPotChoose();
}

void PaintToolPaintPot::Cancel(const ObjectList& pParas) {
    (void)pParas;
    if (mUI) mUI->PaintTool_PaintPotCancel();
}

void PaintToolPaintPot::Reset(const ObjectList& pParas) {
    (void)pParas;
    if (mUI) mUI->PaintTool_PaintPotReset();
}

void PaintToolPaintBoom::Choose(const ObjectList& pParas) {
    (void)pParas;
    if (mUI) mUI->PaintTool_PaintBoomChoose();
}

void PaintToolPaintBoom::Cancel(const ObjectList& pParas) {
    (void)pParas;
    if (mUI) mUI->PaintTool_PaintBoomCancel();
}

void PaintToolPaintBoom::Reset(const ObjectList& pParas) {
    (void)pParas;
    if (mUI) mUI->PaintTool_PaintBoomReset();
}

PaintToolManager::PaintToolManager(UGUI_NormalRun* ui) {
    map[PaintToolType::Color] = std::make_unique<PaintToolColor>(ui);
    map[PaintToolType::PaintPot] = std::make_unique<PaintToolPaintPot>(ui);
    map[PaintToolType::PaintBoom] = std::make_unique<PaintToolPaintBoom>(ui);
}

void PaintToolManager::Choose(PaintToolType type, const ObjectList& chooseParas) {
    // A type with no tool, such as None, leaves the current selection untouched.
    auto next = map.find(type);
    if (next == map.end()) return;
    // Choosing the current tool again also cancels it first, so a colour change reports the old
    // number before Choose overwrites it.
    if (curTool != PaintToolType::None) {
        if (auto cur = map.find(curTool); cur != map.end()) cur->second->Cancel({});
    }
    curTool = type;
    next->second->Choose(chooseParas);
}

void PaintToolManager::Reset() {
    if (curTool != PaintToolType::None) {
        if (auto cur = map.find(curTool); cur != map.end()) cur->second->Reset({});
    }
    curTool = PaintToolType::None;
}
