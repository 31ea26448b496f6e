#pragma once
// The wait overlay after an import: it covers the screen above every page and switches the scene's UI input
// off until the new picture opens. Only the import's NormalEvent_AutoEnterImp closes it, at the latest
// after that event's own time-out, which is what keeps input from staying off.
#include "game/frame/UIBase.h"

class UGUI_Wait : public UIBase {
public:
    void Init() override;
    void OnEnter(const ObjectList& paras) override;
};
