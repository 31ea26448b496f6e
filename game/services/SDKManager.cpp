/*
 * Calls to the native SDK are wrapped with the state that decides whether an advert may show and
 * what analytics hears of it. Init tells the SDK which scene object and methods receive its
 * answers. A rewarded video starts in ShowAwardVideoWithPlaceMent, which stores its source and
 * start time; SDKCallBack later reads the source and sets isDealAwardEvent, and
 * AwardVideoSafeCheck tells when that answer is overdue. Interstitials stay blocked until
 * AddShowBigAdCount has been called. Most events are packed as flat JSON, and the coverage of each
 * advert kind is counted in PlayerData. Cross-promotion events use the game name stored by the
 * latest show.
 */
#include "game/services/SDKManager.h"

#include <cstdint>

#include "engine/core/core.h"
#include "engine/platform/clock.h"
#include "engine/platform/data_folders.h"
#include "engine/render/screen.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/promotion/Promlet.h"
#include "game/secondary/ScreenShotManager.h"
#include "game/services/LineAdsManager.h"
#include "game/services/QVSDK.h"
#include "game/services/SDKCallBack.h"
#include "game/state/LocalizationManager.h"
#include "game/state/PlayerData.h"

namespace {

// The properties texts are flat JSON objects of strings.
std::string jsonText(const std::string& s) {
    // Quotes and backslashes get a backslash in front so that a value cannot end its string early:
    // a"b is written as "a\"b".
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Pairs keep their order and duplicate keys are not merged. The pair location and Paint gives
// {"location":"Paint"}, and an empty list gives {}.
std::string jsonObject(const std::vector<std::pair<std::string, std::string>>& props) {
    std::string out = "{";
    for (size_t i = 0; i < props.size(); ++i) {
        if (i) out += ",";
        out += jsonText(props[i].first) + ":" + jsonText(props[i].second);
    }
    return out + "}";
}

// Pads to two digits: 7 gives "07" and 12 gives "12".
std::string two(int v) {
    std::string s = v < 10 ? "0" : "";
    s += std::to_string(v);
    return s;
}

}  // namespace

bool SDKManager::Init(const ObjectList& pParas) {
    // A missing receiver is only warned about. Setup goes on, since the native side is given the
    // object's name and not this reference.
    if (eng::GameObject* o = eng::World::current().findByName("SDKCallBack")) obj = eng::Ref<SDKCallBack>(o->GetComponent<SDKCallBack>());
    if (!obj) eng::Log::warning("SDKManager: the scene object SDKCallBack has no receiver");
    // The flag governs the album callback as well as the advert ones. The consent callback is
    // separate and is registered by InitGDPR whatever the flag says.
    if (AdvertisementFlag) {
        SetAwardVideoCallBack();
        SetBigADCallBack();
        SetFetchBigAdCallBack();
        setAlbumCallBack();
    }
    return BaseManager<SDKManager>::Init(pParas);
}

void SDKManager::SetAwardVideoCallBack() {
    QVSDK::setRewardVedioCallBack("SDKCallBack", "AwardVideoSuccessCallBack", "AwardVideoUnSuccessCallBack");
}
void SDKManager::SetBigADCallBack() {
    QVSDK::setAdShowCloseClickCallBack("SDKCallBack", "BigADShowCallBack", "BigADHideCallBack", "OnAdClickCallBack");
}
void SDKManager::SetFetchBigAdCallBack() {
    QVSDK::setAdFetchCallBack("SDKCallBack", "FetchBigAdSuccessCallBack", "FetchBigAdFailedCallBack");
}
void SDKManager::setAlbumCallBack() { QVSDK::setSelectAlbumCallBack("SDKCallBack", "albumCallBack"); }

void SDKManager::InitAds() {
    if (AdvertisementFlag) HideBanner();
}

void SDKManager::SetInterialPath() { tempInterialPath = QVSDK::GetInternalPath(); }

int SDKManager::AIShowBanner() {
    // -1 means that adverts are off or consent is not given, and the banner is left as it is. 1
    // means that showing it was requested.
    if (!AdvertisementFlag || !gdpr_accept) return -1;
    if (CheckBannerShow()) {
        ShowBanner();
        return 1;
    }
    HideBanner();
    return 0;
}

bool SDKManager::CheckBannerShow() const { return AdvertisementFlag; }
void SDKManager::ShowBanner() {
    if (AdvertisementFlag) QVSDK::showBanner();
}
void SDKManager::HideBanner() {
    if (AdvertisementFlag) QVSDK::hideBanner();
}
int SDKManager::GetBannerHeight() { return QVSDK::getBannerHeightPx(); }

float SDKManager::GetBannerHeightInUIWithOutLimit() {
    float screenHeight = static_cast<float>(eng::Screen::height());
    // A screen height of zero would make the division below meaningless, so the banner then counts
    // as having no height.
    if (screenHeight <= 0.0f) return 0.0f;
    // Pixels are scaled so that the full screen height equals 1920: a 120 pixel banner on a 2400
    // pixel screen gives 96.
    return static_cast<float>(GetBannerHeight()) / screenHeight * 1920.0f;
}

// Gives 0 while adverts are off, so a layout reserves no room; the variant without limit converts
// the native height regardless of the flag.
float SDKManager::GetBannerHeightInUI() { return CheckBannerShow() ? GetBannerHeightInUIWithOutLimit() : 0.0f; }

void SDKManager::InitBannerCustom(const std::vector<std::string>& ids, bool isBottom, bool isAutoShow) {
    QVSDK::initBannerNav(ids, static_cast<int>(ids.size()), isBottom ? 1 : 0, isAutoShow ? 1 : 0);
}

void SDKManager::AddShowBigAdCount() {
    // The first call already reaches the threshold of 1 and opens the gate in
    // ShowBigAdWithPlaceMent. Later calls return here, so the count stops at 1.
    if (isShowBigAd) return;
    ++ShowBigAdCount;
    if (ShowBigAdCount >= 1) isShowBigAd = true;
}

void SDKManager::ShowBigAdWithPlaceMent(const std::string& name) {
    if (!AdvertisementFlag || !isShowBigAd) return;
    struct Label {
        const char* placement;
        const char* location;
        const char* firebase;
    };
    static const Label labels[] = {{"interstitial_enterGame", "Switch_In", "Ads_SwitchIn"},
                                   {"interstitial_backFirstPage", "Switch_Out", "Ads_SwitchOut"},
                                   {"interstitial_finish", "Switch_Finish", "Ads_Finish"},
                                   {"interstitial_resume", "Switch_Resume", "Ads_Resume"}};
    // A placement that is not in the table sends neither of these two events, but the interstitial
    // is still requested and counted below.
    for (const Label& l : labels)
        if (name == l.placement) {
            TGA_Event_BigAd(l.location);
            fireBaseEvent(l.firebase);
        }
    PlayerData* pd = Single<PlayerData>::m_Instance();
    // The cover event goes out only while the stored flag is clear. The flag is saved as soon as
    // it is set, and nothing in this class clears it.
    if (!pd->todayFirstShowBigAD) {
        pd->todayFirstShowBigAD = true;
        pd->SaveRateData();
        fireBaseEvent("Ads_Cover");
    }
    Global* g = Single<Global>::m_Instance();
    // The frame's flags and the coverage count change before the native call, so they record the
    // request and do not depend on the advert really appearing.
    g->isHaveShowBigAd = true;
    g->resumeNeedPlayBigAd = false;
    TGA_Event_AD_Show(1);
    QVSDK::showInterstitialGroup();
}

void SDKManager::InitWithAnyBigAd(const std::vector<std::string>& ids) {
    QVSDK::initInterstitialGroup(ids, static_cast<int>(ids.size()));
}

void SDKManager::ShowAwardVideoWithPlaceMent(const std::string&, int comeFrom) {
    // Stored even when adverts are off. SDKCallBack reads this field when the result arrives, so a
    // second call before that sends the result to the newer source.
    awardVideoComeFrom = comeFrom;
    if (!AdvertisementFlag) return;
    if (comeFrom == 3) fireBaseEvent("Video_Paint");
    else if (comeFrom == 7) fireBaseEvent("Video_Spray");
    else if (comeFrom == 6) fireBaseEvent("Video_Import");
    PlayerData* pd = Single<PlayerData>::m_Instance();
    if (!pd->todayFirstShowAward) {
        pd->todayFirstShowAward = true;
        pd->SaveRateData();
        fireBaseEvent("Video_Cover");
    }
    // The flag and the start time are reset before the native call. If this came afterwards, a
    // result delivered during the call would be overwritten and would look unanswered.
    isDealAwardEvent = false;
    awardTimer = eng::Clock::localNow();
    QVSDK::showRewardVideoGroup();
    pd->AddVideoShowCount();
}

// True when a started video has had no result for at least awardSafeTime seconds. With the default
// of 18, 17.5 seconds gives false and 18 gives true; once either rewarded callback has run, the
// answer is false.
bool SDKManager::AwardVideoSafeCheck() const {
    if (isDealAwardEvent) return false;
    return (eng::Clock::localNow() - awardTimer).totalSeconds() >= awardSafeTime;
}

bool SDKManager::CheckAwardVideo(const std::string&) const {
    // With adverts off the native side is not asked at all, and only an answer of exactly 1 counts
    // as ready.
    return AdvertisementFlag && QVSDK::isCanShowRewardVideoGroup() == 1;
}

void SDKManager::InitWithAnyAwardVideo(const std::vector<std::string>& ids) {
    QVSDK::initRewardVideoGroup(ids, static_cast<int>(ids.size()));
}

// The argument has no effect. This and the two methods below send the same text, picture and store
// ids and differ only in the native call.
void SDKManager::ShowShare(int) {
    QVSDK::shareApp(Single<LocalizationManager>::m_Instance()->GetText(1025),
                    Single<ScreenShotManager>::m_Instance()->GetPicturePath(), StorePackageId, StoreId);
}
void SDKManager::ShowFaceBook() {
    QVSDK::shareAppFacebook(Single<LocalizationManager>::m_Instance()->GetText(1025),
                            Single<ScreenShotManager>::m_Instance()->GetPicturePath(), StorePackageId, StoreId);
}
void SDKManager::ShowInstagram() {
    QVSDK::shareAppInstagram(Single<LocalizationManager>::m_Instance()->GetText(1025),
                             Single<ScreenShotManager>::m_Instance()->GetPicturePath(), StorePackageId, StoreId);
}
void SDKManager::ShowRate() { QVSDK::rateAppPopup(StoreName, StoreId); }
void SDKManager::ShowRateNew() { QVSDK::rateAppPopup(StoreName, StoreId); }
void SDKManager::ShowDianZan() { QVSDK::dianZan(); }
void SDKManager::DianZanToGame() { QVSDK::faceBook("MervaleApp", SocialPageId); }
void SDKManager::ShowEmail() {
    QVSDK::emailTo(QVSDK::getEmailBody(), SupportMail, "Mervale_Android_" + QVSDK::getVersionName() + "_FeedBack");
}
// Both addresses come from macros that the build must define, otherwise this file does not
// compile.
const std::string SDKManager::PrivacyPolicyUrl = DUDIRUZ_PRIVACY_URL;
const std::string SDKManager::TermsOfServiceUrl = DUDIRUZ_TERMS_URL;

void SDKManager::ShowEmailToPrivacy() {
    // The field is overwritten, not just read, so a later TGA_Pro_Version reports the native
    // version instead of the default.
    version = QVSDK::getVersionName();
    QVSDK::emailTo(QVSDK::getEmailBody(), PrivacyMail, "Mervale_Android_" + version + "_PrivacyFeedBack");
}
// The native side answers with an integer, and only 1 is taken as yes; the camera permission check
// follows the same rule.
bool SDKManager::CheckNet() { return QVSDK::isNetworkConnected() == 1; }
void SDKManager::GoToSet() { QVSDK::goToSet(); }
void SDKManager::RequestForExternalStorage() { QVSDK::requestExternalStorage(); }
void SDKManager::RequestCameraPermisson() { QVSDK::requestCamera(); }
bool SDKManager::CheckCameraPermisson() { return QVSDK::isPermissionCameraGranted() == 1; }
void SDKManager::openAlbum() { QVSDK::selectFromAlbum(); }
// The trailing slash lets a caller append a file name directly. The folder is neither created nor
// checked here.
std::string SDKManager::GetAlbumUrl() const { return eng::DataFolders::persistent().string() + "/DCIM/Camera/"; }
void SDKManager::SavePicToAlbum(const std::string& picPath) { QVSDK::saveImageToPhotoAlbum(picPath); }

void SDKManager::Vibrate(float secTime, int count) {
    float ms = secTime * 1000.0f;
    // NaN fails every comparison, so the negated test catches it where ms < 0.0f would let it
    // pass. A length of 0.25 seconds becomes 250 ms; one above 60 seconds is dropped, not
    // shortened.
    if (!(ms >= 0.0f) || ms > 60000.0f) return;  // never convert NaN or absurd lengths
    QVSDK::vibrate(static_cast<int64_t>(ms), count);
}

void SDKManager::CopyTextToClipBoard(const std::string& text) { QVSDK::copyToClipboard(text); }
void SDKManager::CancelNotifyAndroid() { QVSDK::cancelAllNotifications(); }
void SDKManager::CancelNotify() { QVSDK::cancelAllNotifications(); }
void SDKManager::_BeginNotify() {}
int SDKManager::GetFireBaseId() { return static_cast<int>(QVSDK::getFireBaseCfgLong("adstest")); }

void SDKManager::fireBaseEvent(const std::string& content) { QVSDK::firebaseEvent(content); }
void SDKManager::TGAEvent(const std::string& eventName, const std::string& eventProperties) {
    QVSDK::TGAEvent(eventName, eventProperties);
}
void SDKManager::TGAEvent(const std::string& eventName, const std::vector<std::string>& keys,
                          const std::vector<std::string>& values) {
    std::vector<std::pair<std::string, std::string>> props;
    // The keys decide the number of pairs. Keys a and b with the single value x give
    // {"a":"x","b":""}, and surplus values are ignored.
    for (size_t i = 0; i < keys.size(); ++i) props.emplace_back(keys[i], i < values.size() ? values[i] : "");
    TGAEvent(eventName, jsonObject(props));
}
void SDKManager::setTGAEventPublicProperties(const std::string& p) { QVSDK::setTGAEventPublicProperties(p); }
void SDKManager::setTGAUserProperties(const std::string& p) { QVSDK::setTGAUserProperties(p); }
void SDKManager::bothEvent(const std::string& eventName) {
    fireBaseEvent(eventName);
    QVSDK::tenjinEvent(eventName);
}
void SDKManager::TenjinEventInString(const std::string& eventName) { QVSDK::tenjinEvent(eventName); }

void SDKManager::TGA_Event_BigAdShould(const std::string& location) {
    TGAEvent("gga_interstitial_should", jsonObject({{"location", location}}));
    // The moment an interstitial is due also counts towards the coverage of kind 1, once per
    // manager.
    TGA_Event_AD_Should(1);
}

void SDKManager::TGA_Event_VideoShould(const std::string& location) {
    TGAEvent("gga_video_should", jsonObject({{"location", location}}));
    // The fill event follows at once, so it tells whether a video was ready at the very moment one
    // was wanted.
    TGA_Event_VideoFill(location);
}

void SDKManager::TGA_Event_VideoFill(const std::string& location) {
    if (!Single<LineAdsManager>::m_Instance()->CheckReward("")) return;
    TGAEvent("gga_video_fill", jsonObject({{"location", location}}));
}

void SDKManager::TGA_Event_Video(const std::string& location) {
    TGAEvent("gga_video", jsonObject({{"location", location}}));
}

void SDKManager::TGA_Event_BigAd(const std::string& location) {
    TGAEvent("gga_interstitial", jsonObject({{"location", location}}));
}

void SDKManager::TGA_Event_AD_Should(int index) {
    // Indexes follow adString: 0 banner, 1 inter, 2 video. The range is tested before the array is
    // read, and a kind already counted returns without an event.
    if (index < 0 || index > 2 || AdShouldFlag[index]) return;
    AdShouldFlag[index] = true;
    TGAEvent("gga_ads_cov", jsonObject({{"kind", adString[index] + "should"}}));
    PlayerData* pd = Single<PlayerData>::m_Instance();
    // The count is raised and saved before TGA_Event_CoverRate reads the rate, so the rate sent
    // includes this one.
    pd->CoverRateShould(index);
    pd->SaveCoverRate();
    TGA_Event_CoverRate(index);
}

// The counterpart for adverts shown, also once per kind. Interstitials count when they are
// requested, but videos only from the success callback, so an unrewarded video is not counted.
void SDKManager::TGA_Event_AD_Show(int index) {
    if (index < 0 || index > 2 || AdShowFlag[index]) return;
    AdShowFlag[index] = true;
    TGAEvent("gga_ads_cov", jsonObject({{"kind", adString[index] + "show"}}));
    PlayerData* pd = Single<PlayerData>::m_Instance();
    pd->CoverRateShow(index);
    pd->SaveCoverRate();
    TGA_Event_CoverRate(index);
}

void SDKManager::TGA_Event_CoverRate(int index) {
    int rate = Single<PlayerData>::m_Instance()->GetCoverRate(index);
    // -1 means that there is no rate to report, and the user property keeps its earlier value. A
    // rate of 50 for index 1 is sent as {"ads_cov_inter":"50"}.
    if (rate == -1) return;
    setTGAUserProperties(jsonObject({{"ads_cov_" + adString[index], std::to_string(rate)}}));
}

void SDKManager::TGA_Event_DayGameTime(bool is3D) {
    TGAEvent("gga_daygametime", jsonObject({{"type", is3D ? "3D" : "2D"}}));
}

void SDKManager::TGA_Pro_Login_Time(bool isFrist) {
    eng::DateTime now = eng::Clock::localNow();
    // Local time with padded parts, so nine hours, seven minutes and three seconds read
    // "09:07:03". The key is first_login or last_login.
    std::string text = std::to_string(now.year()) + "-" + two(now.month()) + "-" + two(now.day()) + " " +
                       two(now.hour()) + ":" + two(now.minute()) + ":" + two(now.second());
    setTGAUserProperties(jsonObject({{std::string(isFrist ? "first" : "last") + "_login", text}}));
}

void SDKManager::TGA_Pro_Version() { setTGAEventPublicProperties(jsonObject({{"vs", version}})); }
void SDKManager::TGA_Pro_Platform() { setTGAEventPublicProperties(jsonObject({{"platform", "android"}})); }
void SDKManager::TGA_Pro_GDPR(const std::string& action, const std::string& state) {
    setTGAUserProperties(jsonObject({{"gga_GDPR_" + action, state}}));
}

void SDKManager::TGA_Event_GDPR(const std::string& action) {
    TGAEvent("gga_GDPR", jsonObject({{"control", action}}));
}

void SDKManager::InitGDPR() {
    // Only the first call registers the callback; repeated calls do nothing.
    if (isInitGDPR) return;
    isInitGDPR = true;
    QVSDK::setShowGDPRDialogCallBack_android("SDKCallBack", "OnGDPRShowDialogCallBack");
}

void SDKManager::TGA_Promlet(const std::string& typeLocation, const std::string& actionEvent) {
    // The name becomes the JSON key, so PromletGetWindow or PromletAllScreenShow must have stored
    // it before an event is sent. Every location other than "smallone" uses the full-screen name.
    const std::string& game = typeLocation == "smallone" ? promlet_CurrentGameName : promlet_CurrentAllScreenGameName;
    TGAEvent("gga_cross_" + typeLocation, jsonObject({{game, actionEvent}}));
}

void SDKManager::PromletInit() {
    Promlet& p = Promlet::GetInstance();
    p.Init(false);
    p.logLevel = Promlet::LogLevel_Debug;
    // The handlers hold this, so the manager must outlive their use by the library. A click is
    // reported before the store opens, under the stored name, while the store receives the name
    // passed in.
    p.windowGameClick = [this](const std::string& name, const std::string&) {
        TGA_Promlet("smallone", "click");
        eng::Log::info("promlet: window click on " + name);
        QVSDK::openStoreApp(name);
    };
    p.gameIsInstallApp = [](const std::string& packagename) { return QVSDK::ifInstallSoftware(packagename); };
    p.gameClick = [this](const std::string& name, const std::string&) {
        TGA_Promlet("backfill", "click");
        QVSDK::openStoreApp(name);
    };
    p.gameClose = [this](const std::string&, const std::string&) {
        PromletWindowRefresh();
        // PromletAllScreenShow hid the banner, so closing asks for it again, except while the home
        // page is active. AIShowBanner still applies its own consent check.
        if (!Single<ABUIManagerDepend>::m_Instance()->CheckIsActive("UGUI_Home")) AIShowBanner();
    };
}

bool SDKManager::PromletCheck() const {
    return promletIsShowWindow && gdpr_accept && Promlet::GetInstance().IsCanShow();
}

eng::GameObject* SDKManager::PromletGetWindow() {
    Promlet& p = Promlet::GetInstance();
    eng::GameObject* window = p.GetWindowGame(true);
    // With no window to offer, the stored name stays as it was and no show event is sent.
    if (!window) return nullptr;
    // Stored before the event because TGA_Promlet reads this field for its key.
    promlet_CurrentGameName = p.GetCurrentGameName(true);
    TGA_Promlet("smallone", "show");
    return window;
}

void SDKManager::PromletAllScreenShow(int comeFrom) {
    Promlet& p = Promlet::GetInstance();
    // The name must be stored before the show event, which uses it as its key. The banner is
    // hidden before the promotion opens, and the gameClose handler asks for it again.
    promlet_CurrentAllScreenGameName = p.GetCurrentGameName(false);
    mPromletAllScreenFrom = comeFrom;
    TGA_Promlet("backfill", "show");
    HideBanner();
    p.Show();
}

// This leaves the banner alone; asking for it again is the job of the gameClose handler.
void SDKManager::PromletAllScreenHide() { Promlet::GetInstance().Hide(); }

void SDKManager::PromletWindowRefresh() { Promlet::GetInstance().HideAndRefresh(); }
