/*
 * After rendering, draws one black line in a unit-square projection, where (0.5, 0.5) is the
 * centre; without a material nothing is drawn.
 */
#include "game/colouring/GlDrawLine.h"

#include "engine/render/gl.h"

void GlDrawLine::OnPostRender() {
    if (!lineMaterial) return;
    lineMaterial->SetPass(0);
    eng::GL::PushMatrix();
    eng::GL::LoadOrtho();
    eng::GL::Begin(eng::GL::LINES);
    eng::GL::Color({0.0f, 0.0f, 0.0f, 1.0f});
    eng::GL::Vertex3(0.5f, 0.5f, 0.0f);
    eng::GL::Vertex3(0.5f, 1.0f, 0.0f);
    eng::GL::End();
    eng::GL::PopMatrix();
}
