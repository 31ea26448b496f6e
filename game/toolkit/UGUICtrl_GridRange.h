#pragma once
// Shared parts of the row masking of UGUICtrl_GridVertical and UGUICtrl_GridHorazontal: one row (or
// column) of item objects, the band of rows kept shown around the visible part of the view, and the
// masking itself (UGUICtrl_GridMask).
#include <cstdint>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/scroll_rect.h"

class UGUICtrl_GridRange {
public:
    std::vector<eng::Ref<eng::GameObject>> mObjs;

    void Show();
    void Hide();
    int GetCount() const { return static_cast<int>(mObjs.size()); }
    // A place without an object (no such child) stays empty.
    void AddObj(eng::GameObject* obj) {
        if (obj) mObjs.emplace_back(obj);
    }
};

namespace UGUICtrl_GridBand {

constexpr int32_t kNoBand = -10000;

struct Band {
    int32_t begin = 0;
    int32_t end = -1;
};

// Rows from (centre - half - margin) to (centre + half + margin), positions measured from the
// content's start, clamped to the rows that exist; with no rows the band is 0..-1.
Band Compute(float centre, float half, float floor, int32_t floatLineNum, int32_t lineNum);

// Hides the rows that left the band (only when isFull) and shows the band (only when isFull);
// nothing when the band has not moved. While firstShowFlag is set the band's rows are noted.
void Apply(std::vector<UGUICtrl_GridRange>& rows, Band band, int32_t& preBeginIndex, int32_t& preEndIndex, bool isFull,
           bool firstShowFlag, std::vector<int32_t>& firstShowIndex);

// At the start of masking every row outside the first band is hidden; at other times every row.
void HideItem(std::vector<UGUICtrl_GridRange>& rows, bool firstShowFlag, const std::vector<int32_t>& firstShowIndex);
void ShowAll(std::vector<UGUICtrl_GridRange>& rows);
// Inclusive; rows that do not exist are skipped.
void ShowRange(std::vector<UGUICtrl_GridRange>& rows, int32_t begin, int32_t end);
void HideRange(std::vector<UGUICtrl_GridRange>& rows, int32_t begin, int32_t end);

// The grid's item children, by sibling index.
eng::GameObject* ChildAt(eng::GameObject* gridObject, int index);
int ChildCount(eng::GameObject* gridObject);

}  // namespace UGUICtrl_GridBand

// The grid's children grouped into rows (or columns), and each frame the rows outside a band around
// the visible part of the view deactivated. Each kind of grid places the view's centre along its own
// axis (UpdateBand).
class UGUICtrl_GridMask {
public:
    using GridRange = UGUICtrl_GridRange;

    eng::Ref<eng::GridLayoutGroup> mGrid;
    eng::Ref<eng::ScrollRect> mSr;
    int32_t mFloatLineNum = 0;
    int32_t mItemBeginIndex = 0;
    int32_t mLineNum = 0;
    std::vector<GridRange> mGridRanges;  // the content's first row (or column) first
    std::vector<int32_t> mFirstShowIndex;
    bool mFirstShowFlag = false;
    bool mIsRunning = false;
    float mBeginCenterPos = 0.0f;  // the view's centre, from the content's start, with the view at the start
    float mEndCenterPos = 0.0f;    // the same with the view at the end
    int32_t mDelayRun = 0;
    int32_t preBeginIndex = UGUICtrl_GridBand::kNoBand;
    int32_t preEndIndex = UGUICtrl_GridBand::kNoBand;
    // The content is longer than the view; the owner copies it from the sizing it used. Rows are
    // shown and hidden only while it is set.
    bool isFull = true;

    virtual ~UGUICtrl_GridMask() = default;

    void StartMaskNoViewSubItem();
    // Once per frame: the first two ticks after the start wait for the layout, then the band follows
    // the scroll position.
    void MaskNoBiewSubItemUpdate();
    void EndMaskNoViewSubItem();
    void HideItem();
    void ShowItem();
    void HideRange(int begin, int end);

protected:
    explicit UGUICtrl_GridMask(eng::GridLayoutGroup* grid) : mGrid(grid) {}
    // The band at the scroll view's position, applied.
    virtual void UpdateBand() = 0;
};
