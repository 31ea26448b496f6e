/*
 * Answers the game's native calls from a profile and turns their later effects into timed
 * messages. A request enters through call(), which picks the handler by class and method, converts
 * its raw answer to the asked type and records both. Work that finishes later goes into timers_
 * through schedule(); update() moves the device clock and runs what is due, and those actions
 * reach the game through send() and the receiver registered for the index. The state sits behind
 * one recursive mutex, which the private helpers expect their caller to hold. The game has to
 * register its receivers before an event falls due, because send() drops an event that has none.
 */
#include "engine/platform/native_device.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/messages.h"
#include "engine/platform/clock.h"
#include "engine/platform/data_folders.h"
#include "engine/platform/files.h"
#include "engine/platform/url_opener.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Callback indices the device reports on.
constexpr std::int32_t kAdsShow = 6;
constexpr std::int32_t kAdsHide = 7;
constexpr std::int32_t kRewardFinished = 10;
constexpr std::int32_t kRewardInterrupted = 11;
constexpr std::int32_t kAdsClick = 50;
constexpr std::int32_t kFetchFailed = 53;
constexpr std::int32_t kFetchSucceeded = 54;
constexpr std::int32_t kAlbumPicked = 65;
constexpr std::int32_t kBannerShow = 67;
constexpr std::int32_t kConsentDialog = 68;
constexpr std::int32_t kBannerFailed = 70;

// Timers falling due within this of the device time count as due: frame steps are floats.
constexpr double kTimeSlack = 1e-6;

// Argument types that a handler's signature can list; matches() decides which variant alternatives
// satisfy each of them.
enum class Kind { Str, Strs, Int, Long, Float, Bool };

bool matches(const NativeArg& a, Kind k) {
    switch (k) {
        case Kind::Str:
            return std::holds_alternative<std::string>(a);
        case Kind::Strs:
            return std::holds_alternative<std::vector<std::string>>(a);
        case Kind::Int:
            return std::holds_alternative<std::int32_t>(a);
        case Kind::Long:
            // A 32-bit integer also passes where a 64-bit one is expected, since it widens without
            // loss. The reverse is refused: Kind::Int does not take an int64.
            return std::holds_alternative<std::int64_t>(a) || std::holds_alternative<std::int32_t>(a);
        case Kind::Float:
            return std::holds_alternative<float>(a);
        case Kind::Bool:
            return std::holds_alternative<bool>(a);
    }
    return false;
}

// The unchecked index and std::get rely on checked() having verified the count and types first. On
// another type std::get would throw std::bad_variant_access.
const std::string& str(const NativeArgs& a, size_t i) {
    return std::get<std::string>(a[i]);
}

// Each alternative becomes its natural JSON type, so a list of strings turns into an array and a
// bool stays a bool instead of becoming a number.
Json argJson(const NativeArg& a) {
    return std::visit([](const auto& v) { return Json(v); }, a);
}

// Turns a handler's raw answer into the type the caller asked for. An int 1 asked as Bool gives
// true and an int 2 gives false; an int asked as Long widens. Whatever has no conversion falls out
// of the first switch and gets the type's zero value from the second.
NativeValue convert(const NativeValue& v, NativeType type, bool& mismatch) {
    mismatch = false;
    switch (type) {
        case NativeType::Void:
            return std::monostate{};
        case NativeType::Int:
            if (std::holds_alternative<std::int32_t>(v)) return v;
            if (const auto* b = std::get_if<bool>(&v)) return std::int32_t(*b ? 1 : 0);
            break;
        case NativeType::Long:
            if (std::holds_alternative<std::int64_t>(v)) return v;
            if (const auto* i = std::get_if<std::int32_t>(&v)) return std::int64_t(*i);
            break;
        case NativeType::Bool:
            if (const auto* i = std::get_if<std::int32_t>(&v)) return *i == 1;
            if (std::holds_alternative<bool>(v)) return v;
            break;
        case NativeType::String:
            if (std::holds_alternative<std::string>(v)) return v;
            break;
    }
    // An empty answer means that nothing was simulated or that the arguments were refused, which
    // is already logged elsewhere, so only a real value of the wrong type counts as a mismatch. A
    // string asked as Int, for example, gives 0 and sets the flag.
    mismatch = !std::holds_alternative<std::monostate>(v);
    switch (type) {
        case NativeType::Int:
            return std::int32_t(0);
        case NativeType::Long:
            return std::int64_t(0);
        case NativeType::Bool:
            return false;
        case NativeType::String:
            return std::string();
        default:
            return std::monostate{};
    }
}

