#pragma once
// The ad-break page: no content of its own. Pages raise it to the top while it is open, and the
// receiver closes it when an interstitial has been shown.
#include "game/frame/UIBase.h"

class UGUI_AdBreak : public UIBase {
public:
    void Init() override {}
};
