#pragma once
// How the desktop SDK device behaves: every delay (seconds of device time, moved on by
// NativeDevice::update) and every answer. Read from a JSON document of this shape; every member is
// optional and a member of the wrong type keeps its default with a log line:
//
//   {"interstitial": {"readyDelay": 1, "showDelay": 0.2, "duration": 2, "click": false, "fetchFails": false},
//    "rewarded": {"readyDelay": 1, "showDelay": 0.2, "duration": 3, "result": "finished", "tag": "rewarded"},
//    "banner": {"heightPx": 150, "fails": false},
//    "album": {"pickFolder": "", "pickFile": "", "pickDelay": 0.5, "saveFolder": ""},
//    "share": {"folder": ""},
//    "network": true, "camera": "granted",
//    "consent": {"region": false, "message": "0##", "delay": 0.1, "tcfString": ""},
//    "privacyWeb": {"url": "", "openInBrowser": false, "actions": [], "actionDelay": 0.5},
//    "remoteConfig": {"adstest": 0}, "installedPackages": [],
//    "versionName": "5.0.0", "emailBody": "", "distinctId": "desktop-device",
//    "platform": "android", "failingMethods": []}
//
// rewarded.result: "finished" (index 10), "interrupted" (11) or "none" (no answer at all).
// camera: "granted", "denied" or "grantOnRequest" (granted once the permission is asked).
// consent.message: sent on index 68 once it is registered; empty for none.
// privacyWeb: the in-app privacy web page. Each opening is recorded; with openInBrowser and a url the
// page is also opened in the desktop's browser; the actions ("OpenEmail?", "DeletePlayerData?1", ...)
// are what the player does on the page: sent in order, actionDelay apart, after each opening.
// Folders: empty for the default below DataFolders::device(); a relative folder is taken below it too.
// platform: "android" (the default) or "ios": what the device presents itself as (eng::Device::platform()).
// failingMethods: native methods (by short name, any class) whose every call fails as a native exception
// would (NativeCallError), for trying the callers' failure rules.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/device.h"

namespace eng {

struct NativeDeviceProfile {
    struct Interstitial {
        double readyDelay = 1.0;
        double showDelay = 0.2;
        double duration = 2.0;
        bool click = false;
        bool fetchFails = false;
    };
    struct Rewarded {
        double readyDelay = 1.0;
        double showDelay = 0.2;
        double duration = 3.0;
        std::string result = "finished";
        std::string tag = "rewarded";
    };

    Interstitial interstitial;
    Rewarded rewarded;
    std::int32_t bannerHeightPx = 150;
    bool bannerFails = false;
    std::string albumPickFolder;
    std::string albumPickFile;  // empty: the first picture by name
    double albumPickDelay = 0.5;
    std::string albumSaveFolder;
    std::string shareFolder;
    bool networkConnected = true;
    std::string camera = "granted";
    bool consentRegion = false;
    std::string consentMessage = "0##";
    double consentDelay = 0.1;
    std::string tcfString;
    std::string privacyWebUrl;
    bool privacyWebOpenInBrowser = false;
    std::vector<std::string> privacyWebActions;
    double privacyWebActionDelay = 0.5;
    // Pages the phone's own pop-ups stand for, opened in the browser: the store's rating page and the
    // game's social page ("links": {"rating": ..., "social": ...}); empty: only logged.
    std::string ratingUrl = defaultRatingUrl();
    std::string socialUrl = defaultSocialUrl();
    static std::string defaultRatingUrl();  // build settings
    static std::string defaultSocialUrl();
    static std::string defaultPrivacyUrl();  // the privacy web page's, when neither the profile nor the game names one
    std::map<std::string, std::int64_t> remoteConfigLong;
    std::map<std::string, std::string> remoteConfigString;
    std::vector<std::string> installedPackages;
    std::string versionName = "5.0.0";
    std::string emailBody;
    std::string distinctId = "desktop-device";
    RuntimePlatform platform = RuntimePlatform::Android;
    std::vector<std::string> failingMethods;

    // Never fails: a malformed document gives the defaults with a log line.
    static NativeDeviceProfile fromJson(std::string_view text);
};

}  // namespace eng
