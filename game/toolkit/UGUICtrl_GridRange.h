#pragma once
// Shared parts of the row masking of UGUICtrl_GridVertical and UGUICtrl_GridHorazontal: one row (or
// column) of item objects, and the band of rows kept shown around the visible part of the view.
#include <cstdint>
#include <vector>

#include "engine/core/core.h"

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
