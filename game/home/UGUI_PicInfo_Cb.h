#pragma once
// The confirmation of a delete: confirming erases the player's progress on the picture.
#include "game/frame/UIBase.h"

class PNGPacket;

class UGUI_PicInfo_Cb : public UIBase {
public:
    void Init() override;
    void OnEnter(const ObjectList& paras) override;
    void LocalSet();
    // The analytics and the erase, once the page has closed.
    void ConfirmDelete();

    PNGPacket* packet = nullptr;
};