// Judges by the text after the last dot, ignoring case: "a.b.PNG" is a picture, "png" without a
// dot is not.
bool isPicture(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "png" || ext == "jpg" || ext == "jpeg";
}

// Guards a name that is about to be joined to a folder: an empty name, a dot name or one with a
// slash would make the result point at the folder itself or outside it.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Writes one JSON value per line. Append mode creates the file when it is absent but not its
// folder, so the folder must exist already; otherwise the stream fails and a warning is logged.
void appendLine(const fs::path& file, const Json& line) {
    std::ofstream out(file, std::ios::app | std::ios::binary);
    // The indent of -1 keeps the value on a single line, which the line-by-line format depends on.
    // The replace handler swaps invalid UTF-8 for a substitute character, where the default
    // handler would throw.
    out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    if (!out) Log::warning("NativeDevice: cannot append to " + file.string());
}

// A function-local static is built on first use, so code running during static initialization of
// another source file can already reach the device.
std::unique_ptr<NativeDevice>& sharedSlot() {
    static std::unique_ptr<NativeDevice> device;
    return device;
}

std::mutex& sharedMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

NativeDevice::NativeDevice() : NativeDevice(NativeDeviceProfile()) {}

// Handlers are installed once and read profile_ when they are called, so a later setProfile()
// changes their answers without installing them again. They capture this, which ties them to this
// one object.
NativeDevice::NativeDevice(NativeDeviceProfile profile) : profile_(std::move(profile)) {
    installHandlers();
    resetState();
}

// The lock covers creating and looking up the device, not its later use; the device's own mutex
// guards that.
NativeDevice& NativeDevice::shared() {
    std::lock_guard<std::mutex> lock(sharedMutex());
    auto& slot = sharedSlot();
    if (!slot) slot = std::make_unique<NativeDevice>();
    return *slot;
}

// The old device is destroyed together with its timers, so events it had scheduled are never sent.
// Receivers must be registered again on the new one.
void NativeDevice::resetShared() {
    std::lock_guard<std::mutex> lock(sharedMutex());
    sharedSlot() = std::make_unique<NativeDevice>();
}

// Resets just the values that are seeded from the profile and may drift from it afterwards:
// stTGDID changes the id and QVRqCa may grant the camera. Registrations, timers, advert state and
// the call log survive a profile change.
void NativeDevice::resetState() {
    distinctId_ = profile_.distinctId;
    cameraGranted_ = profile_.camera == "granted";
}

void NativeDevice::setProfile(NativeDeviceProfile profile) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    profile_ = std::move(profile);
    resetState();
}

bool NativeDevice::loadProfile(const fs::path& file) {
    auto text = Files::readText(file);
    if (!text) {
        Log::warning("NativeDevice: no profile at " + file.string() + ", using the defaults");
        setProfile(NativeDeviceProfile());
        return false;
    }
    // Parsing with exceptions turned off yields a discarded value for malformed text instead of
    // throwing. The returned flag therefore says only that the text is JSON, not that its fields
    // make sense.
    const bool valid = !Json::parse(*text, nullptr, false).is_discarded();
    setProfile(NativeDeviceProfile::fromJson(*text));
    return valid;
}

NativeDeviceProfile NativeDevice::profile() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return profile_;
}

RuntimePlatform NativeDevice::platform() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return profile_.platform;
}

// An empty setting takes the fallback name under the device folder, a relative one is placed under
// that folder too, and an absolute one is used as it stands. With "pics" configured, the result is
// <device folder>/pics.
fs::path NativeDevice::folder(const std::string& configured, const char* fallback) const {
    const fs::path base = DataFolders::device();
    fs::path p = configured.empty() ? base / fallback : fs::path(configured);
    if (p.is_relative()) p = base / p;
    return p;
}

void NativeDevice::stockSamplePictures(const fs::path& samples) {
    fs::path album;
    {
        // The lock is held just long enough to read the profile, so the file copying below does
        // not block other callers of the device.
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        album = folder(profile_.albumPickFolder, "album_pick");
    }
    const fs::path camera = DataFolders::device() / "camera";
    auto stock = [](const fs::path& from, const fs::path& to) {
        // Existence of the target is tested before anything is created, so even an empty folder
        // counts as the player's own and is left alone.
        if (Files::exists(to) || !Files::isDirectory(from)) return;
        auto entries = Files::list(from);
        if (!entries || !Files::createDirectories(to)) return;
        for (const auto& e : *entries)
            if (e.isFile && !e.isSymlink && isPicture(e.name)) Files::copyFile(from / e.name, to / e.name);
    };
    stock(samples / "album", album);
    stock(samples / "camera" / "back", camera / "back");
    stock(samples / "camera" / "front", camera / "front");
}

