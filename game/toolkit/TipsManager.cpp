/*
 * Shows short messages that move vertically and fade. Init fetches the template and the root
 * object, Add makes an instance with its own TipsUnit, and Update advances the units and removes
 * those that report they are done. Init has to come first, as Add does nothing further without a
 * template. A unit drives two timers, one for the height and one for the alpha.
 */
#include "game/toolkit/TipsManager.h"

#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/frame/ABManagerDepend.h"
#include "game/toolkit/Extension.h"

TipsManager::TipsUnit::TipsUnit(eng::GameObject* _obj, const std::string& content, float time, float beginPos,
                                float endPos, float beginAlpha, float endAlpha, float _alphaBeginRate)
    : obj(_obj) {
    if (_obj) cg = _obj->GetComponent<eng::CanvasGroup>();
    if (eng::Transform* des = Extension::ExtFindChild(_obj, "des")) {
        if (auto* text = des->GetComponent<eng::Text>()) {
            text->setText(content);
            if (auto* rt = eng::RectTransform::of(_obj->transform()))
                rt->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, text->preferredHeight() + 20.0f);
        }
    }
    AlphaBeginRate = _alphaBeginRate;
    pos = clTimerBetweenValue(time, beginPos, endPos, false);
    // The fade gets only the time left after its start, so both timers end at about the same
    // moment: with 2 s and a rate of 0.25 it begins at 0.5 s and lasts 1.5 s.
    alpha = clTimerBetweenValue((1.0f - AlphaBeginRate) * time, beginAlpha, endAlpha, false);
    // The start values are applied at once, so the tip doesn't appear with the template's own
    // height and alpha before its first Run.
    Extension::SetLocalPosY(_obj, beginPos);
    if (cg) cg->alpha = beginAlpha;
}

bool TipsManager::TipsUnit::Run(float SecTime) {
    // An object destroyed elsewhere counts as done, which lets Update drop its unit.
    if (!obj) return true;
    if (pos.isFinished()) return true;
    Extension::SetLocalPosY(obj.get(), pos.fRun(SecTime));
    if (pos.getRate() >= AlphaBeginRate) {
        float a = alpha.fRun(SecTime);
        if (cg) cg->alpha = a;
    }
    return pos.isFinished() && alpha.isFinished();
}

void TipsManager::TipsUnit::Realease() {
    if (eng::GameObject* o = obj.get()) eng::DestroyImmediate(o);
    obj.reset();
}

bool TipsManager::Init(const ObjectList& pParas) {
    tipsList.clear();
    ABManagerDepend* ab = Single<ABManagerDepend>::m_Instance();
    // The bundle is loaded before the template is requested from it. A missing template or root
    // only logs a warning.
    ab->LoadAssetBundle(prefabPath, false, false);
    prefab = ab->GetResource<eng::GameObject>(abName, "tips", false);
    if (!prefab) eng::Log::warning("TipsManager: no template tips in single/" + abName);
    tipsRoot = eng::GameObject::Find("Canvas/TipsRoot");
    if (!tipsRoot) eng::Log::warning("TipsManager: no Canvas/TipsRoot");
    return BaseManager<TipsManager>::Init(pParas);
}

void TipsManager::Add(const std::string& content, float time, bool isRemoveOther, float beginPos, float endPos,
                      float beginAlpha, float endAlpha, float beginRate) {
    // The older tips go even when the check below then stops the new one.
    if (isRemoveOther) Clear();
    if (!prefab || prefab->destroyed()) return;
    eng::GameObject* instance = eng::GameObject::Instantiate(prefab.get(), tipsRoot.get(), false);
    Extension::SetParent(instance, tipsRoot.get(), true);
    tipsList.push_back(
        std::make_unique<TipsUnit>(instance, content, time, beginPos, endPos, beginAlpha, endAlpha, beginRate));
}

void TipsManager::Update(float SecTime) {
    // Erasing moves the next unit to index i, so i advances only when the unit stays.
    for (size_t i = 0; i < tipsList.size();) {
        if (tipsList[i]->Run(SecTime)) {
            tipsList[i]->Realease();
            tipsList.erase(tipsList.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void TipsManager::Clear() {
    for (auto& unit : tipsList)
        unit->Realease();
    tipsList.clear();
}
