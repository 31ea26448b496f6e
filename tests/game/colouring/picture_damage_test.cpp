// Every file of an imported picture damaged in turn, then two starts: the picture opens, shows its
// thumbnail, keeps every bit of progress the damaged file did not hold itself, and the damaged file is
// kept aside; the second start finds nothing left to mend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/codec/nrbf.h"
#include "engine/codec/png.h"
#include "engine/core/random.h"
#include "engine/platform/files.h"
#include "game/home/ThreadLoadManager.h"
#include "picture_fixture.h"
#include "support/log_capture.h"

namespace {

using picture_fixture::ReadFile;
using picture_fixture::StoreTest;
using picture_fixture::WriteFile;
using Bytes = std::vector<std::uint8_t>;

constexpr int kId = 10000007;

enum class Damage { Truncated, Empty, Random, Huge, Flipped };

const char* NameOf(Damage d) {
    switch (d) {
        case Damage::Truncated: return "truncated";
        case Damage::Empty: return "empty";
        case Damage::Random: return "random";
        case Damage::Huge: return "huge";
        case Damage::Flipped: return "flipped bytes";
    }
    return "";
}

Bytes Damaged(const Bytes& whole, Damage d) {
    Bytes out = whole;
    switch (d) {
        case Damage::Truncated: out.resize(whole.size() / 2); break;
        case Damage::Empty: out.clear(); break;
        case Damage::Random:
            for (std::uint8_t& b : out)
                b = static_cast<std::uint8_t>(eng::Random::Range(0, 256));
            break;
        case Damage::Huge: out.assign(3u << 20, 0xA5); break;
        case Damage::Flipped:
            for (std::size_t i = whole.size() / 3; i < whole.size() / 3 + 4 && i < out.size(); ++i)
                out[i] ^= 0xFF;
            break;
    }
    return out;
}

// Damage that still reads as a file of its kind cannot be told from a change; it is mended, not set aside.
bool ReadsAsItsKind(const std::string& file, const Bytes& bytes) {
    if (file == "drawOrder.txt") return eng::codec::decodeNrbfInt16List(bytes).has_value();
    if (file == "maskData.txt") return false;  // each damage here breaks the length or the numbers
    return eng::codec::decodePng(bytes).has_value();
}

class PictureDamage : public StoreTest {
protected:
    ThreadLoadManager& loader() { return *ThreadLoadManager::m_Instance(); }
    PNGPacket* record() { return store().GetImpPNGPacket(kId); }

