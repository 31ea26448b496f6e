#pragma once
// The thumbnail cell of one pixel picture on a home row or a big page: its looks (empty, downloading,
// waiting for download, loaded, daily lock), its tap and, on the Mine and Import pages, its long press.
// The picture record keeps the cell by role so that the store and the thumbnail loader can change its
// look. The model tile derives from it and replaces SetLoaded and SetEmpty.
#include <string>

#include "engine/core/core.h"
#include "engine/core/math.h"
#include <memory>

namespace eng {
class Image;
class Graphic;
}  // namespace eng

class PNGPacket;
class RowItem;

class unitItem : public eng::Object {
public:
    // Lock look and the colour the daily unlock fades the board to.
    static const eng::Color DailyLockCol;
    static const eng::Color DailyUnLockCol;

    // Makes the cell on its object and registers it in the record under its role (0 home row, 1 Mine
    // or Import page with the long press, 2 a kind's page).
    static std::shared_ptr<unitItem> Create(eng::GameObject* obj, PNGPacket* packet, bool isLatestLayer, int index,
                                            RowItem* rowItem, int specialValue, bool isNeedInitMat);
    unitItem() = default;
    ~unitItem() override = default;

    eng::Ref<eng::GameObject> mMainObj;
    eng::Ref<eng::Image> mBoard;
    eng::Ref<eng::Image> mGray;
    eng::Ref<eng::Image> mMask;
    eng::Ref<eng::GameObject> mLoading;
    eng::Ref<eng::GameObject> mNewIcon;
    eng::Ref<eng::GameObject> mFinishIcon;
    eng::Ref<eng::GameObject> mDownload;
    eng::Ref<eng::GameObject> mWatchTv;
    eng::Ref<eng::GameObject> mLockIcon;
    eng::Ref<eng::Graphic> mLockIconImage;
    PNGPacket* mAimPacket = nullptr;
    int mIndex = 0;
    RowItem* mRowItem = nullptr;
    bool isLoaded = false;
    bool isModel = false;

    virtual void SetLoaded();
    virtual void SetEmpty();
    void SetDownLoading();
    void SetWaitDownLoad();
    void LongPressed(const std::string& str);
    void OnClick();

protected:
    // Finds the parts on the cell object and binds the tap (and with role 1 the long press).
    void Bind(eng::GameObject* obj, bool isLatestLayer, int specialValue);
    // Finds the board and the state icons by their child names.
    void FindParts(eng::GameObject* obj);
};
