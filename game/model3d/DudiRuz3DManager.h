#pragma once
// The voxel model game: the model records, 3D play of one model, its saves and the finished-model list.
#include <string>
#include <vector>

#include "game/frame/BaseManager.h"

class DudiRuz3DManager : public BaseManager<DudiRuz3DManager> {
public:
    DudiRuz3DManager() = default;
    bool Init(const ObjectList& pParas) override { return BaseManager<DudiRuz3DManager>::Init(pParas); }
    void Update(float SecTime) override { (void)SecTime; }

    // The finished-model list as the player file stores it ("fl"): each id in decimal and "|".
    std::string SerializeFinishList() const;
    // Appends the ids of the text (the list is not cleared first); false when a piece is not an id.
    bool DeSerializeFinishList(const std::string& text);

    bool isGaming = false;
    bool isPaintTips = false;
    std::vector<int> finishList;
};
