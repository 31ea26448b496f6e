// A picture save cut at every point (a failed replace, and a process killed there) and the start after
// it: the cells, the coloured layer and the draw order must agree, and no correct cell may be lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/codec/nrbf.h"
#include "engine/codec/png.h"
#include "engine/platform/files.h"
#include "picture_fixture.h"
#include "support/log_capture.h"

namespace {

using picture_fixture::ReadFile;
using picture_fixture::StoreTest;
using picture_fixture::WriteFile;
using Bytes = std::vector<std::uint8_t>;

const picture_fixture::Grid& kPicture = picture_fixture::kFourByFour;

class PictureCrash : public StoreTest {
protected:
    void TearDown() override { eng::Files::setReplaceHook({}); }

    // Saves a first set (cells 0 and 5 right, cell 1 wrong), then colours more (cells 15, 6 right)
    // and saves again with the hook stopping the replace numbered `cut` (0 = the first).
    PNGPacket& Play(int id, int cut, bool kill) {
        PNGPacket& p = AddPicture(id, kPicture);
        EXPECT_TRUE(store().NewLocalResInitPNG(id));
        Put(p, 1, 1, 1);
        Put(p, 0, 0, 1);
        Put(p, 1, 0, 1);
        Save(p);
        Put(p, 3, 3, 3);
        Put(p, 2, 1, 2);
        int seen = 0;
        auto stopAt = [&seen, cut, kill](const std::filesystem::path&, const std::filesystem::path&) {
            if (seen++ != cut) return true;
            if (kill) ::kill(::getpid(), SIGKILL);
            return false;
        };
        if (!kill) {
            eng::Files::setReplaceHook(stopAt);
            Save(p);
            eng::Files::setReplaceHook({});
            return p;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            eng::Files::setReplaceHook(stopAt);
            auto data = p.PrepareSaveData();
            if (data) PNGPacket::WriteSaveData(*data);
            ::_exit(3);  // the cut point was never reached
        }
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "cut " << cut;
        return p;
    }

    // Opens the picture as a later start does and checks that its three views agree.
    void ExpectConsistent(PNGPacket& p, int id) {
        Forget(p);
        p.drawOrderList.clear();
        ASSERT_TRUE(store().NewLocalResInitPNG(id));
        std::set<int> correct;
        for (int y = 0; y < p.PixelHeight; ++y)
            for (int x = 0; x < p.PixelWidth; ++x) {
                const SandUnit& cell = p.SandUnitList[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
                if (cell.isActive && cell.isFinish) correct.insert(x + y * p.PixelWidth);
                EXPECT_EQ(p.mask->GetPixel32(x, y), eng::Color32::FromColor(p.GetMaskColorOfCell(x, y)))
                    << "cell " << x << "," << y;
            }
        // Either the first set or the second, never a mix.
        EXPECT_TRUE(correct == (std::set<int>{0, 5}) || correct == (std::set<int>{0, 5, 15, 6}))
            << correct.size() << " correct cells";
        const std::set<int> ordered(p.drawOrderList.begin(), p.drawOrderList.end());
        EXPECT_EQ(ordered, correct);
        EXPECT_EQ(p.drawOrderList.size(), correct.size());
        EXPECT_EQ(p.drawOrderList[0], 5) << "the order of the first set stays";
        EXPECT_EQ(p.drawOrderList[1], 0);
        EXPECT_EQ(p.SandUnitList[0][1].curColorIndex, 1) << "the wrong cell keeps its number";

        // The folder was repaired too: a further start reads the same and finds nothing to rebuild.
        const auto folder = Folder(id);
        const auto mask = eng::codec::decodePng(ReadFile(folder / "mask.png"));
        ASSERT_TRUE(mask);
        for (int y = 0; y < p.PixelHeight; ++y)
            for (int x = 0; x < p.PixelWidth; ++x) {
                const std::uint8_t* px = mask->pixel(x, y);
                EXPECT_EQ(eng::Color32(px[0], px[1], px[2], px[3]), p.mask->GetPixel32(x, y));
            }
        const auto order = eng::codec::decodeNrbfInt16List(ReadFile(folder / "drawOrder.txt"));
        ASSERT_TRUE(order);
        EXPECT_EQ(order->values, p.drawOrderList);
        for (const char* temp : {"maskTemp.txt", "maskTemp.png", "drawOrderTemp.txt"})
            eng::Files::removeFile(folder / temp);  // a crash leaves them; the next save replaces them
    }
};

TEST_F(PictureCrash, ASaveStoppedBeforeAnyReplaceLeavesOneWholeSet) {
    for (int cut = 0; cut < 3; ++cut) {
        SCOPED_TRACE("failed replace " + std::to_string(cut));
        const int id = 100 + cut;
        PNGPacket& p = Play(id, cut, false);
        ExpectConsistent(p, id);
    }
}

TEST_F(PictureCrash, AProcessKilledAtEachReplaceLeavesOneWholeSet) {
    for (int cut = 0; cut < 3; ++cut) {
        SCOPED_TRACE("kill at replace " + std::to_string(cut));
        const int id = 200 + cut;
        PNGPacket& p = Play(id, cut, true);
        ExpectConsistent(p, id);
    }
}

TEST_F(PictureCrash, TheNextStartRemovesWhatAKilledSaveLeft) {
    auto temporaries = [](const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const eng::DirEntry& e : eng::Files::list(folder).value_or(std::vector<eng::DirEntry>{}))
            if (eng::Files::isTemporaryName(e.name)) names.push_back(e.name);
        return names;
    };
    for (int cut = 0; cut < 3; ++cut) {
        Play(600 + cut, cut, true);
        EXPECT_EQ(temporaries(Folder(600 + cut)).size(), 1u) << "kill at replace " << cut;
    }
    ASSERT_TRUE(store().Init({}));
    for (int cut = 0; cut < 3; ++cut) {
        EXPECT_TRUE(temporaries(Folder(600 + cut)).empty()) << "kill at replace " << cut;
        EXPECT_TRUE(eng::Files::isFile(Folder(600 + cut) / "maskData.txt"));
    }
}

// The thumbnail loader may decode "mask.png" again while the cells of this run stay parsed, from a file
// older than they are: neither the save nor the next opening may take that layer for the progress.
TEST_F(PictureCrash, ALayerOlderThanTheKeptCellsIsNeitherSavedNorShown) {
    PNGPacket& p = AddPicture(700, kPicture);
    ASSERT_TRUE(store().NewLocalResInitPNG(700));
    Put(p, 1, 1, 1);
    Save(p);
    const Bytes older = ReadFile(Folder(700) / "mask.png");
    Put(p, 0, 0, 1);
    Put(p, 3, 3, 3);
    auto expectLayerOfCells = [&p](const eng::codec::Image& layer) {
        for (int y = 0; y < p.PixelHeight; ++y)
            for (int x = 0; x < p.PixelWidth; ++x) {
                const std::uint8_t* px = layer.pixel(x, y);
                EXPECT_EQ(eng::Color32(px[0], px[1], px[2], px[3]), eng::Color32::FromColor(p.GetMaskColorOfCell(x, y)))
                    << "cell " << x << "," << y;
            }
    };
    for (bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "layer back in the pool" : "layer decoded from the older file");
        p.mask = gone ? nullptr : eng::Texture2D::FromImageBytes(older, "mask");
        Save(p);
        const auto saved = eng::codec::decodePng(ReadFile(Folder(700) / "mask.png"));
        ASSERT_TRUE(saved);
        expectLayerOfCells(*saved);
    }
    p.mask = eng::Texture2D::FromImageBytes(older, "mask");
    ASSERT_TRUE(store().NewLocalResInitPNG(700)) << "opened again in the same run";
    eng::codec::Image shown = eng::codec::Image::blank(p.PixelWidth, p.PixelHeight);
    for (int y = 0; y < p.PixelHeight; ++y)
        for (int x = 0; x < p.PixelWidth; ++x) {
            const eng::Color32 c = p.mask->GetPixel32(x, y);
            std::uint8_t* px = &shown.pixels[static_cast<std::size_t>(x + y * p.PixelWidth) * 4];
            px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = c.a;
        }
    expectLayerOfCells(shown);
}

