#pragma once
// Renders cameras into the share image or an album copy.
#include <string>

#include "game/frame/BaseManager.h"

class ScreenShotManager : public BaseManager<ScreenShotManager> {
public:
    ScreenShotManager() = default;
    bool Init(const ObjectList& pParas) override;
    // Full path of the share image "share.png" in the persistent data folder.
    std::string GetPicturePath() const { return picturePath; }

private:
    std::string picturePath;
};
