#pragma once
// Hold-to-repeat: while the pointer is held on the object, calls the callback with a fixed text each
// time more than `delay` seconds of game time have passed since the press or the last call (at most
// once per frame). Lifting the pointer or leaving the object stops it.
#include <functional>
#include <string>

#include "engine/core/core.h"
#include "engine/ui/event_handlers.h"

class OnButtonPressed : public eng::Component,
                        public eng::ui::IPointerDownHandler,
                        public eng::ui::IPointerUpHandler,
                        public eng::ui::IPointerExitHandler {
public:
    std::function<void(const std::string&)> callback;
    std::string paras;
    float delay = 0.2f;
    bool isDown = false;
    float lastIsDownTime = 0.0f;

    void SetCallBack(std::function<void(const std::string&)> cb, const std::string& para) {
        callback = std::move(cb);
        paras = para;
    }

    void OnPointerDown(eng::ui::PointerEventData& eventData) override;
    void OnPointerUp(eng::ui::PointerEventData& eventData) override;
    void OnPointerExit(eng::ui::PointerEventData& eventData) override;
    void Update() override;

    static void registerType();
};
