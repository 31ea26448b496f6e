// The band threads' pool: every job of a run runs once, all of them before the run returns, whether the
// workers were awake, asleep or called awake by a recording, and whichever thread runs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/raster_queue.h"
#include "engine/render/rasterizer.h"

namespace {

namespace raster = eng::raster;

class BandPool : public ::testing::Test {
protected:
    void SetUp() override { threads_ = raster::bandThreads(); }
    void TearDown() override { raster::setBandThreads(threads_); }

private:
    int threads_ = 1;
};

// Runs of varied sizes, back to back and after pauses long enough for the workers to fall asleep; a job
// that ran twice, not at all, or was still running when its run returned is reported with the run's
// number. The jobs live on the stack of their run only, so a worker that touched a run after it returned
// reads a dead frame (caught by the sanitizer build).
std::string checkRuns(int runs, int seed) {
    for (int r = 0; r < runs; ++r) {
        const int count = 2 + (r * 7 + seed) % 61;
        std::vector<std::atomic<int>> hits(static_cast<size_t>(count));
        std::atomic<int> running{0};
        const std::function<void(int)> job = [&](int i) {
            running.fetch_add(1);
            // Some jobs last long enough for latecomers to find the run still going.
            if ((i + r) % 5 == 0) {
                const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(20);
                while (std::chrono::steady_clock::now() < until) {
                }
            }
            hits[static_cast<size_t>(i)].fetch_add(1);
            running.fetch_sub(1);
        };
        raster::runJobs(count, job);
        if (running.load() != 0) return "a job still ran after run " + std::to_string(r);
        for (int i = 0; i < count; ++i)
            if (hits[static_cast<size_t>(i)].load() != 1)
                return "job " + std::to_string(i) + " of run " + std::to_string(r) + " ran " +
                       std::to_string(hits[static_cast<size_t>(i)].load()) + " times";
        if (r % 37 == (seed % 37)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return {};
}

TEST_F(BandPool, EveryJobRunsOnceBeforeItsRunReturns) {
    for (int threads : {2, 3, 8, 16}) {
        raster::setBandThreads(threads);
        EXPECT_EQ(checkRuns(300, threads), "") << threads << " threads";
    }
}

// One thread records large frames, so that the pool is called awake for them while another runs jobs
// of its own, and a third changes the number of threads (a new pool) now and then.
TEST_F(BandPool, RunsFromSeveralThreadsWithRecordingsAndNewPoolsKeepEveryJob) {
    raster::setBandThreads(4);
    std::atomic<bool> done{false};
    std::thread drawer([&] {
        eng::FrameBuffer fb(1080, 1920);
        raster::Paint paint;
        paint.clip = {0, 0, 1080, 1920};
        for (int f = 0; !done.load(); ++f) {
            fb.clear({10, 20, 30, 255});
            for (int k = 0; k < 20; ++k)
                raster::rect(fb, 10.0f * k, 7.0f * k, 10.0f * k + 300, 7.0f * k + 900, 0, 0, 1, 1,
                             {200, 100, 50, 128}, paint);
            (void)fb.pixel(f % 1080, 5);  // runs the list
        }
    });
    std::string a, b;
    std::thread other([&] { a = checkRuns(400, 1); });
    std::thread resizer([&] {
        for (int k = 0; k < 6 && !done.load(); ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            raster::setBandThreads(2 + k % 3 * 3);
        }
    });
    b = checkRuns(400, 2);
    other.join();
    done.store(true);
    resizer.join();
    drawer.join();
    EXPECT_EQ(a, "");
    EXPECT_EQ(b, "");
}

}  // namespace
