#pragma once
// The delete dialog of a Mine or Import page cell: the picture with the player's colours over it, a
// delete and a cancel button. The home stays locked until this page, or the confirmation it hands
// over to, has closed.
#include "game/frame/UIBase.h"

namespace eng {
class Image;
}
class PNGPacket;

class UGUI_PicInfo : public UIBase {
public:
    void Init() override;
    void OnEnter(const ObjectList& paras) override;

    void ParsePacket();
    void Back();
    void BackOnDelete();
    void BackAndDelete();
    void LocalSet();

    int picID = 0;
    int picClass = 0;
    PNGPacket* packet = nullptr;
    eng::Ref<eng::Image> gray;
    eng::Ref<eng::Image> mask;
};
