#pragma once
// The frame's rendering and the hook other modules use to draw into it.
//
// Contract (what a frame's Phase::Render does, installed by installRender):
//  1. The screen frame buffer follows Screen's size.
//  2. Every enabled camera on an active object renders in ascending depth (ties: enable order) into its
//     target texture or the screen: clear, opaque meshes, sprites and transparent meshes, then every
//     AfterCamera layer pass with a context naming that camera, then OnPostRender of the camera's
//     object's components. Camera::Render() does the same for one camera outside the frame.
//  3. Every Overlay layer pass, once, with a context for the whole screen and no camera: screen-space
//     overlay canvases draw their graphics here, in their own order (sibling order), over all cameras.
// Passes of one stage run in ascending `order`, ties in registration order. A pass that throws is
// logged and the frame goes on. Passes are global to the process (not tied to one World); a module
// that installs one removes it by id when it is done.
#include <functional>

#include "engine/core/math.h"
#include "engine/render/frame_buffer.h"

namespace eng {

class Camera;
class World;

enum class PassStage { AfterCamera, Overlay };

struct RenderContext {
    FrameBuffer& target;
    Camera* camera = nullptr;  // null in the overlay
    bool toScreen = true;      // the target is the screen frame buffer
    Rect pixelRect;            // the camera's viewport in target pixels; the whole target in the overlay
    Mat4 viewProjection;       // world to clip space (the overlay: pixels to clip space)

    // World point to target pixels (x, y) and distance in front of the camera (z).
    Vec3 worldToPixel(Vec3 world) const;
};

class RenderPipeline {
public:
    using LayerPass = std::function<void(RenderContext&)>;

    // Returns an id for removeLayerPass.
    static int addLayerPass(PassStage stage, LayerPass pass, int order = 0);
    static void removeLayerPass(int id);

    // One whole frame of rendering for `world` (what the installed hook runs).
    static void renderFrame(World& world);
    // One camera into its target, with its passes and OnPostRender.
    static void renderCamera(Camera& camera);

    // The context of the camera being rendered (for eng::GL and passes), or null outside a render.
    static RenderContext* currentContext();

    // With `on`, a frame that would look as the last one drawn is not drawn (the window runner; off by
    // default, so every frame is drawn). A frame is drawn when Redraw's count or signature moved since the
    // last frame drawn, while a fade runs, once more after a frame that changed (targets drawn later in
    // a frame show there one frame late), and always while the last frame drawn had world renderers or
    // immediate-mode drawing, whose looks lie in fields no setter sees.
    static void setDrawOnlyChanges(bool on);
    // Whether the last renderFrame drew.
    static bool frameDrawn();
    // A check for tests: frames left out are drawn all the same and compared with the last frame drawn;
    // the count of those that differed.
    static void setVerifySkips(bool on);
    static int skipMismatches();
};

// Installs the Phase::Render hook of `world` that runs renderFrame. Returns the hook id.
int installRender(World& world);
// Registers Camera, SpriteRenderer, MeshFilter and MeshRenderer with their fields, and the asset loaders
// for ".png", ".sprite.png", ".atlas.json" and ".mat.json". Calling it twice is harmless.
void registerRenderComponents();
void registerRenderAssetLoaders();

}  // namespace eng
