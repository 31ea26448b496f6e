/*
 * Moves ids between two lists, those still to draw and those drawn, so an id added once does not
 * come out twice before it is put back.
 */
#include "game/toolkit/AutoContainer.h"

#include <algorithm>

#include "engine/core/random.h"

namespace {

// Removes one occurrence only, so an id held three times stays in the list twice.
bool RemoveFirst(std::vector<int>& list, int item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

void AutoContainer::Add(const std::vector<int>& items) {
    mBaseContainer.insert(mBaseContainer.end(), items.begin(), items.end());
}

int AutoContainer::GetItem() {
    if (mBaseContainer.empty()) return -1;
    int index = eng::Random::Range(0, static_cast<int>(mBaseContainer.size()));
    int item = mBaseContainer[static_cast<size_t>(index)];
    mBaseContainer.erase(mBaseContainer.begin() + index);
    mHaveUsed.push_back(item);
    return item;
}

void AutoContainer::Except(int item) {
    mHaveUsed.push_back(item);
    RemoveFirst(mBaseContainer, item);
}

void AutoContainer::Back(int item) {
    // After one draw of 5, a second Back(5) finds nothing and adds no duplicate.
    if (!RemoveFirst(mHaveUsed, item)) return;
    mBaseContainer.push_back(item);
}

void AutoContainer::Reset() {
    mBaseContainer.insert(mBaseContainer.end(), mHaveUsed.begin(), mHaveUsed.end());
    mHaveUsed.clear();
}
