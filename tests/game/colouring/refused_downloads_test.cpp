// The list of refused downloads beside the catalogue cache, read back after damage of every kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "game/colouring/RefusedDownloads.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

const std::string kA = "http://cdn.example/1801.png";
const std::string kB = "http://cdn.example/1802.png";

// Cut short, a byte changed, emptied, junk or a folder in its place: the list starts, keeps the whole
// lines it still has, never holds an address it was not given, and what is marked next lasts.
TEST(RefusedDownloadsFile, ADamagedListKeepsItsWholeLinesAndSavesAgain) {
    const std::string whole = "1801 " + kA + "\n1802 " + kB + "\n";
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> damage;
        bool keepsFirst;
        bool keepsSecond;
    };
    auto write = [](std::string text) {
        return [text](const std::filesystem::path& f) { eng::Files::writeText(f, text); };
    };
    const std::vector<Case> cases = {
        {"cut in the first line", write(whole.substr(0, 12)), false, false},
        {"cut in the second line", write(whole.substr(0, whole.size() - 9)), true, false},
        {"an id's digit changed", write("1807" + whole.substr(4)), false, true},
        {"an address's byte changed", write(whole.substr(0, 8) + "X" + whole.substr(9)), false, true},
        {"emptied", write(""), false, false},
        {"junk", write(std::string("\0\xff\n-3 x\n 99999999999 y\n", 23)), false, false},
        {"a folder in its place", [](const std::filesystem::path& f) { eng::Files::createDirectories(f / "x"); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        testing_support::LogCapture log;
        const auto file = dir.path() / "RefusedDownloads.txt";
        c.damage(file);
        {
            RefusedDownloads list(file);
            EXPECT_EQ(list.Holds(1801, kA), c.keepsFirst);
            EXPECT_EQ(list.Holds(1802, kB), c.keepsSecond);
            list.Mark(1900, kB);
        }
        EXPECT_FALSE(log.contains("were not written"));
        RefusedDownloads next(file);
        EXPECT_TRUE(next.Holds(1900, kB)) << "the next start reads the new refusal";
        EXPECT_EQ(next.Holds(1801, kA), c.keepsFirst);
        EXPECT_EQ(next.Holds(1802, kB), c.keepsSecond);
    }
}

}  // namespace
