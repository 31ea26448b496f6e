/*
 * Named messages from the native SDK are turned into calls on game pages and on SDKManager's
 * state. Awake binds each message name to a method, while pages put their handlers in one static
 * table shared by the whole program. A rewarded result is matched to its page through
 * SDKManager::awardVideoComeFrom, which must be set before the video starts, because the message
 * text is ignored. Both rewarded outcomes then mark the result as dealt with and restart the
 * interstitial timer. A consent message is parsed first, then sets flags, and the stored consent
 * string is analysed last.
 */
#include "game/services/SDKCallBack.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/services/GDPRTcfTools.h"
#include "game/services/SDKManager.h"

namespace {

struct Receivers {
    std::map<int, SDKCallBack::ResultHandler> rewards;
    std::function<void(const std::string&)> album;
};

// The table is built on first use, so a page can register before the component awakes and whatever
// the order of static initialisation. It is not tied to a component, so handlers stay until they
// are replaced.
Receivers& receivers() {
    static Receivers r;
    return r;
}

// A null result means that no video event is sent; the result is still routed. Source 6 reports
// "Import", while source 1 reports nothing.
const char* videoLocation(int source) {
    switch (source) {
        case 3: return "Paint";
        case 6: return "Import";
        case 7: return "Spray";
        case 8: return "Prop";
        default: return nullptr;
    }
}

void route(int source, bool watched) {
    auto it = receivers().rewards.find(source);
    if (it == receivers().rewards.end() || !it->second) {
        // Only sources 1 to 8 without 4 leave a log line when dropped. Source 0, the initial value
        // of awardVideoComeFrom, is dropped silently.
        if (source >= 1 && source <= 8 && source != 4)
            eng::Log::info("rewarded result for source " + std::to_string(source) + " has no open page; dropped");
        return;
    }
    // The handler is copied because it may register or clear a handler for its own source while it
    // runs, which would destroy the function being executed in the map.
    auto handler = it->second;
    handler(watched);
}

}  // namespace

// A second registration for a source replaces the first. Passing an empty handler unregisters the
// page, since route treats it like a missing one.
void SDKCallBack::SetRewardReceiver(int source, ResultHandler handler) { receivers().rewards[source] = std::move(handler); }
void SDKCallBack::SetAlbumReceiver(std::function<void(const std::string&)> h) { receivers().album = std::move(h); }

void SDKCallBack::Awake() {
    // These names must match, letter for letter, those SDKManager hands to QVSDK in its
    // Set...CallBack methods and InitGDPR. The lambdas hold this, so they are valid only while the
    // component lives.
    registerMessageHandler("AwardVideoSuccessCallBack", [this](const std::string& s) { AwardVideoSuccessCallBack(s); });
    registerMessageHandler("AwardVideoUnSuccessCallBack",
                           [this](const std::string& s) { AwardVideoUnSuccessCallBack(s); });
    registerMessageHandler("BigADShowCallBack", [this](const std::string&) { BigADShowCallBack(); });
    registerMessageHandler("BigADHideCallBack", [this](const std::string&) { BigADHideCallBack(); });
    registerMessageHandler("OnAdClickCallBack", [this](const std::string&) { OnAdClickCallBack(); });
    registerMessageHandler("FetchBigAdSuccessCallBack", [this](const std::string&) { FetchBigAdSuccessCallBack(); });
    registerMessageHandler("FetchBigAdFailedCallBack", [this](const std::string&) { FetchBigAdFailedCallBack(); });
    registerMessageHandler("albumCallBack", [this](const std::string& s) { albumCallBack(s); });
    registerMessageHandler("OnGDPRShowDialogCallBack", [this](const std::string& s) { OnGDPRShowDialogCallBack(s); });
}

void SDKCallBack::AwardVideoSuccessCallBack(const std::string&) {
    SDKManager* sdk = Single<SDKManager>::m_Instance();
    int source = sdk->awardVideoComeFrom;
    if (const char* location = videoLocation(source)) sdk->TGA_Event_Video(location);
    route(source, true);
    sdk->TGA_Event_AD_Show(2);
    sdk->isDealAwardEvent = true;
    Single<Global>::m_Instance()->ResetBigAdTimer();
}

void SDKCallBack::AwardVideoUnSuccessCallBack(const std::string&) {
    SDKManager* sdk = Single<SDKManager>::m_Instance();
    int source = sdk->awardVideoComeFrom;
    // Source 8 hears only of success: when its video ends without a reward, no handler runs and
    // nothing is logged, but the flag and timer below are still updated.
    if (source != 8) route(source, false);
    sdk->isDealAwardEvent = true;
    Single<Global>::m_Instance()->ResetBigAdTimer();
}

void SDKCallBack::BigADShowCallBack() {
    ABUIManagerDepend* ui = Single<ABUIManagerDepend>::m_Instance();
    if (ui->CheckIsActive("UGUI_AdBreak")) ui->CloseUI("UGUI_AdBreak", false, false, nullptr, 1.0f);
}

void SDKCallBack::BigADHideCallBack() { Single<Global>::m_Instance()->ResetBigAdTimer(); }

void SDKCallBack::albumCallBack(const std::string& url) {
    if (receivers().album) receivers().album(url);
    else eng::Log::info("album picture arrived with no import page open; dropped");
}

std::optional<int> SDKCallBack::ParseGDPRDialogMessage(const std::string& str) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
        // Empty fields are kept, so "1##" has three fields and gives 1, while "1#a" has two and
        // gives no answer.
        std::size_t at = str.find('#', from);
        fields.push_back(str.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    if (fields.size() != 3) return std::nullopt;
    const std::string& first = fields[0];
    // One leading sign is skipped. "-0" gives 0, "+12" gives 1, "1x" gives 0, and a lone sign or
    // an empty field has no digits and gives 0.
    const std::size_t sign = !first.empty() && (first[0] == '-' || first[0] == '+') ? 1 : 0;
    if (sign == first.size()) return 0;
    bool nonZero = false;
    for (std::size_t i = sign; i < first.size(); ++i) {
        if (first[i] < '0' || first[i] > '9') return 0;
        // Only zero and non-zero matter, so a number of any length reads.
        nonZero = nonZero || first[i] != '0';
    }
    return nonZero ? 1 : 0;
}

void SDKCallBack::OnGDPRShowDialogCallBack(const std::string& str) {
    // A message without exactly three fields is no answer: consent stays as it was.
    std::optional<int> shouldShow = ParseGDPRDialogMessage(str);
    if (!shouldShow) {
        eng::Log::warning("consent dialog message without three fields; ignored: " + str);
        return;
    }
    SDKManager* sdk = Single<SDKManager>::m_Instance();
    // Zero settles consent at once. The other case only records that the answer came and leaves
    // gdpr_accept as it was.
    if (*shouldShow == 0) {
        sdk->gdpr_accept = true;
        sdk->gdpr_isFinish = true;
    } else {
        sdk->gdpr_isRecCallBack = true;
    }
    // This runs in both cases and after the flags are set, because they remain the result when the
    // analysis returns false.
    if (!Single<GDPRTcfTools>::m_Instance()->HandleGDPRAbout())
        eng::Log::info("consent string analysis gave no decision; the consent flags stand");
}

void SDKCallBack::RegisterType() { eng::ComponentRegistry::add<SDKCallBack>("SDKCallBack"); }
