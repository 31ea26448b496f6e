/*
 * Polls keys each frame and starts animator states from them. NewUISystem also follows a started
 * state to its end through curState, which decides whether "Update" comes next or the object is
 * hidden; ugui_ani_update only starts states.
 */
#include "game/frame/PageAnimationTestComponents.h"

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace {

bool Ended(const eng::Animator& a) {
    // normalizedTime counts plays of the state, so 1.0 is the end of its first pass.
    return a.GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f;
}

}  // namespace

void NewUISystem::Update() {
    eng::Animator* a = mat.get();
    if (!a) return;
    const bool enter = eng::Input::GetKeyDown(eng::KeyCode::A);
    if (enter) {
        a->gameObject()->SetActive(true);
        a->Play("Enter", 0, 0.0f);
        a->Rebind();
        curState = 1;
    }
    if (curState == 1) {
        if (Ended(*a)) {
            a->setEnabled(true);
            a->Rebind();
            a->Play("Update", 0, 0.0f);
            curState = 0;
        }
    } else if (curState == 2 && !enter) {
        if (Ended(*a)) {
            curState = 0;
            a->Play("Enter", 0, 1.0f);
            // Evaluates the animator at once, so the end pose of "Enter" is applied before the
            // object goes inactive.
            a->Update(eng::Time::deltaTime);
            a->gameObject()->SetActive(false);
        }
    }
    if (eng::Input::GetKeyDown(eng::KeyCode::S)) {
        a->Rebind();
        a->Play("Update", 0, 0.0f);
    }
    // Handled after the curState checks, so the end of "Exit" is first tested next frame. Pressed
    // during an entering, D replaces state 1 and "Update" no longer follows.
    if (eng::Input::GetKeyDown(eng::KeyCode::D)) {
        a->Play("Exit", 0, 0.0f);
        curState = 2;
    }
    if (eng::Input::GetKeyDown(eng::KeyCode::X)) {
        const eng::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
        const char* name = "none";
        for (const char* s : {"Enter", "Update", "Exit"})
            if (info.IsName(s)) name = s;
        eng::Log::info(name);
    }
}

void ugui_ani_update::Update() {
    eng::Animator* a = amt.get();
    if (!a) return;
    if (eng::Input::GetKeyDown(eng::KeyCode::A)) a->Play("enter", 0, 0.0f);
    if (eng::Input::GetKeyDown(eng::KeyCode::S)) {
        a->Rebind();
        a->Play("update", 0, 0.0f);
    }
}

void RegisterPageAnimationTestComponents() {
    eng::ComponentRegistry::add<NewUISystem>("NewUISystem").field("mat", &NewUISystem::mat);
    eng::ComponentRegistry::add<ugui_ani_update>("ugui_ani_update").field("amt", &ugui_ani_update::amt);
}
