/*
 * testMask turns its target's world corners into a hole in its own coordinates, builds its mesh
 * round that hole and tests pointers against the same target. The mesh uses bounds stored by the
 * last refresh, so a target that moves or resizes needs another SetTarget call. The remaining
 * components act on their own in Start or Update and share no state. RegisterLayoutTestComponents
 * enters the types and their fields in the component registry under fixed names.
 */
#include "game/toolkit/LayoutTestComponents.h"

#include <cmath>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "engine/platform/data_folders.h"
#include "engine/render/particle_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform_utility.h"

void testMask::Awake() { _cacheTrans = rectTransform(); }

void testMask::Start() {
    if (_target) SetTarget(_target.get());
}

// The flag has to be set before Refresh, which returns at once while it is clear. This also lets
// the same target be passed again to measure it anew.
void testMask::SetTarget(eng::RectTransform* target) {
    _canRefresh = true;
    _target = target;
    Refresh();
}

void testMask::Refresh() {
    if (!_canRefresh) return;
    _canRefresh = false;
    eng::RectTransform* self = rectTransform();
    // Without a target the bounds go back to all zero, which OnPopulateMesh reads as no hole, so
    // the layer is drawn whole.
    if (!_target || !self) {
        _targetMin = _targetMax = {};
        SetVerticesDirty();
        ++redraws_;
        return;
    }
    // The target's bounds in this graphic's own coordinates.
    eng::Vec3 corners[4];
    _target->GetWorldCorners(corners);
    const eng::Mat4 toLocal = self->localToWorldMatrix().inverse();
    // The start values lie far outside normal coordinates, so the first corner replaces them.
    // Taking the minimum and maximum of all four corners gives an upright box even when the target
    // is rotated against this graphic.
    eng::Vec3 lo{1e30f, 1e30f, 0}, hi{-1e30f, -1e30f, 0};
    for (const eng::Vec3& c : corners) {
        const eng::Vec3 p = toLocal.MultiplyPoint3x4(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), 0};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), 0};
    }
    // Equal bounds need no new mesh, so redraws_ counts the refreshes that marked the mesh for
    // rebuilding, not the calls to SetTarget.
    if (lo.x == _targetMin.x && lo.y == _targetMin.y && hi.x == _targetMax.x && hi.y == _targetMax.y) return;
    _targetMin = lo;
    _targetMax = hi;
    SetVerticesDirty();
    ++redraws_;
}

void testMask::OnPopulateMesh(eng::VertexHelper& vh) {
    const bool noHole = _targetMin.x == 0 && _targetMin.y == 0 && _targetMax.x == 0 && _targetMax.y == 0;
    if (noHole) {
        eng::Graphic::OnPopulateMesh(vh);
        return;
    }
    vh.Clear();
    eng::RectTransform* rt = rectTransform();
    const eng::Rect r = rt->rect();
    // Both arrays run top left, top right, bottom right, bottom left, so equal indices are
    // matching corners of the outer edge and the hole.
    const eng::Vec2 outer[4] = {{r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}, {r.x, r.y}};
    const eng::Vec2 hole[4] = {{_targetMin.x, _targetMax.y}, {_targetMax.x, _targetMax.y}, {_targetMax.x, _targetMin.y},
                               {_targetMin.x, _targetMin.y}};
    const eng::Color32 c = color32();
    // The frame as four quads: top, right, bottom and left, each an outer edge and its hole edge.
    for (int i = 0; i < 4; ++i) {
        // The step wraps from the last corner to the first: i = 0 joins corners 0 and 1 into the
        // top quad, i = 3 joins corners 3 and 0 into the left one.
        const int j = (i + 1) % 4;
        eng::UIVertex q[4] = {{hole[i], {0, 0}, c}, {outer[i], {0, 1}, c}, {outer[j], {1, 1}, c}, {hole[j], {1, 0}, c}};
        vh.AddQuad(q);
    }
}

