#include "game/frame/Global.h"

#include <chrono>

#include "engine/core/log.h"

Global::Global() = default;

Global::~Global() {
    threadExitFlag = true;
    if (saveThread.joinable()) saveThread.join();
}

bool Global::Init(const ObjectList& pParas) {
    if (!saveThread.joinable()) saveThread = std::thread([this] { ThreadSaveData(); });
    return BaseManager<Global>::Init(pParas);
}

void Global::Update(float SecTime) { (void)SecTime; }

void Global::ThreadSaveData() {
    while (!threadExitFlag) {
        for (SaveRequest* r : {&playerDataFlag, &threadSaveFlag, &threadSaveFlagFor3D}) {
            if (SaveRequest::Write w = r->Take()) {
                try {
                    w();
                } catch (...) {
                    eng::Log::error("a save failed; the next request writes a complete file");
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    eng::Log::info("save thread ended");
}
