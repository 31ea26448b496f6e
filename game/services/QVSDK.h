/*
 * Gives the game one static interface to the native SDK, with the cached class handle as its only
 * stored state. A request runs from a public operation through the private call helper to the
 * native device, and its direct answer comes back as the return value. Results that take time come
 * back separately, by callback index, so a receiver has to be registered before the operation
 * whose outcome it awaits. The aliases at the end bring both classes into the global namespace for
 * code that includes this header.
 */
#pragma once
// The one gateway to the phone's native SDK: one static operation per native operation. Each turns its
// arguments into the native argument list, calls the native method by its short name and hands the
// answer back; events reported later arrive as native messages on the object registered for their
// callback index. Here the native side is the engine's NativeDevice, reached only while the device
// presents itself as Android: elsewhere there is no native class, so the operations call nothing and
// answer 0, false or "".
//
// Failures: the registrations (subscribeNativeCallBackFunctions and every typed setter) and emailTo
// catch any failure and log "Error when TessmoorIAPSDK.<operation>:<message>"; a typed setter stops at
// its first missing callback, keeping what it registered before. Every other operation lets a failing
// native call through to its caller.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/native_value.h"

namespace QUORVANE::Tools::Wrapper {

// Used without an instance. The operations take no lock of their own beyond the one-time creation
// of the handle, so calls made from several threads reach the shared native device side by side.
class QVSDK {
public:
    // These numbers are a contract with the native side, because a registration sends the index
    // itself. Changing a value would attach a receiver to another event without an error from the
    // compiler. The numbers are not continuous: 1, 2, 8, 9, 12 to 22, 32 to 47, 74 and 85 have no
    // constant here.
    static constexpr int CALLBACK_TYPE_NOT_DEFINED = 0;
    static constexpr int CALLBACK_TYPE_AUDIO_START = 3;
    static constexpr int CALLBACK_TYPE_AUDIO_FINISHED = 4;
    static constexpr int CALLBACK_TYPE_NATIVE_TEST_FUNCTION = 5;
    // Show and hide are neighbours at 6 and 7, but the matching click is 50, so the setter for the
    // three names each index and cannot count up from the first.
    static constexpr int CALLBACK_TYPE_ADS_SHOW = 6;
    static constexpr int CALLBACK_TYPE_ADS_HIDE = 7;
    // The two outcomes of a rewarded advert have separate indices, so a receiver learns the
    // outcome from which method is called.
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
    // Failure comes before success here, 53 then 54, while pairs such as 55 and 56 run the other
    // way. Use the constants and not an offset from the first of a pair.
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
    // The album has this one index and no partner for a failed or cancelled pick, so code that
    // waits for a picture should not count on being told that none is coming.
    static constexpr int CALLBACK_TYPE_SELECTALBUMSUCCESS = 65;
    static constexpr int CALLBACK_TYPE_TENJINDEEPLINK = 66;
    // The banner's indices are scattered: 67 for shown, 70 for failed and 73 for clicked.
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

    // emailTo puts the address after the first piece, the escaped subject after the second and the
    // escaped body after the third. The subject piece carries the question mark that opens the
    // field list, so it has to stay in place even when the subject is empty: the result is then
    // ?subject=&body= and the body.
    static constexpr const char* FEEDBACK_CONTENT_START = "mailto:";
    static constexpr const char* FEEDBACK_CONTENT_CONNECTOR = "?subject=";
    static constexpr const char* FEEDBACK_BODY_CONNECTOR = "&body=";

    // The native class's handle (its name here), made at the first call on Android and kept; none on
    // any other platform.
    static std::optional<std::string> getAndroidJavaClass();

