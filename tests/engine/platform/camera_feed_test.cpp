/*
 * Checks a camera feed that plays picture files from a folder in place of a real camera. The
 * source folder and device list are set on CameraFeed itself, before a feed is created. A feed
 * then moves from play() through timed update() calls to stop(), and reports the size of the
 * current picture rather than the one asked for.
 */
#include "engine/platform/camera_feed.h"

#include <gtest/gtest.h>

#include "engine/codec/png.h"
#include "engine/platform/files.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

using eng::CameraFeed;
namespace fs = std::filesystem;

// Pixels are four bytes apart, with red first and alpha last. The red value marks a picture so
// that a test can tell which file is showing. The function returns void because the ASSERT macros
// need that.
void writePng(const fs::path& path, int w, int h, std::uint8_t red) {
    auto image = eng::codec::Image::blank(w, h);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = red;
        image.pixels[i + 3] = 255;
    }
    auto bytes = eng::codec::encodePng(image);
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(eng::Files::writeBytes(path, *bytes));
}

TEST(CameraFeed, FramesComeFromPictureFilesInNameOrder) {
    testing_support::TempDir dir;
    CameraFeed::setSourceFolder(dir.path());
    ASSERT_TRUE(eng::Files::createDirectories(dir.path() / "back"));
    writePng(dir.path() / "back" / "1.png", 3, 2, 10);
    ASSERT_TRUE(eng::Files::writeText(dir.path() / "back" / "2.png", "not a png"));
    writePng(dir.path() / "back" / "3.png", 4, 4, 30);

    CameraFeed feed("Back Camera", 100, 100);
    EXPECT_FALSE(feed.isFrontFacing());
    // Until play() there is no frame, and the size is the requested one.
    EXPECT_EQ(feed.frame(), nullptr);
    EXPECT_EQ(feed.width(), 100);
    feed.play();
    ASSERT_NE(feed.frame(), nullptr);
    EXPECT_EQ(feed.width(), 3);
    EXPECT_EQ(feed.height(), 2);
    EXPECT_EQ(feed.frame()->pixel(0, 0)[0], 10);
    EXPECT_EQ(feed.framePath(), (dir.path() / "back" / "1.png").string());

    // The unreadable file is passed over.
    testing_support::LogCapture log;
    feed.setFrameInterval(0.5f);
    // Time adds up over calls: 0.25 is half the interval and keeps the 3 wide picture. The next
    // 0.25 completes it, and that one step skips 2.png and lands on 3.png.
    feed.update(0.25f);
    EXPECT_EQ(feed.width(), 3);
    feed.update(0.25f);
    EXPECT_EQ(feed.width(), 4);
    EXPECT_EQ(feed.frame()->pixel(3, 3)[0], 30);
    EXPECT_TRUE(log.contains("cannot read frame"));
    feed.update(0.5f);
    EXPECT_EQ(feed.width(), 3);  // wraps around

    feed.stop();
    EXPECT_EQ(feed.frame(), nullptr);
}

TEST(CameraFeed, CameraWithoutPicturesShowsGreyAtTheRequestedSize) {
    testing_support::TempDir dir;
    CameraFeed::setSourceFolder(dir.path());
    const auto devices = CameraFeed::devices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_FALSE(devices[0].isFrontFacing);
    EXPECT_TRUE(devices[1].isFrontFacing);

    // A requested height of 0 becomes 1, so the grey picture has at least one row to read.
    CameraFeed feed(devices[1].name, 100, 0);
    EXPECT_TRUE(feed.isFrontFacing());
    feed.play();
    ASSERT_NE(feed.frame(), nullptr);
    EXPECT_EQ(feed.width(), 100);
    EXPECT_EQ(feed.height(), 1);
    EXPECT_EQ(feed.frame()->pixel(50, 0)[1], 128);
    EXPECT_EQ(feed.frame()->pixel(50, 0)[3], 255);
    EXPECT_EQ(feed.framePath(), "");

    // Only a back camera: the feed falls back to it for an unknown name.
    CameraFeed::setDevices({{"Rear", false}});
    // No device is called "Selfie", so name and facing both come from "Rear".
    CameraFeed other("Selfie", 8, 8);
    EXPECT_EQ(other.deviceName(), "Rear");
    EXPECT_FALSE(other.isFrontFacing());
}

}  // namespace
