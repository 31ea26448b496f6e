#pragma once
// Developer probes of the network and picture-download paths, each a scene component that logs what it
// gets. Their addresses are settings, empty unless a developer sets them: a probe without one logs that
// and does nothing. Nothing in the game reaches them.
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/core/datetime.h"
#include "engine/platform/http_client.h"
#include "engine/ui/event_handlers.h"
#include "game/frame/QueueNotifyEventContainer.h"

// At start: the Date header of the time server (AsyncDownLoadTimeStamp::TimeServerUrl), its local time
// and that time in whole seconds since 1970-01-01 00:00 local.
class NetworkTime : public eng::Component {
public:
    static constexpr const char* kTypeName = "NetworkTime";
    void Start() override;
    void OnDestroy() override;
    static eng::DateTime FormattingGMT(const std::string& value);
    // The log lines of one answer; false (an error line) without a Date header.
    static bool Report(const eng::HttpResponse& response);

    std::shared_ptr<eng::HttpTask> request;
};

// At start: the answer of the older time service (AsyncDownLoadTimeStamp::OldTimeServiceUrl); key A:
// the ten characters after its first "=".
class Timeddd : public eng::Component {
public:
    static constexpr const char* kTypeName = "Timeddd";
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    std::shared_ptr<eng::HttpTask> request;
};

// Downloads the test picture (TestImageUrl, whatever address was set), makes it the picture `id` of
// the store, puts it on the board and opens the in-game page a frame later.
class WWWDownloadPNG : public eng::Component {
public:
    static constexpr const char* kTypeName = "WWWDownloadPNG";
    static inline std::string TestImageUrl;

    void SetNetAddress(const std::string& address, int id) {
        netAddress = address;
        picId = id;
    }
    void StartDownloadPNG(int id);
    void OnDestroy() override;

    std::string netAddress;
    int picId = 0;
    std::shared_ptr<eng::HttpTask> request;

private:
    void Downloaded(const eng::HttpResponse& response, int id);
};

// Pointer press: downloads the test page (PageUrl) and logs its size and text.
class test : public eng::Component, public eng::ui::IPointerDownHandler {
public:
    static constexpr const char* kTypeName = "test";
    static inline std::string PageUrl;

    void OnPointerDown(eng::ui::PointerEventData& eventData) override;
    void OnDestroy() override;
    // Now in universal time as whole seconds since 1970-01-01, in decimal.
    static std::string GetTimeStamp();
    // Such seconds as local time; the smallest date when the text is no number.
    static eng::DateTime GetTime(const std::string& seconds);
    // The forward axis turned a quarter round the up axis, and the picture path of the data folder.
    void St2art();

    eng::Vec3 rotated;
    std::string path;
    std::shared_ptr<eng::HttpTask> request;
};

// Pointer press: downloads the test picture (WWWDownloadPNG::TestImageUrl) and writes it as PNG to
// "Resources/picture.jpg" of the persistent data folder.
class wwwTest : public eng::Component, public eng::ui::IPointerDownHandler {
public:
    static constexpr const char* kTypeName = "wwwTest";
    void OnPointerDown(eng::ui::PointerEventData& eventData) override;
    void OnDestroy() override;

    std::shared_ptr<eng::HttpTask> request;
};

// A queued step that logs its enter and exit and starts a 2 s timer on track 12.
class NotifyTest : public QueueNotifyEventBase {
public:
    void Enter(const ObjectList& paras) override;
    void Exit(const ObjectList& paras) override;
};

void RegisterNetDeveloperComponents();