// The due time counts from the current device time. Inside a timer action that is the time at the
// end of the step: after a step from 0 to 1, an action that was due at 0.2 and schedules 0.5 gets
// 1.5, not 0.7. The sequence number keeps timers with equal due times in the order they were set.
void NativeDevice::schedule(double delay, std::function<void()> action) {
    timers_.push_back({time_ + delay, nextSeq_++, std::move(action)});
}

// The receiver is looked up when the event fires, not when it was scheduled, so a registration
// replaced in between gets the message. Without one the event is lost, not kept for later.
void NativeDevice::send(std::int32_t index, const std::string& argument) {
    auto it = registrations_.find(index);
    if (it == registrations_.end()) {
        Log::debug("NativeDevice: event " + std::to_string(index) + " has no receiver");
        return;
    }
    postNativeMessage(it->second.object, it->second.method, argument);
}

void NativeDevice::update(float dt) {
    // Refusing negative, infinite and NaN steps keeps the clock finite and moving forward. A step
    // of zero is accepted and still runs timers that are already due, such as those set with no
    // delay.
    if (!std::isfinite(dt) || dt < 0) return;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    time_ += dt;
    // Timers that a timer sets up wait for the next update, so a chain of zero delays cannot spin.
    const std::uint64_t seqLimit = nextSeq_;
    for (;;) {
        auto due = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            // The slack absorbs rounding: 0.7f is about 0.69999999, so a timer set for 0.7 would
            // otherwise miss a single step of 0.7f and fire a frame late.
            if (it->seq >= seqLimit || it->due > time_ + kTimeSlack) continue;
            // Picks the earliest due time, then the lowest sequence number. An advert of zero
            // duration therefore still reports shown before hidden.
            if (due == timers_.end() || it->due < due->due || (it->due == due->due && it->seq < due->seq)) due = it;
        }
        if (due == timers_.end()) break;
        // The action is moved out and its timer erased before it runs, because the action may add
        // timers and reallocate the vector, which would leave the iterator invalid.
        auto action = std::move(due->action);
        timers_.erase(due);
        // Runs with the device still locked. Some actions, such as those calling sendWebAction(),
        // lock it again, which is why the mutex is recursive.
        action();
    }
}

double NativeDevice::time() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return time_;
}

// Returns a copy, so the caller can walk it while other threads go on calling the device.
std::vector<NativeCall> NativeDevice::callLog() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return {log_.begin(), log_.end()};
}

// Counts by method name alone, whatever the class, and only among the entries still held in the
// log.
std::size_t NativeDevice::callCount(std::string_view method) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(log_.begin(), log_.end(), [&](const NativeCall& c) { return c.method == method; }));
}

void NativeDevice::clearCallLog() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    log_.clear();
}

std::optional<NativeRegistration> NativeDevice::registration(std::int32_t index) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = registrations_.find(index);
    if (it == registrations_.end()) return std::nullopt;
    return it->second;
}

bool NativeDevice::bannerVisible() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return bannerVisible_;
}

std::string NativeDevice::clipboard() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return clipboard_;
}

std::optional<std::int32_t> NativeDevice::consentResult() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return consentResult_;
}

bool NativeDevice::cameraGranted() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return cameraGranted_;
}

std::vector<NativeDevice::WebPageOpening> NativeDevice::webPagesOpened() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return webPagesOpened_;
}

std::string NativeDevice::webViewReceiver() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return webViewReceiver_;
}

// Called by tests or tools and also by the timers that openPrivacyWeb sets. The message is posted
// straight to the named object and does not go through the index registrations that send() uses.
bool NativeDevice::sendWebAction(const std::string& message) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (webViewReceiver_.empty()) {
        Log::info("NativeDevice: the privacy web page has no receiver for " + message);
        return false;
    }
    postNativeMessage(webViewReceiver_, "OnJsCall", message);
    return true;
}

