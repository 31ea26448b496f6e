// The catalogue cache "Pic/Config.txt" read at a returning start (rebuilt when damaged).
#include "engine/platform/files.h"
#include "fuzz/support.h"
#include "game/colouring/PngManager.h"

// Stores the input as the cached catalogue, lets the freshly initialised store read it, then
// serialises each record now listed and sorts the list.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Boot();
    PngManager& store = *PngManager::m_Instance();
    store.Init({});
    const auto path = std::filesystem::path(store.rootPath) / "Config.txt";
    // The process handles many inputs, so files left by the last one are cleared first.
    eng::Files::removeTree(store.rootPath);
    eng::Files::createDirectories(store.rootPath);
    eng::Files::writeBytes(path, fuzz::Bytes(data, size));
    store.DeSerializeConfig();
    for (const auto& p : store.PNGList)
        (void)PngManager::SerializeConfigRecord(*p);
    store.SortList();
    return 0;
}
