/*
 * Holds small network probes that fetch a time, a page or a picture and mostly log what came back.
 * They share one pattern: Ask starts the GET, the component keeps the returned handle in request,
 * and OnDestroy cancels it. The picture download goes further and hands its texture to the picture
 * manager and the board, then opens the colouring screen. Answers arrive later through callbacks,
 * so nothing is available when the starting method returns.
 */
#include "game/state/NetDeveloperComponents.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/clock.h"
#include "engine/platform/data_folders.h"
#include "engine/platform/files.h"
#include "engine/render/texture.h"
#include "game/colouring/DudiRuzManager.h"
#include "game/colouring/PngManager.h"
#include "game/colouring/UGUI_NormalRun.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/CoroutineHelper.h"
#include "game/frame/TimeTaskManager.h"
#include "game/state/AsyncDownLoadTimeStamp.h"

namespace {

// Starts a GET of `url` for `owner`; a probe without an address logs that and asks nothing.
std::shared_ptr<eng::HttpTask> Ask(const char* probe, const std::string& url, eng::Component* owner,
                                   std::function<void(const eng::HttpResponse&)> done) {
    if (url.empty()) {
        eng::Log::info(std::string(probe) + ": no address set");
        return nullptr;
    }
    // The callback holds a reference to the owner and runs done only while that still yields an
    // object. Downloaded is called through a plain this and depends on this check.
    eng::Ref<eng::Component> self(owner);
    return eng::HttpClient::shared().get(eng::HttpRequest(url), [self, done](const eng::HttpResponse& r) {
        if (self.get()) done(r);
    });
}

// Accepts an empty handle, which is what Ask returns without an address. Resetting the caller's
// handle makes a second call do nothing.
void Cancel(std::shared_ptr<eng::HttpTask>& request) {
    if (request) request->cancel();
    request.reset();
}

}  // namespace

eng::DateTime NetworkTime::FormattingGMT(const std::string& value) {
    return AsyncDownLoadTimeStamp::FormattingGMT(value);
}

bool NetworkTime::Report(const eng::HttpResponse& response) {
    const std::optional<std::string> date = response.headers.find("Date");
    if (!date) {
        eng::Log::error("NetworkTime: the answer has no Date header");
        return false;
    }
    const eng::DateTime local = FormattingGMT(*date);
    // The fixed parts always form a valid date, so the result can be dereferenced unchecked. The
    // kind is Local, so the seconds logged count from a local midnight and are not meant as a UTC
    // time stamp.
    const eng::DateTime epoch = *eng::DateTime::fromParts(1970, 1, 1, 0, 0, 0, 0, eng::DateTimeKind::Local);
    eng::Log::info("NetworkTime: " + *date);
    eng::Log::info("NetworkTime: " + local.toString());
    eng::Log::info("NetworkTime: " + std::to_string(static_cast<long long>((local - epoch).totalSeconds())));
    return true;
}

void NetworkTime::Start() {
    request = Ask("NetworkTime", AsyncDownLoadTimeStamp::TimeServerUrl, this,
                  [](const eng::HttpResponse& r) { Report(r); });
}

void NetworkTime::OnDestroy() {
    Cancel(request);
}

void Timeddd::Start() {
    request = Ask("Timeddd", AsyncDownLoadTimeStamp::OldTimeServiceUrl, this,
                  [](const eng::HttpResponse& r) { eng::Log::info("Timeddd: " + r.text()); });
}

void Timeddd::Update() {
    if (!eng::Input::GetKeyDown(eng::KeyCode::A)) return;
    request = Ask("Timeddd", AsyncDownLoadTimeStamp::OldTimeServiceUrl, this, [](const eng::HttpResponse& r) {
        const std::string text = r.text();
        const std::size_t eq = text.find('=');
        // Logs at most ten characters after the first equals sign: "a=1234567890123" gives
        // "1234567890". A shorter rest is taken whole, and a text without the sign logs an empty
        // value.
        eng::Log::info("Timeddd: " + (eq == std::string::npos ? std::string() : text.substr(eq + 1, 10)));
        eng::Log::info("加载完成");
    });
}

void Timeddd::OnDestroy() {
    Cancel(request);
}

void WWWDownloadPNG::StartDownloadPNG(int id) {
    // Whatever the registered field held before is overwritten here, and the warning in Downloaded
    // reports this address.
    netAddress = TestImageUrl;
    picId = id;
    // The id is captured by value, so the answer is stored under the id it was asked for even if
    // picId has changed since.
    request = Ask("WWWDownloadPNG", netAddress, this, [this, id](const eng::HttpResponse& r) { Downloaded(r, id); });
}

