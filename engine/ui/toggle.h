#pragma once
// An on/off switch: a left click flips isOn; onValueChanged reports every change. `graphic` (the check
// mark) is shown while on, by its tint alpha.
#include "engine/ui/event_handlers.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace eng {

class Toggle : public Selectable, public ui::IPointerClickHandler {
public:
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool v) { Set(v, true); }
    void SetIsOnWithoutNotify(bool v) { Set(v, false); }

    void OnPointerClick(ui::PointerEventData& e) override;
    void OnEnable() override;

    std::vector<Ref<GameObject>> onValueChangedTargets() const { return onValueChanged.targets(); }
    void setOnValueChangedTargets(std::vector<Ref<GameObject>> t) { onValueChanged.setTargets(std::move(t)); }
    std::vector<std::string> onValueChangedMethods() const { return onValueChanged.methods(); }
    void setOnValueChangedMethods(std::vector<std::string> m) { onValueChanged.setMethods(std::move(m)); }

    static void registerType();

private:
    void Set(bool v, bool notify);
    void showGraphic(bool instant);

    bool isOn_ = true;
};

}  // namespace eng
