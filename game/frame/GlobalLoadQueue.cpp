// Global's older thumbnail queue of the two-page gallery.
#include "engine/core/log.h"
#include "game/colouring/PngManager.h"
#include "game/frame/Global.h"
#include "game/home/HallItem.h"
#include "game/home/UGUI_Hall.h"

// Loads gallery thumbnails one at a time. Cells wait under their picture's PNGID, with loadQueue
// keeping the order and loadMap holding the cell, so a second cell for an id still waiting is
// dropped. The routine polls until LoadthreadExitFlag is set, and each poll loads one picture and
// hands its cell to the hall.
void Global::AddLoadEvent(HallItem* item) {
    if (!item || !item->AimPNG) return;
    const int id = item->AimPNG->PNGID;
    if (loadMap.count(id)) return;
    loadMap[id] = eng::Ref<HallItem>(item);
    loadQueue.push_back(id);
}

void Global::UpdateLoadPNG() {
    if (loadQueue.empty()) return;
    const int id = loadQueue.front();
    loadQueue.pop_front();
    HallItem* cell = nullptr;
    if (auto it = loadMap.find(id); it != loadMap.end()) {
        cell = it->second.get();
        loadMap.erase(it);
    }
    if (PNGPacket* picture = PngManager::m_Instance()->GetPNGPacket(id)) {
        picture->LoadPNG();
        picture->SetLoaded();
    }
    if (auto hall = home.lock(); hall && cell) hall->AddLoadItem(cell);
}

eng::Routine Global::ThreadLoadPNG() {
    while (!LoadthreadExitFlag) {
        UpdateLoadPNG();
        // One id per wait of 0.02 s caps the rate at about 50 pictures a second.
        co_await eng::WaitSeconds{0.02f};
    }
    eng::Log::info("thumbnail queue ended");
}