TEST_F(PictureCrash, AFolderLeftMixedByAnOlderBuildIsRepairedOnLoad) {
    // The old order wrote the progress bytes first: they are new, the layer and the draw order old.
    PNGPacket& p = AddPicture(300, kPicture);
    ASSERT_TRUE(store().NewLocalResInitPNG(300));
    Put(p, 1, 1, 1);
    Save(p);
    const Bytes oldMask = ReadFile(Folder(300) / "mask.png");
    const Bytes oldOrder = ReadFile(Folder(300) / "drawOrder.txt");
    Put(p, 0, 0, 1);
    Put(p, 3, 3, 3);
    Save(p);
    WriteFile(Folder(300) / "mask.png", oldMask);
    WriteFile(Folder(300) / "drawOrder.txt", oldOrder);

    testing_support::LogCapture log;
    Forget(p);
    ASSERT_TRUE(store().NewLocalResInitPNG(300));
    EXPECT_EQ(p.mask->GetPixel32(0, 0), eng::Color32(255, 0, 0, 255)) << "no grey cell that counts as finished";
    EXPECT_EQ(p.drawOrderList, (std::vector<std::int16_t>{5, 0, 15})) << "missing cells appended in cell order";
    EXPECT_TRUE(log.contains("coloured layer did not match the progress"));
    EXPECT_TRUE(log.contains("2 cells appended"));
    EXPECT_NE(ReadFile(Folder(300) / "mask.png"), oldMask) << "written again at once";

    // The next start finds nothing to mend.
    testing_support::LogCapture again;
    Forget(p);
    ASSERT_TRUE(store().NewLocalResInitPNG(300));
    EXPECT_FALSE(again.contains("did not match"));
}

TEST_F(PictureCrash, ProgressThatDoesNotFitIsSetAsideAndStrayFilesGo) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"short", Bytes{1, 1, 1}},
        {"long", Bytes(40, 0)},
        {"number outside the palette", Bytes{1, 1, 0, 0, 0, 1, 2, 0, 0, 2, 0, 0, 0, 0, 0, 9, 0}},
        {"milestone past the last", Bytes{1, 1, 0, 0, 0, 1, 2, 0, 0, 2, 0, 0, 0, 0, 0, 3, 6}},
        {"empty", Bytes{}},
    };
    int id = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PNGPacket& p = AddPicture(++id, kPicture);
        const auto folder = Folder(id);
        WriteFile(folder / "maskData.txt", c.bytes);
        WriteFile(folder / "mask.png", ReadFile(folder / "gray.png"));
        testing_support::LogCapture log;
        ASSERT_TRUE(store().NewLocalResInitPNG(id));
        EXPECT_EQ(p.CompleteCount, 0);
        EXPECT_TRUE(log.contains("does not fit the picture"));
        EXPECT_EQ(ReadFile(folder / "maskData.txt.bad"), c.bytes) << "kept for whoever looks";
        EXPECT_FALSE(eng::Files::exists(folder / "maskData.txt"));
        EXPECT_FALSE(eng::Files::exists(folder / "mask.png"));
    }
}

}  // namespace
