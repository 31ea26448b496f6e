#pragma once
// Device cameras, stood in for by picture files: the back camera shows the PNG and JPEG files of
// <source>/back, the front camera those of <source>/front, in name order, one picture after another
// every frameInterval seconds of update() time. A camera whose folder holds no readable picture shows
// a plain grey frame at the requested size, so the feed always delivers pixels while it plays.
// <source> is DataFolders::device()/camera unless set.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/codec/image.h"

namespace eng {

struct CameraDevice {
    std::string name;
    bool isFrontFacing = false;
};

class CameraFeed {
public:
    // Back camera first, as phones list them; tests may set another list.
    static std::vector<CameraDevice> devices();
    static void setDevices(std::vector<CameraDevice> devices);
    static void setSourceFolder(const std::filesystem::path& folder);  // empty: the default

    // An unknown device name selects the first device.
    CameraFeed(std::string deviceName, int requestedWidth, int requestedHeight);

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    void update(float dt);
    void setFrameInterval(float seconds) { frameInterval_ = seconds > 0 ? seconds : 0; }

    const std::string& deviceName() const { return device_.name; }
    bool isFrontFacing() const { return device_.isFrontFacing; }
    // The delivered frame; before the first play, the requested size and no pixels.
    int width() const;
    int height() const;
    const codec::Image* frame() const { return playing_ && frame_.valid() ? &frame_ : nullptr; }
    // The file the current frame came from; empty for the grey frame.
    const std::string& framePath() const { return framePath_; }

private:
    void loadFrame();
    std::filesystem::path folder() const;

    CameraDevice device_;
    int requestedWidth_;
    int requestedHeight_;
    bool playing_ = false;
    float frameInterval_ = 0;  // 0: the first picture stays
    float sinceFrame_ = 0;
    std::size_t frameIndex_ = 0;
    codec::Image frame_;
    std::string framePath_;
};

}  // namespace eng
