#pragma once
// The gallery tile of one voxel model on the 3D row and on the 3D page: the picture cell's board and
// state icons with a raw image that shows the model's 512 x 512 thumbnail. A tap on a loaded tile opens
// the model loading page, which hands over from the home to 3D play.
#include <memory>

#include "engine/ui/raw_image.h"
#include "game/home/unitItem.h"

class ModelPacket;

class unitItem3D : public unitItem {
public:
    // Makes the tile on its object and registers it in the record (bigPageitem on the 3D page, else
    // item). isLatestLayer has no effect on a tile.
    static std::shared_ptr<unitItem3D> Create(eng::GameObject* obj, ModelPacket* packet, bool isBigPage,
                                              bool isLatestLayer, int index, RowItem* rowItem, int specialValue);
    unitItem3D() = default;

    eng::Ref<eng::RawImage> m3DImage;
    ModelPacket* mAimModelPacket = nullptr;

    void SetLoaded() override;
    void SetEmpty() override;
    void SetFinish();
    void SetLock();
    void OnClickModel();
};