// Runs under the lock taken by call(). Both methods take texts only, so a check of count and type
// is enough; a known method with wrong arguments ends in the same warning as an unknown method.
NativeValue NativeDevice::webViewCall(std::string_view method, const NativeArgs& a) {
    const auto allText = [&](std::size_t n) {
        if (a.size() != n) return false;
        for (const auto& arg : a)
            if (!std::holds_alternative<std::string>(arg)) return false;
        return true;
    };
    if (method == "registCallBackObjectName" && allText(1)) {
        webViewReceiver_ = std::get<std::string>(a[0]);
    } else if (method == "openPrivacyWeb" && allText(4)) {
        webPagesOpened_.push_back({std::get<std::string>(a[0]), std::get<std::string>(a[1]),
                                   std::get<std::string>(a[2]), std::get<std::string>(a[3])});
        Log::info("NativeDevice: privacy web page opened");
        // On the desktop (launching on) the page shows in the browser: the profile's address, else the one
        // the game passed, else the build's ("#" leaves the choice to the phone).
        const std::string& passed = std::get<std::string>(a[3]);
        std::string url = profile_.privacyWebUrl;
        // rfind with position 0 is a prefix test, so just a text that begins with "http" is taken
        // as an address. A "#" fails it and leaves the choice to the next step.
        if (url.empty() && passed.rfind("http", 0) == 0) url = passed;
        if (url.empty() && UrlOpener::launches()) url = NativeDeviceProfile::defaultPrivacyUrl();
        // The profile can ask for the browser even when launching is off, but then the built-in
        // address was not filled in above, so nothing opens unless the profile or the game
        // supplied one.
        if ((profile_.privacyWebOpenInBrowser || UrlOpener::launches()) && !url.empty()) UrlOpener::open(url);
        double at = 0;
        for (const std::string& action : profile_.privacyWebActions) {
            // The delay adds up, so actions are spaced evenly: with a delay of 2, three actions go
            // out 2, 4 and 6 seconds after the opening.
            at += profile_.privacyWebActionDelay;
            schedule(at, [this, action] { sendWebAction(action); });
        }
    } else {
        Log::warning("NativeDevice: " + std::string(WebViewClass) + "." + std::string(method) +
                     " called with unexpected arguments");
    }
    return std::monostate{};
}

std::string NativeDevice::playableReceiver() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return playableReceiver_;
}

bool NativeDevice::playableShown() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return playableShown_;
}

std::vector<std::string> NativeDevice::playableUrls() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return playableUrls_;
}

bool NativeDevice::sendPlayableAction(const std::string& message) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (playableReceiver_.empty()) {
        Log::info("NativeDevice: the in-app web view has no receiver for " + message);
        return false;
    }
    postNativeMessage(playableReceiver_, "OnJsCall", message);
    return true;
}

// The in-app counterpart of webViewCall(), with its own receiver and page list. Its visible flag
// follows "show" and "close" alone, so loading a page does not make the view appear.
NativeValue NativeDevice::playableCall(std::string_view method, const NativeArgs& a) {
    // Expects the texts first and the integers after them: kinds(0, 4) accepts exactly the four
    // margins of "show".
    const auto kinds = [&](std::size_t texts, std::size_t ints) {
        if (a.size() != texts + ints) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const bool ok = i < texts ? std::holds_alternative<std::string>(a[i]) : std::holds_alternative<std::int32_t>(a[i]);
            if (!ok) return false;
        }
        return true;
    };
    // "callJs" with two texts is accepted further down and does nothing; its empty branch keeps it
    // from reaching the warning.
    if (method == "registCallBackObjectName" && kinds(1, 0)) {
        playableReceiver_ = std::get<std::string>(a[0]);
    } else if (method == "show" && kinds(0, 4)) {
        playableShown_ = true;
    } else if (method == "loadUrl" && kinds(1, 0)) {
        playableUrls_.push_back(std::get<std::string>(a[0]));
        Log::info("NativeDevice: the in-app web view loads a page");
    } else if (method == "close" && kinds(0, 0)) {
        playableShown_ = false;
    } else if (method == "callJs" && kinds(2, 0)) {
    } else {
        Log::warning("NativeDevice: " + std::string(KestrinWebViewClass) + "." + std::string(method) +
                     " called with unexpected arguments");
    }
    return std::monostate{};
}

