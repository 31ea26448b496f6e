#pragma once
// An image drawn as one quad from four free corners, each with its own colour (StrenchImageMono keeps the
// corners, StrenchImagePoint marks a corner handle); UGUISpriteAssetEditor is an empty marker of the
// templates.
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/image.h"

class StrenchImage;

class StrenchImageMono : public eng::Component {
public:
    eng::Vec3 LeftBottom, LeftTop, RightTop, RightBottom;
    eng::Vec3 size{1.0f, 1.0f, 1.0f};
    static void registerType();
};

class StrenchImagePoint : public eng::Component {
public:
    eng::Ref<StrenchImage> si;
    int index = 0;  // 0 left-bottom, 1 left-top, 2 right-top, 3 right-bottom
    static void registerType();
};

class StrenchImage : public eng::Image {
public:
    std::vector<eng::Ref<eng::GameObject>> createPointList;
    bool isCreatePoint = false;
    eng::Ref<StrenchImageMono> icm;
    bool EditorTest = false;
    bool isInit = false;
    bool runResetPos = false;
    eng::Color strenchColor = eng::Color::white();
    eng::Color LeftTopCol = eng::Color::white();
    eng::Color RightTopCol = eng::Color::white();
    eng::Color RightBottomCol = eng::Color::white();
    // The default mesh's corners (left-bottom, left-top, right-top, right-bottom), kept.
    std::vector<eng::UIVertex> list;

    void Start() override;
    void Update() override { SetNativeSize(); }
    void ChangeSprite(std::shared_ptr<eng::Sprite> sp2);
    void CreatePoint();
    void DeletePoint();
    void ResetSize();

    static void registerType();

protected:
    void OnPopulateMesh(eng::VertexHelper& vh) override;

private:
    void TakeCorners();
};

class UGUISpriteAssetEditor : public eng::Component {
public:
    static void registerType();
};
