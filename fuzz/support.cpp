#include "support.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/data_folders.h"
#include "engine/runtime/runtime.h"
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
    if (!::mkdtemp(pattern.data())) Fail("no temporary folder");
    gRoot = pattern;
    eng::DataFolders::setRoot(gRoot);
    eng::EngineOptions options;
    options.contentDir = DUDIRUZ_FUZZ_CONTENT_DIR;
    eng::bootEngine(options);
    RegisterGameComponents();
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(gRoot, ec);
    });
}

std::filesystem::path DataRoot() {
    return gRoot;
}

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz
