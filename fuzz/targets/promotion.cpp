// A downloaded promotion body as the sync takes it: deciphered with the content key, read as a config against no
// local copy, and unpacked as a game package (the raw input too, so plain archives reach the unpacker).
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
    return 0;
}