NativeValue NativeDevice::call(std::string_view className, std::string_view method, const NativeArgs& args,
                               NativeType resultType) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Tested before any handler runs, so a failing method changes no device state besides the call
    // log. The match is on the method name only and applies to every class.
    if (std::find(profile_.failingMethods.begin(), profile_.failingMethods.end(), method) !=
        profile_.failingMethods.end()) {
        log_.push_back({std::string(className), std::string(method), args, resultType, std::monostate{}, time_});
        throw NativeCallError(std::string(className) + "." + std::string(method) + " failed on the device");
    }
    // Stays empty when no branch supplies an answer; convert() then makes it the zero value of the
    // asked type.
    NativeValue raw;
    if (className == TcfClass && method == "getTcfString" && args.empty()) {
        raw = profile_.tcfString;
    } else if (className == WebViewClass) {
        raw = webViewCall(method, args);
    } else if (className == KestrinWebViewClass) {
        raw = playableCall(method, args);
    } else if (className == SdkClass) {
        auto it = handlers_.find(method);
        if (it != handlers_.end()) {
            raw = it->second(args);
        } else if (unknownLogged_.emplace(method).second) {
            Log::info("NativeDevice: " + std::string(method) + " is not simulated");
        }
    } else if (unknownLogged_.emplace(std::string(className) + "." + std::string(method)).second) {
        Log::info("NativeDevice: " + std::string(className) + "." + std::string(method) + " is not simulated");
    }
    bool mismatch = false;
    NativeValue result = convert(raw, resultType, mismatch);
    if (mismatch) Log::warning("NativeDevice: " + std::string(method) + " called with an unexpected result type");
    // The log keeps the converted answer, the one the caller really receives, not the handler's
    // raw value.
    log_.push_back({std::string(className), std::string(method), args, resultType, result, time_});
    // Once the log is full, an answered call drops the oldest entry: with 4096 held, the next one
    // pushes out the first.
    if (log_.size() > CallLogLimit) log_.pop_front();
    return result;
}

