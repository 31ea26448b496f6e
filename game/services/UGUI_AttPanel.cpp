/*
 * Builds the warm-up page from localized text, lays it out in one of two ways depending on whether
 * the language is Chinese, and closes it into the system's tracking prompt. Init records the
 * template's scale of the animated node and then calls OnScreenResize, which either shrinks that
 * node or puts the recorded scale back. Run does nothing but watch for a development key.
 */
#include "game/services/UGUI_AttPanel.h"

#include "engine/input/input.h"
#include "engine/platform/url_opener.h"
#include "game/frame/Global.h"
#include "game/services/AttManager.h"
#include "game/services/SDKManager.h"
#include "game/state/LocalizationManager.h"
#include "game/toolkit/LinkImageText.h"
#include "game/toolkit/UIChildren.h"

namespace {
const char* const kBoard = "Animation/ShowBack/bg/bg0";
}

// Walks the text once and copies everything but the two known sequences unchanged. The four
// characters a, backslash, n, b become three: a, line break, b. A backslash before another letter,
// or as the last character, is kept.
std::string UGUI_AttPanel::TitleText(const std::string& raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size() && (raw[i + 1] == 'n' || raw[i + 1] == 'r')) {
            out += raw[i + 1] == 'n' ? '\n' : '\r';
            // Steps over the letter too; otherwise the "n" or "r" would be printed after the
            // control character.
            ++i;
        } else {
            out += raw[i];
        }
    }
    return out;
}

void UGUI_AttPanel::Init() {
    if (!resource) return;
    eng::GameObject* root = resource.get();
    const std::string board = kBoard;
    std::weak_ptr<UIBase> weak = weak_from_this();
    if (eng::GameObject* btn = UIChildren::Object(root, board + "/btn"))
        Extension::AttachUGUIOnClick(btn, [weak](eng::GameObject*) {
            if (auto page = std::static_pointer_cast<UGUI_AttPanel>(weak.lock())) page->ClickBtn();
        });
    eng::GameObject* clickText = UIChildren::Object(root, board + "/clickText");
    if (clickText)
        Extension::AttachUGUIOnClick(clickText, [](eng::GameObject*) { eng::UrlOpener::open(SDKManager::PrivacyPolicyUrl); });
    // The scale has to be read before OnScreenResize below, which may overwrite it; read
    // afterwards, a shrunken scale would be kept as the template's.
    if (eng::GameObject* show = UIChildren::Object(root, "Animation/ShowBack")) showBackScale = show->transform()->localScale();
    OnScreenResize();

    LocalizationManager* text = Single<LocalizationManager>::m_Instance();
    auto* title = UIChildren::Find<LinkImageText>(root, board + "/title");
    if (title) title->setText(TitleText(text->GetText(1130)));
    UIChildren::SetText(root, board + "/des", text->GetText(1131));
    // The button's label is the text on "btn" or on its child "label".
    UIChildren::SetText(root, board + "/btn", text->GetText(1132));
    UIChildren::SetText(root, board + "/btn/label", text->GetText(1132));
    const bool cn = text->CheckIsCN();
    // In Chinese the policy link is hidden and the board is lower, 509.6 units instead of 713.
    if (cn && clickText) clickText->SetActive(false);
    auto* boardRt = UIChildren::Find<eng::RectTransform>(root, board);
    Extension::SetSize(boardRt, 810.0f, cn ? 509.6f : 713.0f);
    if (title) {
        auto* titleRt = eng::RectTransform::of(title->gameObject()->transform());
        Extension::SetLocalPosY(title->gameObject(), cn ? 145.0f : 140.0f);
        Extension::SetSize(titleRt, 700.0f, 300.0f);
        title->SetLayoutDirty();
    }
}

void UGUI_AttPanel::Run(float) {
    if (!eng::Input::GetKeyDown(eng::KeyCode::U)) return;
    // Development aid: step the UI language; the page's texts stay as they are.
    if (languageKeyCount >= 1) {
        int code = kLanguageCycle[languageKeyCount - 1];
        Single<LocalizationManager>::m_Instance()->SetLanguage(code == 6 ? eng::SystemLanguage::Chinese
                                                                          : eng::SystemLanguage::English);
    }
    languageKeyCount = languageKeyCount >= 7 ? 0 : languageKeyCount + 1;
}

void UGUI_AttPanel::OnScreenResize() {
    UIBase::OnScreenResize();
    eng::GameObject* show = resource ? UIChildren::Object(resource.get(), "Animation/ShowBack") : nullptr;
    if (!show) return;
    // A rate below 1 replaces the node's scale and is not multiplied into it, so repeated resizes
    // do not add up.
    const float r = Extension::VerticalScreenGetScaleRateWithoutLimit(1080.0f, 1920.0f);
    if (r < 1.0f)
        Extension::SetLocalScale(show, r);
    else
        show->transform()->setLocalScale(showBackScale);
}

void UGUI_AttPanel::ClickBtn() {
    if (CheckIsLock()) return;
    Close(false, false, [] { AttManager::ShowAppleAttUI(); }, 1.0f);
}
