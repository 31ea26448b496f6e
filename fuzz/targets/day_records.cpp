// The small records beside the player file: the day timer's stored time and the id list texts.
#include "engine/platform/clock.h"
#include "fuzz/support.h"
#include "game/colouring/PngManager.h"
#include "game/state/AutoDayCount.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Boot();
    const std::string text = fuzz::Text(data, size);
    AutoDayCount timer(eng::Clock::localNow(), 0, 0, [] {});
    if (timer.DeserializeExt(text)) (void)timer.CheckTime(eng::Clock::localNow());
    PngManager& store = *PngManager::m_Instance();
    store.Init({});
    store.DeSerializeDrawingList(text);
    store.DeserializeImportFinish(text);
    (void)store.SerializeDrawingList();
    return 0;
}
