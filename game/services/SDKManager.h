#pragma once
// The one service facade between the game and the native SDK: adverts, analytics, sharing, rating,
// mail, permissions, album, vibration, clipboard, store and web pages, notifications, the internal data
// folder. It keeps the little state adverts need; native answers arrive as messages to SDKCallBack.
#include <array>
#include <string>
#include <vector>

#include "engine/core/datetime.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/frame/BaseManager.h"

class SDKCallBack;

class SDKManager : public BaseManager<SDKManager> {
public:
    SDKManager() = default;

    bool Init(const ObjectList& pParas) override;
    void InitAds();
    void SetInterialPath();
    // Empty before SetInterialPath (the native SDK gave no path).
    std::string GetInterialPath() const { return tempInterialPath; }

    // Banner.
    int AIShowBanner();
    bool CheckBannerShow() const;
    void ShowBanner();
    void HideBanner();
    int GetBannerHeight();
    float GetBannerHeightInUI();
    float GetBannerHeightInUIWithOutLimit();
    void InitBannerCustom(const std::vector<std::string>& ids, bool isBottom, bool isAutoShow);

    // Interstitial.
    void AddShowBigAdCount();
    void ShowBigAdWithPlaceMent(const std::string& name);
    void InitWithAnyBigAd(const std::vector<std::string>& ids);

    // Rewarded video.
    void ShowAwardVideoWithPlaceMent(const std::string& name, int comeFrom);
    bool AwardVideoSafeCheck() const;
    bool CheckAwardVideo(const std::string& placeMentName) const;
    bool CheckAwardVideo() const { return false; }
    void ShowAwardVideo(int comeFrom) { (void)comeFrom; }
    void InitWithAnyAwardVideo(const std::vector<std::string>& ids);
    void SetAwardVideoCallBack();
    void SetBigADCallBack();
    void SetFetchBigAdCallBack();
    void setAlbumCallBack();

    // Services.
    void ShowShare(int from);
    void ShowFaceBook();
    void ShowInstagram();
    void ShowRate();
    void ShowRateNew();
    void ShowDianZan();
    void DianZanToGame();
    void ShowEmail();
    void ShowEmailToPrivacy();
    bool CheckNet();
    void GoToSet();
    void RequestForExternalStorage();
    void RequestCameraPermisson();
    bool CheckCameraPermisson();
    void openAlbum();
    std::string GetAlbumUrl() const;
    void SavePicToAlbum(const std::string& picPath);
    void Vibrate(float secTime, int count);
    void CopyTextToClipBoard(const std::string& text);
    void CancelNotifyAndroid();
    void CancelNotify();
    void _BeginNotify();
    int GetFireBaseId();
    void AiShowAppAdWall() {}
    // The debug key's window lookup: none in this game.
    eng::GameObject* GetWindowPromlet() { return nullptr; }
    // The window promotion of the next promoted game that is not installed, or none.
    eng::GameObject* PromletGetWindow();
    bool CheckVideoPushIsReady() const { return false; }
    void ShowPushVideo() {}

    // Analytics.
    // The game-analytics hooks send nothing; pages hand them their labels all the same.
    void gameAnalyticsEvent(const std::vector<std::string>& labels) { (void)labels; }
    void gameAnalyticsButton(const std::string& UIName, const std::string& ButtonName) {
        (void)UIName;
        (void)ButtonName;
    }
    void fireBaseEvent(const std::string& content);
    void TGAEvent(const std::string& eventName, const std::string& eventProperties);
    void TGAEvent(const std::string& eventName, const std::vector<std::string>& keys,
                  const std::vector<std::string>& values);
    void setTGAEventPublicProperties(const std::string& publicProperties);
    void setTGAUserProperties(const std::string& userProperties);
    void bothEvent(const std::string& eventName);
    void TenjinEventInString(const std::string& eventName);
    // "gga_cross_" + typeLocation, {the promoted game's name: actionEvent}: the window's game for
    // "smallone", the full-screen one otherwise.
    void TGA_Promlet(const std::string& typeLocation, const std::string& actionEvent);
    void TGA_Event_BigAdShould(const std::string& location);
    void TGA_Event_VideoShould(const std::string& location);
    // Only when a rewarded video is ready.
    void TGA_Event_VideoFill(const std::string& location);
    void TGA_Event_Video(const std::string& location);
    void TGA_Event_BigAd(const std::string& location);
    void TGA_Event_AD_Should(int index);
    void TGA_Event_AD_Show(int index);
    void TGA_Event_CoverRate(int index);
    void TGA_Event_DayGameTime(bool is3D);
    void TGA_Pro_Login_Time(bool isFrist);
    void TGA_Pro_Version();
    void TGA_Pro_Platform();
    void TGA_Pro_GDPR(const std::string& action, const std::string& state);
    void TGA_Event_GDPR(const std::string& action);

    // Consent and cross-promotion entry points used by the frame.
    void InitGDPR();
    // Starts the cross-promotion library and installs its host handlers.
    void PromletInit();
    // The window promotion may show: the host allows it, the player consented and the library is ready.
    bool PromletCheck() const;
    // The playable promotion never stands in for an interstitial in this game.
    bool PromletAllScreenCheck() const { return false; }
    void PromletAllScreenShow(int comeFrom);
    void PromletAllScreenHide();
    void PromletWindowRefresh();
    // The full-screen promotion of the test tag: nothing is fetched, so nothing is ever shown.
    void FetchPromlet() {}
    bool CheckPromletIsFetch() const { return false; }
    void ShowPromlet() {}

    // App settings of the build.
    static inline std::string StorePackageId = "com.dudiruz.colorbynumber";
    static inline std::string StoreName = "Dudiruz";
    static inline std::string StoreId = "com.dudiruz.colorbynumber";
    static inline std::string SupportMail = "support@dudiruz.example";
    static inline std::string SocialPageId = "100000000000000";
    static inline std::string PrivacyMail = "privacy@dudiruz.example";
    // The maker's privacy-policy and terms-of-service pages (build settings DUDIRUZ_PRIVACY_URL and
    // DUDIRUZ_TERMS_URL).
    static const std::string PrivacyPolicyUrl;
    static const std::string TermsOfServiceUrl;

    static inline bool AdvertisementFlag = true;
    eng::Ref<SDKCallBack> obj;
    bool isShowBigAd = false;
    int ShowBigAdCount = 0;
    bool isDealAwardEvent = false;
    eng::DateTime awardTimer;
    float awardSafeTime = 18.0f;
    int awardVideoComeFrom = 0;
    std::string version = "5.0.0";
    std::string tempInterialPath;
    bool isInitGDPR = false;
    bool gdpr_accept = false;
    bool gdpr_isRecCallBack = false;
    bool gdpr_isFinish = false;
    bool isCouldShowGDPR = false;
    bool promletIsShowWindow = true;
    int mPromletAllScreenFrom = 0;
    std::string promlet_CurrentGameName;
    std::string promlet_CurrentAllScreenGameName;
    std::array<bool, 3> AdShouldFlag{false, false, false};
    std::array<bool, 3> AdShowFlag{false, false, false};
    std::array<std::string, 3> adString{"banner", "inter", "video"};
};