    // Registration of receivers for callback indices. Each typed setter takes the receiver object's
    // name and the name of the receiver's method for each of its events, in the order of its indices.
    static void subscribeNativeCallBackFunctions(int callbackindex, const std::string& gameobjectname,
                                                 const std::string& metholdname);
    // The three names are all required. They are plain strings, so the compiler accepts them in
    // the wrong order, and the close event would then reach the click method.
    static void setAdShowCloseClickCallBack(const std::string& gameObjectName, const std::string& showFunc,
                                            const std::string& closeFunc, const std::string& clickFunc);
    // The success name comes first in the arguments although its index, 54, is the higher of the
    // two. An empty fetchedFunc therefore leaves both events unregistered.
    static void setAdFetchCallBack(const std::string& gameObjectName, const std::string& fetchedFunc,
                                   const std::string& failedFunc);
    // Register this before showing a rewarded advert: the show call returns nothing, so these two
    // receivers are how the game learns whether the advert was finished.
    static void setRewardVedioCallBack(const std::string& gameObjectName, const std::string& finishedFunc,
                                       const std::string& interruptFunc);
    // The receiver is named by object and method, both as text, so renaming either one in the game
    // means changing the strings passed here as well.
    static void setSelectAlbumCallBack(const std::string& gameObjectName, const std::string& pickedFunc);
    static void setShowGDPRDialogCallBack_android(const std::string& gameObjectName, const std::string& func_name);
    // The banner has one setter for each of its events, unlike the interstitial with its grouped
    // setter, so a missing name here costs only that one event.
    static void setBannerShowCallBack(const std::string& gameObjectName, const std::string& showFunc);
    static void setBannerFailedCallBack(const std::string& gameObjectName, const std::string& failedFunc);
    static void setBannerClickCallBack(const std::string& gameObjectName, const std::string& clickFunc);
    static void setLocalVideoCallBackName(const std::string& gameObjectName, const std::string& closedFunc);
    static void setFacebookLoginCallBack(const std::string& gameObjectName, const std::string& successFunc,
                                         const std::string& failedFunc);
    static void setFacebookShareCallBack(const std::string& gameObjectName, const std::string& successFunc,
                                         const std::string& failedFunc);
    static void setFacebookInviteCallBack(const std::string& gameObjectName, const std::string& successFunc,
                                          const std::string& failedFunc);
    static void setFacebookReqPublishPermissionCallBack(const std::string& gameObjectName,
                                                        const std::string& successFunc, const std::string& failedFunc);
    static void setFacebookGetFriendsImageCallBack(const std::string& gameObjectName, const std::string& successFunc,
                                                   const std::string& failedFunc);
    // Not to be confused with the setter for friends' images: the game friends have indices 71 and
    // 72, the images 48 and 49.
    static void setFacebookGetGameFriendsCallBack(const std::string& gameObjectName, const std::string& successFunc,
                                                  const std::string& failedFunc);
    static void setGoogleLoginCallBack(const std::string& gameObjectName, const std::string& successFunc,
                                       const std::string& failedFunc);
    static void setFireBaseGetScoresCallBack(const std::string& gameObjectName, const std::string& successFunc,
                                             const std::string& failedFunc);
    static void setFireBaseDownloadFileCallBack(const std::string& gameObjectName, const std::string& successFunc,
                                                const std::string& failedFunc);
    static void setFireBaseGetMetaDataCallBack(const std::string& gameObjectName, const std::string& successFunc,
                                               const std::string& failedFunc);
    // Takes a single name because index 61 has no failure partner.
    static void setFireBaseIsNeedDownloadFileCallBack(const std::string& gameObjectName, const std::string& func);
    static void setFireBaseInfoboxGetUpdateCallBack(const std::string& gameObjectName, const std::string& successFunc,
                                                    const std::string& failedFunc);
    static void setFireBaseInfoboxIsNeedUpdateCallBack(const std::string& gameObjectName, const std::string& func);
    static void setTenjinDeepLinkCallBack(const std::string& gameObjectName, const std::string& func);
    static void setGetGameCenterScoresCallBack_android(const std::string& gameObjectName,
                                                       const std::string& func_name);
    static void setGetUserInfoCallBack(const std::string& gameObjectName, const std::string& func);
    static void setGetGlobalLeaderBoardCallBack(const std::string& gameObjectName, const std::string& func);
    static void setGetLocalLeaderBoardCallBack(const std::string& gameObjectName, const std::string& func);
    static void setGetFriendsLeaderBoardCallBack(const std::string& gameObjectName, const std::string& func);
    // One index, 81, covers the claim, so the receiver has no separate failure method to rely on.
    // The same holds for the setters that follow for indices 82, 83 and 84.
    static void setActiveRankClaimRewardCallBack(const std::string& gameObjectName, const std::string& func);
    static void setGetActiveTimeRankCallBack(const std::string& gameObjectName, const std::string& func);
    static void setJoinActiveCallBack(const std::string& gameObjectName, const std::string& func);
    static void setActiveUploadScoreCallBack(const std::string& gameObjectName, const std::string& func);
    static void setOnNewIntentCallBack(const std::string& gameObjectName, const std::string& func);
    // The iOS forms register nothing.
    static void setShowGDPRDialogCallBack_ios(const std::string& gameObjectName, const std::string& func_name);
    static void setGetGameCenterScoresCallBack_ios(const std::string& gameObjectName, const std::string& func_name);
    static void setAppleIDLoginCallBack(const std::string& gameObjectName, const std::string& successFunc,
                                        const std::string& failedFunc);

