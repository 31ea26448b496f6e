/*
 * Plays the pictures of a folder as if they were camera frames. The constructor picks a device,
 * whose facing selects the "front" or "back" subfolder; play loads a frame at once, and update
 * counts time and loads the next one when the interval has passed. The device list and source
 * folder are shared by all feeds under gMutex, while the frame state belongs to each feed and is
 * not locked.
 */
#include "engine/platform/camera_feed.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/codec/image_file.h"
#include "engine/core/log.h"
#include "engine/platform/data_folders.h"
#include "engine/platform/files.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxSide = 4096;

std::mutex gMutex;
std::vector<CameraDevice> gDevices = {{"Back Camera", false}, {"Front Camera", true}};
fs::path gSource;

bool isPicture(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "png" || ext == "jpg" || ext == "jpeg";
}

// A request of 0 becomes 1, and one of 9000 becomes 4096.
int clampSide(int v) {
    return std::clamp(v, 1, kMaxSide);
}

}  // namespace

std::vector<CameraDevice> CameraFeed::devices() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gDevices;
}

void CameraFeed::setDevices(std::vector<CameraDevice> devices) {
    std::lock_guard<std::mutex> lock(gMutex);
    gDevices = std::move(devices);
}

void CameraFeed::setSourceFolder(const fs::path& folder) {
    std::lock_guard<std::mutex> lock(gMutex);
    gSource = folder;
}

CameraFeed::CameraFeed(std::string deviceName, int requestedWidth, int requestedHeight)
    : requestedWidth_(clampSide(requestedWidth)), requestedHeight_(clampSide(requestedHeight)) {
    // Searches a copy, so the lock is not held meanwhile. An unknown name falls back to the first
    // device; with an empty list the name is kept as a camera that is not front facing.
    const auto list = devices();
    auto it = std::find_if(list.begin(), list.end(), [&](const CameraDevice& d) { return d.name == deviceName; });
    if (it != list.end())
        device_ = *it;
    else if (!list.empty())
        device_ = list.front();
    else
        device_ = {deviceName, false};
}

fs::path CameraFeed::folder() const {
    fs::path source;
    {
        // The lock covers just the copy. The folder is looked up again for each load, so a new
        // source shows with the next frame loaded.
        std::lock_guard<std::mutex> lock(gMutex);
        source = gSource;
    }
    if (source.empty()) source = DataFolders::device() / "camera";
    return source / (device_.isFrontFacing ? "front" : "back");
}

int CameraFeed::width() const {
    return frame_.valid() ? frame_.width : requestedWidth_;
}
int CameraFeed::height() const {
    return frame_.valid() ? frame_.height : requestedHeight_;
}

void CameraFeed::play() {
    if (playing_) return;
    playing_ = true;
    sinceFrame_ = 0;
    loadFrame();
}

void CameraFeed::stop() {
    // The frame and index stay as they are, so a later play starts again from the same index.
    playing_ = false;
}

void CameraFeed::update(float dt) {
    // Written as !(dt > 0) so that NaN is turned away along with zero and negative steps.
    if (!playing_ || frameInterval_ <= 0 || !(dt > 0)) return;
    sinceFrame_ += dt;
    if (sinceFrame_ < frameInterval_) return;
    // The excess is dropped: with an interval of 0.1, a step of 0.35 moves on by one picture, not
    // three.
    sinceFrame_ = 0;
    ++frameIndex_;
    loadFrame();
}

void CameraFeed::loadFrame() {
    std::vector<std::string> pictures;
    const fs::path dir = folder();
    if (auto entries = Files::list(dir))
        for (const auto& e : *entries)
            if (e.isFile && isPicture(e.name)) pictures.push_back(e.name);
    // Try each picture once from the current index; unreadable ones are passed over.
    for (std::size_t tries = 0; tries < pictures.size(); ++tries) {
        // The remainder wraps the index and keeps it valid if the folder has shrunk: index 4 with
        // 3 pictures starts at 1.
        const std::size_t index = (frameIndex_ + tries) % pictures.size();
        const fs::path path = dir / pictures[index];
        auto bytes = Files::readBytes(path);
        if (!bytes) continue;
        codec::ImageLimits limits;
        limits.maxSide = kMaxSide;
        auto image = codec::decodeImage(*bytes, limits);
        if (!image || !image->valid()) {
            Log::warning("CameraFeed: cannot read frame " + path.string());
            continue;
        }
        // Storing the index really used makes the next update move on from this picture, past the
        // unreadable ones before it.
        frameIndex_ = index;
        frame_ = std::move(*image);
        framePath_ = path.string();
        return;
    }
    // With no readable picture the frame becomes opaque grey at the requested size, and the empty
    // path tells it from a real one.
    frame_ = codec::Image::blank(requestedWidth_, requestedHeight_);
    for (std::size_t i = 0; i < frame_.pixels.size(); i += 4) {
        frame_.pixels[i] = frame_.pixels[i + 1] = frame_.pixels[i + 2] = 128;
        frame_.pixels[i + 3] = 255;
    }
    framePath_.clear();
}

}  // namespace eng
