/*
 * Writes text lines into on-screen Text objects that are reused from round to round, and reports
 * peak times of code sections through them. Each End sends its unit's text to OutputMessage, which
 * fills the line at curIndex and moves on. Reset closes a round, so the next one starts at the
 * first line again.
 */
#include "game/frame/LogicDebugManager.h"

#include <cmath>

#include "engine/core/log.h"
#include "game/toolkit/Extension.h"

void LogicDebugManager::LogicDebugUnit::End(float Time, bool isDebugConsole, float limit) {
    const float span = (Time - curTime) * 100000.0f;
    // Converting NaN or infinity to an integer is undefined, so such a span counts as 0.
    const int32_t sample = std::isfinite(span) ? static_cast<int32_t>(span) : 0;
    Index += 1;
    // With MaxIndex 3, calls 1 to 3 raise the peak and the fourth starts a new window with its own
    // sample.
    if (Index > MaxIndex) {
        Index = 0;
        Final = sample;
    } else {
        Final = std::max(Final, sample);
    }
    const std::string text = Des + ": " + std::to_string(Final);
    Single<LogicDebugManager>::m_Instance()->OutputMessage(text);
    if (isDebugConsole && static_cast<float>(Final) >= limit) eng::Log::info(text);
}

bool LogicDebugManager::Init(const ObjectList& pParas) {
    Root = eng::GameObject::Find("Canvas/LogicDebug/grid");
    eng::Transform* p = Root ? Extension::ExtFindChild(Root.get(), "prefab") : nullptr;
    Prefab = p ? p->gameObject() : nullptr;
    curIndex = 0;
    list.clear();
    dictionary.clear();
    return BaseManager<LogicDebugManager>::Init(pParas);
}

void LogicDebugManager::OutputMessage(const std::string& message) {
    if (curIndex >= static_cast<int>(list.size())) {
        if (!Prefab || !Root) return;
        eng::GameObject* line = eng::GameObject::Instantiate(Prefab.get(), Root.get(), false);
        list.emplace_back(line->GetComponent<eng::Text>());
    }
    if (eng::Text* t = list[static_cast<size_t>(curIndex)].get()) {
        t->setText(message);
        t->gameObject()->SetActive(true);
    }
    curIndex += 1;
}

void LogicDebugManager::Reset() {
    // Lines from curIndex on were not written since the last Reset, so their old text is hidden.
    for (size_t i = static_cast<size_t>(curIndex); i < list.size(); ++i)
        if (eng::Text* t = list[i].get()) t->gameObject()->SetActive(false);
    curIndex = 0;
}
