// The promotion's local copies as the sync and the read thread find them in the persistent folder: the
// input is the stored "config.json" (read, then the games' files looked for), a game's cached skeleton
// checked against a fixed atlas, and the same text as a promoted game's ".atlas" over a small page, with a
// skeleton whose attachments name its regions.
#include <filesystem>

#include "engine/anim/skeleton_graphic.h"
#include "engine/platform/files.h"
#include "engine/render/texture.h"
#include "fuzz/support.h"
#include "game/promotion/Promlet.h"

namespace {

const char* kSkeleton = R"({"skeleton":{"spine":"3.8"},"bones":[{"name":"root"}],
"slots":[{"name":"a","bone":"root","attachment":"head"},{"name":"b","bone":"root","attachment":"body"}],
"skins":[{"name":"default","attachments":{"a":{"head":{"width":8,"height":8}},"b":{"body":{"width":8,"height":8}}}}],
"animations":{"animation":{"slots":{"a":{"color":[{"time":0,"color":"ffffffff"},{"time":1,"color":"ffffff00"}]}}}}})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Boot();
    static Promlet promlet;
    const std::string text = fuzz::Text(data, size);
    const std::filesystem::path root = fuzz::DataRoot() / "promotion_window";
    eng::Files::removeTree(root);
    eng::Files::createDirectories(root);
    promlet.rootPath = root.string();
    eng::Files::writeBytes(root / "config.json", fuzz::Bytes(data, size));
    if (promlet.LoadConfig("config.json")) {
        // The games' folders are not there: the read must refuse, not show.
        if (promlet.LoadGameFiles() && !promlet.listSkeletonAssets.empty()) fuzz::Fail("a game shows without files");
        promlet.isCanShow.store(false);
    }

    const std::filesystem::path game = root / "G";
    eng::Files::createDirectories(game);
    eng::Files::writeBytes(game / "s.json", fuzz::Bytes(data, size));
    eng::Files::writeText(game / "s.atlas", "s.png\nsize: 16,16\nhead\n  bounds: 0, 0, 8, 8\n");
    if (promlet.GameFilesIntact({{"name", "G"}, {"nameSmall", "s"}})) fuzz::Fail("a game without its images is intact");

    static const auto page = [] {
        auto t = std::make_shared<eng::Texture2D>(16, 16);
        t->setName("page");
        return t;
    }();
    std::string error;
    auto atlas = eng::SkeletonAtlasAsset::CreateRuntimeInstance(text, {page}, "Promlet", &error);
    if (atlas) {
        if (!atlas->atlas) fuzz::Fail("an atlas without its pages");
        (void)eng::SkeletonDataAsset::CreateRuntimeInstance(kSkeleton, atlas, 0.01f, &error);
    }
    return 0;
}