bool testMask::IsRaycastLocationValid(eng::Vec2 screenPoint, eng::Camera* eventCamera) const {
    if (!_target) return true;
    eng::Vec3 corners[4];
    // The corners are read anew for each test instead of from the stored bounds, so the touch area
    // follows a moving target without a refresh.
    _target->GetWorldCorners(corners);
    eng::Canvas* cv = canvas();
    // Corners 0 and 2 are diagonal opposites. The minimum and maximum below keep the test right
    // when a flip swaps them on screen.
    const eng::Vec2 lo = eng::RectTransformUtility::WorldToScreenPoint(cv ? eventCamera : nullptr, corners[0]);
    const eng::Vec2 hi = eng::RectTransformUtility::WorldToScreenPoint(cv ? eventCamera : nullptr, corners[2]);
    const bool inside = screenPoint.x >= std::min(lo.x, hi.x) && screenPoint.x <= std::max(lo.x, hi.x) &&
                        screenPoint.y >= std::min(lo.y, hi.y) && screenPoint.y <= std::max(lo.y, hi.y);
    return !inside;
}

// The bounds are measured once here, so later moves of the rectangle do not reach the material.
// They are stored in the fields even when there is no material to receive them.
void particleMaskTest::Start() {
    auto* r = ps ? ps->GetComponent<eng::ParticleSystemRenderer>() : nullptr;
    mat = r ? r->material() : nullptr;
    if (!tf) return;
    eng::Vec3 c[4];
    tf->GetWorldCorners(c);
    minX = c[0].x;
    minY = c[0].y;
    maxX = c[2].x;
    maxY = c[2].y;
    if (!mat) return;
    mat->SetFloat("_MinX", minX);
    mat->SetFloat("_MinY", minY);
    mat->SetFloat("_MaxX", maxX);
    mat->SetFloat("_MaxY", maxY);
}

void UIGridTest::Update() {
    // GetKeyDown holds only in the frame of the press, so a held key counts once. Lowering the
    // bottom edge's offset leaves the top edge where it is.
    if (!tf || !eng::Input::GetKeyDown(eng::KeyCode::A)) return;
    const eng::Vec2 m = tf->offsetMin();
    tf->setOffsetMin({m.x, m.y - 100.0f});
}

void CreateScript::Start() {
    const auto path = eng::DataFolders::persistent() / kFileName;
    eng::Log::info("writing " + path.string());
    // Truncation replaces earlier content, so repeated starts leave a single copy of the text.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "123asd";
}

void qwe::Start() {
    // A rotation with unit scale keeps lengths, so the logged length should be 1 up to rounding.
    const eng::Mat4 m = eng::Mat4::TRS({0, 0, 0}, eng::Quat::AngleAxis(30.0f, {1, 0, 0}), {1, 1, 1});
    const eng::Vec3 v = m.MultiplyVector({0, 0, 1});
    eng::Log::info("rotated " + std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z) +
                   " length " + std::to_string(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z)));
}

void qwe::Update() {
    // Nothing here clears corFlag again, so a routine b started after the key press ends without
    // waiting a frame.
    if (eng::Input::GetKeyDown(eng::KeyCode::A)) corFlag = true;
    if (!flag) thFunc();
}

eng::Routine qwe::b() {
    while (!corFlag) co_await eng::NextFrame{};
    eng::Log::info("end");
}

eng::Routine qwe::a() {
    co_await StartCoroutine(b());
    eng::Log::info("a - end");
}

// A request stays pending while there is no texture, because changeFlag is cleared only after
// painting. The size checks let a texture smaller than 20 x 20 be painted whole.
void qwe::thFunc() {
    if (!changeFlag || !t) return;
    for (int y = 0; y < 20 && y < t->height(); ++y)
        for (int x = 0; x < 20 && x < t->width(); ++x) t->SetPixel(x, y, {1, 0, 0, 1});
    // One Apply after the loops uploads all the pixels together.
    t->Apply();
    changeFlag = false;
}

void RegisterLayoutTestComponents() {
    eng::ComponentRegistry::add<testMask>("testMask").inherit<eng::Graphic>().field("_target", &testMask::_target);
    eng::ComponentRegistry::add<particleMaskTest>("particleMaskTest")
        .field("tf", &particleMaskTest::tf)
        .field("ps", &particleMaskTest::ps);
    eng::ComponentRegistry::add<UIGridTest>("UIGridTest").field("tf", &UIGridTest::tf).field("grid", &UIGridTest::grid);
    eng::ComponentRegistry::add<RenderTest>("RenderTest")
        .field("lineMaterial", &RenderTest::lineMaterial)
        .field("RectMaterial", &RenderTest::RectMaterial)
        .field("lineColor", &RenderTest::lineColor);
    eng::ComponentRegistry::add<CreateScript>("CreateScript");
    eng::ComponentRegistry::add<qwe>("qwe").field("width", &qwe::width).field("height", &qwe::height);
}
