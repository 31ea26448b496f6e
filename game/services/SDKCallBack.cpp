#include "game/services/SDKCallBack.h"

#include <map>

#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/services/SDKManager.h"

namespace {

struct Receivers {
    std::map<int, SDKCallBack::ResultHandler> rewards;
    std::function<void(const std::string&)> album;
    std::function<void(const std::string&)> consent;
};

Receivers& receivers() {
    static Receivers r;
    return r;
}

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
        if (source >= 1 && source <= 8 && source != 4)
            eng::Log::info("rewarded result for source " + std::to_string(source) + " has no open page; dropped");
        return;
    }
    auto handler = it->second;
    handler(watched);
}

}  // namespace

void SDKCallBack::SetRewardReceiver(int source, ResultHandler handler) { receivers().rewards[source] = std::move(handler); }
void SDKCallBack::SetAlbumReceiver(std::function<void(const std::string&)> h) { receivers().album = std::move(h); }
void SDKCallBack::SetConsentReceiver(std::function<void(const std::string&)> h) { receivers().consent = std::move(h); }

void SDKCallBack::Awake() {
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

void SDKCallBack::OnGDPRShowDialogCallBack(const std::string& str) {
    if (receivers().consent) receivers().consent(str);
}

void SDKCallBack::RegisterType() { eng::ComponentRegistry::add<SDKCallBack>("SDKCallBack"); }
