#pragma once
// The one gateway to the phone's native SDK: one static operation per native operation. Each turns its
// arguments into the native argument list, calls the native method by its short name and hands the
// answer back; events reported later arrive as native messages on the object registered for their
// callback index. Here the native side is the engine's NativeDevice.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/native_value.h"

namespace QUORVANE::Tools::Wrapper {

class QVSDK {
public:
    static constexpr int CALLBACK_TYPE_NOT_DEFINED = 0;
    static constexpr int CALLBACK_TYPE_AUDIO_START = 3;
    static constexpr int CALLBACK_TYPE_AUDIO_FINISHED = 4;
    static constexpr int CALLBACK_TYPE_NATIVE_TEST_FUNCTION = 5;
    static constexpr int CALLBACK_TYPE_ADS_SHOW = 6;
    static constexpr int CALLBACK_TYPE_ADS_HIDE = 7;
    static constexpr int CALLBACK_TYPE_REWARDADS_FINISHED = 10;
    static constexpr int CALLBACK_TYPE_REWARDADS_INTERRUPT = 11;
    static constexpr int CALLBACK_TYPE_FACEBOOK_LOGINSUCCESS = 23;
    static constexpr int CALLBACK_TYPE_FACEBOOK_LOGINFAILED = 24;
    static constexpr int CALLBACK_TYPE_FACEBOOK_SHARESUCCESS = 25;
    static constexpr int CALLBACK_TYPE_FACEBOOK_SHAREFAILED = 26;
    static constexpr int CALLBACK_TYPE_FACEBOOK_INVITESUCCESS = 27;
    static constexpr int CALLBACK_TYPE_FACEBOOK_INVITEFAILED = 28;
    static constexpr int CALLBACK_TYPE_LOCALVIDEOS_CLOSED = 29;
    static constexpr int CALLBACK_TYPE_FACEBOOK_REQPUBLISHPERMISSIONSUCCESS = 30;
    static constexpr int CALLBACK_TYPE_FACEBOOK_REQPUBLISHPERMISSIONFAILED = 31;
    static constexpr int CALLBACK_TYPE_FACEBOOK_GETFRIENDSIMAGESUCCESS = 48;
    static constexpr int CALLBACK_TYPE_FACEBOOK_GETFRIENDSIMAGEFAILED = 49;
    static constexpr int CALLBACK_TYPE_ADS_CLICK = 50;
    static constexpr int CALLBACK_TYPE_BACKPRESSED = 51;
    static constexpr int CALLBACK_TYPE_NETWORKSTATECHANGED = 52;
    static constexpr int CALLBACK_TYPE_FETCHFAILEDAD = 53;
    static constexpr int CALLBACK_TYPE_FETCHSUCCESSAD = 54;
    static constexpr int CALLBACK_TYPE_FIREBASEGETSCORESSUCCESS = 55;
    static constexpr int CALLBACK_TYPE_FIREBASEGETSCORESFAILED = 56;
    static constexpr int CALLBACK_TYPE_FIREBASEDOWNLOADFILESUCCESS = 57;
    static constexpr int CALLBACK_TYPE_FIREBASEDOWNLOADFILEFAILED = 58;
    static constexpr int CALLBACK_TYPE_FIREBASEGETMATADATASUCCESS = 59;
    static constexpr int CALLBACK_TYPE_FIREBASEGETMATADATAFAILED = 60;
    static constexpr int CALLBACK_TYPE_FIREBASEISNEEDDOWNLOADFILE = 61;
    static constexpr int CALLBACK_TYPE_FIREBASEINFOBOXISNEEDUPDATE = 62;
    static constexpr int CALLBACK_TYPE_FIREBASEINFOBOXGETUPDATESUCCESS = 63;
    static constexpr int CALLBACK_TYPE_FIREBASEINFOBOXGETUPDATEFAILED = 64;
    static constexpr int CALLBACK_TYPE_SELECTALBUMSUCCESS = 65;
    static constexpr int CALLBACK_TYPE_TENJINDEEPLINK = 66;
    static constexpr int CALLBACK_TYPE_BANNER_SHOW = 67;
    static constexpr int CALLBACK_TYPE_SHOWGDPRDIALOG = 68;
    static constexpr int CALLBACK_TYPE_GETGAMECENTERSCORES = 69;
    static constexpr int CALLBACK_TYPE_BANNER_FAILED = 70;
    static constexpr int CALLBACK_TYPE_FACEBOOK_GETGAMEFRIENDSSUCCESS = 71;
    static constexpr int CALLBACK_TYPE_FACEBOOK_GETGAMEFRIENDSFAILED = 72;
    static constexpr int CALLBACK_TYPE_BANNER_CLICK = 73;
    static constexpr int CALLBACK_TYPE_GOOGLE_LOGINSUCCESS = 75;
    static constexpr int CALLBACK_TYPE_GOOGLE_LOGINFAILED = 76;
    static constexpr int CALLBACK_TYPE_GET_USERINFO_VALUES = 77;
    static constexpr int CALLBACK_TYPE_GET_GLOBALLEADERBOARDVALUES = 78;
    static constexpr int CALLBACK_TYPE_GET_LOCALLEADERBOARDVALUES = 79;
    static constexpr int CALLBACK_TYPE_GET_FRIENDSLEADERBOARDVALUES = 80;
    static constexpr int CALLBACK_TYPE_ACTIVERANK_CLAIMREWARDCALLBACK = 81;
    static constexpr int CALLBACK_TYPE_GET_ACTIVETIMEANDRANKCALLBACK = 82;
    static constexpr int CALLBACK_TYPE_JOIN_ACTIVECALLBACK = 83;
    static constexpr int CALLBACK_TYPE_ACTIVE_UPLOADSCORECALLBACK = 84;
    static constexpr int CALLBACK_TYPE_ONNEWINTENT_CALLBACK = 86;

