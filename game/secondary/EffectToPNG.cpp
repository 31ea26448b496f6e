/*
 * Records in a loop of one capture per frame: Start prepares the folder, the fixed frame rate and
 * a disabled clone of the main camera, and each Update starts a Capture that finishes at the end
 * of that frame. Capture renders the clone twice through RenderOver, combines the two images and
 * writes the result. Once currentIndex reaches frameCount, Update tears everything down, and
 * OnDestroy gives the frame rate back.
 */
#include "game/secondary/EffectToPNG.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"

void effectToPNG::Start() {
    eng::Time::captureFramerate = frameRate;
    realFolder = (std::filesystem::path(folder) / gameObject()->name()).string();
    if (!eng::Files::createDirectories(realFolder)) eng::Log::error("effectToPNG: no folder " + realFolder);
    originalTimeScale_ = eng::Time::timeScale;
    eng::Camera* main = eng::Camera::main();
    if (!main) {
        eng::Log::error("effectToPNG: no main camera to record");
        return;
    }
    eng::Transform* t = main->gameObject()->transform();
    // The main camera itself is moved, before it is cloned, so the clone starts from the new
    // place. An exact zero vector counts as not set.
    if (cameraPosition != eng::Vec3()) t->setPosition(cameraPosition);
    if (cameraRotation != eng::Vec3()) t->setEulerAngles(cameraRotation);
    eng::GameObject* clone = eng::GameObject::Instantiate(main->gameObject());
    eng::Camera* cam = clone ? clone->GetComponent<eng::Camera>() : nullptr;
    // The clone renders only when asked, not to the screen every frame.
    if (cam) cam->setEnabled(false);
    exportCamera_ = eng::Ref<eng::Camera>(cam);
    currentIndex = 0;
}

void effectToPNG::Update() {
    // Without a main camera Start leaves exportCamera_ empty, and nothing is recorded.
    if (finished_ || !exportCamera_) return;
    if (currentIndex < frameCount) {
        StartCoroutine(Capture());
        return;
    }
    // Keeps a further Update from tearing down a second time.
    finished_ = true;
    eng::Destroy(exportCamera_->gameObject());
    eng::Destroy(gameObject());
    eng::Log::info("Finish");
}

// The fixed step belongs to the recording: the game runs on real time again without it.
void effectToPNG::OnDestroy() { eng::Time::captureFramerate = 0; }

std::shared_ptr<eng::Texture2D> effectToPNG::RenderOver(eng::Color background, int width, int height) {
    eng::Camera* cam = exportCamera_.get();
    if (!cam) return nullptr;
    auto target = eng::RenderTexture::GetTemporary(width, height, 24);
    auto image = eng::Texture2D::Create(width, height, eng::TextureFormat::RGBA32);
    if (!target || !image) {
        if (target) eng::RenderTexture::ReleaseTemporary(target);
        return nullptr;
    }
    cam->clearFlags = eng::CameraClearFlags::SolidColor;
    cam->backgroundColor = background;
    cam->setTargetTexture(target);
    cam->Render();
    eng::RenderTexture* before = eng::RenderTexture::active();
    // ReadPixels takes its pixels from the active render texture. The previous one is put back,
    // and the camera let go of the target, before the temporary is released.
    eng::RenderTexture::setActive(target.get());
    image->ReadPixels(eng::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    image->Apply();
    eng::RenderTexture::setActive(before);
    cam->setTargetTexture(nullptr);
    eng::RenderTexture::ReleaseTemporary(target);
    return image;
}

eng::Routine effectToPNG::Capture() {
    // Game time stands still until the last line of the capture, which is reached after failed
    // renders and failed writes as well.
    eng::Time::timeScale = 0.0f;
    co_await eng::WaitEndOfFrame{};
    // Counted before rendering, so files start at 0001 and a failed frame leaves a gap in the
    // numbers instead of being tried again.
    currentIndex += 1;
    char name[32];
    std::snprintf(name, sizeof name, "/%04d.png", currentIndex);
    const std::string file = realFolder + name;
    const int width = eng::Screen::width(), height = eng::Screen::height();
    auto black = RenderOver(eng::Color(0, 0, 0, 1), width, height);
    auto white = RenderOver(eng::Color(1, 1, 1, 1), width, height);
    if (black && white) {
        auto frame = eng::Texture2D::Create(width, height, eng::TextureFormat::RGBA32);
        const std::vector<eng::Color> b = black->GetPixels(), w = white->GetPixels();
        std::vector<eng::Color> out(b.size());
        for (std::size_t i = 0; i < b.size(); ++i) {
            // What the background adds is the part the effect does not cover. Red 0.2 over black
            // and 0.95 over white gives 1 - 0.75 = 0.25; an opaque pixel is equal in both and
            // gives 1, an empty one gives 1 - (1 - 0) = 0.
            const float alpha = 1.0f - (w[i].r - b[i].r);
            out[i] = alpha != 0.0f ? eng::Color(b[i].r, b[i].g, b[i].b, alpha) : eng::Color(0, 0, 0, 0);
        }
        if (frame && frame->SetPixels(out)) {
            frame->Apply();
            if (!eng::Files::writeFileAtomic(file, frame->EncodeToPNG()))
                eng::Log::error("effectToPNG: could not write " + file);
        }
    }
    eng::Time::timeScale = originalTimeScale_;
}

void effectToPNG::registerType() {
    // The strings are the registry's names for the type and its fields. realFolder and
    // currentIndex are left out because Start sets them.
    eng::ComponentRegistry::add<effectToPNG>("effectToPNG")
        .field("folder", &effectToPNG::folder)
        .field("frameRate", &effectToPNG::frameRate)
        .field("frameCount", &effectToPNG::frameCount)
        .field("cameraPosition", &effectToPNG::cameraPosition)
        .field("cameraRotation", &effectToPNG::cameraRotation)
        .field("screenWidth", &effectToPNG::screenWidth)
        .field("screenHeight", &effectToPNG::screenHeight);
}
