/*
 * Connects the native privacy page with handlers that are registered by name. Awake subscribes to
 * the page's messages and Start chooses the platform part that opens it. A message leads to a
 * lookup in one static table, by its own name or by the name inside an "OnJsCall" text, and the
 * static iOS entries use the same table without needing an instance. Deleting the player's data is
 * a one-way sequence: stop saving and loading, erase, rename the analytics id, quit.
 */
#include "game/services/WebViewTools.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/platform/native_device.h"
#include "game/frame/Global.h"
#include "game/frame/TimeTaskManager.h"
#include "game/home/ThreadLoadManager.h"
#include "game/services/QVSDK.h"
#include "game/state/PlayerData.h"

namespace PrivacyWebViewTools {

namespace {

void CallPage(const char* method, const eng::NativeArgs& args) {
    eng::NativeDevice::shared().call(eng::NativeDevice::WebViewClass, method, args, eng::NativeType::Void);
}

}  // namespace

// The receiving object is registered at construction, so the native side knows where to report
// before OpenPrivacyWeb can be called.
AndroidViewTools::AndroidViewTools(const std::string& callbackObjectName) {
    CallPage("registCallBackObjectName", {callbackObjectName});
}

void AndroidViewTools::OpenPrivacyWeb(const std::string& path, const std::string& isGdpr, const std::string& language,
                                      const std::string& privacyUrl) {
    CallPage("openPrivacyWeb", {path, isGdpr, language, privacyUrl});
}

void IosViewTools::OpenPrivacyWeb(const std::string&, const std::string&, const std::string&, const std::string&) {}
void IosViewTools::SetCallBack() {}

void IosViewTools::CallbackOpenWebState(const std::string& state) {
    WebViewTools::RunNamed(WebViewTools::OPEN_WEB_STATE, state);
}
void IosViewTools::CallbackDeletePlayerData(const std::string& msg) {
    WebViewTools::RunNamed(WebViewTools::DELETE_PLAYER_DATA, msg);
}
void IosViewTools::CallbackOpenEmail(const std::string& msg) { WebViewTools::RunNamed(WebViewTools::OPEN_EMAIL, msg); }

// The table is created on first use, so a handler can be registered at any point of start-up, even
// before a WebViewTools object exists.
std::map<std::string, WebViewTools::JsAction>& WebViewTools::JsActions() {
    static std::map<std::string, JsAction> actions;
    return actions;
}

void WebViewTools::Awake() {
    registerMessageHandler("OnJsCall", [this](const std::string& m) { OnJsCall(m); });
    // The name is captured by value. It points to a string constant that lasts for the whole
    // program, so the handler can outlive the loop.
    for (const char* name : {OPEN_WEB_STATE, DELETE_PLAYER_DATA, OPEN_EMAIL})
        registerMessageHandler(name, [name](const std::string& m) { RunNamed(name, m); });
}

void WebViewTools::Start() {
    if (eng::Device::platform() == eng::RuntimePlatform::IPhone) {
        auto ios = std::make_unique<IosViewTools>();
        ios->SetCallBack();
        viewTools = std::move(ios);
    } else {
        // Platforms other than iPhone take this branch. The object's path is handed over once, so
        // moving or renaming the object later would leave the native side with an outdated path.
        viewTools = std::make_unique<AndroidViewTools>(gameObject()->path());
    }
}

void WebViewTools::RegistJsInterfaceAction(const std::string& interfaceName, JsAction action) {
    JsActions()[interfaceName] = std::move(action);
}

void WebViewTools::OpenPrivacyWeb(const std::string& path, const std::string& isGdpr, const std::string& language,
                                  const std::string& privacyUrl) {
    if (viewTools) viewTools->OpenPrivacyWeb(path, isGdpr, language, privacyUrl);
}

void WebViewTools::OnJsCall(const std::string& msg) {
    eng::Log::info("web page action: " + msg);
    RunWebPageAction(JsActions(), msg, "web page action");
}

void WebViewTools::RunNamed(const std::string& name, const std::string& msg) {
    auto it = JsActions().find(name);
    if (it != JsActions().end() && it->second) {
        // Runs a copy, because a handler that registers a new one under its own name would
        // otherwise destroy the function that is still running.
        JsAction action = it->second;
        action(msg);
    }
    eng::Log::info("web page message " + name + ": " + msg);
}

std::optional<std::string> WebViewTools::NextDeletedDistinctId(const std::string& id) {
    if (id.find("_delete") == std::string::npos) return id + "_delete1";
    const std::size_t at = id.find("delete");
    const std::string rest = id.substr(at + 6);
    long long n = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    // The number must fill the whole rest of the id: "abc_delete9" gives "abc_delete10", while
    // "abc_delete", "abc_delete1x" and a number too large for long long give nothing.
    if (rest.empty() || ec != std::errc() || end != rest.data() + rest.size() || n < 0) return std::nullopt;
    return id.substr(0, at) + "delete" + std::to_string(n + 1);
}

void WebViewTools::DeletePlayerData() {
    // Nothing may write the player's files again: not a save in the queue, not the focus loss at quit.
    Single<Global>::m_Instance()->StopSaving();
    // The thumbnail loader reads picture folders that are about to go. The model loader's thread reads
    // only the model progress files of the job it is given; one read cut short by the erase leaves that
    // model unloaded until the quit that follows.
    if (Single<ThreadLoadManager>::HasInstance()) Single<ThreadLoadManager>::m_Instance()->StopLoadThread();
    Single<PlayerData>::m_Instance()->DeleteAllData();
    QVSDK::clearQVSDKAllData();
    const std::string id = QVSDK::getTGADistinctID();
    if (std::optional<std::string> next = NextDeletedDistinctId(id))
        QVSDK::setTGADistinctID(*next);
    else
        eng::Log::error("the analytics id " + id + " has no number after \"delete\"; it stays as it is");
    // The quit is scheduled even when the id could not be renamed, because the run must not go on
    // after its data has been erased.
    Single<TimeTaskManager>::m_Instance()->AddAimTimeTask(0.6f, [] { eng::World::current().requestQuit(); }, 79);
}

void WebViewTools::RegisterType() { eng::ComponentRegistry::add<WebViewTools>("WebViewTools"); }

}  // namespace PrivacyWebViewTools
