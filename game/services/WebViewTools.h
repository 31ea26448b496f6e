#pragma once
// The privacy web page: a native page that the settings page opens and that talks back through web
// page actions ("<name>?<argument>") sent to the scene object "WebViewTools". The behaviour wraps the
// platform part that opens the page and keeps one table of action handlers shared by every instance.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/core.h"
#include "game/toolkit/WebPageAction.h"

namespace PrivacyWebViewTools {

class ViewTools {
public:
    virtual ~ViewTools() = default;
    virtual void OpenPrivacyWeb(const std::string& path, const std::string& isGdpr, const std::string& language,
                                const std::string& privacyUrl) = 0;
};

// The native page object; it reports to the object named at construction.
class AndroidViewTools : public ViewTools {
public:
    explicit AndroidViewTools(const std::string& callbackObjectName);
    void OpenPrivacyWeb(const std::string& path, const std::string& isGdpr, const std::string& language,
                        const std::string& privacyUrl) override;
};

// The iOS counterpart: the page reports through the static entries below, which run the handlers as
// the direct messages do; opening and registering do nothing.
class IosViewTools : public ViewTools {
public:
    void OpenPrivacyWeb(const std::string& path, const std::string& isGdpr, const std::string& language,
                        const std::string& privacyUrl) override;
    void SetCallBack();

    static void CallbackOpenWebState(const std::string& state);
    static void CallbackDeletePlayerData(const std::string& msg);
    static void CallbackOpenEmail(const std::string& msg);
};

class WebViewTools : public eng::Component {
public:
    using JsAction = WebPageHandler;

    static constexpr const char* OPEN_WEB_STATE = "OpenWebSate";
    static constexpr const char* DELETE_PLAYER_DATA = "DeletePlayerData";
    static constexpr const char* OPEN_EMAIL = "OpenEmail";

    void Awake() override;
    void Start() override;

    // Stores the handler under the name, replacing an earlier one.
    static void RegistJsInterfaceAction(const std::string& interfaceName, JsAction action);
    // Nothing before the object has started.
    void OpenPrivacyWeb(const std::string& path, const std::string& isGdpr, const std::string& language,
                        const std::string& privacyUrl);

    // "<name>?<argument>": the name before the first "?", the rest as argument (absent without "?").
    void OnJsCall(const std::string& msg);
    // The direct messages run the handler of their own name with the message as argument.
    static void RunNamed(const std::string& name, const std::string& msg);

    // Erases the player's data and the native SDK's, renames the analytics id and quits 0.6 s later.
    static void DeletePlayerData();
    // abc -> abc_delete1, abc_delete1 -> abc_delete2; nothing when the number after "delete" is no
    // decimal integer.
    static std::optional<std::string> NextDeletedDistinctId(const std::string& id);

    static void RegisterType();

    std::unique_ptr<ViewTools> viewTools;

private:
    static std::map<std::string, JsAction>& JsActions();
};

}  // namespace PrivacyWebViewTools
