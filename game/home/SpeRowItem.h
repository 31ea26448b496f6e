#pragma once
// A full-screen two-column big page: a kind's page, the 3D page (10000) or the Mine page (-5). It reuses
// the row's cells, load list and load window with a vertical grid; the Mine page also follows the
// pictures started and finished since it was last rebuilt, and drops the cell of a deleted picture.
#include <memory>
#include <set>
#include <vector>

#include "game/home/RowItem.h"

class UGUICtrl_GridVertical;

class SpeRowItem : public RowItem {
public:
    static constexpr int MineKindId = -5;
    static constexpr int ImportKindId = -10;
    static constexpr float ViewHeight = 1500.0f;

    SpeRowItem(eng::GameObject* obj, int kindId, eng::GameObject* itemPre, UGUI_Home* home, int _SpecialValue);

    eng::Ref<eng::ScrollRect> mNormalSr;
    int SpecialValue = 0;
    std::shared_ptr<UGUICtrl_GridVertical> mSrEasyV;
    std::set<int> MinePageLoad;
    bool isShow = false;
    bool isModel = false;

    void InitChilds() override;
    void InitChildsForModel();
    bool Update() override;
    void FinishAdd(unitItem* item) override;
    void UpdateRes() override;
    void UpdateResForModel() override;

    void Open();
    void Close();
    void RefreshMinePage();
    void RefreshOnDelete(int index);
    // After the cells changed size (a resize): every cell shown and placed by the grid again, the grid
    // sized to them, and the masking started anew once the page is next ticked while open.
    void Relayout();

    // The cell at a position, or null (the Import page's add cell has none).
    unitItem* CellAt(int position) const;

protected:
    SpeRowItem(int kindId, int firstPosition);
    void Build(eng::GameObject* obj, eng::GameObject* itemPre, UGUI_Home* home, int _SpecialValue);
    // The two-column load window; false before the first masking pass or when the page does not scroll.
    bool Window(int& low, int& high) const;
    // A new masking over the grid, started two frames later; with skip, that child is being destroyed.
    void RestartMask(bool isJumpIndex, int JumpIndex);
    void Renumber();
    // Cells filed in the load list, to file them again under their new positions.
    std::vector<unitItem*> LoadedCells() const;
    void Refile(const std::vector<unitItem*>& cells);
    unitItem* NewCell(int pictureId);
    // The page's started and finished lists, and its since-home pair.
    virtual const std::vector<int>& DrawList() const;
    virtual const std::vector<int>& FinishList() const;
    virtual const std::vector<int>& BackDrawList() const;
    virtual const std::vector<int>& BackFinishList() const;
    virtual void ClearBack() const;

    // The first position that holds a picture cell: 1 on the Import page.
    int firstPosition_ = 0;
};