    // Adverts.
    static int isCanShowInterstitialGroup();
    // An int and not a bool: the native number is handed on unchanged. It is 0 where there is no
    // native class, so a caller that waits for a rewarded video there keeps waiting.
    static int isCanShowRewardVideoGroup();
    // The two flags are ints and are sent as such. The count is sent along with the list here,
    // which the two group operations below do not do.
    static void initBannerNav(const std::vector<std::string>& adunits, int count, int isBottom, int isAutoShow);
    // The count is accepted but not sent, so the contents of the list alone decide what is set up.
    // The same goes for initRewardVideoGroup.
    static void initInterstitialGroup(const std::vector<std::string>& adunits, int count);
    static void initRewardVideoGroup(const std::vector<std::string>& adunits, int count);
    static void showBanner();
    static void hideBanner();
    // Hands back the native string from the show call itself, whereas showRewardVideoGroup returns
    // nothing and leaves its outcome to the callbacks.
    static std::string showInterstitialGroup();
    static void showRewardVideoGroup();
    // The answer is 0 where there is no native class, so layout code has to accept a banner
    // without height.
    static int getBannerHeightPx();
    // Advert operations the game does not call.
    static void initAmazonWithTestMode(const std::string& appKey, int isTestMode);
    static void initAmazon(const std::string& appKey);
    static void initBanner(const std::string& adunit, int isBottom);
    static void initInterstitial(const std::string& adunit);
    static void initInterstitialSyncGroup(const std::vector<std::string>& adunits, int count);
    static void initRewardVideo(const std::string& adunit);
    static void initRewardVideoSyncGroup(const std::vector<std::string>& adunits, int count);
    static void removeBanner();
    static int isCanShowInterstitial();
    static int isCanShowInterstitialSyncGroup();
    static int isCanShowInterstitialInterval();
    static int isCanShowInterstitialGroupInterval();
    static int isCanShowInterstitialSyncGroupInterval();
    static void showInterstitial();
    static void showInterstitialSyncGroup();
    static void showInterstitialInterval();
    static void showInterstitialGroupInterval();
    static void showInterstitialSyncGroupInterval();
    static int isRewardVideoHP();
    static int isCanShowRewardVideo();
    static int isCanShowRewardVideoSyncGroup();
    static void showRewardVideo();
    static void showRewardVideoSyncGroup();
    static void initNativeAds(const std::string& adunit);
    static int isCanShowNativeAds();
    static void showNativeAds(int x, int y, int width, int height);
    static void hideNativeAds();
    static void hideAndRefreshNativeAds();
    static void hideAndRefreshNativeAdsInterval();
    static void initLocalVideo();
    static bool ifSucFetchLocalVideo();
    static void showLocalVideo();
    static void setAdLoadingViewText(const std::string& text);
    static int getInterstitialIndex();
    static void sendAdEventToFB(const std::string& eventName);
    // No native call: false and "".
    static bool ifSucFetchBanner() { return false; }
    static std::string getAdvertisingId() { return {}; }

