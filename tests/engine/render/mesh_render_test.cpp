/*
 * Draws a small coloured cube through a perspective camera and checks the resulting pixels, so
 * that depth testing, culling, near-plane clipping, materials and read-back are judged by colour.
 * addFace builds the faces, cube joins them into one mesh, and the fixture puts that mesh and a
 * viewer five units from the origin into the current world. Red marks the front and green the
 * back, so a single centre pixel tells which of them was drawn. The world, the screen and the
 * active render texture are shared state behind static calls, which is why several tests reset or
 * size them before drawing.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "support/log_capture.h"

namespace {

using eng::Color32;
using eng::Vec3;

// Adds one face of a unit cube at `centre` with outward normal n, wound clockwise seen from outside.
void addFace(eng::Mesh& m, std::vector<uint32_t>& idx, Vec3 centre, Vec3 n, Color32 c) {
    // Up must not be parallel to n, or the cross product below is zero and the face collapses to a
    // line; faces along y therefore take z as up.
    const Vec3 up = std::fabs(n.y) > 0.5f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    // For n = (0, 0, -1) and up = (0, 1, 0) this gives (1, 0, 0), the right-hand side for a viewer
    // looking along +z. Swapping the operands would reverse the winding.
    const Vec3 right = Vec3::Cross(up, -n);
    auto verts = m.vertices();
    auto colors = m.colors32();
    auto uv = m.uv();
    const uint32_t base = static_cast<uint32_t>(verts.size());
    const Vec3 f = centre + n * 0.5f;
    // The order is bottom left, top left, top right, bottom right seen from outside; the uv pairs
    // below and the indices rely on it.
    for (Vec3 corner : {f - right * 0.5f - up * 0.5f, f - right * 0.5f + up * 0.5f, f + right * 0.5f + up * 0.5f,
                        f + right * 0.5f - up * 0.5f}) {
        verts.push_back(corner);
        colors.push_back(c);
    }
    for (eng::Vec2 t : {eng::Vec2{0, 0}, eng::Vec2{0, 1}, eng::Vec2{1, 1}, eng::Vec2{1, 0}})
        uv.push_back(t);
    m.setVertices(std::move(verts));
    m.setColors32(std::move(colors));
    m.setUv(std::move(uv));
    // Two triangles share the diagonal from corner 0 to corner 2. The third face, for example, has
    // base 8 and adds 8, 9, 10 and 8, 10, 11.
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A cube of side 2 at the origin: front (z = -1) red, back green, the others grey. The back face comes last,
// so that only the depth buffer keeps it from covering the front one when culling is off.
std::shared_ptr<eng::Mesh> cube() {
    auto m = eng::makeObject<eng::Mesh>();
    std::vector<uint32_t> idx;
    const Vec3 normals[] = {{0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}};
    const Color32 colors[] = {{255, 0, 0, 255},  {90, 90, 90, 255}, {90, 90, 90, 255},
                              {90, 90, 90, 255}, {90, 90, 90, 255}, {0, 255, 0, 255}};
    for (int i = 0; i < 6; ++i)
        addFace(*m, idx, {0, 0, 0}, normals[i], colors[i]);
    // Scale the unit-cube faces to side 2.
    auto v = m->vertices();
    for (Vec3& p : v)
        p = p * 2.0f;
    m->setVertices(std::move(v));
    // Comes after the vertices are in place, because setTriangles refuses an index beyond them.
    EXPECT_TRUE(m->setTriangles(std::move(idx)));
    m->RecalculateBounds();
    return m;
}

class MeshRender : public testing::Test {
protected:
    void SetUp() override { eng::registerRenderComponents(); }
    // Each call makes its own mesh and material, so a test can alter one cube without touching
    // another.
    eng::MeshRenderer* cubeObject(eng::CullMode cull) {
        eng::GameObject* o = eng::World::current().createObject("cube");
        o->AddComponent<eng::MeshFilter>()->sharedMesh = cube();
        auto* mr = o->AddComponent<eng::MeshRenderer>();
        auto mat = eng::makeObject<eng::Material>();
        mat->cull = cull;
        mr->setSharedMaterial(mat);
        return mr;
    }
    eng::Camera* camera(std::shared_ptr<eng::RenderTexture> rt) {
        eng::GameObject* o = eng::World::current().createObject("modelCamera");
        o->transform()->setPosition({0, 0, -5});
        auto* cam = o->AddComponent<eng::Camera>();
        cam->fieldOfView = 60;
        // Alpha 0 sets the background apart from the faces, which are all opaque.
        cam->backgroundColor = {1, 1, 1, 0};
        cam->setTargetTexture(std::move(rt));
        return cam;
    }
};

TEST_F(MeshRender, DepthBufferKeepsTheNearestFaceWithOrWithoutCulling) {
    for (eng::CullMode cull : {eng::CullMode::Off, eng::CullMode::Back}) {
        // Without this the second pass would also draw the first pass's cube, which has the other
        // cull mode.
        eng::World::reset();
        auto rt = eng::RenderTexture::Create(64, 64, 24);
        cubeObject(cull);
        camera(rt)->Render();
        const eng::FrameBuffer& fb = rt->frameBuffer();
        EXPECT_EQ(fb.pixel(32, 32), (Color32{255, 0, 0, 255}));
        EXPECT_EQ(fb.pixel(1, 1), (Color32{255, 255, 255, 0}));  // cleared background keeps its alpha
        // Red should cover about 27.7 squared, or 767 pixels. The margin of 120 admits a square of
        // 26 to 29 pixels a side (676 to 841) but not 25 (625) or 30 (900).
        int green = 0, red = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                green += fb.pixel(x, y) == Color32{0, 255, 0, 255};
                red += fb.pixel(x, y) == Color32{255, 0, 0, 255};
            }
        EXPECT_EQ(green, 0) << static_cast<int>(cull);
        // The front face spans 2 units at distance 4 of a 60-degree view: about 2 / (2 * 4 * tan 30) of the side.
        EXPECT_NEAR(red, 27.7 * 27.7, 120.0);
    }
}

TEST_F(MeshRender, TheScreenTakesADepthPlaneWithItsFirstMeshes) {
    eng::World::reset();
    eng::Screen::setSize(64, 64);
    // A null target makes the camera draw to the screen.
    eng::Camera* cam = camera(nullptr);
    cam->Render();
    EXPECT_FALSE(eng::Screen::frameBuffer().hasDepth());  // nothing 3D drawn yet
    cubeObject(eng::CullMode::Off);
    cam->Render();
    EXPECT_TRUE(eng::Screen::frameBuffer().hasDepth());
    EXPECT_EQ(eng::Screen::frameBuffer().pixel(32, 32), (Color32{255, 0, 0, 255}));
    // It stays through a resize.
    eng::Screen::setSize(48, 48);
    cam->Render();
    EXPECT_EQ(eng::Screen::frameBuffer().pixel(24, 24), (Color32{255, 0, 0, 255}));
}

// Both halves expect green for different reasons: first the far face seen from inside with the
// nearer red one culled, then the same face turned to the front and seen from outside. If culling
// were ignored, the first would show red.
TEST_F(MeshRender, BackFaceCullingFollowsTheWinding) {
    auto rt = eng::RenderTexture::Create(32, 32, 24);
    eng::MeshRenderer* mr = cubeObject(eng::CullMode::Front);  // shows the inside: the far, green face
    camera(rt)->Render();
    EXPECT_EQ(rt->frameBuffer().pixel(16, 16), (Color32{0, 255, 0, 255}));
    mr->sharedMaterial()->cull = eng::CullMode::Back;
    mr->gameObject()->transform()->setEulerAngles({0, 180, 0});  // green face now in front
    eng::World::current().find("modelCamera")->GetComponent<eng::Camera>()->Render();
    EXPECT_EQ(rt->frameBuffer().pixel(16, 16), (Color32{0, 255, 0, 255}));
}

TEST_F(MeshRender, RenderersComeAndGoWithTheirComponentsAndFilters) {
    eng::World::reset();
    auto rt = eng::RenderTexture::Create(32, 32, 24);
    eng::MeshRenderer* mr = cubeObject(eng::CullMode::Back);
    eng::GameObject* cubeObj = mr->gameObject();
    eng::Camera* cam = camera(rt);
    // Renders afresh on each call, so every check sees the components as they are at that moment.
    const auto centre = [&] {
        cam->Render();
        return rt->frameBuffer().pixel(16, 16);
    };
    const Color32 red{255, 0, 0, 255}, background{255, 255, 255, 0};
    EXPECT_EQ(centre(), red);
    // The filter replaced: the renderer finds the new one.
    eng::World::current().destroy(cubeObj->GetComponent<eng::MeshFilter>());
    // A frame of zero length runs between destroy and the check, so the test does not demand that
    // a component vanish at once.
    eng::World::current().frame(0.0f);
    EXPECT_EQ(centre(), background);
    // Here the filter arrives after the renderer, the reverse of the order in cubeObject, and must
    // still be found.
    cubeObj->AddComponent<eng::MeshFilter>()->sharedMesh = cube();
    EXPECT_EQ(centre(), red);
    // The renderer destroyed, then a new one added.
    eng::World::current().destroy(mr);
    eng::World::current().frame(0.0f);
    EXPECT_EQ(cubeObj->renderers().size(), 0u);
    EXPECT_EQ(centre(), background);
    // A default material has to show the vertex colours unchanged.
    cubeObj->AddComponent<eng::MeshRenderer>()->setSharedMaterial(eng::makeObject<eng::Material>());
    EXPECT_EQ(centre(), red);
}

TEST_F(MeshRender, RenderTextureReadsBackIntoATexture) {
    auto rt = eng::RenderTexture::Create(48, 40, 24);
    cubeObject(eng::CullMode::Back);
    eng::Camera* cam = camera(rt);
    cam->Render();
    auto tex = eng::Texture2D::Create(48, 40);
    eng::RenderTexture::setActive(rt.get());
    tex->ReadPixels(eng::Rect{0, 0, 48, 40}, 0, 0);
    tex->Apply();
    // Must be cleared before the screen is read below, and so that no later read goes to this
    // test's texture.
    eng::RenderTexture::setActive(nullptr);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x)
            ASSERT_EQ(tex->GetPixel32(x, y), rt->frameBuffer().pixel(x, y)) << x << "," << y;
    // With no active target ReadPixels reads the screen.
    eng::Screen::setSize(8, 8);
    eng::Screen::frameBuffer().clear({1, 2, 3, 255});
    tex->ReadPixels(eng::Rect{0, 0, 8, 8}, 0, 0);
    EXPECT_EQ(tex->GetPixel32(7, 7), (Color32{1, 2, 3, 255}));
}

TEST_F(MeshRender, TexturedNumberOverlayFadesWithNumAlpha) {
    auto rt = eng::RenderTexture::Create(32, 32, 24);
    eng::MeshRenderer* mr = cubeObject(eng::CullMode::Back);
    auto number = eng::Texture2D::Create(1, 1);
    // One opaque black texel gives the same overlay at any uv, so only _NumAlpha decides the
    // result.
    number->SetPixel32(0, 0, {0, 0, 0, 255});
    number->Apply();
    eng::Material* m = mr->material();
    m->setShader("Unlit/NumberOverlay");
    m->setMainTexture(number);
    m->SetColor("_Color", {1, 1, 1, 1});
    eng::Camera* cam = camera(rt);
    // The red left is 255 * (1 - _NumAlpha); at 0.5 that is 127.5, and the byte expected is 127.
    const std::pair<float, uint8_t> cases[] = {{0.0f, 255}, {1.0f, 0}, {0.5f, 127}};
    for (auto [numAlpha, red] : cases) {
        m->SetFloat("_NumAlpha", numAlpha);
        cam->Render();
        EXPECT_EQ(rt->frameBuffer().pixel(16, 16), (Color32{red, 0, 0, 255})) << numAlpha;
    }
}

TEST_F(MeshRender, TrianglesCrossingTheNearPlaneAreClippedNotMirrored) {
    auto rt = eng::RenderTexture::Create(32, 32, 24);
    cubeObject(eng::CullMode::Off);
    eng::Camera* cam = camera(rt);
    // The front face now lies behind the camera and the side faces cross the near plane at z =
    // -0.4. The green face is 1.5 units away and spans 2 / (2 * 1.5 * tan 30), about 1.15 of the
    // view, so it more than fills it.
    cam->transform()->setPosition({0, 0, -0.5f});  // inside the cube
    cam->nearClipPlane = 0.1f;
    cam->Render();
    // Only the far (green) face is in front; faces behind the camera must not wrap around into view.
    int green = 0, other = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const Color32 p = rt->frameBuffer().pixel(x, y);
            if (p == Color32{0, 255, 0, 255})
                ++green;
            else if (p != Color32{90, 90, 90, 255})
                ++other;
        }
    EXPECT_GT(green, 100);
    EXPECT_EQ(other, 0);
}

TEST_F(MeshRender, InstanceMaterialIsACopyMadeOnce) {
    eng::MeshRenderer* a = cubeObject(eng::CullMode::Back);
    eng::MeshRenderer* b = cubeObject(eng::CullMode::Back);
    auto shared = a->sharedMaterial();
    b->setSharedMaterial(shared);
    // The first call to material() copies the shared material and puts the copy in this renderer's
    // place for it; later calls return that copy. The other renderer keeps the original, so its
    // colour stays white.
    eng::Material* inst = a->material();
    EXPECT_NE(inst, shared.get());
    EXPECT_EQ(a->material(), inst);
    EXPECT_EQ(a->sharedMaterial().get(), inst);
    inst->SetColor("_Color", eng::Color::red());
    EXPECT_EQ(b->sharedMaterial()->GetColor("_Color"), eng::Color::white());
    EXPECT_FLOAT_EQ(shared->GetFloat("_NumAlpha"), 1.0f);  // missing properties read as documented
}

TEST_F(MeshRender, BadMeshDataIsRefusedOrSkipped) {
    testing_support::LogCapture log;
    eng::Mesh m;
    m.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Two indices do not make a triangle; in the next call index 3 is past the last of three
    // vertices.
    EXPECT_FALSE(m.setTriangles({0, 1}));
    EXPECT_FALSE(m.setTriangles({0, 1, 3}));
    EXPECT_TRUE(log.contains("beyond"));
    // Vertices shrunk after the triangles were set: drawing skips what is out of range.
    auto rt = eng::RenderTexture::Create(8, 8, 24);
    eng::MeshRenderer* mr = cubeObject(eng::CullMode::Back);
    // Of the cube's 24 vertices only index 0 is left. Each triangle uses three different indices,
    // so none can be drawn and the centre stays background.
    mr->GetComponent<eng::MeshFilter>()->sharedMesh->setVertices({{0, 0, 0}});
    camera(rt)->Render();
    EXPECT_EQ(rt->frameBuffer().pixel(4, 4), (Color32{255, 255, 255, 0}));
}

}  // namespace
