#pragma once
// A bag of integer ids drawn at random without repetition until it is reset.
#include <vector>

class AutoContainer {
public:
    std::vector<int> mBaseContainer;  // ids still to draw
    std::vector<int> mHaveUsed;       // ids drawn, in drawing order

    AutoContainer() = default;

    void Add(int itemId) { mBaseContainer.push_back(itemId); }
    void Add(const std::vector<int>& items);
    // A random id still to draw (moved to the drawn ids), or -1 when none is left.
    int GetItem();
    // Counts item as drawn; its first occurrence leaves the ids to draw if it was there.
    void Except(int item);
    // Puts a drawn id back into the bag; nothing when it was not drawn.
    void Back(int item);
    void Reset();
    bool CheckHaveItem() const { return !mBaseContainer.empty(); }
};