    // Analytics and remote configuration.
    static void TGAEvent(const std::string& eventName, const std::string& eventProperties);
    // This setter and the next take one ready-made string each. It is passed on as it is, so the
    // caller has to deliver it in the format the native side expects.
    static void setTGAEventPublicProperties(const std::string& publicProperties);
    static void setTGAUserProperties(const std::string& userProperties);
    static std::string getTGADistinctID();
    static void setTGADistinctID(const std::string& distinctid);
    static void firebaseEvent(const std::string& sName);
    static void tenjinEvent(const std::string& strEvent);
    static void addDayStartLevel();
    static void addDayCompleteLevel();
    static void gameLoadFinish();
    // A missing native class also gives 0, so a configured value of 0 cannot be told from no
    // answer. The result is 64 bits wide, and a caller that stores it in an int has to know that
    // the value fits.
    static int64_t getFireBaseCfgLong(const std::string& strKey);
    // Analytics and remote-configuration operations the game does not call.
    static void MyTGAEvent(const std::string& eventName, const std::string& eventProperties);
    static void setTGAUserPropertiesOnce(const std::string& userProperties);
    static void addTGAUserProperties(const std::string& userProperties);
    // An overload of the operation above that adds properties; a call with the name alone still
    // picks the shorter form.
    static void firebaseEvent(const std::string& sName, const std::string& sJsonProperty);
    static void firebaseSetUserProperty(const std::string& name, const std::string& value);
    static void FacebookEvent(const std::string& eventName);
    static void sendLevelEventToFB(int level);
    static void tenjinEventWithValue(const std::string& strEvent, int value);
    static void oneLink();
    static void YAMEvent(const std::string& eventName, const std::string& eventProperties);
    static void YAMSetUserProfile(const std::string& profile);
    static void YAMAddUserProfile(const std::string& profile);
    static void SucPassLevel(int level);
    static void startLevel(int level);
    static void finishLevel(int level);
    static void setIsNewUser(int isNewUser);
    static void addEventSentCountry(const std::string& country);
    static std::string getFireBaseCfgString(const std::string& strKey);
    static std::string getFirebaseTestVaule1();
    static std::string getFirebaseTestVaule2();
    static int getFirebaseTestGroupID();
    static int getFirebaseTestTestID();
    static int getFirebaseRankID();
    static std::string getFireBaseDBData(const std::string& path);

    // Consent and stored data.
    static void setGDPRResult(int nResult);
    // False covers both a native no and the lack of a native class, so on the desktop the region
    // question is answered with no.
    static bool isGDPRRegion();
    static void clearQVSDKAllData();

    // Album, share, rating, store, web and mail.
    static void selectFromAlbum();
    // Only the path crosses to the native side, not the picture, so the file has to be written and
    // closed before this call.
    static void saveImageToPhotoAlbum(const std::string& path);
    static void shareApp(const std::string& stext, const std::string& img, const std::string& sname,
                         const std::string& sid);
    // Takes the same four strings in the same order as shareApp and differs only in the native
    // method it calls. Since all four are strings, a swapped pair goes unnoticed by the compiler.
    static void shareAppFacebook(const std::string& stext, const std::string& img, const std::string& sname,
                                 const std::string& sid);
    static void shareAppInstagram(const std::string& stext, const std::string& img, const std::string& sname,
                                  const std::string& sid);
    // Neither argument reaches the native side, so changing them has no effect on the popup.
    static void rateAppPopup(const std::string& sname, const std::string& sid);
    static void dianZan();
    static void faceBook(const std::string& sName, const std::string& sID);
    static void openStoreApp(const std::string& sPackageName);
    // An answer of 0 can mean that the native side said no or that there was no native class to
    // ask.
    static int ifInstallSoftware(const std::string& packageName);
    static std::string getEmailBody();
    static std::string getVersionName();
    // The body comes first and the address second. Pass plain text: the subject and body are
    // escaped inside, so text escaped beforehand would be escaped twice, with %26 turning into
    // %2526.
    static void emailTo(const std::string& body, const std::string& address, const std::string& subject);
    // The escaping of mail subjects and bodies (UTF-8 bytes, space as '+').
    static std::string EscapeMailText(const std::string& text);
    // Operations of this family the game does not call.
    static void openUrl(const std::string& url);
    static void requestImpressionUrl(const std::string& url);
    static void shareAppAllUrl(const std::string& stext, const std::string& img, const std::string& url);
    static void shareAppTwitter(const std::string& stext, const std::string& img, const std::string& sname,
                                const std::string& sid);
    static void startFacebook(const std::string& sName, const std::string& sID);
    static void instagram(const std::string& sName);
    static void twitter(const std::string& sName);
    static void rateAppSystem();
    static void openStore(const std::string& sid);
    static void openGameAppStore(const std::string& sPackageName);
    // Here the address comes first, then the subject and the body, an order different from
    // emailTo's. All are strings, so a call moved from one to the other compiles with its parts
    // mixed up.
    static void mailWithAttach(const std::string& address, const std::string& subject, const std::string& body,
                               const std::string& attachPath);
    static void mailWithMultiAttach(const std::string& address, const std::string& subject, const std::string& body,
                                    const std::vector<std::string>& attachPaths);
    // No native call: false.
    static bool isCanRatePopup() { return false; }

