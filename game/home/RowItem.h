#pragma once
// One horizontal row of the home: the cells of one picture kind in catalogue order, or (kind 10000) the
// 3D row. It sizes its grid, masks the columns out of view and, while it moves, keeps the thumbnails of
// the cells near the view: it asks the loader for cells that enter its load window and gives back the
// ones that leave it. Base of the big pages, which reuse its cells, load list and window.
#include <functional>
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace eng {
class GridLayoutGroup;
class ScrollRect;
class Text;
}  // namespace eng

class UGUI_Home;
class unitItem;
class UGUICtrl_GridHorazontal;
class UGUICtrl_FreeScrollChild;

// The title of a kind: "3D" for the 3D row, else the kind's name in the UI language.
std::string KindTitle(int kindId);

class RowItem {
public:
    static constexpr int ViewAddDistance = 4;
    static constexpr int ModelViewAddDistance = 1;
    static constexpr int ModelKindId = 10000;
    // The 3D row lets go of tiles only while it holds at least this many.
    static constexpr std::size_t MinLoadedModels = 20;

    RowItem(eng::GameObject* obj, int kindId, eng::GameObject* itemPre, UGUI_Home* home);
    virtual ~RowItem();
    RowItem(const RowItem&) = delete;
    RowItem& operator=(const RowItem&) = delete;

    UGUI_Home* mHome = nullptr;
    int mKindId = 0;
    bool isModePage = false;
    eng::Ref<eng::GameObject> mainObj;
    eng::Ref<eng::Text> mTitle;
    eng::Ref<eng::Text> mMore;
    eng::Ref<UGUICtrl_FreeScrollChild> mSr;
    eng::Ref<eng::GridLayoutGroup> mGrid;
    eng::Ref<eng::GameObject> mItemPre;
    std::vector<std::shared_ptr<unitItem>> mItemList;
    int mChildCount = 0;
    std::shared_ptr<UGUICtrl_GridHorazontal> mSrEasy;
    bool isfull = false;
    std::map<int, unitItem*> loadList;
    bool isTriggerEnd = false;
    int preBegin = -1;
    std::set<int> tempSet;

    virtual void InitModelChild();
    virtual void InitChilds();
    virtual bool Update();
    virtual void FinishAdd(unitItem* item);
    virtual void FinishModelAdd(unitItem* item);
    virtual void LoadInFront(int num);
    virtual void UpdateRes();
    virtual void UpdateResForModel();
    void NoReturnUpdate();
    // Scrolls the row by itself so that cell AimChildIdex stands at its left edge, keeping the load
    // window up to date while it moves; callback gets the cell reached.
    void AutoMove(int AimChildIdex, float costTime, std::function<void(int)> callback);

    // The window's cells in visiting order: upward, or downward when the window moved back.
    std::vector<int> VisitOrder(int low, int high);
    // Gives back the uses of the cells in the load list outside low..high, while the list holds at least
    // keepBelow cells; model tiles through the model loader.
    void LetGo(int low, int high, std::size_t keepBelow = 0);
    // Files a decoded cell (a loaded model's tile) or asks for its thumbnail; `cell` is at `index`.
    void VisitCell(int index, unitItem* cell);
    // The screen is `widen` UI units wider than the row was laid out for: the row's view and its "more"
    // label follow the right edge, and the column band the new width.
    void FollowScreenWidth(float widen);
    // How many of the first cells the view holds across the screen's width (at most every cell).
    int CellsInView() const;
    // After the view changed width: a row that scrolls is updated until it rests (masking and load window),
    // one that holds all its cells asks for those in view.
    void ShowCellsInView();
    // Whether no cell drawn within the view's rectangle on screen still waits for a queued thumbnail job.
    bool ThumbnailsLoadedWithin(eng::GameObject* view) const;

protected:
    // The big pages build themselves after this (no row object).
    explicit RowItem(int kindId) : mKindId(kindId) {}
    unitItem* MakeCell(int pictureId, bool isLatestLayer, int index, int role, bool isNeedInitMat,
                       eng::GameObject* parent);
    // Sizes the grid to the cells and starts its row masking two frames later.
    void StartGrid();
    // The tile of the model at gallery position `index` (display index + 1), locked from the unlock
    // count on; null when the catalogue has no model there.
    unitItem* MakeTile(int index, bool isBigPage, int role, eng::GameObject* parent);
};
