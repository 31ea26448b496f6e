/*
 * Keeps the rows near the visible part of a scroll view active and hides the others. On a tick the
 * derived grid's UpdateBand asks Compute for a band of row indices; Apply hides the rows that left
 * it, shows the band and stores the new indices. StartMaskNoViewSubItem has to come first: until
 * then the per-frame update does nothing.
 */
#include "game/toolkit/UGUICtrl_GridRange.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/toolkit/MathExtension.h"
#include "game/toolkit/UGUICtrl.h"

void UGUICtrl_GridRange::Show() {
    for (auto& obj : mObjs)
        if (eng::GameObject* o = obj.get()) o->SetActive(true);
}

void UGUICtrl_GridRange::Hide() {
    for (auto& obj : mObjs)
        if (eng::GameObject* o = obj.get()) o->SetActive(false);
}

namespace UGUICtrl_GridBand {
namespace {

// Truncation toward zero; a value beyond the int range (a zero row pitch) is held at its edge.
int32_t Trunc(float v) {
    // NaN fails both comparisons below, so it needs its own test.
    if (std::isnan(v)) return 0;
    // 2147483520 is the largest float below 2^31; casting a value beyond the int range is
    // undefined, so the edges are returned instead.
    if (v >= 2147483520.0f) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

}  // namespace

Band Compute(float centre, float half, float floor, int32_t floatLineNum, int32_t lineNum) {
    float margin = floor * static_cast<float>(floatLineNum);
    Band b;
    // With centre 500, half 200, pitch 100 and one spare row, the end is 800 / 100 = 8 and the
    // begin is 200 / 100 = 2.
    b.end = Trunc((half + centre + margin) / floor);
    b.begin = Trunc((centre - half - margin) / floor);
    if (b.begin < 0) b.begin = 0;
    if (b.end >= lineNum) b.end = lineNum - 1;
    return b;
}

void Apply(std::vector<UGUICtrl_GridRange>& rows, Band band, int32_t& preBeginIndex, int32_t& preEndIndex, bool isFull,
           bool firstShowFlag, std::vector<int32_t>& firstShowIndex) {
    if (preBeginIndex != kNoBand) {
        if (band.begin == preBeginIndex && band.end == preEndIndex) return;
        // Moving from 2..6 to 4..8 hides rows 2 and 3.
        if (isFull)
            for (const MathRange& r :
                 MathExtension::RangeCrossWithoutA_UE(preBeginIndex, preEndIndex, band.begin, band.end))
                HideRange(rows, r.BeginIndex, r.EndIndex);
    }
    // The indices are stored even when isFull is off, since they also tell the owner which
    // thumbnails to load.
    preBeginIndex = band.begin;
    preEndIndex = band.end;
    if (isFull) ShowRange(rows, band.begin, band.end);
    if (firstShowFlag)
        for (int32_t i = band.begin; i <= band.end; ++i)
            firstShowIndex.push_back(i);
}

void HideItem(std::vector<UGUICtrl_GridRange>& rows, bool firstShowFlag, const std::vector<int32_t>& firstShowIndex) {
    for (size_t i = 0; i < rows.size(); ++i) {
        bool shown = firstShowFlag && std::find(firstShowIndex.begin(), firstShowIndex.end(),
                                                static_cast<int32_t>(i)) != firstShowIndex.end();
        if (!shown) rows[i].Hide();
    }
}

void ShowAll(std::vector<UGUICtrl_GridRange>& rows) {
    for (auto& row : rows)
        row.Show();
}

void ShowRange(std::vector<UGUICtrl_GridRange>& rows, int32_t begin, int32_t end) {
    // With no rows last is -1 and the loop does not run; the cast comes before the subtraction
    // because size() is unsigned.
    int32_t last = std::min(end, static_cast<int32_t>(rows.size()) - 1);
    for (int32_t i = std::max(begin, 0); i <= last; ++i)
        rows[static_cast<size_t>(i)].Show();
}

void HideRange(std::vector<UGUICtrl_GridRange>& rows, int32_t begin, int32_t end) {
    int32_t last = std::min(end, static_cast<int32_t>(rows.size()) - 1);
    for (int32_t i = std::max(begin, 0); i <= last; ++i)
        rows[static_cast<size_t>(i)].Hide();
}

eng::GameObject* ChildAt(eng::GameObject* gridObject, int index) {
    // A negative index would wrap to a huge one once cast to size_t.
    if (!gridObject || index < 0) return nullptr;
    return gridObject->child(static_cast<size_t>(index));
}

int ChildCount(eng::GameObject* gridObject) {
    return gridObject ? static_cast<int>(gridObject->childCount()) : 0;
}

}  // namespace UGUICtrl_GridBand

void UGUICtrl_GridMask::StartMaskNoViewSubItem() {
    // Without a scroll view there is no band: the grid stays whole rather than blank.
    if (!mSr) return;
    mIsRunning = true;
    mDelayRun = 0;
    // Without the layout the children keep their places, so hiding a row never moves the others.
    UGUICtrl::StartMaskNoViewSubItem(mGrid.get());
    // The flag has to span both calls: UpdateBand notes the first band's rows and HideItem spares
    // them while hiding the rest.
    mFirstShowFlag = true;
    UpdateBand();
    HideItem();
    mFirstShowFlag = false;
}

void UGUICtrl_GridMask::MaskNoBiewSubItemUpdate() {
    if (!mIsRunning) return;
    // Ticks one and two only count; the third finds 2 here, calls the start helper once more and
    // updates the band, and from the fourth on only the band is updated.
    if (mDelayRun < 2) {
        ++mDelayRun;
        return;
    }
    if (mDelayRun == 2) {
        mDelayRun = 3;
        UGUICtrl::StartMaskNoViewSubItem(mGrid.get());
    }
    UpdateBand();
}

void UGUICtrl_GridMask::EndMaskNoViewSubItem() {
    UGUICtrl::EndMaskNoViewSubItem(mGrid.get());
}

void UGUICtrl_GridMask::HideItem() {
    UGUICtrl_GridBand::HideItem(mGridRanges, mFirstShowFlag, mFirstShowIndex);
}

void UGUICtrl_GridMask::ShowItem() {
    UGUICtrl_GridBand::ShowAll(mGridRanges);
}

void UGUICtrl_GridMask::HideRange(int begin, int end) {
    UGUICtrl_GridBand::HideRange(mGridRanges, begin, end);
}
