// A downloaded promotion body as the sync takes it: deciphered with the content key, read as a config against no
// local copy, and unpacked as a game package (the raw input too, so plain archives reach the unpacker); and the
// same bytes as the rotation file, with a rotation step from the positions it gives.
#include <filesystem>

#include "engine/platform/files.h"
#include "fuzz/support.h"
#include "game/promotion/Promlet.h"
#include "game/promotion/PromletConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Boot();
    static Promlet promlet;
    const std::filesystem::path root = fuzz::DataRoot() / "promotion";
    eng::Files::removeTree(root);
    eng::Files::createDirectories(root);
    promlet.rootPath = root.string();
    promlet.maxUnpackedBytes = 1u << 20;
    const std::vector<std::uint8_t> body(data, data + size);
    if (auto plain = Promlet::DecryptStream(body, "dudiruzpromo1")) {
        const std::string text(plain->begin(), plain->end());
        (void)PromletConfig::ChooseDownloads(text, std::nullopt, {});
        (void)promlet.SaveZip("Game", *plain, "");
    }
    (void)promlet.SaveZip("Raw", body, "");
    // Nothing of a package may land outside its game folder.
    for (const auto& e : std::filesystem::directory_iterator(root))
        if (e.path().filename() != "Game" && e.path().filename() != "Raw") fuzz::Fail("a file outside the game folders");

    // The same bytes as the rotation file: its positions and a rotation step of each kind from them.
    const auto [window, full] = Promlet::ParseAwaysShow(fuzz::Text(data, size));
    promlet.listGame = {{{"name", "A"}, {"awaysShow", 1}, {"playable", "index.html"}}, {{"name", "B"}, {"awaysShow", 0}}};
    promlet.listSkeletonAssets = {{0, "a", "", "", {}, 1}, {1, "b", "", "", {}, 0}};
    promlet.isCanShow.store(true);
    promlet.currentWindowIndex = window;
    promlet.currentFullIndex = full;
    promlet.RefreshNextWindowIndex();
    promlet.RefreshNextFullIndex();
    promlet.isCanShow.store(false);
    if (promlet.currentWindowIndex < 0 || promlet.currentWindowIndex > 1 || promlet.currentFullIndex != 0)
        fuzz::Fail("a rotation step left the games");
    return 0;
}
