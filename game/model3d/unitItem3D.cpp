/*
 * Ties a gallery tile to one model record and turns a tap on it into the opening of the loading
 * page. Create wires the object, the record and the button; SetLoaded and SetEmpty then switch
 * isLoaded, which OnClickModel tests before it reacts. A tap raises isStartGame on the model
 * manager and locks the home before the page opens, and takes both back when no page comes.
 */
#include "game/model3d/unitItem3D.h"

#include <string>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/home/UGUI_Home.h"
#include "game/model3d/DudiRuz3DManager.h"
#include "game/model3d/ModelPacket.h"
#include "game/model3d/UGUI_LoadModel.h"
#include "game/toolkit/Extension.h"

std::shared_ptr<unitItem3D> unitItem3D::Create(eng::GameObject* obj, ModelPacket* packet, bool isBigPage,
                                               bool isLatestLayer, int index, RowItem* rowItem, int specialValue) {
    (void)isLatestLayer;
    (void)specialValue;
    auto tile = eng::makeObject<unitItem3D>();
    tile->isModel = true;
    tile->mAimModelPacket = packet;
    tile->mIndex = index;
    tile->mRowItem = rowItem;
    tile->FindParts(obj);
    // Without an object the tile goes back unregistered: the record keeps its former item and no
    // tap handler is added.
    if (!obj) return tile;
    if (eng::Transform* g = Extension::ExtFindChild(obj, "gray")) tile->m3DImage = g->gameObject()->GetComponent<eng::RawImage>();
    if (packet) {
        if (isBigPage)
            packet->bigPageitem = tile;
        else
            packet->item = tile;
    }
    eng::Button* button = obj->GetComponent<eng::Button>();
    if (!button) button = obj->AddComponent<eng::Button>();
    // The handler holds a Ref and tests it at each tap, so it doesn't keep the tile alive itself.
    eng::Ref<unitItem3D> self(tile.get());
    button->onClick.AddListener([self] {
        if (unitItem3D* me = self.get()) me->OnClickModel();
    });
    return tile;
}

void unitItem3D::SetLoaded() {
    isLoaded = true;
    if (eng::RawImage* image = m3DImage.get()) {
        image->setTexture(mAimModelPacket ? mAimModelPacket->uiTexture : nullptr);
        // Undoes both ways of hiding: SetLock deactivates the image's object, SetEmpty disables
        // the image itself.
        image->gameObject()->SetActive(true);
        image->setEnabled(true);
    }
    SetFinish();
}

void unitItem3D::SetEmpty() {
    isLoaded = false;
    if (eng::RawImage* image = m3DImage.get()) {
        image->setTexture(nullptr);
        image->setEnabled(false);
    }
    if (mFinishIcon) mFinishIcon->SetActive(false);
}

void unitItem3D::SetFinish() {
    if (mFinishIcon) mFinishIcon->SetActive(mAimModelPacket && mAimModelPacket->isDrawOver);
}

void unitItem3D::SetLock() {
    if (mBoard) mBoard->setColor(DailyLockCol);
    if (m3DImage) m3DImage->gameObject()->SetActive(false);
    if (mLockIcon) mLockIcon->SetActive(true);
}

void unitItem3D::OnClickModel() {
    ABUIManagerDepend* pages = ABUIManagerDepend::m_Instance();
    std::shared_ptr<UGUI_Home> home = pages->GetUI<UGUI_Home>("UGUI_Home");
    if (home && home->CheckIsLock()) return;
    if (!isLoaded || !mAimModelPacket) {
        eng::Log::info("model not ready");
        return;
    }
    DudiRuz3DManager* models = DudiRuz3DManager::m_Instance();
    if (models->isStartGame) return;
    const int id = mAimModelPacket->id;
    // Raised before OpenUI, so a tap that comes while the page is opening returns at the test
    // above.
    models->isStartGame = true;
    // The home stays locked until the model game has opened: a second tap, here or on a picture cell,
    // starts nothing beneath the loading page. Reopening the home unlocks it.
    if (home) home->Lock();
    auto page = pages->OpenUI<UGUI_LoadModel>("UGUI_LoadModel", false, nullptr, 1.0f, true, {id});
    if (!page) {
        models->isStartGame = false;
        if (home) home->UnLock();
        return;
    }
    eng::Log::info("startGame:" + std::to_string(id));
}
