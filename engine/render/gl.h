#pragma once
// Immediate-mode drawing into the camera being rendered, for OnPostRender and layer passes:
//
//   material->SetPass(0);
//   GL::PushMatrix(); GL::LoadOrtho();
//   GL::Begin(GL::LINES); GL::Vertex3(0.5f, 0.5f, 0); GL::Vertex3(0.5f, 1, 0); GL::End();
//   GL::PopMatrix();
//
// Vertices go through the current modelview and projection (the camera's view and projection when a
// camera starts rendering; LoadOrtho maps 0..1 to the viewport, LoadPixelMatrix maps viewport pixels)
// into the camera's viewport. The colour of a vertex is GL::Color x the pass material's "_Color" x the
// sample of its "_MainTex" (white without one); drawing always blends (src-alpha, one-minus-src-alpha)
// and ignores depth. LINES are 1 pixel wide; QUADS take 4 vertices (two triangles 0-1-2, 0-2-3);
// TRIANGLES 3. Outside a camera render, or without Begin, vertices are dropped (logged once).
#include <cstdint>

#include "engine/core/math.h"

namespace eng {

class Material;

class GL {
public:
    static constexpr int LINES = 1;
    static constexpr int TRIANGLES = 4;
    static constexpr int QUADS = 7;

    static void PushMatrix();
    static void PopMatrix();
    static void LoadOrtho();
    static void LoadPixelMatrix();
    static void LoadIdentity();
    static void LoadProjectionMatrix(const Mat4& m);
    static void MultMatrix(const Mat4& m);
    static Mat4 modelview();
    static void setModelview(const Mat4& m);

    static void Begin(int mode);
    static void End();
    static void Color(eng::Color c);
    static void TexCoord(Vec3 uv);
    static void TexCoord2(float u, float v);
    static void Vertex(Vec3 v);
    static void Vertex3(float x, float y, float z);

    // Internal: Material::SetPass snapshots its colour and texture here; the pipeline resets the state
    // for each camera.
    static void setPassMaterial(const Material& m);
    static void beginCamera();
    static void endCamera();
    // Drawings made so far (the pipeline asks whether a frame drew any).
    static uint64_t drawCount();
};

}  // namespace eng