    static constexpr const char* FEEDBACK_CONTENT_START = "mailto:";
    static constexpr const char* FEEDBACK_CONTENT_CONNECTOR = "?subject=";
    static constexpr const char* FEEDBACK_BODY_CONNECTOR = "&body=";

    // Registration of receivers for callback indices.
    static void subscribeNativeCallBackFunctions(int callbackindex, const std::string& gameobjectname,
                                                 const std::string& metholdname);
    static void setAdShowCloseClickCallBack(const std::string& gameObjectName, const std::string& showFunc,
                                            const std::string& closeFunc, const std::string& clickFunc);
    static void setAdFetchCallBack(const std::string& gameObjectName, const std::string& fetchedFunc,
                                   const std::string& failedFunc);
    static void setRewardVedioCallBack(const std::string& gameObjectName, const std::string& finishedFunc,
                                       const std::string& interruptFunc);
    static void setSelectAlbumCallBack(const std::string& gameObjectName, const std::string& pickedFunc);
    static void setShowGDPRDialogCallBack_android(const std::string& gameObjectName, const std::string& func_name);

    // Adverts.
    static int isCanShowInterstitialGroup();
    static int isCanShowRewardVideoGroup();
    static void initBannerNav(const std::vector<std::string>& adunits, int count, int isBottom, int isAutoShow);
    static void initInterstitialGroup(const std::vector<std::string>& adunits, int count);
    static void initRewardVideoGroup(const std::vector<std::string>& adunits, int count);
    static void showBanner();
    static void hideBanner();
    static std::string showInterstitialGroup();
    static void showRewardVideoGroup();
    static int getBannerHeightPx();

    // Analytics and remote configuration.
    static void TGAEvent(const std::string& eventName, const std::string& eventProperties);
    static void setTGAEventPublicProperties(const std::string& publicProperties);
    static void setTGAUserProperties(const std::string& userProperties);
    static std::string getTGADistinctID();
    static void setTGADistinctID(const std::string& distinctid);
    static void firebaseEvent(const std::string& sName);
    static void tenjinEvent(const std::string& strEvent);
    static void addDayStartLevel();
    static void addDayCompleteLevel();
    static void gameLoadFinish();
    static int64_t getFireBaseCfgLong(const std::string& strKey);

    // Consent and stored data.
    static void setGDPRResult(int nResult);
    static bool isGDPRRegion();
    static void clearQVSDKAllData();

    // Album, share, rating, store, web and mail.
    static void selectFromAlbum();
    static void saveImageToPhotoAlbum(const std::string& path);
    static void shareApp(const std::string& stext, const std::string& img, const std::string& sname,
                         const std::string& sid);
    static void shareAppFacebook(const std::string& stext, const std::string& img, const std::string& sname,
                                 const std::string& sid);
    static void shareAppInstagram(const std::string& stext, const std::string& img, const std::string& sname,
                                  const std::string& sid);
    static void rateAppPopup(const std::string& sname, const std::string& sid);
    static void dianZan();
    static void faceBook(const std::string& sName, const std::string& sID);
    static void openStoreApp(const std::string& sPackageName);
    static int ifInstallSoftware(const std::string& packageName);
    static std::string getEmailBody();
    static std::string getVersionName();
    static void emailTo(const std::string& body, const std::string& address, const std::string& subject);
    // The escaping of mail subjects and bodies (UTF-8 bytes, space as '+').
    static std::string EscapeMailText(const std::string& text);

    // Device services.
    static void vibrate(int64_t milSec, int count);
    static void copyToClipboard(const std::string& strText);
    static int isNetworkConnected();
    static void cancelAllNotifications();
    static void requestExternalStorage();
    static void requestCamera();
    static int isPermissionCameraGranted();
    static void goToSet();
    static std::string GetInternalPath();

private:
    static eng::NativeValue call(const char* method, const eng::NativeArgs& args, eng::NativeType result);
};

}  // namespace QUORVANE::Tools::Wrapper

using QUORVANE::Tools::Wrapper::QVSDK;
