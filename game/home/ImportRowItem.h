#pragma once
// The Import page (-10): the player's imported pictures behind an add cell at grid position 0, which
// leads to the photo import.
#include "game/home/SpeRowItem.h"

class ImportRowItem : public SpeRowItem {
public:
    ImportRowItem(eng::GameObject* obj, int kindId, eng::GameObject* itemPre, UGUI_Home* home, int _SpecialValue);

    eng::Ref<eng::GameObject> addCell;

    void InitChilds() override;
    void LoadInFront(int num) override;

protected:
    const std::vector<int>& DrawList() const override;
    const std::vector<int>& FinishList() const override;
    const std::vector<int>& BackDrawList() const override;
    const std::vector<int>& BackFinishList() const override;
    void ClearBack() const override;
};
