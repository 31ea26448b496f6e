// The native operations the game itself does not call, and the typed setters of their events. Each
// native method is named as its operation and takes the operation's parameters in order.
#include "game/services/QVSDK.h"

namespace QUORVANE::Tools::Wrapper {

namespace {
using I = std::int32_t;
using L = std::int64_t;
}  // namespace

// ---- typed setters

void QVSDK::setBannerShowCallBack(const std::string& obj, const std::string& showFunc) {
    // The list pairs an event index with the address of the caller's handler name, and the
    // setter's own name goes along as the label. The address points at the caller's string, which
    // may be a temporary that dies when the full call expression ends, so the pointer must not be
    // kept past this call.
    subscribeEach("setBannerShowCallBack", obj, {{CALLBACK_TYPE_BANNER_SHOW, &showFunc}});
}
void QVSDK::setBannerFailedCallBack(const std::string& obj, const std::string& failedFunc) {
    subscribeEach("setBannerFailedCallBack", obj, {{CALLBACK_TYPE_BANNER_FAILED, &failedFunc}});
}
void QVSDK::setBannerClickCallBack(const std::string& obj, const std::string& clickFunc) {
    subscribeEach("setBannerClickCallBack", obj, {{CALLBACK_TYPE_BANNER_CLICK, &clickFunc}});
}
// Takes one handler name, bound to the LOCALVIDEOS_CLOSED index; starting or failing to show a
// local video has no handler here.
void QVSDK::setLocalVideoCallBackName(const std::string& obj, const std::string& closedFunc) {
    subscribeEach("setLocalVideoCallBackName", obj, {{CALLBACK_TYPE_LOCALVIDEOS_CLOSED, &closedFunc}});
}
// The setters with two handlers build a two-entry list, success first and failure second. With obj
// "Menu", ok "onIn" and failed "onOut", the success index is paired with "onIn" and the failure
// index with "onOut", both under "Menu". Both parameters are plain strings, so swapping them
// compiles and silently exchanges the outcomes.
void QVSDK::setFacebookLoginCallBack(const std::string& obj, const std::string& ok, const std::string& failed) {
    subscribeEach("setFacebookLoginCallBack", obj,
                  {{CALLBACK_TYPE_FACEBOOK_LOGINSUCCESS, &ok}, {CALLBACK_TYPE_FACEBOOK_LOGINFAILED, &failed}});
}
void QVSDK::setFacebookShareCallBack(const std::string& obj, const std::string& ok, const std::string& failed) {
    subscribeEach("setFacebookShareCallBack", obj,
                  {{CALLBACK_TYPE_FACEBOOK_SHARESUCCESS, &ok}, {CALLBACK_TYPE_FACEBOOK_SHAREFAILED, &failed}});
}
void QVSDK::setFacebookInviteCallBack(const std::string& obj, const std::string& ok, const std::string& failed) {
    subscribeEach("setFacebookInviteCallBack", obj,
                  {{CALLBACK_TYPE_FACEBOOK_INVITESUCCESS, &ok}, {CALLBACK_TYPE_FACEBOOK_INVITEFAILED, &failed}});
}
// Publish permission has its own pair of indices, apart from those of login, so subscribing to the
// login events does not cover it.
void QVSDK::setFacebookReqPublishPermissionCallBack(const std::string& obj, const std::string& ok,
                                                    const std::string& failed) {
    subscribeEach("setFacebookReqPublishPermissionCallBack", obj,
                  {{CALLBACK_TYPE_FACEBOOK_REQPUBLISHPERMISSIONSUCCESS, &ok},
                   {CALLBACK_TYPE_FACEBOOK_REQPUBLISHPERMISSIONFAILED, &failed}});
}
void QVSDK::setFacebookGetFriendsImageCallBack(const std::string& obj, const std::string& ok,
                                               const std::string& failed) {
    subscribeEach("setFacebookGetFriendsImageCallBack", obj,
                  {{CALLBACK_TYPE_FACEBOOK_GETFRIENDSIMAGESUCCESS, &ok},
                   {CALLBACK_TYPE_FACEBOOK_GETFRIENDSIMAGEFAILED, &failed}});
}
void QVSDK::setFacebookGetGameFriendsCallBack(const std::string& obj, const std::string& ok,
                                              const std::string& failed) {
    subscribeEach("setFacebookGetGameFriendsCallBack", obj,
                  {{CALLBACK_TYPE_FACEBOOK_GETGAMEFRIENDSSUCCESS, &ok},
                   {CALLBACK_TYPE_FACEBOOK_GETGAMEFRIENDSFAILED, &failed}});
}
void QVSDK::setGoogleLoginCallBack(const std::string& obj, const std::string& ok, const std::string& failed) {
    subscribeEach("setGoogleLoginCallBack", obj,
                  {{CALLBACK_TYPE_GOOGLE_LOGINSUCCESS, &ok}, {CALLBACK_TYPE_GOOGLE_LOGINFAILED, &failed}});
}
void QVSDK::setFireBaseGetScoresCallBack(const std::string& obj, const std::string& ok, const std::string& failed) {
    subscribeEach("setFireBaseGetScoresCallBack", obj,
                  {{CALLBACK_TYPE_FIREBASEGETSCORESSUCCESS, &ok}, {CALLBACK_TYPE_FIREBASEGETSCORESFAILED, &failed}});
}
void QVSDK::setFireBaseDownloadFileCallBack(const std::string& obj, const std::string& ok,
                                            const std::string& failed) {
    subscribeEach("setFireBaseDownloadFileCallBack", obj,
                  {{CALLBACK_TYPE_FIREBASEDOWNLOADFILESUCCESS, &ok},
                   {CALLBACK_TYPE_FIREBASEDOWNLOADFILEFAILED, &failed}});
}
// The enumerators are spelt GETMATADATA, unlike the method, so a search for the method's spelling
// does not find them.
void QVSDK::setFireBaseGetMetaDataCallBack(const std::string& obj, const std::string& ok,
                                           const std::string& failed) {
    subscribeEach("setFireBaseGetMetaDataCallBack", obj,
                  {{CALLBACK_TYPE_FIREBASEGETMATADATASUCCESS, &ok},
                   {CALLBACK_TYPE_FIREBASEGETMATADATAFAILED, &failed}});
}
// One handler only: this event carries an answer, not a success or a failure. It is the callback
// for isNeedDownloadFirebaseFile, which itself returns nothing.
void QVSDK::setFireBaseIsNeedDownloadFileCallBack(const std::string& obj, const std::string& func) {
    subscribeEach("setFireBaseIsNeedDownloadFileCallBack", obj, {{CALLBACK_TYPE_FIREBASEISNEEDDOWNLOADFILE, &func}});
}
void QVSDK::setFireBaseInfoboxGetUpdateCallBack(const std::string& obj, const std::string& ok,
                                                const std::string& failed) {
    subscribeEach("setFireBaseInfoboxGetUpdateCallBack", obj,
                  {{CALLBACK_TYPE_FIREBASEINFOBOXGETUPDATESUCCESS, &ok},
                   {CALLBACK_TYPE_FIREBASEINFOBOXGETUPDATEFAILED, &failed}});
}
void QVSDK::setFireBaseInfoboxIsNeedUpdateCallBack(const std::string& obj, const std::string& func) {
    subscribeEach("setFireBaseInfoboxIsNeedUpdateCallBack", obj, {{CALLBACK_TYPE_FIREBASEINFOBOXISNEEDUPDATE, &func}});
}
void QVSDK::setTenjinDeepLinkCallBack(const std::string& obj, const std::string& func) {
    subscribeEach("setTenjinDeepLinkCallBack", obj, {{CALLBACK_TYPE_TENJINDEEPLINK, &func}});
}
// The suffix is part of the label handed to subscribeEach. The _ios twin below has an empty body,
// so of the two only this one subscribes anything.
void QVSDK::setGetGameCenterScoresCallBack_android(const std::string& obj, const std::string& func_name) {
    subscribeEach("setGetGameCenterScoresCallBack_android", obj, {{CALLBACK_TYPE_GETGAMECENTERSCORES, &func_name}});
}
// Bound to GET_USERINFO_VALUES. The leaderboard setters that follow use one index per board scope
// (global, local, friends), so a screen that shows all three subscribes three times.
void QVSDK::setGetUserInfoCallBack(const std::string& obj, const std::string& func) {
    subscribeEach("setGetUserInfoCallBack", obj, {{CALLBACK_TYPE_GET_USERINFO_VALUES, &func}});
}
void QVSDK::setGetGlobalLeaderBoardCallBack(const std::string& obj, const std::string& func) {
    subscribeEach("setGetGlobalLeaderBoardCallBack", obj, {{CALLBACK_TYPE_GET_GLOBALLEADERBOARDVALUES, &func}});
}
void QVSDK::setGetLocalLeaderBoardCallBack(const std::string& obj, const std::string& func) {
    subscribeEach("setGetLocalLeaderBoardCallBack", obj, {{CALLBACK_TYPE_GET_LOCALLEADERBOARDVALUES, &func}});
}
void QVSDK::setGetFriendsLeaderBoardCallBack(const std::string& obj, const std::string& func) {
    subscribeEach("setGetFriendsLeaderBoardCallBack", obj, {{CALLBACK_TYPE_GET_FRIENDSLEADERBOARDVALUES, &func}});
}
void QVSDK::setActiveRankClaimRewardCallBack(const std::string& obj, const std::string& func) {
    subscribeEach("setActiveRankClaimRewardCallBack", obj, {{CALLBACK_TYPE_ACTIVERANK_CLAIMREWARDCALLBACK, &func}});
}
void QVSDK::setGetActiveTimeRankCallBack(const std::string& obj, const std::string& func) {
    subscribeEach("setGetActiveTimeRankCallBack", obj, {{CALLBACK_TYPE_GET_ACTIVETIMEANDRANKCALLBACK, &func}});
}
void QVSDK::setJoinActiveCallBack(const std::string& obj, const std::string& func) {
    subscribeEach("setJoinActiveCallBack", obj, {{CALLBACK_TYPE_JOIN_ACTIVECALLBACK, &func}});
}
void QVSDK::setActiveUploadScoreCallBack(const std::string& obj, const std::string& func) {
    subscribeEach("setActiveUploadScoreCallBack", obj, {{CALLBACK_TYPE_ACTIVE_UPLOADSCORECALLBACK, &func}});
}
void QVSDK::setOnNewIntentCallBack(const std::string& obj, const std::string& func) {
    subscribeEach("setOnNewIntentCallBack", obj, {{CALLBACK_TYPE_ONNEWINTENT_CALLBACK, &func}});
}
// The bodies of this setter and the next two are empty and their parameters unnamed: calls compile
// and have no effect, no index is subscribed and the handler names are dropped. Code that waits
// for one of these handlers gets nothing from having called the setter.
void QVSDK::setShowGDPRDialogCallBack_ios(const std::string&, const std::string&) {}
void QVSDK::setGetGameCenterScoresCallBack_ios(const std::string&, const std::string&) {}
void QVSDK::setAppleIDLoginCallBack(const std::string&, const std::string&, const std::string&) {}

// ---- adverts

void QVSDK::initAmazonWithTestMode(const std::string& appKey, int isTestMode) {
    // I() pins the argument to the 32-bit integer kind in a list that mixes types, so its kind
    // does not hang on what the plain C++ type happens to be. Where int is 32 bits wide it changes
    // no value. The list order is the native parameter order.
    callVoid("initAmazonWithTestMode", {appKey, I(isTestMode)});
}
void QVSDK::initAmazon(const std::string& appKey) { callVoid("initAmazon", {appKey}); }
// isBottom travels as an integer, not a bool, and is not normalised: 2 is sent as 2.
void QVSDK::initBanner(const std::string& adunit, int isBottom) { callVoid("initBanner", {adunit, I(isBottom)}); }
void QVSDK::initInterstitial(const std::string& adunit) { callVoid("initInterstitial", {adunit}); }
// The groups pass their units as one array and no count, as the group the game registers does.
void QVSDK::initInterstitialSyncGroup(const std::vector<std::string>& adunits, int) {
    // The whole vector is a single element of the argument list, so three units still make one
    // argument. The count parameter is unnamed and ignored: a vector of two passed with a count of
    // 5 sends exactly two units. An empty vector is not filtered out here.
    callVoid("initInterstitialSyncGroup", {adunits});
}
void QVSDK::initRewardVideo(const std::string& adunit) { callVoid("initRewardVideo", {adunit}); }
void QVSDK::initRewardVideoSyncGroup(const std::vector<std::string>& adunits, int) {
    callVoid("initRewardVideoSyncGroup", {adunits});
}
void QVSDK::removeBanner() { callVoid("removeBanner"); }
// The raw integer is returned without being turned into a bool. The five interstitial queries line
// up by suffix with the five show methods below, so a caller should pair, for example, the
// SyncGroupInterval query with the SyncGroupInterval show.
int QVSDK::isCanShowInterstitial() { return callInt("isCanShowInterstitial"); }
int QVSDK::isCanShowInterstitialSyncGroup() { return callInt("isCanShowInterstitialSyncGroup"); }
int QVSDK::isCanShowInterstitialInterval() { return callInt("isCanShowInterstitialInterval"); }
int QVSDK::isCanShowInterstitialGroupInterval() { return callInt("isCanShowInterstitialGroupInterval"); }
int QVSDK::isCanShowInterstitialSyncGroupInterval() { return callInt("isCanShowInterstitialSyncGroupInterval"); }
// The show methods forward straight away and do not consult the matching query, so a caller that
// wants to know first has to ask for itself. They return nothing, so the call alone does not tell
// whether an advert appeared.
void QVSDK::showInterstitial() { callVoid("showInterstitial"); }
void QVSDK::showInterstitialSyncGroup() { callVoid("showInterstitialSyncGroup"); }
void QVSDK::showInterstitialInterval() { callVoid("showInterstitialInterval"); }
void QVSDK::showInterstitialGroupInterval() { callVoid("showInterstitialGroupInterval"); }
void QVSDK::showInterstitialSyncGroupInterval() { callVoid("showInterstitialSyncGroupInterval"); }
int QVSDK::isRewardVideoHP() { return callInt("isRewardVideoHP"); }
// The single unit and the sync group have separate queries and separate show methods; an answer
// about one says nothing about the other.
int QVSDK::isCanShowRewardVideo() { return callInt("isCanShowRewardVideo"); }
int QVSDK::isCanShowRewardVideoSyncGroup() { return callInt("isCanShowRewardVideoSyncGroup"); }
void QVSDK::showRewardVideo() { callVoid("showRewardVideo"); }
void QVSDK::showRewardVideoSyncGroup() { callVoid("showRewardVideoSyncGroup"); }
void QVSDK::initNativeAds(const std::string& adunit) { callVoid("initNativeAds", {adunit}); }
int QVSDK::isCanShowNativeAds() { return callInt("isCanShowNativeAds"); }
void QVSDK::showNativeAds(int x, int y, int width, int height) {
    // Four integers of the same kind, so only their order tells them apart and a swap would
    // compile. A call with (0, 100, 320, 50) sends x 0, y 100, width 320, height 50, with no
    // scaling or clamping on the way.
    callVoid("showNativeAds", {I(x), I(y), I(width), I(height)});
}
void QVSDK::hideNativeAds() { callVoid("hideNativeAds"); }
void QVSDK::hideAndRefreshNativeAds() { callVoid("hideAndRefreshNativeAds"); }
void QVSDK::hideAndRefreshNativeAdsInterval() { callVoid("hideAndRefreshNativeAdsInterval"); }
void QVSDK::initLocalVideo() { callVoid("initLocalVideo"); }
// Fetched with callBool, unlike the isCanShow queries, which use callInt. The helper sets the kind
// of result asked for, so changing the C++ return type means changing the helper with it.
bool QVSDK::ifSucFetchLocalVideo() { return callBool("ifSucFetchLocalVideo"); }
void QVSDK::showLocalVideo() { callVoid("showLocalVideo"); }
void QVSDK::setAdLoadingViewText(const std::string& text) { callVoid("setAdLoadingViewText", {text}); }
int QVSDK::getInterstitialIndex() { return callInt("getInterstitialIndex"); }
void QVSDK::sendAdEventToFB(const std::string& eventName) { callVoid("sendAdEventToFB", {eventName}); }

// ---- analytics and remote configuration

void QVSDK::MyTGAEvent(const std::string& eventName, const std::string& eventProperties) {
    callVoid("MyTGAEvent", {eventName, eventProperties});
}
void QVSDK::setTGAUserPropertiesOnce(const std::string& p) { callVoid("setTGAUserPropertiesOnce", {p}); }
void QVSDK::addTGAUserProperties(const std::string& p) { callVoid("addTGAUserProperties", {p}); }
// The properties travel as one string that is neither parsed nor checked here, so the caller must
// have built the JSON already.
void QVSDK::firebaseEvent(const std::string& sName, const std::string& sJsonProperty) {
    callVoid("firebaseEvent", {sName, sJsonProperty});
}
void QVSDK::firebaseSetUserProperty(const std::string& name, const std::string& value) {
    callVoid("firebaseSetUserProperty", {name, value});
}
void QVSDK::FacebookEvent(const std::string& eventName) { callVoid("FacebookEvent", {eventName}); }
void QVSDK::sendLevelEventToFB(int level) { callVoid("sendLevelEventToFB", {I(level)}); }
// The value is a whole number. A caller that passes 4.99 has it converted to 4 before this body
// runs, so fractional amounts must be scaled by the caller if they matter.
void QVSDK::tenjinEventWithValue(const std::string& strEvent, int value) {
    callVoid("tenjinEventWithValue", {strEvent, I(value)});
}
void QVSDK::oneLink() { callVoid("oneLink"); }
void QVSDK::YAMEvent(const std::string& eventName, const std::string& eventProperties) {
    callVoid("YAMEvent", {eventName, eventProperties});
}
void QVSDK::YAMSetUserProfile(const std::string& profile) { callVoid("YAMSetUserProfile", {profile}); }
void QVSDK::YAMAddUserProfile(const std::string& profile) { callVoid("YAMAddUserProfile", {profile}); }
void QVSDK::SucPassLevel(int level) { callVoid("SucPassLevel", {I(level)}); }
void QVSDK::startLevel(int level) { callVoid("startLevel", {I(level)}); }
void QVSDK::finishLevel(int level) { callVoid("finishLevel", {I(level)}); }
void QVSDK::setIsNewUser(int isNewUser) { callVoid("setIsNewUser", {I(isNewUser)}); }
void QVSDK::addEventSentCountry(const std::string& country) { callVoid("addEventSentCountry", {country}); }
// There is no parameter for a default, so a caller that needs a fallback has to look at the
// returned string and supply its own.
std::string QVSDK::getFireBaseCfgString(const std::string& strKey) { return callString("getFireBaseCfgString", {strKey}); }
// The odd spelling is also in the string that names the native operation. Correcting the C++ name
// alone is harmless to the lookup, but changing the string would ask for a different operation.
std::string QVSDK::getFirebaseTestVaule1() { return callString("getFirebaseTestVaule1"); }
std::string QVSDK::getFirebaseTestVaule2() { return callString("getFirebaseTestVaule2"); }
int QVSDK::getFirebaseTestGroupID() { return callInt("getFirebaseTestGroupID"); }
int QVSDK::getFirebaseTestTestID() { return callInt("getFirebaseTestTestID"); }
int QVSDK::getFirebaseRankID() { return callInt("getFirebaseRankID"); }
// Hands its result back directly as a string, whereas getFireBaseScores and its kin return nothing
// and need a handler.
std::string QVSDK::getFireBaseDBData(const std::string& path) { return callString("getFireBaseDBData", {path}); }

// ---- album, share, rating, store, web and mail

void QVSDK::openUrl(const std::string& url) { callVoid("openUrl", {url}); }
void QVSDK::requestImpressionUrl(const std::string& url) { callVoid("requestImpressionUrl", {url}); }
void QVSDK::shareAppAllUrl(const std::string& stext, const std::string& img, const std::string& url) {
    callVoid("shareAppAllUrl", {stext, img, url});
}
// Every parameter is a string, so the compiler cannot catch a wrong order: text, image, name, then
// id. startFacebook keeps the same name-before-id order.
void QVSDK::shareAppTwitter(const std::string& stext, const std::string& img, const std::string& sname,
                            const std::string& sid) {
    callVoid("shareAppTwitter", {stext, img, sname, sid});
}
void QVSDK::startFacebook(const std::string& sName, const std::string& sID) { callVoid("startFacebook", {sName, sID}); }
void QVSDK::instagram(const std::string& sName) { callVoid("instagram", {sName}); }
void QVSDK::twitter(const std::string& sName) { callVoid("twitter", {sName}); }
void QVSDK::rateAppSystem() { callVoid("rateAppSystem"); }
void QVSDK::openStore(const std::string& sid) { callVoid("openStore", {sid}); }
void QVSDK::openGameAppStore(const std::string& sPackageName) { callVoid("openGameAppStore", {sPackageName}); }
void QVSDK::mailWithAttach(const std::string& address, const std::string& subject, const std::string& body,
                           const std::string& attachPath) {
    callVoid("mailWithAttach", {address, subject, body, attachPath});
}
void QVSDK::mailWithMultiAttach(const std::string& address, const std::string& subject, const std::string& body,
                                const std::vector<std::string>& attachPaths) {
    // Three strings and one array make four arguments however many paths there are; the paths are
    // not spread out. With two attachments the fourth argument is an array of two. Unlike the
    // advert groups, this method has no count parameter.
    callVoid("mailWithMultiAttach", {address, subject, body, attachPaths});
}

// ---- device services

void QVSDK::vibrateLight() { callVoid("vibrateLight"); }
int QVSDK::isNotificationEnabled() { return callInt("isNotificationEnabled"); }
void QVSDK::startNotification(const std::string& title, const std::string& text, int64_t delaySeconds) {
    // L() keeps the delay in the 64-bit kind. Using I() here would both change the kind of
    // argument sent and lose delays above 2,147,483,647. The value is passed on unchanged, so zero
    // and negative delays are the caller's concern.
    callVoid("startNotification", {title, text, L(delaySeconds)});
}
// The id comes first, ahead of the text, and is the caller's to choose. It is the kind of value
// cancelNotificationById takes; startNotification has no id parameter and returns none.
void QVSDK::startNotificationNew(int id, const std::string& title, const std::string& text, int64_t delaySeconds) {
    callVoid("startNotificationNew", {I(id), title, text, L(delaySeconds)});
}
void QVSDK::startNotificationWeek(int id, const std::string& title, const std::string& text, int weekDay, int hour,
                                  int minute) {
    // Six arguments in the order id, title, text, weekday, hour, minute. The last three are
    // forwarded without a range check, so an hour of 25 is sent as 25, and the caller must use the
    // weekday numbering the native side expects.
    callVoid("startNotificationWeek", {I(id), title, text, I(weekDay), I(hour), I(minute)});
}
void QVSDK::cancelNotificationById(int id) { callVoid("cancelNotificationById", {I(id)}); }
int QVSDK::isHaveMicrophone() { return callInt("isHaveMicrophone"); }
void QVSDK::requestMicrophone() { callVoid("requestMicrophone"); }
void QVSDK::requestAlbum() { callVoid("requestAlbum"); }
int QVSDK::isPermissionAlbumGranted() { return callInt("isPermissionAlbumGranted"); }
// Asking returns no answer. Whether the permission is held is a separate question, put with
// isPermissionGranted and the same permission string.
void QVSDK::requestPermission(const std::string& permission) { callVoid("requestPermission", {permission}); }
int QVSDK::isPermissionGranted(const std::string& permission) { return callInt("isPermissionGranted", {permission}); }
// Source first, target second. Nothing is returned, so a caller that depends on the move has to
// check the files itself.
void QVSDK::renameFile(const std::string& fromPath, const std::string& toPath) {
    callVoid("renameFile", {fromPath, toPath});
}
// Read as 64 bits because a memory figure can pass the 32-bit limit: 3,000,000,000 would not fit
// in an int32_t.
int64_t QVSDK::getAvailMemory() { return callLong("getAvailMemory"); }
int QVSDK::getVersion() { return callInt("getVersion"); }
int QVSDK::getInfoboxVersion() { return callInt("getInfoboxVersion"); }
std::string QVSDK::getLocalLanguage() { return callString("getLocalLanguage"); }
std::string QVSDK::getAllLocalLanguage() { return callString("getAllLocalLanguage"); }
std::string QVSDK::getCountryCode() { return callString("getCountryCode"); }
bool QVSDK::isIphoneX() { return callBool("isIphoneX"); }
bool QVSDK::isIphone() { return callBool("isIphone"); }
bool QVSDK::shouldShowAnrDialog() { return callBool("shouldShowAnrDialog"); }
void QVSDK::setSyncType(int type) { callVoid("setSyncType", {I(type)}); }
// Seconds are kept in 64 bits; a signed 32-bit count of UTC seconds since 1970 runs out in January
// 2038.
int64_t QVSDK::getNetUTCTimeSec() { return callLong("getNetUTCTimeSec"); }
// Returns no time itself; the value is read separately through getRealNetUTCTimeSec.
void QVSDK::refreshOnceRealNetTime() { callVoid("refreshOnceRealNetTime"); }
int64_t QVSDK::getRealNetUTCTimeSec() { return callLong("getRealNetUTCTimeSec"); }

// ---- accounts

bool QVSDK::isFacebookAlreadyLogin() { return callBool("isFacebookAlreadyLogin"); }
// The outcome is not returned. It belongs to the two login events of setFacebookLoginCallBack, so
// subscribe before calling this, or an early answer may find no handler.
void QVSDK::loginFacebook() { callVoid("loginFacebook"); }
void QVSDK::loginFacebookWithFriends() { callVoid("loginFacebookWithFriends"); }
void QVSDK::logoutFacebook() { callVoid("logoutFacebook"); }
void QVSDK::shareFacebook(const std::string& stext, const std::string& img) { callVoid("shareFacebook", {stext, img}); }
void QVSDK::inviteFacebook(const std::string& message) { callVoid("inviteFacebook", {message}); }
void QVSDK::getFacebookUserGameFriends() { callVoid("getFacebookUserGameFriends"); }
void QVSDK::requestPublishPermission() { callVoid("requestPublishPermission"); }
// Returns no image or path; the matching events are those of setFacebookGetFriendsImageCallBack.
void QVSDK::getFacebookFriendsImage(const std::string& userId) { callVoid("getFacebookFriendsImage", {userId}); }
std::string QVSDK::getFacebookUserID() { return callString("getFacebookUserID"); }
std::string QVSDK::getFacebookUserName() { return callString("getFacebookUserName"); }
bool QVSDK::isGoogleAlreadyLogin() { return callBool("isGoogleAlreadyLogin"); }
void QVSDK::loginGoogle() { callVoid("loginGoogle"); }
void QVSDK::logoutGoogle() { callVoid("logoutGoogle"); }
std::string QVSDK::getGoogleUserID() { return callString("getGoogleUserID"); }
std::string QVSDK::getGoogleUserName() { return callString("getGoogleUserName"); }

// ---- leaderboards, achievements and timed events

void QVSDK::authenticateLocalPlayer() { callVoid("authenticateLocalPlayer"); }
// The score comes before the category, while submitFireBaseScore, setQVLeaderBoardScores and
// ActiveUploadScore take the name or id first. The list repeats this order, so aligning the
// signature with the others must not reorder the arguments sent.
void QVSDK::submitScoreToCatagory(int64_t score, const std::string& category) {
    callVoid("submitScoreToCatagory", {L(score), category});
}
void QVSDK::showLeaderboard(const std::string& category) { callVoid("showLeaderboard", {category}); }
void QVSDK::showGameCenter() { callVoid("showGameCenter"); }
// percent goes into the list as a float with no cast, the only floating-point argument here.
// Changing the parameter to double would change the kind of value sent. It is not clamped, so 150
// is forwarded as 150.
void QVSDK::reportAchievement(const std::string& achievementId, float percent) {
    callVoid("reportAchievement", {achievementId, percent});
}
void QVSDK::showAchievements() { callVoid("showAchievements"); }
void QVSDK::getGameCenterPlayerCenteredScores(const std::string& category, int count) {
    callVoid("getGameCenterPlayerCenteredScores", {category, I(count)});
}
void QVSDK::getGameCenterTopScores(const std::string& category, int count) {
    callVoid("getGameCenterTopScores", {category, I(count)});
}
// The one score query here that returns its number directly, in 64 bits like the scores that are
// submitted.
int64_t QVSDK::getPlayerScore(const std::string& category) { return callLong("getPlayerScore", {category}); }
void QVSDK::submitFireBaseScore(const std::string& board, int64_t score) {
    callVoid("submitFireBaseScore", {board, L(score)});
}
void QVSDK::getFireBaseScores(const std::string& board, int count) { callVoid("getFireBaseScores", {board, I(count)}); }
void QVSDK::getFireBaseScoreByFBUserID(const std::string& board, const std::string& userId) {
    callVoid("getFireBaseScoreByFBUserID", {board, userId});
}
void QVSDK::setQVLeaderBoardScores(const std::string& board, int64_t score) {
    callVoid("setQVLeaderBoardScores", {board, L(score)});
}
// The three board requests return nothing; their values belong to the global, local and friends
// leaderboard events, each with its own setter above. Count is forwarded as given, including zero
// or a negative number.
void QVSDK::getQVGlobalLeaderBoard(const std::string& board, int count) {
    callVoid("getQVGlobalLeaderBoard", {board, I(count)});
}
void QVSDK::getQVLocalLeaderBoard(const std::string& board, int count) {
    callVoid("getQVLocalLeaderBoard", {board, I(count)});
}
void QVSDK::getQVFriendsLeaderBoard(const std::string& board, int count) {
    callVoid("getQVFriendsLeaderBoard", {board, I(count)});
}
// The timed-event calls share the activeId as their first argument. Claiming, time and rank,
// joining and score upload each have a separate callback setter; ActiveModifyProperty has none
// among the setters here.
void QVSDK::ClaimReward(const std::string& activeId) { callVoid("ClaimReward", {activeId}); }
void QVSDK::GetActiveTimeAndRank(const std::string& activeId) { callVoid("GetActiveTimeAndRank", {activeId}); }
void QVSDK::JoinActive(const std::string& activeId) { callVoid("JoinActive", {activeId}); }
void QVSDK::ActiveUploadScore(const std::string& activeId, int64_t score) {
    callVoid("ActiveUploadScore", {activeId, L(score)});
}
void QVSDK::ActiveModifyProperty(const std::string& activeId, const std::string& properties) {
    callVoid("ActiveModifyProperty", {activeId, properties});
}
// All keys share one string, which is forwarded whole; no splitting or joining happens here, so
// the caller must format it.
void QVSDK::getOwnValues(const std::string& keys) { callVoid("getOwnValues", {keys}); }
void QVSDK::setOwnValues(const std::string& values) { callVoid("setOwnValues", {values}); }

// ---- cloud files and the info box

int QVSDK::getFireBaseInfoboxVersion() { return callInt("getFireBaseInfoboxVersion"); }
// The new data is not returned. Success and failure are the events of
// setFireBaseInfoboxGetUpdateCallBack, while the version can be read at once with
// getFireBaseInfoboxVersion.
void QVSDK::getFireBaseInfoboxUpdate() { callVoid("getFireBaseInfoboxUpdate"); }
void QVSDK::uploadFirebaseFile(const std::string& path) { callVoid("uploadFirebaseFile", {path}); }
// Forcing is a separate native operation, not a flag on the ordinary upload; the download pair
// below is split in the same way.
void QVSDK::forceUploadFirebaseFile(const std::string& path) { callVoid("forceUploadFirebaseFile", {path}); }
void QVSDK::uploadFirebaseExceptionFile(const std::string& path) { callVoid("uploadFirebaseExceptionFile", {path}); }
void QVSDK::downloadFirebaseFile(const std::string& path) { callVoid("downloadFirebaseFile", {path}); }
void QVSDK::forceDownloadFirebaseFile(const std::string& path) { callVoid("forceDownloadFirebaseFile", {path}); }
void QVSDK::setFirebaseReplaceDataComplete() { callVoid("setFirebaseReplaceDataComplete"); }
void QVSDK::getFirebaseMetaData(const std::string& path) { callVoid("getFirebaseMetaData", {path}); }
// Takes no path, so the caller cannot say which download it means.
void QVSDK::cancelDownloadFirebaseFile() { callVoid("cancelDownloadFirebaseFile"); }
// The answer comes back on its callback index.
void QVSDK::isNeedDownloadFirebaseFile() { callVoid("isNeedDownloadFirebaseFile"); }

}  // namespace QUORVANE::Tools::Wrapper
