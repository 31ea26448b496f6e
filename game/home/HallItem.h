#pragma once
// One picture cell of the older two-page gallery (UGUI_Hall): half of a line object, with the thumbnail,
// its progress layer and the state icons. The picture record points back to it (page 1 through aimUI,
// page 2 through mineUI).
#include "engine/core/core.h"

namespace eng {
class Image;
}

class PNGPacket;

class HallItem : public eng::Object {
public:
    int index = 0;    // position in its page's cell list
    int pageNum = 1;  // 1 every picture by day, 2 the player's pictures
    PNGPacket* AimPNG = nullptr;
    eng::Ref<eng::GameObject> parent;  // the line
    eng::Ref<eng::GameObject> root;    // "board1" or "board2" of the line
    eng::Ref<eng::Image> gray;
    eng::Ref<eng::Image> mask;
    eng::Ref<eng::GameObject> loading;
    eng::Ref<eng::GameObject> newIcon;
    eng::Ref<eng::GameObject> finishIcon;
    eng::Ref<eng::GameObject> download;
    eng::Ref<eng::GameObject> priceDes;

    // Finds the parts on `cellRoot` ("gray", "gray/mask", "loading", "new", "finish", "download", "priceBoard").
    void Bind(eng::GameObject* line, eng::GameObject* cellRoot);

    void SetLoaded();
    void SetDownLoading();
    void SetWaitDownLoad();
    void SetEmpty();
    void Open();

private:
    void ShowIcons(bool isLoading, bool isNew, bool isFinish, bool isDownload, bool isPrice);
};
