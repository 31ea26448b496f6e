/*
 * Turns a list of cameras into a PNG in two steps that both capture methods share: Render draws
 * and reads back the image, Write encodes and stores it. CaptureCamera writes to the cached share
 * path, CaptureCameraToAlbum to a named file in the album folder. A null result means that
 * rendering failed; a failed write is only logged, and the image is still returned.
 */
#include "game/secondary/ScreenShotManager.h"

#include <cmath>

#include "engine/codec/png.h"
#include "engine/core/log.h"
#include "engine/platform/data_folders.h"
#include "engine/platform/files.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "game/services/SDKManager.h"

bool ScreenShotManager::Init(const ObjectList& pParas) {
    // The path is built once and then kept, so it has to be emptied for a changed mFileName to
    // take effect.
    mFullPicPath.clear();
    GetPictureSavePath();
    BaseManager<ScreenShotManager>::Init(pParas);
    return true;
}

std::string ScreenShotManager::GetPictureSavePath() {
    if (mFullPicPath.empty()) mFullPicPath = (eng::DataFolders::persistent() / mFileName).string();
    return mFullPicPath;
}

std::string ScreenShotManager::GetPicturePath() {
    return PicturePathFor(eng::Device::platform(), mFileName, GetPictureSavePath());
}

std::string ScreenShotManager::PicturePathFor(eng::RuntimePlatform platform, const std::string& fileName,
                                              const std::string& fullPath) {
    return platform == eng::RuntimePlatform::IPhone ? fileName : fullPath;
}

std::shared_ptr<eng::Texture2D> ScreenShotManager::Render(eng::Rect rect, int depth,
                                                          const std::vector<eng::Camera*>& cameras) {
    const float w = std::floor(rect.width), h = std::floor(rect.height);
    // Written as a negated test so that NaN, for which every comparison is false, is refused too.
    // It comes before the casts, because converting a float outside int's range is undefined. A
    // width of 1080.6 becomes 1080, one of 0.5 is refused.
    if (!(w >= 1.0f && h >= 1.0f && w <= eng::Texture::kMaxSide && h <= eng::Texture::kMaxSide)) {
        eng::Log::error("ScreenShotManager: nothing to capture in a rectangle of that size");
        return nullptr;
    }
    const int width = static_cast<int>(w), height = static_cast<int>(h);
    auto target = eng::RenderTexture::GetTemporary(width, height, depth > 0 ? depth : 0);
    if (!target) return nullptr;
    // A rectangle off the origin reads only part of the target: start from a cleared image then.
    if (!scratch_ || scratch_->width() != width || scratch_->height() != height || rect.x != 0.0f || rect.y != 0.0f)
        scratch_ = eng::Texture2D::Create(width, height, eng::TextureFormat::RGB24);
    // Callers share ownership of this image: when a different size replaces scratch_, an image
    // handed out earlier lives on unchanged, while a capture that reuses it overwrites its pixels.
    std::shared_ptr<eng::Texture2D> image = scratch_;
    if (!image) {
        eng::RenderTexture::ReleaseTemporary(target);
        return nullptr;
    }
    std::vector<std::shared_ptr<eng::RenderTexture>> before;
    before.reserve(cameras.size());
    for (eng::Camera* cam : cameras) {
        // Null cameras get an entry as well, so that before and cameras keep matching indices for
        // the restore loop.
        before.push_back(cam ? cam->targetTexture() : nullptr);
        if (!cam) continue;
        cam->setTargetTexture(target);
        cam->Render();
    }
    eng::RenderTexture* read = eng::RenderTexture::active();
    // ReadPixels reads from the active render texture, so the target is made active after the
    // cameras have drawn, and the previous one returns before the target is released.
    eng::RenderTexture::setActive(target.get());
    image->ReadPixels(rect, 0, 0);
    image->Apply();
    for (std::size_t i = 0; i < cameras.size(); ++i)
        if (cameras[i]) cameras[i]->setTargetTexture(before[i]);
    eng::RenderTexture::setActive(read);
    eng::RenderTexture::ReleaseTemporary(target);
    return image;
}

void ScreenShotManager::Write(const eng::Texture2D& image, const std::string& path, bool lasting) {
    // Three channels per pixel, matching the RGB24 format that Render creates; the two have to
    // change together.
    const auto png = eng::codec::encodePng(image.rawData(), image.width(), image.height(), eng::codec::PngChannels::Rgb,
                                           eng::codec::PngEffort::Fast);
    const bool written = png && (lasting ? eng::Files::writeFileAtomic(path, *png) : eng::Files::writeFileReplacing(path, *png));
    if (!written) eng::Log::error("ScreenShotManager: could not write " + path);
}

std::shared_ptr<eng::Texture2D> ScreenShotManager::CaptureCamera(eng::Rect rect, int depth,
                                                                 const std::vector<eng::Camera*>& cameras) {
    auto image = Render(rect, depth, cameras);
    if (image) Write(*image, GetPictureSavePath(), false);
    return image;
}

std::shared_ptr<eng::Texture2D> ScreenShotManager::CaptureCameraToAlbum(eng::Rect rect, const std::string& pngName,
                                                                        int depth,
                                                                        const std::vector<eng::Camera*>& cameras) {
    auto image = Render(rect, depth, cameras);
    if (!image) return nullptr;
    const std::string folder = SDKManager::m_Instance()->GetAlbumUrl();
    // Failing here skips the file but not the image, which has already been rendered.
    if (!eng::Files::createDirectories(folder)) {
        eng::Log::error("ScreenShotManager: no album folder at " + folder);
        return image;
    }
    // No separator is added, so the folder string has to end with its own.
    Write(*image, folder + pngName + ".png", true);
    return image;
}