// Fills the method table with small builders: checked() adds the argument test, and logged(),
// analytics() and page() build on it for common bodies. The builders are locals of this function,
// so the stored handlers capture copies of them; a reference would dangle after the return.
void NativeDevice::installHandlers() {
    // Handlers run with the device locked. A handler given the wrong arguments answers nothing.
    const auto checked = [this](std::string name, std::initializer_list<Kind> kinds, Handler body) {
        std::vector<Kind> expected(kinds);
        handlers_[name] = [name, expected, body = std::move(body)](const NativeArgs& args) -> NativeValue {
            bool ok = args.size() == expected.size();
            // Stops at the first argument that does not fit. The count is compared beforehand, so
            // expected[i] is never read past its end.
            for (size_t i = 0; ok && i < args.size(); ++i)
                ok = matches(args[i], expected[i]);
            if (!ok) {
                Log::warning("NativeDevice: " + name + " called with unexpected arguments");
                return std::monostate{};
            }
            return body(args);
        };
    };
    const auto describe = [](const std::string& what, const NativeArgs& a) {
        std::string line = "NativeDevice: " + what;
        for (const auto& arg : a) {
            line += ' ';
            line += argJson(arg).dump(-1, ' ', false, Json::error_handler_t::replace);
        }
        Log::info(line);
    };
    const auto logged = [checked, describe](std::string name, std::initializer_list<Kind> kinds, std::string what) {
        checked(name, kinds, [what, describe](const NativeArgs& a) -> NativeValue {
            describe(what, a);
            return std::monostate{};
        });
    };
    const auto analytics = [this, checked](std::string name, std::initializer_list<Kind> kinds) {
        checked(name, kinds, [this, name](const NativeArgs& a) -> NativeValue {
            writeAnalytics(name, a);
            return std::monostate{};
        });
    };

    checked("sbUCBFns", {Kind::Int, Kind::Str, Kind::Str}, [this](const NativeArgs& a) { return subscribe(a); });

    // Adverts.
    checked("iBNav", {Kind::Strs, Kind::Int, Kind::Int, Kind::Int}, [this](const NativeArgs&) -> NativeValue {
        bannerRegistered_ = true;
        return std::monostate{};
    });
    // Calling this again while a unit is loading or ready starts nothing new, because
    // loadInterstitial() checks for both.
    checked("iIG", {Kind::Strs}, [this](const NativeArgs&) -> NativeValue {
        interstitialGroup_ = true;
        loadInterstitial();
        return std::monostate{};
    });
    checked("iRVG", {Kind::Strs}, [this](const NativeArgs&) -> NativeValue {
        rewardedGroup_ = true;
        loadRewarded();
        return std::monostate{};
    });
    checked("iCSIG", {}, [this](const NativeArgs&) -> NativeValue {
        // Both flags are needed: registering the group again during a show can make the next unit
        // ready while the current one is still up.
        return std::int32_t(interstitialReady_ && !interstitialShowing_ ? 1 : 0);
    });
    checked("iCSRVG", {}, [this](const NativeArgs&) -> NativeValue {
        return std::int32_t(rewardedReady_ && !rewardedShowing_ ? 1 : 0);
    });
    checked("shIG", {}, [this](const NativeArgs&) { return showInterstitial(); });
    checked("shRVG", {}, [this](const NativeArgs&) { return showRewarded(); });
    checked("shB", {}, [this](const NativeArgs&) { return showBanner(); });
    checked("hdB", {}, [this](const NativeArgs&) -> NativeValue {
        bannerVisible_ = false;
        return std::monostate{};
    });
    checked("gBHPx", {}, [this](const NativeArgs&) -> NativeValue { return profile_.bannerHeightPx; });

    // Analytics and remote configuration.
    analytics("TGE", {Kind::Str, Kind::Str});
    analytics("setTGEPP", {Kind::Str});
    analytics("setTGUP", {Kind::Str});
    analytics("fiE", {Kind::Str});
    analytics("tjE", {Kind::Str});
    analytics("aDStLl", {});
    analytics("aDClLl", {});
    analytics("gLFi", {});
    checked("gtTGDID", {}, [this](const NativeArgs&) -> NativeValue { return distinctId_; });
    // The new id lasts until the profile is set again or crAlDt runs; both go back to the
    // profile's id.
    checked("stTGDID", {Kind::Str}, [this](const NativeArgs& a) -> NativeValue {
        distinctId_ = str(a, 0);
        return std::monostate{};
    });
    checked("getFiCL", {Kind::Str}, [this](const NativeArgs& a) -> NativeValue {
        auto it = profile_.remoteConfigLong.find(str(a, 0));
        // An unknown key answers 0, so the game cannot tell it from a key configured as 0.
        return std::int64_t(it == profile_.remoteConfigLong.end() ? 0 : it->second);
    });

    // Consent and stored data.
    checked("sGRRlt", {Kind::Int}, [this](const NativeArgs& a) -> NativeValue {
        consentResult_ = std::get<std::int32_t>(a[0]);
        return std::monostate{};
    });
    checked("isGDPRRegion", {},
            [this](const NativeArgs&) -> NativeValue { return std::int32_t(profile_.consentRegion ? 1 : 0); });
    // Forgets the changed id, the consent result and the clipboard. Registrations, advert state
    // and the camera permission stay as they are.
    checked("crAlDt", {}, [this](const NativeArgs&) -> NativeValue {
        distinctId_ = profile_.distinctId;
        consentResult_.reset();
        clipboard_.clear();
        return std::monostate{};
    });

    // Album, share, rating, store, web and mail.
    checked("sctFAm", {}, [this](const NativeArgs&) { return pickFromAlbum(); });
    checked("sIgTPhAm", {Kind::Str}, [this](const NativeArgs& a) { return saveToAlbum(a); });
    for (const char* name : {"saA", "saAF", "saAI"})
        checked(name, {Kind::Str, Kind::Str, Kind::Str, Kind::Str},
                [this, name](const NativeArgs& a) { return share(name, a); });
    // The rating pop-up and the social page open their pages in the browser, when the profile has them.
    const auto page = [this, checked, describe](std::string name, std::initializer_list<Kind> kinds, std::string what,
                                                std::string NativeDeviceProfile::*url) {
        checked(name, kinds, [this, what, url, describe](const NativeArgs& a) -> NativeValue {
            describe(what, a);
            if (!(profile_.*url).empty()) UrlOpener::open(profile_.*url);
            return std::monostate{};
        });
    };
    page("sRaApN", {}, "rating pop-up", &NativeDeviceProfile::ratingUrl);
    logged("QVDZn", {}, "like page");
    page("QVFB", {Kind::Str, Kind::Str}, "social page", &NativeDeviceProfile::socialUrl);
    logged("QVOpSoA", {Kind::Str}, "store page of");
    checked("iIlS", {Kind::Str}, [this](const NativeArgs& a) -> NativeValue {
        const auto& list = profile_.installedPackages;
        return std::int32_t(std::find(list.begin(), list.end(), str(a, 0)) != list.end() ? 1 : 0);
    });
    checked("gElBd", {}, [this](const NativeArgs&) -> NativeValue { return profile_.emailBody; });
    checked("QVgVeN", {}, [this](const NativeArgs&) -> NativeValue { return profile_.versionName; });

    // Device services.
    logged("QVVba", {Kind::Long}, "vibrate (ms)");
    checked("cpTCbd", {Kind::Str}, [this](const NativeArgs& a) -> NativeValue {
        clipboard_ = str(a, 0);
        return std::monostate{};
    });
    checked("iNCn", {},
            [this](const NativeArgs&) -> NativeValue { return std::int32_t(profile_.networkConnected ? 1 : 0); });
    logged("ccANca", {}, "cancel all notifications");
    logged("QVRqES", {}, "storage permission asked");
    // No event reports the outcome; the game has to ask through QVIPCG. With a setting other than
    // "grantOnRequest" the request changes nothing, so the value set by resetState() stands.
    checked("QVRqCa", {}, [this](const NativeArgs&) -> NativeValue {
        if (profile_.camera == "grantOnRequest") cameraGranted_ = true;
        return std::monostate{};
    });
    checked("QVIPCG", {}, [this](const NativeArgs&) -> NativeValue { return std::int32_t(cameraGranted_ ? 1 : 0); });
    logged("QVGTSe", {}, "system settings page");
    checked("GInPth", {}, [](const NativeArgs&) -> NativeValue {
        std::string path = DataFolders::internal().string();
        // Drops trailing slashes so that the game can append its own, as "/data/app/" becomes
        // "/data/app". The size test keeps a lone "/" from becoming empty.
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        return path;
    });
}

