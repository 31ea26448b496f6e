#pragma once
// Renders cameras into PNG files: the share image "share.png" in the persistent data folder, which the
// native share operations send, and album copies in the album folder, which the native album receives.
//
// A capture renders the given cameras in list order into one off-screen target of the rectangle's size
// (the watermark camera comes last, so its canvas lies over the scene), reads the rectangle back into an
// RGB image, points the cameras back at their own targets and writes the image as PNG, replacing the file
// in one step (album copies also synced to disk; the share image, made again for every share, not). A depth
// of 0 or below (the 2D board passes -1) means no depth buffer. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/device.h"
#include "engine/render/texture.h"
#include "game/frame/BaseManager.h"

namespace eng {
class Camera;
}

class ScreenShotManager : public BaseManager<ScreenShotManager> {
public:
    ScreenShotManager() = default;

    std::string mFileName = "share.png";
    // Full path of the share image; empty until computed.
    std::string mFullPicPath;

    bool Init(const ObjectList& pParas) override;
    std::string GetPictureSavePath();
    // What the share operations hand to the native side.
    std::string GetPicturePath();
    // On iOS the native side looks in its own folder, so it gets the bare name.
    static std::string PicturePathFor(eng::RuntimePlatform platform, const std::string& fileName,
                                      const std::string& fullPath);

    // Both write their file and hand back the image they made, a scratch image that the next capture
    // overwrites (the file is what callers use); null when nothing could be rendered.
    std::shared_ptr<eng::Texture2D> CaptureCamera(eng::Rect rect, int depth, const std::vector<eng::Camera*>& cameras);
    std::shared_ptr<eng::Texture2D> CaptureCameraToAlbum(eng::Rect rect, const std::string& pngName, int depth,
                                                         const std::vector<eng::Camera*>& cameras);

private:
    std::shared_ptr<eng::Texture2D> Render(eng::Rect rect, int depth, const std::vector<eng::Camera*>& cameras);
    // The share image is made again for every share; album copies last.
    static void Write(const eng::Texture2D& image, const std::string& path, bool lasting);

    // Kept between captures, so that a capture does not map a fresh screen-size image each time.
    std::shared_ptr<eng::Texture2D> scratch_;
};
