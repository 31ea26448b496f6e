#include "game/secondary/ScreenShotManager.h"

#include "engine/platform/data_folders.h"

bool ScreenShotManager::Init(const ObjectList& pParas) {
    picturePath = (eng::DataFolders::persistent() / "share.png").string();
    return BaseManager<ScreenShotManager>::Init(pParas);
}
