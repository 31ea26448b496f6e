#pragma once
// The older gallery: two vertical pages side by side in a paged strip, page 1 with every catalogue picture
// by content day (newest day first) and page 2 with the player's pictures (started newest first, then the
// finished ones), two cells a line, under a top bar with the coin counter, the menu button and the two page
// titles. The page manager preloads it hidden at start; the coin and menu pages use its coin counter.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/core/math.h"
#include "game/frame/UIBase.h"

namespace eng {
class Animator;
class GridLayoutGroup;
class Image;
class Text;
}  // namespace eng

class HallItem;
class PNGPacket;
class UGUICtrl_AllScroll;
class UGUICtrl_AllScrollContainer;
class UGUICtrl_GridVertical;

class UGUI_Hall : public UIBase {
public:
    UGUI_Hall();
    ~UGUI_Hall() override;

    void Init() override;
    void OnEnter(const ObjectList& paras) override;
    void Run(float SecTime) override;

    void CreateItem(eng::GameObject* lineTemplate, eng::GridLayoutGroup* grid, int page);
    void ChangeClassTitle(int index);
    void InitPage();
    void ParsePage1Item();
    void ParsePage2Item();
    void MatchNormalItemPNG(PNGPacket* picture, HallItem* cell);
    void MatchNormalMineItemPNG(PNGPacket* picture, HallItem* cell);
    void RefreshMineRes();
    void UpdateCoins();
    void GetCoins();
    void UpdateRes();
    void AddLoadItem(HallItem* cell);
    void ClickItem(HallItem* cell);

    eng::Ref<UGUICtrl_AllScrollContainer> container;
    eng::Ref<UGUICtrl_AllScroll> svPage1;
    eng::Ref<UGUICtrl_AllScroll> svPage2;
    eng::Ref<eng::GridLayoutGroup> gridPage1;
    eng::Ref<eng::GridLayoutGroup> gridPage2;
    std::shared_ptr<UGUICtrl_GridVertical> ScrollPage1;
    std::shared_ptr<UGUICtrl_GridVertical> ScrollPage2;
    float tempGridHeight = 1550.0f;
    eng::Ref<eng::Text> emptyDes;

    eng::Ref<eng::GameObject> videoItemTemplate;
    eng::Ref<eng::GameObject> page1ItemTemplate;
    eng::Ref<eng::GameObject> page2ItemTemplate;
    eng::Ref<eng::GameObject> videoItem;
    bool isHaveVideo = false;

    std::vector<eng::Ref<eng::GameObject>> page1objList;
    std::vector<eng::Ref<eng::GameObject>> page2objList;
    std::vector<std::shared_ptr<HallItem>> page1ItemList;
    std::vector<std::shared_ptr<HallItem>> page2ItemList;
    int curPage1Num = 0;
    int curPage2Num = 0;

    std::map<int, HallItem*> loadList;
    std::map<int, HallItem*> minePageLoadList;
    int ViewAddDistance = 4;
    int preBegin = -1;
    int curPageIndex = 0;
    bool isNeedRefreshMinePage = false;
    bool isParsePage2 = false;
    int Page2PreNum = 0;

    eng::Ref<eng::Text> coins;
    eng::Vec3 coinsEndPos;
    eng::Ref<eng::Animator> coinsAnimator;
    eng::Ref<eng::GameObject> class1;
    eng::Ref<eng::GameObject> class2;
    eng::Ref<eng::Image> class1Point;
    eng::Ref<eng::Image> class2Point;
    eng::Ref<eng::Text> class1Des;
    eng::Ref<eng::Text> class2Des;
    const eng::Color activeColor;
    const eng::Color inActiveColor;

private:
    eng::Ref<eng::GameObject> coinIcon_;
    // Lines enough for `lines` on a page, new ones made from its template.
    void EnsureLines(int page, int lines);
    // Masking of a page's grid, started two frames later.
    static void StartMaskLater(const std::shared_ptr<UGUICtrl_GridVertical>& mask);
    // Hides the cells from `used` on and the lines left with no cell.
    static void HideUnused(std::vector<std::shared_ptr<HallItem>>& cells, int used);
};
