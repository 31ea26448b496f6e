#pragma once
// Draws canvases into the frame through render's layer passes (installed by installUi): overlay
// canvases in the overlay pass over every camera, camera canvases right after their camera rendered.
// Each graphic's mesh is transformed to target pixels, coloured by tint x canvas-group alpha, clipped
// by the masks above it and drawn with Renderer2D in canvas order.
namespace eng {

struct RenderContext;

class UiRenderer {
public:
    static void drawOverlay(RenderContext& ctx);
    static void drawForCamera(RenderContext& ctx);
    // Adds the two layer passes once per process.
    static void installPasses();
};

}  // namespace eng
