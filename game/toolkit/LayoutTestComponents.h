#pragma once
// Components for trying out layout and rendering in test scenes. testMask is a complete widget: a
// dimming layer with a hole through which only one target rectangle takes touches. The others are
// probes that log values or react to a key.
#include <list>
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/raycast_filter.h"
#include "engine/ui/rect_transform.h"

class testMask : public eng::Graphic, public eng::ui::ICanvasRaycastFilter {
public:
    static constexpr const char* kTypeName = "testMask";

    void Awake() override;
    // A target set in the scene opens its hole once the layout is known.
    void Start() override;
    // Marks the hole for refresh, keeps the target and refreshes at once.
    void SetTarget(eng::RectTransform* target);
    // Taken here (blocks the pointer) unless the point lies in the target's rectangle on screen.
    bool IsRaycastLocationValid(eng::Vec2 screenPoint, eng::Camera* eventCamera) const override;
    int redraws() const { return redraws_; }

    eng::Ref<eng::RectTransform> _target;
    eng::Vec3 _targetMin;
    eng::Vec3 _targetMax;
    bool _canRefresh = true;
    eng::Ref<eng::RectTransform> _cacheTrans;

protected:
    void OnPopulateMesh(eng::VertexHelper& vh) override;

private:
    void Refresh();
    int redraws_ = 0;
};

// Sets the clipping rectangle of a particle material from a UI rectangle's world corners.
class particleMaskTest : public eng::Component {
public:
    static constexpr const char* kTypeName = "particleMaskTest";
    void Start() override;

    eng::Ref<eng::RectTransform> tf;
    eng::Ref<eng::GameObject> ps;
    eng::Material* mat = nullptr;
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
};

// Key A grows the rectangle downward by 100.
class UIGridTest : public eng::Component {
public:
    static constexpr const char* kTypeName = "UIGridTest";
    void Update() override;

    eng::Ref<eng::RectTransform> tf;
    eng::Ref<eng::GridLayoutGroup> grid;
};

class RenderTest : public eng::Component {
public:
    static constexpr const char* kTypeName = "RenderTest";
    std::shared_ptr<eng::Material> lineMaterial;
    std::shared_ptr<eng::Material> RectMaterial;
    eng::Color lineColor{0.0f, 0.0f, 0.0f, 1.0f};
};

// Writes "123asd" to a file of its own in the app's data folder.
class CreateScript : public eng::Component {
public:
    static constexpr const char* kTypeName = "CreateScript";
    static inline const char* kFileName = "create_script_test.txt";
    void Start() override;
};

// Logs a rotated vector at start; key A releases its routine b, which a waits on. Its texture loop
// runs on the main thread, a step per frame, while flag is clear.
class qwe : public eng::Component {
public:
    static constexpr const char* kTypeName = "qwe";
    void Start() override;
    void Update() override;
    eng::Routine a();
    eng::Routine b();
    // One pass of the texture loop: paints the 20 x 20 corner red once asked to.
    void thFunc();

    eng::Ref<eng::GameObject> ps;
    std::shared_ptr<eng::Material> mat;
    std::shared_ptr<eng::Texture2D> t;
    eng::Ref<eng::Component> image;
    int width = 0;
    int height = 0;
    bool changeFlag = false;
    bool flag = false;
    bool corFlag = false;
    std::list<int> list;
};

void RegisterLayoutTestComponents();