    // A start as the game makes it: the store anew with the imported picture on its started list, its
    // thumbnail job on the loader (driven step by step), then the picture opened for play.
    void Reset() {
        if (PNGPacket* old = record()) {
            loader().ForceDeleteParseInfo(*old);
            loader().HaveLoad.erase(kId);
        }
        ASSERT_TRUE(store().Init({}));
    }
    bool Start() {
        Reset();
        store().PNGImportDraingList = {kId};
        store().InitImportList();
        loader().AddLoadEvent(kId, nullptr, nullptr);
        for (int i = 0; i < 20 && loader().GetCurLoadQueueCount() > 0; ++i) {
            loader().Update(0.0f);
            loader().LoadThreadPass();
        }
        EXPECT_TRUE(record()->isHaveLoaded) << "the thumbnail shows";
        return store().NewLocalImpResInitPNG(kId);
    }
};

TEST_F(PictureDamage, EachFileOfAnImportedPictureSurvivesEachDamage) {
    const std::vector<std::string> files = {"true.png", "gray.png",     "mask.png",
                                            "maskData.txt", "drawOrder.txt", PngManager::SourceCopyName};
    const Damage damages[] = {Damage::Truncated, Damage::Empty, Damage::Random, Damage::Huge, Damage::Flipped};
    for (const std::string& file : files) {
        for (Damage damage : damages) {
            SCOPED_TRACE(file + " " + NameOf(damage));
            Reset();
            eng::Files::removeTree(Folder(kId, 1));
            PNGPacket& made = AddImport(kId, picture_fixture::kFourByFour);
            made.isStartDraw = true;
            ASSERT_TRUE(store().NewLocalImpResInitPNG(kId)) << "the photo import opens it at once";
            Put(made, 0, 0, 1);
            Put(made, 1, 1, 1);
            Put(made, 3, 3, 3);
            Put(made, 1, 0, 3);  // a wrong number
            Save(made);
            const auto folder = Folder(kId, 1);
            const Bytes progress = ReadFile(folder / "maskData.txt");
            const Bytes source = ReadFile(folder / "true.png");
            const Bytes gray = ReadFile(folder / "gray.png");
            const std::vector<std::int16_t> order = made.drawOrderList;
            const Bytes bad = Damaged(ReadFile(folder / file), damage);
            WriteFile(folder / file, bad);

            ASSERT_TRUE(Start()) << "the first start opens it";
            testing_support::LogCapture second;
            ASSERT_TRUE(Start()) << "the second start opens it";
            for (const std::string& line : second.lines())
                EXPECT_EQ(line.find("picture " + std::to_string(kId)), std::string::npos) << line;

            PNGPacket& p = *record();
            if (file == "maskData.txt") {
                EXPECT_EQ(p.CompleteCount, 0) << "only the progress file's own cells are gone";
            } else {
                EXPECT_EQ(ReadFile(folder / "maskData.txt"), progress);
                EXPECT_EQ(p.CompleteCount, 3);
                EXPECT_EQ(p.SandUnitList[0][1].curColorIndex, 3);
                if (file != "drawOrder.txt") {
                    EXPECT_EQ(p.drawOrderList, order);
                }
            }
            for (const auto& [name, original] : {std::pair{"true.png", source}, std::pair{"gray.png", gray}}) {
                const auto now = eng::codec::decodePng(ReadFile(folder / name));
                ASSERT_TRUE(now) << name;
                EXPECT_EQ(now->pixels, eng::codec::decodePng(original)->pixels) << name;
            }
            if (file == PngManager::SourceCopyName && bad.size() == source.size()) {
                // While the source is sound its copy is not read: damage that keeps its size waits until
                // the copy is needed.
                EXPECT_EQ(ReadFile(folder / file), bad);
                continue;
            }
            EXPECT_EQ(ReadFile(folder / PngManager::SourceCopyName), ReadFile(folder / "true.png"));
            const auto layer = eng::codec::decodePng(ReadFile(folder / "mask.png"));
            if (file == "maskData.txt") {
                EXPECT_FALSE(layer) << "no layer without progress";
            } else {
                ASSERT_TRUE(layer);
                for (int y = 0; y < p.PixelHeight; ++y)
                    for (int x = 0; x < p.PixelWidth; ++x) {
                        const std::uint8_t* px = layer->pixel(x, y);
                        EXPECT_EQ(eng::Color32(px[0], px[1], px[2], px[3]),
                                  eng::Color32::FromColor(p.GetMaskColorOfCell(x, y)))
                            << x << "," << y;
                    }
            }
            if (!ReadsAsItsKind(file, bad)) {
                EXPECT_EQ(ReadFile(folder / (file + ".bad")), bad) << "the damaged file is kept aside";
            }
        }
    }
}

// A folder where a progress file goes (as a file that cannot be opened): it is set aside when the picture
// opens, so that the saves that follow land and keep every cell played.
TEST_F(PictureDamage, AFolderInAProgressFilesPlaceIsSetAsideAndTheNextSaveLasts) {
    const auto folder = Folder(kId, 1);
    for (const char* file : {"maskData.txt", "mask.png", "drawOrder.txt"}) {
        SCOPED_TRACE(file);
        Reset();
        eng::Files::removeTree(folder);
        PNGPacket& made = AddImport(kId, picture_fixture::kFourByFour);
        made.isStartDraw = true;
        ASSERT_TRUE(store().NewLocalImpResInitPNG(kId));
        Put(made, 0, 0, 1);
        Save(made);
        eng::Files::removeFile(folder / file);
        ASSERT_TRUE(eng::Files::createDirectories(folder / file / "x"));
        ASSERT_TRUE(Start());
        Put(*record(), 1, 1, 1);
        Save(*record());
        EXPECT_TRUE(eng::Files::isDirectory(folder / (std::string(file) + ".bad")));
        for (const char* f : {"maskData.txt", "mask.png", "drawOrder.txt"})
            EXPECT_TRUE(eng::Files::isFile(folder / f)) << f;
        ASSERT_TRUE(Start());
        EXPECT_EQ(record()->CompleteCount, std::string(file) == "maskData.txt" ? 1 : 2) << "the last save lasted";
    }
}

TEST_F(PictureDamage, AnImportDamagedBeforeItsFirstOpeningIsMadeAgainFromItsCopy) {
    const auto folder = Folder(kId, 1);
    for (const char* damage : {"truncated", "random", "deleted"}) {
        SCOPED_TRACE(damage);
        Reset();
        eng::Files::removeTree(folder);
        ASSERT_TRUE(store().InternetImpPNGCreate(kId, picture_fixture::GridTexture(picture_fixture::kFourByFour,
                                                                                   picture_fixture::kColours)));
        store().CreateImpPacket(kId);
        const Bytes source = ReadFile(folder / "true.png");
        if (std::string(damage) == "deleted")
            eng::Files::removeFile(folder / "true.png");
        else
            WriteFile(folder / "true.png", Damaged(source, std::string(damage) == "random" ? Damage::Random
                                                                                        : Damage::Truncated));

        ASSERT_TRUE(store().NewLocalImpResInitPNG(kId)) << "the first opening";
        EXPECT_EQ(ReadFile(folder / "true.png"), source) << "the source is made again";
        PNGPacket& p = *record();
        EXPECT_EQ(p.PixelWidth, 4);
        Put(p, 0, 0, 1);
        EXPECT_EQ(p.CompleteCount, 1) << "it plays";
    }
}

TEST_F(PictureDamage, APictureStoredWithoutACopyGainsOneOnceAndIsNotComparedAfter) {
    Reset();
    const auto folder = Folder(kId, 1);
    eng::Files::removeTree(folder);
    AddImport(kId, picture_fixture::kFourByFour);
    // As an older build stored it: no copy.
    eng::Files::removeFile(folder / PngManager::SourceCopyName);
    std::vector<std::string> replaced;
    eng::Files::setReplaceHook([&](const std::filesystem::path&, const std::filesystem::path& target) {
        replaced.push_back(target.filename().string());
        return true;
    });
    ASSERT_TRUE(Start());
    EXPECT_EQ(ReadFile(folder / PngManager::SourceCopyName), ReadFile(folder / "true.png"));
    EXPECT_EQ(std::count(replaced.begin(), replaced.end(), PngManager::SourceCopyName), 1);

    // A copy of the source's size is taken as it is: later openings neither read nor write it.
    Bytes copy = ReadFile(folder / PngManager::SourceCopyName);
    copy[copy.size() / 2] ^= 0xFF;
    WriteFile(folder / PngManager::SourceCopyName, copy);
    replaced.clear();
    ASSERT_TRUE(Start());
    eng::Files::setReplaceHook({});
    EXPECT_TRUE(replaced.empty()) << replaced.front();
    EXPECT_EQ(ReadFile(folder / PngManager::SourceCopyName), copy);
}

}  // namespace
