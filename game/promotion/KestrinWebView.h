#pragma once
// The in-app web view of the playable promotion: a behaviour that drives the native web-view class
// "KestrinWebView" and runs the page's actions ("<name>?<argument>", sent to its "OnJsCall") through a table of
// handlers of its own.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/core.h"
#include "game/toolkit/WebPageAction.h"

namespace quorvane::KestrinWebView {

class AKestrin4Platform {
public:
    virtual ~AKestrin4Platform() = default;
    virtual void Show(int top, int bottom, int left, int right) = 0;
    virtual void LoadUrl(const std::string& url) = 0;
    virtual void Close() = 0;
    virtual void CallJS(const std::string& funName, const std::string& msg) = 0;
};

// The native view, reporting to the object named at construction.
class KestrinAndroidWebView : public AKestrin4Platform {
public:
    static constexpr const char* JavaClass = "KestrinWebView";
    explicit KestrinAndroidWebView(const std::string& objectName);
    void Show(int top, int bottom, int left, int right) override;
    void LoadUrl(const std::string& url) override;
    void Close() override;
    void CallJS(const std::string& funName, const std::string& msg) override;
};

class KestrinIosWebView : public AKestrin4Platform {
public:
    void Show(int, int, int, int) override {}
    void LoadUrl(const std::string&) override {}
    void Close() override {}
    void CallJS(const std::string&, const std::string&) override {}
};

class KestrinWebView : public eng::Component {
public:
    using JsAction = WebPageHandler;

    int top = 0, bottom = 0, left = 0, right = 0;

    void Awake() override;

    void InitKestrin(bool isPlatformIOS);
    void Show();
    // Without a platform part the address goes to the system browser.
    void LoadUrl(const std::string& url);
    void Close();
    void CallJS(const std::string& funName, const std::string& msg);
    // Stores the handler under the name, replacing an earlier one.
    void RegistJsInterfaceAction(const std::string& interfaceName, JsAction action);
    // The name before the first "?", the rest as argument (none without "?"); no handler: nothing.
    void OnJsCall(const std::string& msg);

    bool HasPlatform() const { return _kestrin != nullptr; }
    static void RegisterType();

private:
    std::unique_ptr<AKestrin4Platform> _kestrin;
    std::map<std::string, JsAction> _jsActionsDic;
};

}  // namespace quorvane::KestrinWebView
