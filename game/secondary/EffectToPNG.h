#pragma once
// A developer tool that records a scene effect as numbered transparent PNG frames, one a frame at a fixed
// capture rate; no code adds it to a scene. Each frame renders a clone of the main camera twice, over
// black and over white, and takes a pixel's alpha from how much the white showed through
// (1 - (white.r - black.r)); the colour is the one over black where alpha is above 0. Frames are named
// "<folder>/<object name>/0001.png" on. After frameCount frames the tool removes the clone and itself.
#include <string>

#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"

class effectToPNG : public eng::Component {
public:
    std::string folder = "D://PNG_Animations";
    int frameRate = 25;
    int frameCount = 100;
    // Zero: the main camera stays where it is.
    eng::Vec3 cameraPosition;
    eng::Vec3 cameraRotation;
    // Not read.
    int screenWidth = 960;
    int screenHeight = 640;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    std::string realFolder;
    int currentIndex = 0;

    static void registerType();

private:
    eng::Routine Capture();
    // One render of the export camera over `background`, read back; null when nothing could be rendered.
    std::shared_ptr<eng::Texture2D> RenderOver(eng::Color background, int width, int height);

    eng::Ref<eng::Camera> exportCamera_;
    float originalTimeScale_ = 1.0f;
    bool finished_ = false;
};
