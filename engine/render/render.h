#pragma once
// engine/render: textures, sprites, materials, meshes, cameras, a software rasteriser, immediate-mode
// drawing, text and render targets. Everything draws into RGBA8 frame buffers with row 0 at the bottom;
// output is deterministic (tests compare pixels). Main thread only, like every engine call.
//
//   frame_buffer.h     FrameBuffer: RGBA8 + optional depth, clear, PNG out (top row first)
//   raster_queue.h     banded drawing of large targets on a few threads (settings)
//   texture.h          Texture (sampled pixels, filter, wrap), Texture2D (CPU copy, Apply, PNG/JPEG in)
//   render_texture.h   RenderTexture: an off-screen target, RenderTexture::active() for ReadPixels
//   sprite.h           Sprite: texture rect, pivot, pixels per unit, border
//   material.h         Material: shader name, "_Color", "_MainTex", "_NumAlpha" and other properties
//   mesh.h             Mesh (positions, colours, uv, 32-bit indices), Bounds
//   camera.h           Camera: orthographic/perspective, depth, culling mask, clear, viewport, target,
//                      screen/viewport/world mappings, rays, Camera::main(), Camera::allCameras()
//   renderer.h         Renderer base: shared and instance materials, sorting order
//   sprite_renderer.h  SpriteRenderer;  mesh_filter.h MeshFilter;  mesh_renderer.h MeshRenderer
//   renderer_2d.h      Renderer2D: quads, rects, triangles and lines in target pixels (UI, glyphs)
//   gl.h               GL: immediate-mode lines, quads and triangles after a camera renders
//   render_pipeline.h  RenderPipeline: the frame's rendering, layer passes (UI), installRender,
//                      registerRenderComponents
//   screen.h           Screen: size, dpi, the screen frame buffer
//   font.h             Font: FreeType faces from memory, fallback chain, glyph atlas pages
//   utf8.h             decodeUtf8
//   ray.h              Ray
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/frame_buffer.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/ray.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_2d.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/utf8.h"
