/*
 * Forwards show, load, close and script calls to the platform part that InitKestrin made, and runs
 * the actions the page sends back. Awake registers the handler by which those messages arrive, and
 * the Android part passes on the object's path for the native side to report to. Before
 * InitKestrin, Show logs an error, LoadUrl falls back to the browser, and Close and CallJS do
 * nothing.
 */
#include "game/promotion/KestrinWebView.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/platform/native_device.h"
#include "engine/platform/url_opener.h"

namespace quorvane::KestrinWebView {

namespace {

void CallView(const char* method, const eng::NativeArgs& args) {
    // The call asks for no result, and the method names are plain strings, so they have to match
    // the Java class exactly.
    eng::NativeDevice::shared().call(KestrinAndroidWebView::JavaClass, method, args, eng::NativeType::Void);
}

}  // namespace

KestrinAndroidWebView::KestrinAndroidWebView(const std::string& objectName) {
    CallView("registCallBackObjectName", {objectName});
}

void KestrinAndroidWebView::Show(int top, int bottom, int left, int right) {
    CallView("show", {std::int32_t(top), std::int32_t(bottom), std::int32_t(left), std::int32_t(right)});
}

void KestrinAndroidWebView::LoadUrl(const std::string& url) { CallView("loadUrl", {url}); }
void KestrinAndroidWebView::Close() { CallView("close", {}); }
void KestrinAndroidWebView::CallJS(const std::string& funName, const std::string& msg) {
    CallView("callJs", {funName, msg});
}

void KestrinWebView::Awake() {
    registerMessageHandler("OnJsCall", [this](const std::string& m) { OnJsCall(m); });
}

void KestrinWebView::InitKestrin(bool isPlatformIOS) {
    if (isPlatformIOS) {
        _kestrin = std::make_unique<KestrinIosWebView>();
    } else {
        // The path is read once, here: an object renamed or moved afterwards no longer matches
        // what was registered.
        _kestrin = std::make_unique<KestrinAndroidWebView>(gameObject()->path());
    }
}

void KestrinWebView::Show() {
    if (!_kestrin) {
        eng::Log::error("web view: shown before it was made");
        return;
    }
    _kestrin->Show(top, bottom, left, right);
}

void KestrinWebView::LoadUrl(const std::string& url) {
    if (_kestrin) {
        _kestrin->LoadUrl(url);
    } else {
        eng::UrlOpener::open(url);
    }
}

void KestrinWebView::Close() {
    if (_kestrin) _kestrin->Close();
}

void KestrinWebView::CallJS(const std::string& funName, const std::string& msg) {
    if (_kestrin) _kestrin->CallJS(funName, msg);
}

void KestrinWebView::RegistJsInterfaceAction(const std::string& interfaceName, JsAction action) {
    _jsActionsDic[interfaceName] = std::move(action);
}

void KestrinWebView::OnJsCall(const std::string& msg) {
    RunWebPageAction(_jsActionsDic, msg, "web view action");
}

void KestrinWebView::RegisterType() { eng::ComponentRegistry::add<KestrinWebView>("KestrinWebView"); }

}  // namespace quorvane::KestrinWebView