    // Device services.
    static void vibrate(int64_t milSec, int count);
    // Returns nothing, and a failing native call throws to the caller, since only mail and the
    // registrations are guarded.
    static void copyToClipboard(const std::string& strText);
    // Where there is no native class this answers 0, so a desktop run looks offline to code that
    // tests for a connection.
    static int isNetworkConnected();
    static void cancelAllNotifications();
    static void requestExternalStorage();
    static void requestCamera();
    // Pairs with requestCamera, which returns nothing: ask here to learn the state. The answer is
    // 0 where there is no native class, however often the request was made.
    static int isPermissionCameraGranted();
    static void goToSet();
    // Can be empty where there is no native class. A caller that appends "/x" would then get "/x",
    // a path at the root, so test for the empty case first.
    static std::string GetInternalPath();
    // Device operations the game does not call.
    static void vibrateLight();
    static int isNotificationEnabled();
    static void startNotification(const std::string& title, const std::string& text, int64_t delaySeconds);
    // Takes an id, as cancelNotificationById does. The form above takes none, so a notification
    // started through it leaves the caller with no id to cancel it by.
    static void startNotificationNew(int id, const std::string& title, const std::string& text, int64_t delaySeconds);
    // The weekday, hour and minute are all ints, so the compiler does not notice when two of them
    // are swapped.
    static void startNotificationWeek(int id, const std::string& title, const std::string& text, int weekDay,
                                      int hour, int minute);
    static void cancelNotificationById(int id);
    static int isHaveMicrophone();
    static void requestMicrophone();
    static void requestAlbum();
    static int isPermissionAlbumGranted();
    static void requestPermission(const std::string& permission);
    static int isPermissionGranted(const std::string& permission);
    static void renameFile(const std::string& fromPath, const std::string& toPath);
    static int64_t getAvailMemory();
    static int getVersion();
    static int getInfoboxVersion();
    static std::string getLocalLanguage();
    static std::string getAllLocalLanguage();
    static std::string getCountryCode();
    static bool isIphoneX();
    static bool isIphone();
    static bool shouldShowAnrDialog();
    static void setSyncType(int type);
    // No native call: nothing happens.
    static void initNotification() {}
    // The empty body makes this callable on every platform without a test, and nothing is sent to
    // the native side.
    static void initNotificationNew() {}
    static int64_t getNetUTCTimeSec();
    static void refreshOnceRealNetTime();
    static int64_t getRealNetUTCTimeSec();

    // Accounts.
    static bool isFacebookAlreadyLogin();
    // Returns nothing; the outcome belongs to indices 23 and 24, whose receivers are set through
    // setFacebookLoginCallBack and have to be in place first.
    static void loginFacebook();
    static void loginFacebookWithFriends();
    static void logoutFacebook();
    static void shareFacebook(const std::string& stext, const std::string& img);
    static void inviteFacebook(const std::string& message);
    static void getFacebookUserGameFriends();
    static void requestPublishPermission();
    static void getFacebookFriendsImage(const std::string& userId);
    static std::string getFacebookUserID();
    static std::string getFacebookUserName();
    static bool isGoogleAlreadyLogin();
    // As with the other login, the outcome arrives by callback, here under indices 75 and 76.
    static void loginGoogle();
    static void logoutGoogle();
    static std::string getGoogleUserID();
    static std::string getGoogleUserName();
    // No native call: false, and nothing happens.
    static bool isSupportAppleID() { return false; }
    // A constant answer on every platform. A caller that tests isSupportAppleID first never
    // reaches the login, and one that does not test gets no callback from it.
    static bool isAppleIDAlreadyLogin() { return false; }
    static void loginAppleID() {}
    static void logoutAppleID() {}

