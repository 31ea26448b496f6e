#pragma once
// The outer scroll view of nested ones (the home's vertical list of rows): an ordinary scroll view that
// also takes the drags its inner views hand over to it.
#include "engine/ui/scroll_rect.h"

class UGUICtrl_FreeScrollHost : public eng::ScrollRect {
public:
    void OnBeginDrag(eng::ui::PointerEventData& e) override { eng::ScrollRect::OnBeginDrag(e); }
    static void registerType();
};
