#pragma once
// The model loading page: a short page that stays on screen from a tile tap until play has been set
// up. Three frames after it entered it hides the home, starts the model game and closes itself.
#include "game/frame/UIBase.h"

class UGUI_LoadModel : public UIBase {
public:
    UGUI_LoadModel() = default;
    void Init() override;
    // paras[0]: the model id.
    void OnEnter(const ObjectList& paras) override;
};