    // Leaderboards, achievements and timed events.
    static void authenticateLocalPlayer();
    // The score comes first here, while submitFireBaseScore takes the board first. The types
    // differ, so a call with the two swapped does not compile.
    static void submitScoreToCatagory(int64_t score, const std::string& category);
    static void showLeaderboard(const std::string& category);
    static void showGameCenter();
    static void reportAchievement(const std::string& achievementId, float percent);
    static void showAchievements();
    static void getGameCenterPlayerCenteredScores(const std::string& category, int count);
    static void getGameCenterTopScores(const std::string& category, int count);
    static int64_t getPlayerScore(const std::string& category);
    static void submitFireBaseScore(const std::string& board, int64_t score);
    static void getFireBaseScores(const std::string& board, int count);
    static void getFireBaseScoreByFBUserID(const std::string& board, const std::string& userId);
    static void setQVLeaderBoardScores(const std::string& board, int64_t score);
    // The three leaderboard requests return nothing. Their values have separate indices, 78 for
    // the global board, 79 for the local one and 80 for friends, so each needs its own receiver.
    static void getQVGlobalLeaderBoard(const std::string& board, int count);
    static void getQVLocalLeaderBoard(const std::string& board, int count);
    static void getQVFriendsLeaderBoard(const std::string& board, int count);
    // The claim, the time and rank request, the join and the score upload return nothing and have
    // the indices 81, 82, 83 and 84. ActiveModifyProperty, further down, has no index of its own,
    // so no outcome can be registered for it.
    static void ClaimReward(const std::string& activeId);
    static void GetActiveTimeAndRank(const std::string& activeId);
    static void JoinActive(const std::string& activeId);
    static void ActiveUploadScore(const std::string& activeId, int64_t score);
    static void ActiveModifyProperty(const std::string& activeId, const std::string& properties);
    static void getOwnValues(const std::string& keys);
    static void setOwnValues(const std::string& values);

    // Cloud files and the info box.
    static int getFireBaseInfoboxVersion();
    static void getFireBaseInfoboxUpdate();
    static void uploadFirebaseFile(const std::string& path);
    static void forceUploadFirebaseFile(const std::string& path);
    static void uploadFirebaseExceptionFile(const std::string& path);
    static void downloadFirebaseFile(const std::string& path);
    static void forceDownloadFirebaseFile(const std::string& path);
    static void setFirebaseReplaceDataComplete();
    // Returns nothing in spite of its name; the data and the failure have the indices 59 and 60.
    static void getFirebaseMetaData(const std::string& path);
    static void cancelDownloadFirebaseFile();
    // A question whose return type carries no answer: the reply belongs to index 61, so the
    // receiver has to be registered before asking.
    static void isNeedDownloadFirebaseFile();

private:
    // The single point where the native class is checked. A new operation should go through here
    // or through a helper below, or it would need a platform test of its own.
    static eng::NativeValue call(const char* method, const eng::NativeArgs& args, eng::NativeType result);
    // The default empty list lets an operation without arguments name only its method.
    static void callVoid(const char* method, const eng::NativeArgs& args = {});
    static int callInt(const char* method, const eng::NativeArgs& args = {});
    static bool callBool(const char* method, const eng::NativeArgs& args = {});
    static int64_t callLong(const char* method, const eng::NativeArgs& args = {});
    // The text is returned by value, so the caller owns it and may keep it after the native call
    // has ended.
    static std::string callString(const char* method, const eng::NativeArgs& args = {});
    // One registration per (index, method name), stopping at the first missing name; failures logged
    // under the setter's name.
    static void subscribeEach(const char* setter, const std::string& gameObjectName,
                              std::initializer_list<std::pair<int, const std::string*>> callbacks);

    // Being inline, this is one object for all the sources that include the header, with no
    // definition needed elsewhere. It stays empty until the first call on Android. The once block
    // in getAndroidJavaClass is its one writer; a second writer would race with threads that read
    // it without a lock.
    static inline std::optional<std::string> androidClass;
};

// The iOS counterpart: an iOS build has no native bridge, so its one operation does nothing.
class QVSDKWrapperToIOS {
public:
    // Has the same parameters as the operation in QVSDK, which forwards its three arguments
    // unchanged. A normal return does not mean that a receiver was registered.
    static void subscribeNativeCallBackFunctions(int callbackindex, const std::string& gameobjectname,
                                                 const std::string& metholdname);
};

}  // namespace QUORVANE::Tools::Wrapper

using QUORVANE::Tools::Wrapper::QVSDK;
using QUORVANE::Tools::Wrapper::QVSDKWrapperToIOS;