// A second registration for the same index replaces the first, so each event has one receiver at
// most.
NativeValue NativeDevice::subscribe(const NativeArgs& a) {
    const auto index = std::get<std::int32_t>(a[0]);
    registrations_[index] = {str(a, 1), str(a, 2)};
    // The phone's own consent dialog reports as soon as someone listens.
    if (index == kConsentDialog && !consentSent_ && !profile_.consentMessage.empty()) {
        // Set when the message is scheduled, not when it is sent, so registering again during the
        // delay does not queue a second one. The dialog reports once in the life of the device.
        consentSent_ = true;
        // Copied now, so a profile set during the delay does not alter a message already on its
        // way.
        const std::string message = profile_.consentMessage;
        schedule(profile_.consentDelay, [this, message] { send(kConsentDialog, message); });
    }
    return std::monostate{};
}

// Does nothing unless a group is registered and no unit is loading or ready, so callers may call
// it freely and at most one load is pending.
void NativeDevice::loadInterstitial() {
    if (!interstitialGroup_ || interstitialLoading_ || interstitialReady_) return;
    interstitialLoading_ = true;
    schedule(profile_.interstitial.readyDelay, [this] {
        // Has to be cleared before the retry below, or the guard at the top would stop it. A
        // failing profile thus keeps trying: with a readyDelay of 5 it reports a failure about
        // every 5 seconds until the profile changes.
        interstitialLoading_ = false;
        if (profile_.interstitial.fetchFails) {
            send(kFetchFailed, "");
            loadInterstitial();
            return;
        }
        interstitialReady_ = true;
        send(kFetchSucceeded, "");
    });
}

// Unlike the interstitial it sends no event when the load ends and never fails, so the game learns
// that a video is ready by asking iCSRVG.
void NativeDevice::loadRewarded() {
    if (!rewardedGroup_ || rewardedLoading_ || rewardedReady_) return;
    rewardedLoading_ = true;
    schedule(profile_.rewarded.readyDelay, [this] {
        rewardedLoading_ = false;
        rewardedReady_ = true;
    });
}

// Uses up the ready unit at once and sets two timers. With a showDelay of 0.5 and a duration of 3,
// shown goes out at 0.5 and hidden at 3.5, and only then does the next load start from here.
NativeValue NativeDevice::showInterstitial() {
    if (!interstitialReady_ || interstitialShowing_) {
        Log::info("NativeDevice: no interstitial ready");
        return std::string();
    }
    interstitialReady_ = false;
    interstitialShowing_ = true;
    const auto& p = profile_.interstitial;
    // Read at the time of the show, so a profile changed while the advert runs does not affect it.
    const bool click = p.click;
    schedule(p.showDelay, [this, click] {
        send(kAdsShow, "");
        if (click) send(kAdsClick, "");
    });
    schedule(p.showDelay + p.duration, [this] {
        interstitialShowing_ = false;
        send(kAdsHide, "");
        loadInterstitial();
    });
    return std::string();
}

NativeValue NativeDevice::showRewarded() {
    if (!rewardedReady_ || rewardedShowing_) {
        Log::info("NativeDevice: no rewarded video ready");
        return std::monostate{};
    }
    rewardedReady_ = false;
    rewardedShowing_ = true;
    const auto& p = profile_.rewarded;
    const std::string result = p.result, tag = p.tag;
    // There is one timer only, as a rewarded video does not report its start. A result that is
    // neither "finished" nor "interrupted" ends the show silently, yet the flag is cleared and the
    // next video loads all the same.
    schedule(p.showDelay + p.duration, [this, result, tag] {
        rewardedShowing_ = false;
        if (result == "finished")
            send(kRewardFinished, tag);
        else if (result == "interrupted")
            send(kRewardInterrupted, tag);
        loadRewarded();
    });
    return std::monostate{};
}