void WWWDownloadPNG::Downloaded(const eng::HttpResponse& response, int id) {
    // The request is finished, so the handle is dropped first and a later OnDestroy has nothing to
    // cancel.
    request.reset();
    auto texture = response.ok() ? eng::Texture2D::FromImageBytes(response.body, "true") : nullptr;
    if (!texture) {
        eng::Log::warning("WWWDownloadPNG: no picture from " + netAddress);
        return;
    }
    // The texture is moved into the call and must not be used below. Each step runs only if the
    // one before succeeded: no stored picture means no board, and no board means no screen.
    if (!PngManager::m_Instance()->InternetResInitPNG(id, std::move(texture))) return;
    DudiRuzManager* board = DudiRuzManager::m_Instance();
    if (!board->SetTexture(id, 0)) return;
    // The screen opens one frame later. The lambda captures nothing and fetches the managers
    // again, so it works even if this component has been destroyed meanwhile, and CurPNGPacket is
    // read at that moment.
    CoroutineHelper::Instance()->DelayRunByFrame(1, [] {
        DudiRuzManager* b = DudiRuzManager::m_Instance();
        Single<ABUIManagerDepend>::m_Instance()->OpenUI<UGUI_NormalRun>("UGUI_NormalRun", false, nullptr, 1.0f, true,
                                                                          {false, b->CurPNGPacket});
    });
}

void WWWDownloadPNG::OnDestroy() {
    Cancel(request);
}

void test::OnPointerDown(eng::ui::PointerEventData& eventData) {
    (void)eventData;
    request = Ask("test", PageUrl, this, [](const eng::HttpResponse& r) {
        // The status is not looked at, so the body of an error answer is logged as well.
        eng::Log::info("test: " + std::to_string(r.body.size()) + " bytes");
        eng::Log::info(r.text());
    });
}

void test::OnDestroy() {
    Cancel(request);
}

std::string test::GetTimeStamp() {
    // The cast drops any fraction of a second; the result is in the form that GetTime reads.
    return std::to_string(static_cast<long long>(eng::Clock::now().toUnixSeconds()));
}

eng::DateTime test::GetTime(const std::string& seconds) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(seconds.data(), seconds.data() + seconds.size(), value);
    // The whole text must be one integer. An empty text, "12a", a leading blank or a number too
    // large for long long gives the minimum date, while "0" gives the start of 1970 in UTC, shown
    // as local time.
    if (ec != std::errc() || end != seconds.data() + seconds.size()) return eng::DateTime::minValue();
    return eng::Clock::toLocal(eng::DateTime::fromUnixSeconds(static_cast<double>(value)));
}

void test::St2art() {
    rotated = eng::Quat::AngleAxis(90.0f, {0, 1, 0}) * eng::Vec3{0, 0, 1};
    // This is the file that wwwTest writes; only the path is built here and nothing is read.
    path = (eng::DataFolders::persistent() / "Resources" / "picture.jpg").string();
}

void wwwTest::OnPointerDown(eng::ui::PointerEventData& eventData) {
    (void)eventData;
    request = Ask("wwwTest", WWWDownloadPNG::TestImageUrl, this, [](const eng::HttpResponse& r) {
        auto texture = r.ok() ? eng::Texture2D::FromImageBytes(r.body, "picture") : nullptr;
        if (!texture) {
            eng::Log::warning("wwwTest: no picture");
            return;
        }
        const auto folder = eng::DataFolders::persistent() / "Resources";
        // The folder must exist before the write. If it cannot be made, the second operand is
        // skipped and the picture is not even encoded.
        if (!eng::Files::createDirectories(folder) ||
            !eng::Files::writeFileAtomic(folder / "picture.jpg", texture->EncodeToPNG()))
            eng::Log::warning("wwwTest: picture not written");
        // The texture was needed only for encoding, so it is destroyed whether or not the file was
        // written; the early return above has none to destroy.
        eng::Object::DestroyAsset(texture.get());
    });
}

void wwwTest::OnDestroy() {
    Cancel(request);
}

void NotifyTest::Enter(const ObjectList& paras) {
    (void)paras;
    eng::Log::info("Enter");
    // The callback is empty, so the task changes nothing when it runs.
    Single<TimeTaskManager>::m_Instance()->AddAimTimeTask(2.0f, [] {}, 12);
}

void NotifyTest::Exit(const ObjectList& paras) {
    (void)paras;
    eng::Log::info("Exit");
}

// RegisterNetComponents calls this last. Only the picture download exposes fields by name; the
// other components are registered by name alone.
void RegisterNetDeveloperComponents() {
    eng::ComponentRegistry::add<NetworkTime>("NetworkTime");
    eng::ComponentRegistry::add<Timeddd>("Timeddd");
    eng::ComponentRegistry::add<WWWDownloadPNG>("WWWDownloadPNG")
        .field("netAddress", &WWWDownloadPNG::netAddress)
        .field("picId", &WWWDownloadPNG::picId);
    eng::ComponentRegistry::add<test>("test");
    eng::ComponentRegistry::add<wwwTest>("wwwTest");
}
