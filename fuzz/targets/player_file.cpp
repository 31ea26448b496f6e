// The player file: read as a start does, then written and read back as the next start does.
#include "fuzz/support.h"
#include "game/colouring/PngManager.h"
#include "game/state/JsonTextReader.h"
#include "game/state/PlayerData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Boot();
    PngManager::m_Instance()->Init({});
    PlayerData& player = *PlayerData::m_Instance();
    player.Init({});
    player.LoadData(fuzz::Text(data, size));
    PngManager::m_Instance()->SortList();
    const std::string saved = player.SaveDataToSting();
    if (!JsonTextReader::Parse(saved)) fuzz::Fail("the player file written cannot be read back");
    // The next start reads what this one wrote: every value has settled already.
    PngManager::m_Instance()->Init({});
    player.Init({});
    player.LoadData(saved);
    PngManager::m_Instance()->SortList();
    if (player.SaveDataToSting() != saved) fuzz::Fail("a value of the player file moved at the next start");
    return 0;
}