// The visible flag changes during the call, but the message waits for the next update() even with
// no delay, so the game never gets it posted from inside its own call.
NativeValue NativeDevice::showBanner() {
    if (!bannerRegistered_) {
        Log::info("NativeDevice: banner shown before it was registered");
        return std::monostate{};
    }
    if (profile_.bannerFails) {
        bannerVisible_ = false;
        schedule(0, [this] { send(kBannerFailed, ""); });
    } else {
        bannerVisible_ = true;
        schedule(0, [this] { send(kBannerShow, ""); });
    }
    return std::monostate{};
}

// Takes the first picture in the order Files::list gives, or the one whose name equals
// albumPickFile exactly. The choice is made now and only the report is delayed, so a picture added
// meanwhile is not considered.
NativeValue NativeDevice::pickFromAlbum() {
    const fs::path dir = folder(profile_.albumPickFolder, "album_pick");
    std::string chosen;
    if (auto entries = Files::list(dir)) {
        for (const auto& e : *entries) {
            if (!e.isFile || e.isSymlink || !isPicture(e.name)) continue;
            if (profile_.albumPickFile.empty() || e.name == profile_.albumPickFile) {
                chosen = e.name;
                break;
            }
        }
    }
    if (chosen.empty()) {
        Log::info("NativeDevice: album picker closed without a picture (" + dir.string() + ")");
        return std::monostate{};
    }
    const std::string path = (dir / chosen).string();
    schedule(profile_.albumPickDelay, [this, path] { send(kAlbumPicked, path); });
    return std::monostate{};
}

// Saves under the source's own file name. A path ending in a slash has an empty file name and is
// refused with a warning, as is a source that is not a file.
NativeValue NativeDevice::saveToAlbum(const NativeArgs& a) {
    const fs::path source(str(a, 0));
    const std::string name = source.filename().string();
    if (!isPlainName(name) || !Files::isFile(source)) {
        Log::warning("NativeDevice: nothing to save to the album at " + source.string());
        return std::monostate{};
    }
    const fs::path dir = folder(profile_.albumSaveFolder, "album");
    if (Files::createDirectories(dir)) Files::copyFile(source, dir / name);
    return std::monostate{};
}

// Records every share as a line once the folder exists. When the image is missing or its copy
// fails, the line is still written, with "copy" left empty so a reader can tell.
NativeValue NativeDevice::share(std::string_view method, const NativeArgs& a) {
    const fs::path dir = folder(profile_.shareFolder, "share");
    if (!Files::createDirectories(dir)) return std::monostate{};
    const fs::path image(str(a, 1));
    std::string copied;
    if (Files::isFile(image)) {
        std::string ext = image.extension().string();
        // The extension comes from a path the game supplied and goes into a new file name, so it
        // is kept only when made of dots, letters and digits: ".png" stays, ".p g" is dropped.
        if (!std::all_of(ext.begin(), ext.end(),
                         [](char c) { return c == '.' || std::isalnum(static_cast<unsigned char>(c)); }))
            ext.clear();
        // The counter goes up before use, so the first image becomes share_1 with its extension. A
        // failed copy uses up its number as well.
        copied = "share_" + std::to_string(++shareCount_) + ext;
        if (!Files::copyFile(image, dir / copied)) copied.clear();
    } else {
        Log::warning("NativeDevice: shared image missing: " + image.string());
    }
    appendLine(dir / "shares.jsonl", Json{{"method", method},
                                          {"text", str(a, 0)},
                                          {"image", str(a, 1)},
                                          {"copy", copied},
                                          {"package", str(a, 2)},
                                          {"storeId", str(a, 3)}});
    return std::monostate{};
}

// Stores two times: the wall clock, and the device time, which moves only with update() and so
// matches the times in the call log.
void NativeDevice::writeAnalytics(std::string_view method, const NativeArgs& args) {
    Json list = Json::array();
    for (const auto& arg : args)
        list.push_back(argJson(arg));
    const fs::path file = DataFolders::device() / "analytics.jsonl";
    appendLine(file, Json{{"time", Clock::now().format("yyyy-MM-dd'T'HH:mm:ss.fff'Z'")},
                          {"deviceTime", time_},
                          {"method", method},
                          {"args", list}});
}

}  // namespace eng
