/*
 * Lays out a row of titles along x and moves the choice between them. Init gathers the titles, and
 * Deal places, scales and stacks them from curIndex. ChangeIndex goes through Deal(index) and
 * tells the callback only when the choice really changed.
 */
#include "game/toolkit/UGUICtrl_FloatPageTitle.h"

#include "engine/core/registry.h"

void UGUICtrl_FloatPageTitle::Start() {
    root = gameObject();
    if (AutoInit) Init(curIndex);
}

void UGUICtrl_FloatPageTitle::Init(int index) {
    curIndex = index;
    if (!root) root = gameObject();
    childRoot.clear();
    for (const auto& child : root->children()) {
        // Skipped children take no place in childRoot, so an index counts only the titles kept:
        // with the second of three children inactive, index 1 is the third.
        if (!child->activeSelf()) continue;
        auto* rt = child->GetComponent<eng::RectTransform>();
        if (!rt) continue;
        // The pivot sits on the edge the row grows from, so scaling a title does not shift that
        // edge.
        rt->setPivot({isForward ? 0.0f : 1.0f, isScaleToUp ? 0.0f : 1.0f});
        childRoot.emplace_back(rt);
    }
    Deal();
}

void UGUICtrl_FloatPageTitle::Deal() {
    float x = firstChildPos;
    eng::RectTransform* chosen = nullptr;
    for (std::size_t i = 0; i < childRoot.size(); ++i) {
        eng::RectTransform* rt = childRoot[i].get();
        if (!rt) continue;
        const bool isChosen = static_cast<int>(i) == curIndex;
        const float scale = isChosen ? ChooseScale : NoChooseScale;
        rt->setAnchoredPosition({x, defaultHeight});
        rt->setLocalScale({scale, scale, scale});
        // The others keep their order; the chosen one is drawn last.
        rt->SetAsLastSibling();
        if (isChosen) chosen = rt;
        // Width 100 and offset 10 give a step of 80 at scale 0.7 and 110 at 1.0; a backward row
        // subtracts it.
        const float step = rt->rect().width * scale + offset;
        x += isForward ? step : -step;
    }
    // Sibling order may now differ from childRoot, whose order the indices follow.
    if (chosen) chosen->SetAsLastSibling();
}

bool UGUICtrl_FloatPageTitle::Deal(int index) {
    if (index == curIndex) return false;
    curIndex = index;
    Deal();
    return true;
}

bool UGUICtrl_FloatPageTitle::ChangeIndex(int index) {
    if (!Deal(index)) return false;
    if (callback) callback(index);
    return true;
}

void UGUICtrl_FloatPageTitle::registerType() {
    eng::ComponentRegistry::add<UGUICtrl_FloatPageTitle>("UGUICtrl_FloatPageTitle")
        .field("firstChildPos", &UGUICtrl_FloatPageTitle::firstChildPos)
        .field("defaultHeight", &UGUICtrl_FloatPageTitle::defaultHeight)
        .field("NoChooseScale", &UGUICtrl_FloatPageTitle::NoChooseScale)
        .field("ChooseScale", &UGUICtrl_FloatPageTitle::ChooseScale)
        .field("offset", &UGUICtrl_FloatPageTitle::offset)
        .field("curIndex", &UGUICtrl_FloatPageTitle::curIndex)
        .field("isScaleToUp", &UGUICtrl_FloatPageTitle::isScaleToUp)
        .field("isForward", &UGUICtrl_FloatPageTitle::isForward)
        .field("AutoInit", &UGUICtrl_FloatPageTitle::AutoInit);
}
