/*
 * Prepares the ground for a fuzz target: Boot makes a temporary data folder and starts the engine
 * on it, and FreshPicture resets the picture store and writes one small picture there. Before
 * Boot, DataRoot is an empty path.
 */
#include "support.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/data_folders.h"
#include "engine/platform/files.h"
#include "engine/render/texture.h"
#include "engine/runtime/runtime.h"
#include "game/colouring/PngManager.h"
#include "game/frame/GameBoot.h"

namespace fuzz {

namespace {
std::filesystem::path gRoot;
}

void Boot() {
    static bool booted = false;
    if (booted) return;
    booted = true;
    eng::Log::setMinLevel(eng::LogLevel::Error);
    std::string pattern = (std::filesystem::temp_directory_path() / "dudiruz-fuzz-XXXXXX").string();
    // mkdtemp fills in the X's in place, so pattern names the real folder only afterwards.
    if (!::mkdtemp(pattern.data())) Fail("no temporary folder");
    gRoot = pattern;
    eng::DataFolders::setRoot(gRoot);
    eng::EngineOptions options;
    options.contentDir = DUDIRUZ_FUZZ_CONTENT_DIR;
    eng::bootEngine(options);
    RegisterGameComponents();
    // Runs on a normal exit only: Fail aborts, which skips atexit handlers and leaves the folder
    // behind.
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(gRoot, ec);
    });
}

std::filesystem::path DataRoot() {
    return gRoot;
}

std::filesystem::path FreshPicture(int id) {
    PngManager& store = *PngManager::m_Instance();
    store.Init({});
    const auto folder = PNGPacket::FolderOf(id, 0);
    // Progress from an earlier input with this id must not carry over.
    eng::Files::removeTree(folder);
    store.SetConfig(id, 1, 0, 0, 1, "u", 0);
    // Three colours and one transparent cell.
    auto source = eng::Texture2D::Create(4, 4);
    // Red runs 0, 60, 120, 0 along a row, so columns 0 and 3 share a colour.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            source->SetPixel32(x, y,
                               {static_cast<std::uint8_t>(60 * (x % 3)), 90, 200,
                                static_cast<std::uint8_t>(x == 0 && y == 3 ? 0 : 255)});
    source->Apply();
    if (!store.CreateTruePNG(*source, id)) Fail("no source written");
    store.CreateGrayPNG(*source, id);
    return folder;
}

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz
