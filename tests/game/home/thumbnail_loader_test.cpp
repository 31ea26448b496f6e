// The thumbnail loader: its job steps frame by frame, its pools, the loaded set and use counts, the parsed
// list, failed reads and the loader thread itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/codec/image.h"
#include "engine/codec/png.h"
#include "engine/platform/data_folders.h"
#include "engine/platform/files.h"
#include "game/colouring/PNGPacket.h"
#include "game/colouring/PngManager.h"
#include "game/home/ThreadLoadManager.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

// An opaque square with equal red, green and blue, so a test can tell which file a texture came
// from by one channel: grey 30 reads back as 30/255.
std::vector<std::uint8_t> SquarePng(int side, std::uint8_t grey) {
    eng::codec::Image image = eng::codec::Image::blank(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            std::uint8_t* px = image.pixel(x, y);
            px[0] = px[1] = px[2] = grey;
            px[3] = 255;
        }
    return *eng::codec::encodePng(image);
}

// Drives the loader singleton against picture files in a temporary folder. Tests normally step it
// by hand with Frame or RunQueue, which keeps the number of frames exact; a test that calls
// loader().Init gets the real thread and then calls only Update itself. Every read goes through
// the fixture's reader, which records it and can be told to fail.
class Loader : public ::testing::Test {
protected:
    void SetUp() override {
        eng::DataFolders::setRoot(temp_.path());
        ASSERT_TRUE(store().Init({}));
        // The thread's reads, served in step with the frames unless a test starts the real thread.
        loader().SetFileReader([this](int id, int picClass, bool mask) {
            {
                // Recorded before the throw below, so a read that fails also appears in Reads().
                // The lock is held for the record alone, not for the file access.
                std::lock_guard<std::mutex> lock(readsMutex_);
                reads_.push_back(std::to_string(id) + (mask ? " mask" : " gray"));
            }
            // fetch_sub gives the value before the subtraction: with throwsLeft_ at 1 the first
            // read sees 1 and throws, the next sees 0 and goes through. From then on the counter
            // is negative and no read throws.
            if (throwsLeft_.fetch_sub(1) > 0) throw std::runtime_error("disk gone");
            return mask ? store().ThreadLoadMaskPNG(id, picClass) : store().ThreadLoadGrayPNG(id, picClass);
        });
    }

    // A catalogue record whose folder holds "gray.png" (side x side) and, when asked, "mask.png".
    PNGPacket& AddPicture(int id, int side = 8, bool withMask = false) {
        store().SetConfig(id, 1, 0, 0, 1, "http://example.invalid/p.png", 0);
        PNGPacket& p = *store().GetPNGPacket(id);
        const auto folder = PNGPacket::FolderOf(id, 0);
        EXPECT_TRUE(eng::Files::createDirectories(folder));
        EXPECT_TRUE(eng::Files::writeBytes(folder / "gray.png", SquarePng(side, 128)));
        if (withMask) {
            EXPECT_TRUE(eng::Files::writeBytes(folder / "mask.png", SquarePng(side, 30)));
        }
        // Set by hand because no download runs here; the files were written directly above.
        p.isFinish = true;
        return p;
    }

    // One frame: the manager's tick, then one pass of the loader thread.
    void Frame(bool threadServes = true) {
        // The order matters: a read requested in this tick is served by the pass that follows, and
        // the manager can pick up its result in the next frame's tick at the earliest.
        loader().Update(1.0f / 60.0f);
        if (threadServes) loader().LoadThreadPass();
    }
    // Frames until the queue is empty; the number of frames taken.
    int RunQueue(int limit = 200) {
        int frames = 0;
        // The limit ends the loop when a job never finishes, so a stuck queue shows up as a failed
        // expectation in the caller rather than a hang.
        while (loader().GetCurLoadQueueCount() > 0 && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }
    // Returns a copy made under the lock, since the real loader thread may still be adding
    // entries.
    std::vector<std::string> Reads() {
        std::lock_guard<std::mutex> lock(readsMutex_);
        return reads_;
    }

    PngManager& store() { return *PngManager::m_Instance(); }
    ThreadLoadManager& loader() { return *ThreadLoadManager::m_Instance(); }

    testing_support::TempDir temp_;
    std::mutex readsMutex_;
    std::vector<std::string> reads_;
    std::atomic<int> throwsLeft_{0};
};

// One run of the step test: whether the picture has a mask file, and the reads expected in order.
// The name becomes the test's suffix.
struct StepCase {
    const char* name;
    bool withMask;
    std::vector<std::string> reads;
};

class LoaderSteps : public Loader, public ::testing::WithParamInterface<StepCase> {};

// Follows one job through its whole life, with and without a coloured layer. Both take the same
// six frames: a missing mask saves a read but no step.
TEST_P(LoaderSteps, OneStepAFrameThenTheCellsAreTold) {
    const StepCase& c = GetParam();
    PNGPacket& p = AddPicture(7, 12, c.withMask);
    loader().AddLoadEvent(7, nullptr, nullptr);
    ASSERT_EQ(loader().GetCurLoadQueueCount(), 1);
    // Five steps and the finishing frame.
    for (int frame = 1; frame <= 5; ++frame) {
        Frame();
        // Neither the loader's set nor the packet's flag may turn true early, or a cell could show
        // a thumbnail that is only half made.
        EXPECT_FALSE(loader().CheckIsHaveLoad(7)) << "frame " << frame;
        EXPECT_FALSE(p.isHaveLoaded);
    }
    Frame();
    EXPECT_TRUE(loader().CheckIsHaveLoad(7));
    EXPECT_TRUE(p.isHaveLoaded);
    EXPECT_EQ(loader().GetCurLoadQueueCount(), 0);
    EXPECT_EQ(Reads(), c.reads);
    ASSERT_TRUE(p.gray);
    // The pool hands out 40 x 40 textures when it has none of its own, so a width of 12 shows that
    // decoding resized it.
    EXPECT_EQ(p.gray->width(), 12) << "the pooled texture takes the image's size";
    EXPECT_TRUE(p.graySprite);
    // Set when there is no mask to show, hence the inverse of withMask.
    EXPECT_EQ(p.ParseMaskFlag, !c.withMask);
    EXPECT_EQ(static_cast<bool>(p.mask), c.withMask);
    EXPECT_EQ(static_cast<bool>(p.maskSprite), c.withMask);
    if (c.withMask) {
        EXPECT_NEAR(p.mask->GetPixel(3, 3).r, 30.0f / 255.0f, 1e-6f);
    }
    // An empty queue: no current job, the thread finds nothing to do.
    Frame();
    EXPECT_EQ(loader().cuLoadPacket, nullptr);
    // The read count is unchanged after the extra frame, so the finished request was not served a
    // second time.
    EXPECT_EQ(Reads().size(), c.reads.size());
}

// The empty prefix leaves the suite's name bare, and the generator names each case by its own
// field instead of an index; such names must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(, LoaderSteps,
                         ::testing::Values(StepCase{"WithMask", true, {"7 gray", "7 mask"}},
                                           StepCase{"WithoutMask", false, {"7 gray"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Loader, AWaitingReadHoldsUpTheQueueAndJobsRunInOrder) {
    PNGPacket& a = AddPicture(1);
    PNGPacket& b = AddPicture(2);
    loader().AddLoadEvent(1, nullptr, nullptr);
    loader().AddLoadEvent(2, nullptr, nullptr);
    loader().AddLoadEvent(1, nullptr, nullptr);
    EXPECT_EQ(loader().LoadQueue, (std::vector<int>{1, 2})) << "one job per id";
    // Ten frames are more than the six a served job needs, so the job is held up by the unanswered
    // read and not by a lack of ticks. Picture 2 can't overtake it, as one job runs at a time.
    for (int i = 0; i < 10; ++i) Frame(false);
    EXPECT_EQ(loader().curThreadId, ThreadLoadManager::RequestGray);
    EXPECT_EQ(loader().LoadQueue.front(), 1);
    EXPECT_FALSE(a.isHaveLoaded);
    RunQueue();
    EXPECT_TRUE(a.isHaveLoaded);
    EXPECT_TRUE(b.isHaveLoaded);
    EXPECT_EQ(Reads(), (std::vector<std::string>{"1 gray", "2 gray"}));
    // Asked for while loaded: no job.
    a.isHaveLoaded = false;
    // The id is still in the loader's loaded set, so the call only puts the packet's flag back to
    // true and queues nothing.
    loader().AddLoadEvent(1, nullptr, nullptr);
    EXPECT_EQ(loader().GetCurLoadQueueCount(), 0);
    EXPECT_TRUE(a.isHaveLoaded);
}

// A thumbnail's life by its count: RemoveAndCheck takes one use off and returns true only when
// that was the last, which tells the caller to release the textures. Here 2 goes to 1 (false,
// still loaded), then 1 to 0 (true, out of the loaded set).
TEST_F(Loader, UseCountsReleaseOnlyOnTheLastUse) {
    PNGPacket& p = AddPicture(3);
    // The count must stay at 0 here; going to -1 would make a later use count wrong.
    EXPECT_FALSE(loader().RemoveAndCheck(3)) << "not loaded: nothing changes";
    EXPECT_EQ(p.useCount, 0);
    loader().AddLoadEvent(3, nullptr, nullptr);
    RunQueue();
    // The cells' rows count their uses; two here.
    p.useCount = 1;
    loader().AddUseCount(3);
    EXPECT_EQ(p.useCount, 2);
    EXPECT_FALSE(loader().RemoveAndCheck(3));
    EXPECT_TRUE(loader().CheckIsHaveLoad(3));
    EXPECT_TRUE(loader().RemoveAndCheck(3));
    EXPECT_FALSE(loader().CheckIsHaveLoad(3));
    EXPECT_EQ(p.useCount, 0);
    // Released textures go to the pools and the next job takes them again.
    eng::Texture2D* gray = p.gray.get();
    // RemoveAndCheck only updates the books; this call is what gives the textures back.
    p.RealeasePNG();
    EXPECT_FALSE(p.gray);
    loader().AddLoadEvent(3, nullptr, nullptr);
    RunQueue();
    // Compared by address: the same object comes back, not merely one of the same size.
    EXPECT_EQ(p.gray.get(), gray);
}

// Masks and plain textures are pooled apart. GetAimTexture needs the exact width and makes a new
// texture otherwise, while GetNormalTexture takes whatever plain texture is pooled, as decoding
// resizes it anyway.
TEST_F(Loader, PoolsHandOutByWidth) {
    ThreadLoadManager& m = loader();
    // With nothing pooled yet, this shows the defaults of a newly made texture. The test keeps it
    // and never pools it, so it can't turn up in the later calls.
    auto fresh = m.GetNormalTexture();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->width(), 40);
    EXPECT_EQ(fresh->height(), 40);
    EXPECT_EQ(fresh->format(), eng::TextureFormat::ARGB32);
    EXPECT_EQ(fresh->filterMode(), eng::FilterMode::Point);

    auto mask32 = eng::Texture2D::Create(32, 32);
    m.AddMask(mask32);
    m.AddMask(nullptr);
    auto mask64 = m.GetAimTexture(64);
    ASSERT_TRUE(mask64);
    EXPECT_EQ(mask64->width(), 64) << "a pool of a smaller size is not used";
    EXPECT_NE(mask64, mask32);
    // The request for 64 left the pool of 32 untouched, so the mask added earlier is still there.
    EXPECT_EQ(m.GetAimTexture(32), mask32);
    EXPECT_NE(m.GetAimTexture(32), mask32) << "the pool is empty again";

    // Plain pools in the order their widths were first pooled; the last pushed comes first.
    auto w20a = eng::Texture2D::Create(20, 20);
    auto w10 = eng::Texture2D::Create(10, 10);
    auto w20b = eng::Texture2D::Create(20, 20);
    m.AddTexture(w20a);
    m.AddTexture(w10);
    m.AddTexture(w20b);
    m.AddTexture(nullptr);
    // The second texture of width 20 joins the existing pool without adding a key. The pools are
    // therefore 20: {w20a, w20b} and 10: {w10}, which are emptied in the order w20b, w20a, w10;
    // the fourth call finds nothing and makes a new 40.
    EXPECT_EQ(m.textureBackKey, (std::vector<int>{20, 10}));
    EXPECT_EQ(m.GetNormalTexture(), w20b);
    EXPECT_EQ(m.GetNormalTexture(), w20a);
    EXPECT_EQ(m.GetNormalTexture(), w10);
    EXPECT_EQ(m.GetNormalTexture()->width(), 40);
}

// At most 15 pictures keep their parsed data, the oldest registered going first. Ids 101 to 115
// fill the list; 116 pushes out 101 and leaves 102 to 116.
TEST_F(Loader, TheSixteenthParsedPictureReleasesTheFirst) {
    testing_support::LogCapture log;
    std::vector<PNGPacket*> records;
    for (int id = 101; id <= 116; ++id) {
        store().SetConfig(id, 1, 0, 0, 1, "u", 0);
        PNGPacket* p = store().GetPNGPacket(id);
        p->isParseData = true;
        // Width 5 differs from the 40 of a newly made texture, so the pool check further down can
        // recognise it.
        p->trueColor = eng::Texture2D::Create(5, 5);
        records.push_back(p);
    }
    for (int i = 0; i < 15; ++i) loader().AddParseItem(*records[static_cast<std::size_t>(i)]);
    loader().AddParseItem(*records[0]);
    // The order is that of first registration, not of last use: 101 stays at the front and is
    // still the next to go.
    EXPECT_EQ(loader().ParseQueue.front(), 101) << "registering again does not move it";
    EXPECT_FALSE(log.contains("Remove Parse Info"));
    loader().AddParseItem(*records[15]);
    EXPECT_TRUE(log.contains("Remove Parse Info :101"));
    EXPECT_FALSE(records[0]->isParseData);
    EXPECT_FALSE(records[0]->trueColor);
    EXPECT_TRUE(records[1]->isParseData);
    EXPECT_EQ(loader().ParseQueue.size(), 15u);
    EXPECT_EQ(loader().ParseQueue.front(), 102);
    EXPECT_EQ(loader().GetNormalTexture()->width(), 5) << "the true-colour texture went to the pool";

    // Index 5 is picture 106, in the middle of the list: a forced delete works at any position and
    // clears both the queue and the map, taking the count from 15 to 14.
    loader().ForceDeleteParseInfo(*records[5]);
    EXPECT_FALSE(records[5]->isParseData);
    EXPECT_EQ(loader().ParseMap.count(106), 0u);
    EXPECT_EQ(loader().ParseQueue.size(), 14u);
}

// Three kinds of damage in one queue: picture 4 has no grey file, 5 has three bytes that are no
// PNG, and 6 has a good grey image with an unreadable mask. The first two end without a thumbnail,
// the third is shown in grey, and none may block the job behind it.
TEST_F(Loader, AFailedReadEndsItsJobWithoutAThumbnailAndTheQueueGoesOn) {
    testing_support::LogCapture log;
    PNGPacket& broken = AddPicture(4);
    PNGPacket& damaged = AddPicture(5);
    PNGPacket& good = AddPicture(6, 8, true);
    eng::Files::removeFile(PNGPacket::FolderOf(4, 0) / "gray.png");
    ASSERT_TRUE(eng::Files::writeBytes(PNGPacket::FolderOf(5, 0) / "gray.png", std::vector<std::uint8_t>{1, 2, 3}));
    ASSERT_TRUE(eng::Files::writeBytes(PNGPacket::FolderOf(6, 0) / "mask.png", std::vector<std::uint8_t>{9}));
    for (int id : {4, 5, 6}) loader().AddLoadEvent(id, nullptr, nullptr);
    // One run serves all three jobs, so a failed job that stayed at the front would keep picture 6
    // from loading.
    RunQueue();
    EXPECT_FALSE(broken.isHaveLoaded);
    EXPECT_FALSE(damaged.isHaveLoaded);
    EXPECT_FALSE(broken.gray);
    EXPECT_FALSE(damaged.gray);
    EXPECT_FALSE(loader().CheckIsHaveLoad(4));
    EXPECT_TRUE(log.contains("thumbnail of picture 4 not made"));
    EXPECT_TRUE(log.contains("thumbnail of picture 5 not made"));
    // A bad colour layer still leaves the grey thumbnail.
    EXPECT_TRUE(good.isHaveLoaded);
    EXPECT_TRUE(good.graySprite);
    EXPECT_FALSE(good.mask);
    EXPECT_TRUE(log.contains("thumbnail of picture 6 shown without its colours"));
    // Asked for again, a failed picture is not read again.
    loader().AddLoadEvent(4, nullptr, nullptr);
    // Reads() below still lists picture 4 once, so a lasting fault doesn't cost a disk read each
    // time a cell comes into view.
    EXPECT_EQ(loader().GetCurLoadQueueCount(), 0);
    EXPECT_EQ(Reads(), (std::vector<std::string>{"4 gray", "5 gray", "6 gray", "6 mask"}));
    // Nothing leaked: the failed jobs' texture went back to the pool and the next job took it.
    EXPECT_EQ(loader().textureBackList.at(40).GetCount(), 0);
    // The mask texture was taken at the grey image's width of 8, and went back to the pool of that
    // width when its decoding failed.
    EXPECT_EQ(loader().maskBackList.at(8).GetCount(), 1);
}

// A grey image or coloured layer of another size (cut, or left by another picture) is not shown stretched:
// the grey image is made again from the source, as a lost one is, and the layer counts as missing. Both
// through a job and decoded at once.
TEST_F(Loader, ImagesOfAnotherSizeAreNotShownAsTheyAre) {
    // The source true.png is 8 x 8 in each case, so 8 is the right side for both images; a
    // maskSide of 0 means no mask file at all.
    struct Case {
        const char* what;
        int graySide;
        int maskSide;
    };
    const std::vector<Case> cases = {
        {"grey image larger than the source", 12, 0},
        {"grey image smaller than the source", 4, 8},
        {"layer larger than the grey image", 8, 16},
        {"layer smaller than the grey image", 8, 2},
    };
    int id = 40;
    for (const Case& c : cases) {
        // Each way of loading gets its own picture, ids 41 to 48 over the eight rounds, because a
        // thumbnail already loaded would be skipped the second time.
        for (bool atOnce : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (atOnce ? ", decoded at once" : ", through a job"));
            testing_support::LogCapture log;
            PNGPacket& p = AddPicture(++id, 8, c.maskSide > 0);
            const auto folder = PNGPacket::FolderOf(id, 0);
            ASSERT_TRUE(eng::Files::writeBytes(folder / "true.png", SquarePng(8, 200)));
            // Replaces the 8 x 8 file AddPicture wrote. In the cases with a wrong layer the side
            // is 8 again, so there only the mask is at fault.
            ASSERT_TRUE(eng::Files::writeBytes(folder / "gray.png", SquarePng(c.graySide, 128)));
            if (c.maskSide > 0) {
                ASSERT_TRUE(eng::Files::writeBytes(folder / "mask.png", SquarePng(c.maskSide, 30)));
            }
            if (atOnce) {
                // Decodes before it returns, so this branch needs no frames.
                loader().MainThreadLoadGrayAndMask(id, 0);
            } else {
                loader().AddLoadEvent(id, nullptr, nullptr);
                RunQueue();
            }
            ASSERT_TRUE(loader().CheckIsHaveLoad(id));
            ASSERT_TRUE(p.gray);
            EXPECT_EQ(p.gray->width(), 8);
            EXPECT_EQ(p.gray->height(), 8);
            const auto onDisk = eng::codec::readPngSize(*eng::Files::readBytes(folder / "gray.png"));
            ASSERT_TRUE(onDisk);
            EXPECT_EQ(onDisk->width, 8) << "the grey image on disk is whole again";
            if (c.graySide != 8) {
                EXPECT_TRUE(eng::Files::isFile(folder / "gray.png.bad")) << "the damaged one is kept aside";
                // The source has grey 200 and the damaged file 128. The exact result of the
                // conversion isn't checked, only that the old pixels are gone.
                EXPECT_NE(p.gray->GetPixel(1, 1).r, 128.0f / 255.0f) << "made from the source, not the damaged one";
            }
            // The layer is measured against the grey image as repaired: with sides 4 and 8 the
            // grey image is remade at 8, so the mask of 8 fits and is kept, while masks of 16 and
            // 2 are dropped.
            if (c.maskSide > 0 && c.maskSide != 8) {
                EXPECT_FALSE(p.mask);
                EXPECT_FALSE(p.maskSprite);
                EXPECT_TRUE(log.contains("shown without its colours"));
            } else if (c.maskSide > 0) {
                ASSERT_TRUE(p.mask);
                EXPECT_EQ(p.mask->width(), 8);
            }
        }
    }
}

// Loading at once adds the use itself, unlike a queued job, whose uses are counted by the rows. A
// second call must therefore not count again, or the thumbnail would never reach zero and be
// released.
TEST_F(Loader, DecodingAtOnceCountsOneUseAndSkipsWhatIsThere) {
    testing_support::LogCapture log;
    PNGPacket& p = AddPicture(100001, 10, true);
    PNGPacket& queued = AddPicture(100002);
    store().SetConfig(100003, 1, 0, 0, 1, "u", 0);  // files not downloaded
    loader().MainThreadLoadGrayAndMask(100001, 0);
    EXPECT_TRUE(loader().CheckIsHaveLoad(100001));
    EXPECT_EQ(p.useCount, 1);
    EXPECT_FALSE(p.isHaveLoaded) << "the row that finds it sets that";
    ASSERT_TRUE(p.gray && p.mask && p.graySprite && p.maskSprite);
    // No request may be left behind, or the loader thread would serve a read that nobody waits
    // for.
    EXPECT_EQ(loader().curThreadId, ThreadLoadManager::RequestNone);
    loader().MainThreadLoadGrayAndMask(100001, 0);
    EXPECT_EQ(p.useCount, 1) << "already loaded: skipped";
    loader().AddLoadEvent(100002, nullptr, nullptr);
    // No frame runs in this test, so the job is still waiting at this point. Decoding here as well
    // would make the same textures twice.
    loader().MainThreadLoadGrayAndMask(100002, 0);
    EXPECT_FALSE(queued.gray) << "queued: the job decodes it";
    EXPECT_EQ(queued.useCount, 0);
    loader().MainThreadLoadGrayAndMask(100003, 0);
    EXPECT_TRUE(log.contains("thumbnail of picture 100003 not made"));
    EXPECT_FALSE(loader().CheckIsHaveLoad(100003));
}

// Here the real thread does the reads and the test only ticks the manager, as the game does. The
// single throw hits picture 1, the first in the queue, so recovery has to happen with two jobs
// still waiting.
TEST_F(Loader, TheLoaderThreadServesJobsAndIsRestartedWhenItEnds) {
    testing_support::LogCapture log;
    for (int id = 1; id <= 3; ++id) AddPicture(id, 8, id == 2);
    // Set before Init starts the thread, so the first read is sure to see it.
    throwsLeft_ = 1;
    ASSERT_TRUE(loader().Init({}));
    EXPECT_TRUE(log.contains("loadThread before start isAlive:False"));
    EXPECT_TRUE(log.contains("loadThread after start isAlive:True"));
    for (int id = 1; id <= 3; ++id) loader().AddLoadEvent(id, nullptr, nullptr);
    // The first read throws: the thread ends, the job ends without a thumbnail, a new thread serves the rest.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool restarted = false;
    while (loader().GetCurLoadQueueCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        loader().Update(1.0f / 60.0f);
        restarted = restarted || log.contains("Restart LoadThread");
        // Gives the loader thread time to run between ticks instead of spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(restarted);
    EXPECT_EQ(loader().GetCurLoadQueueCount(), 0);
    EXPECT_FALSE(store().GetPNGPacket(1)->isHaveLoaded);
    EXPECT_TRUE(store().GetPNGPacket(2)->isHaveLoaded);
    EXPECT_TRUE(store().GetPNGPacket(2)->maskSprite);
    EXPECT_TRUE(store().GetPNGPacket(3)->isHaveLoaded);
    const std::vector<std::string> reads = Reads();
    // Reads are recorded before they throw, so a count of one means that the new thread did not
    // try picture 1 again.
    EXPECT_EQ(std::count(reads.begin(), reads.end(), "1 gray"), 1) << "the failed read is not repeated";
}

}  // namespace
