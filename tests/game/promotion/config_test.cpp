// What a sync fetches against the local copy, which names may become folders, and which packages unpack.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "game/promotion/Promlet.h"
#include "game/promotion/PromletConfig.h"
#include "support/temp_dir.h"
#include "tools/promlet/promlet_content.h"

namespace {

using PromletConfig::ChooseDownloads;

// Checks the decisions made between a freshly fetched promotion config and files on disk.
// ChooseDownloads compares the fresh config text with the local copy and plans the fetches, the
// name checks decide what may become a folder or a path, and SaveZip unpacks an archive or refuses
// it. The diff tests build their JSON from small entry texts and flatten each plan to one string,
// while the archive tests build real zips in memory and look at what reaches a temporary folder.
std::string Config(const std::string& entries) { return R"({"baseConfig":{},"data":[)" + entries + "]}"; }
const std::string kA = R"({"name":"A","awaysShow":1,"version":3})";
const std::string kB = R"({"name":"B","awaysShow":0,"version":1})";

// Turns a plan into text such as "A@3,B@1", so one comparison covers names, versions and order. An
// empty plan gives an empty string.
std::string Names(const PromletConfig::DownloadPlan& plan) {
    std::string out;
    for (const auto& d : plan.downloads) out += (out.empty() ? "" : ",") + d.name + "@" + std::to_string(d.version);
    return out;
}

// An empty optional in local means there is no saved copy, which is a different case from a copy
// that is present but unreadable. The ok flag is kept apart from fetched because a valid plan may
// also have nothing to fetch.
struct DiffCase {
    const char* label;
    std::string fresh;
    std::optional<std::string> local;
    bool ok;
    std::string fetched;
};

TEST(PromotionConfigDiff, ChoosesThePackagesToFetch) {
    // Faults are weighed differently: a missing name or version in the fresh config fails the
    // whole plan, an unsafe name drops only its own entry, and a damaged local copy just means
    // everything is fetched. Versions compare by integer part, so 3.0 and 3.7 are both 3 and
    // nothing is fetched.
    const DiffCase cases[] = {
        {"no local config", Config(kA + "," + kB), std::nullopt, true, "A@3,B@1"},
        {"identical text", Config(kA + "," + kB), Config(kA + "," + kB), true, ""},
        {"version 3.0 to 3.7 keeps the integer part", Config(R"({"name":"A","awaysShow":1,"version":3.7})"),
         Config(R"({"name":"A","awaysShow":1,"version":3.0})"), true, ""},
        {"version 3 to 4", Config(R"({"name":"A","awaysShow":1,"version":4})"), Config(kA), true, "A@4"},
        {"new entry", Config(kA + "," + kB), Config(kA), true, "B@1"},
        {"priority below 0", Config(R"({"name":"C","awaysShow":-1,"version":1})"), std::nullopt, true, ""},
        {"missing version", Config(R"({"name":"C","awaysShow":1})"), std::nullopt, false, ""},
        {"missing name", Config(R"({"awaysShow":1,"version":1})"), Config(kA), false, ""},
        {"no data", R"({"baseConfig":{}})", std::nullopt, false, ""},
        {"damaged local copy counts as none", Config(kA), std::string("{\"data\":[{\"na"), true, "A@3"},
        {"local copy without data counts as none", Config(kA), std::string("{}"), true, "A@3"},
        {"a name that climbs out is left out", Config(R"({"name":"../x","awaysShow":1,"version":1},)" + kB),
         std::nullopt, true, "B@1"},
    };
    for (const DiffCase& c : cases) {
        // The callback answers that every game's files are present, so only the two config texts
        // decide the result.
        const auto plan = ChooseDownloads(c.fresh, c.local, [](const nlohmann::json&) { return true; });
        EXPECT_EQ(plan.ok, c.ok) << c.label << ": " << plan.error;
        EXPECT_EQ(Names(plan), c.fetched) << c.label;
    }
}

TEST(PromotionConfigDiff, FetchesAGameWhoseFilesAreGoneEvenAtTheSameVersion) {
    // Answering false for A reports its files as gone, which must override both identical text and
    // an equal integer version.
    const auto missingA = [](const nlohmann::json& e) { return e["name"] != "A"; };
    EXPECT_EQ(Names(ChooseDownloads(Config(kA + "," + kB), Config(kA + "," + kB), missingA)), "A@3");
    EXPECT_EQ(Names(ChooseDownloads(Config(kA), Config(R"({"name":"A","awaysShow":1,"version":3.5})"), missingA)),
              "A@3");
}

TEST(PromotionConfigNames, RefusesNamesThatAreNoPlainFolder) {
    struct Case {
        std::string name;
        bool safe;
    };
    // The name with a zero byte is built with an explicit length of 3; without it the string would
    // end at "a" and count as a plain name. Two dots in a row are refused even inside a name,
    // while a single inner dot is allowed.
    const Case cases[] = {{"Jelly Hop", true}, {"a.b", true},         {"", false},      {"a/b", false},
                          {"a\\b", false},     {"..", false},         {"a..b", false},  {".hidden", false},
                          {std::string("a\0b", 3), false}, {"tab\there", false}, {"bell\x07", false}};
    for (const Case& c : cases) EXPECT_EQ(PromletConfig::IsSafeName(c.name), c.safe) << c.name;
    EXPECT_TRUE(PromletConfig::IsSafeRelativePath("playable/index.html"));
    EXPECT_FALSE(PromletConfig::IsSafeRelativePath("/etc/passwd"));
    // One folder down and two up ends outside the starting folder, so looking only at the first
    // part of the path would miss it.
    EXPECT_FALSE(PromletConfig::IsSafeRelativePath("playable/../../x.html"));
}

TEST(PromotionConfigNames, PackageAddressReplacesSpacesAndEscapesTheRest) {
    EXPECT_EQ(PromletConfig::PackageFileName("Jelly Hop", 1), "Jelly_Hop_v1.zip");
    // A raw question mark or hash would start the query or fragment of the address and cut the
    // file name short.
    EXPECT_EQ(PromletConfig::PackageFileName("a?b#c", 2), "a%3Fb%23c_v2.zip");
}

class SaveZipTest : public ::testing::Test {
protected:
    void SetUp() override { promlet.rootPath = dir.path().string(); }
    bool Save(const std::vector<promletcontent::PackageFile>& files) {
        return promlet.SaveZip("Game", promletcontent::ZipFiles(files), "");
    }
    bool Exists(const std::string& rel) const { return std::filesystem::exists(dir.path() / rel); }
    testing_support::TempDir dir;
    Promlet promlet;
};

TEST_F(SaveZipTest, UnpacksFilesAndFoldersWithEitherSlash) {
    ASSERT_TRUE(Save({{"a.json", {'{', '}'}}, {"sub\\b.txt", {'x'}}, {"dir/", {}}}));
    EXPECT_EQ(eng::Files::readText(dir.path() / "Game" / "a.json"), "{}");
    EXPECT_TRUE(Exists("Game/sub/b.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "Game" / "dir"));
}

TEST_F(SaveZipTest, RefusesHostileEntriesBeforeWritingAnything) {
    struct Case {
        const char* label;
        promletcontent::PackageFile bad;
    };
    // The backslash case goes one folder down and two up, which would land evil.txt beside the
    // Game folder, where the loop looks for it.
    const Case cases[] = {
        {"absolute", {"/tmp/evil.txt", {'x'}}},
        {"climbs out", {"../evil.txt", {'x'}}},
        {"climbs out with a backslash", {"sub\\..\\..\\evil.txt", {'x'}}},
        {"drive letter", {"C:evil.txt", {'x'}}},
        {"link", {"link", {'/', 'e', 't', 'c'}, true}},
    };
    for (const Case& c : cases) {
        // Each case starts without the folder, so a file found afterwards can only come from that
        // case.
        std::filesystem::remove_all(dir.path() / "Game");
        // The harmless file comes first on purpose: code that checked entries while writing them
        // would have written it before reaching the bad one.
        EXPECT_FALSE(Save({{"first.txt", {'1'}}, c.bad})) << c.label;
        EXPECT_FALSE(Exists("Game/first.txt")) << c.label << ": nothing of a refused package is written";
        EXPECT_FALSE(Exists("evil.txt")) << c.label;
    }
}

TEST_F(SaveZipTest, BoundsEntryCountUnpackedSizeAndRefusesDamage) {
    promlet.maxZipEntries = 2;
    EXPECT_FALSE(Save({{"a", {'1'}}, {"b", {'2'}}, {"c", {'3'}}}));
    // The entry limit is raised again so that the refusals below come from the other checks.
    promlet.maxZipEntries = 1000;
    promlet.maxUnpackedBytes = 1000;
    // 1001 bytes is one over the limit of 1000.
    EXPECT_FALSE(Save({{"big", promletcontent::Bytes(1001, 'x')}}));
    EXPECT_FALSE(Exists("Game/big"));
    EXPECT_FALSE(promlet.SaveZip("Game", {'P', 'K', 3, 4, 0, 0}, ""));
    auto zip = promletcontent::ZipFiles({{"a", promletcontent::Bytes(200, 'y')}});
    // A zip keeps its central directory at the end, so cutting the second half removes it. The 200
    // bytes inside stay below the size limit, which leaves the damage as the reason for refusal.
    zip.resize(zip.size() / 2);
    EXPECT_FALSE(promlet.SaveZip("Game", zip, "")) << "a cut archive";
    EXPECT_FALSE(promlet.SaveZip("../Game", promletcontent::ZipFiles({{"a", {'1'}}}), "")) << "a hostile folder";
    EXPECT_FALSE(promlet.SaveZip("Game", promletcontent::ZipFiles({{"dir/", {}}}), "")) << "no file in it";
}

// Sizes as the archive states them, in the local header and the central directory.
void StateSize(promletcontent::Bytes& zip, std::uint32_t size) {
    // Writes the size as four bytes, lowest first, as zip fields are stored; 10 becomes 10, 0, 0,
    // 0.
    auto put = [&zip, size](std::size_t at) {
        for (int b = 0; b < 4; ++b)
            zip[at + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(size >> (8 * b));
    };
    for (std::size_t i = 0; i + 4 <= zip.size(); ++i) {
        // The top byte is widened to unsigned before the shift, because a value of 128 or more
        // shifted by 24 does not fit a signed int.
        const std::uint32_t sig = zip[i] | zip[i + 1] << 8 | zip[i + 2] << 16 | static_cast<std::uint32_t>(zip[i + 3]) << 24;
        // The unpacked size sits at a different offset in each kind of header, and both are
        // changed so the archive agrees with itself.
        if (sig == 0x04034b50) put(i + 22);
        if (sig == 0x02014b50) put(i + 24);
    }
}

TEST_F(SaveZipTest, AnEntryThatFailsLeavesNoFileAndKeepsTheOldOne) {
    ASSERT_TRUE(Save({{"a.json", {'o', 'l', 'd'}}}));
    // The first name replaces a file that exists and the second would create a new one, so both
    // outcomes of a failed entry are covered.
    for (const char* name : {"a.json", "b.json"}) {
        auto zip = promletcontent::ZipFiles({{name, promletcontent::Bytes(5000, 'z')}});
        StateSize(zip, 10);
        EXPECT_FALSE(promlet.SaveZip("Game", zip, "")) << name << ": it unpacks larger than it says";
    }
    // The old text survives only if the existing file is left alone until the new entry has
    // unpacked completely.
    EXPECT_EQ(eng::Files::readText(dir.path() / "Game" / "a.json"), "old");
    EXPECT_FALSE(Exists("Game/b.json")) << "no empty file is left behind";
}

}  // namespace
