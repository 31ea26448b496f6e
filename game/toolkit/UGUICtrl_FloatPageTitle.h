#pragma once
// A row of page titles: the chosen one at full size and drawn on top, the others smaller behind it,
// each placed after the previous one by its scaled width.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

class UGUICtrl_FloatPageTitle : public eng::Component {
public:
    float firstChildPos = 0.0f;
    float defaultHeight = 0.0f;
    float NoChooseScale = 0.7f;
    float ChooseScale = 1.0f;
    float offset = 0.0f;
    int32_t curIndex = 0;
    bool isScaleToUp = false;
    bool isForward = true;
    bool AutoInit = false;

    eng::Ref<eng::GameObject> root;
    std::vector<eng::Ref<eng::RectTransform>> childRoot;
    std::function<void(int)> callback;

    void Start() override;
    void Init(int index);
    void Deal();
    bool ChangeIndex(int index);
    bool Deal(int index);
    void SetOnChangeCallBack(std::function<void(int)> cb) { callback = std::move(cb); }

    static void registerType();
};
