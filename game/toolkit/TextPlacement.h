#pragma once
// Template components that place objects by the size of a text when their object starts:
// ImageTextFollow puts an image beside a text (or a text beside an image), ExtTextFixedPos puts an object
// just after the end of a text, UGUI_FixedText lets a text's rectangle reach down far enough for the
// whole text, UGUICtrl_LinkText underlines a text with a row of underscores.
#include <functional>

#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class ImageTextFollow : public eng::Component {
public:
    eng::Ref<eng::Text> text;
    eng::Ref<eng::Image> image;
    float distance = 0.0f;
    eng::Vec3 offset;           // y and z of the placed object
    bool isTextCenter = true;   // the text stays and the image moves

    void Start() override { Init(); }
    void Init();
    static void registerType();
};

class ExtTextFixedPos : public eng::Component {
public:
    eng::Ref<eng::Text> text;
    eng::Ref<eng::GameObject> fixObj;
    float Y = 0.0f;
    float Width = 0.0f;

    void FixedPos();
    static void registerType();
};

class UGUI_FixedText : public eng::Component {
public:
    bool needAutoFixed = false;
    float ViewHeight = 0.0f;
    eng::Ref<eng::Text> text;

    void Start() override;
    void FixedPos();
    static void registerType();
};

class UGUICtrl_LinkText : public eng::Component {
public:
    eng::Ref<eng::Text> linkText;
    eng::Color underLineColor = eng::Color::white();

    void Start() override;
    // The click action is kept by the caller; the underline itself takes no taps.
    void CreateLink(eng::Text* text, std::function<void()> onClickBtn);
    void onButtonClick();
    // Underscores that span a text as wide as textWidth (one at least; halves to even).
    static int UnderscoreCount(float textWidth, float underscoreWidth);
    static void registerType();
};
