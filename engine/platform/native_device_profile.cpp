/*
 * Builds a device profile by starting from the struct's built-in defaults and overwriting one
 * member at a time from a JSON text. fromJson parses, then hands the root, or a nested object
 * found by section, to small typed readers. A reader gets the member as its target and writes to
 * it once the value has passed its check, so an absent or refused value leaves the default
 * standing. Problems show up in the log, not as an error to the caller.
 */
#include "engine/platform/native_device_profile.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace eng {

std::string NativeDeviceProfile::defaultRatingUrl() {
    return DUDIRUZ_RATING_URL;
}
std::string NativeDeviceProfile::defaultSocialUrl() {
    return DUDIRUZ_SOCIAL_URL;
}
// Unlike the other two this is not a member's initial value: privacyWebUrl starts empty and stays
// so unless the profile gives a url.
std::string NativeDeviceProfile::defaultPrivacyUrl() {
    return DUDIRUZ_PRIVACY_URL;
}

namespace {

using Json = nlohmann::json;

void warnType(const std::string& key) {
    Log::warning("NativeDevice profile: '" + key + "' has the wrong type, default kept");
}

// Takes whole and fractional numbers from 0 up: 2 and 0.5 pass, -1 and "2" are refused. The
// contains test must come first, because operator[] on a const Json requires the key to exist.
void readDelay(const Json& obj, const char* key, double& out, const std::string& where) {
    if (!obj.contains(key)) return;
    const Json& v = obj[key];
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0) {
        warnType(where + key);
        return;
    }
    out = v.get<double>();
}

void readBool(const Json& obj, const char* key, bool& out, const std::string& where) {
    if (!obj.contains(key)) return;
    if (!obj[key].is_boolean()) return warnType(where + key);
    out = obj[key].get<bool>();
}

void readString(const Json& obj, const char* key, std::string& out, const std::string& where) {
    if (!obj.contains(key)) return;
    if (!obj[key].is_string()) return warnType(where + key);
    out = obj[key].get<std::string>();
}

void readInt(const Json& obj, const char* key, std::int32_t& out, const std::string& where) {
    if (!obj.contains(key)) return;
    const Json& v = obj[key];
    // A number written with a fraction is refused even when whole: 150 passes, 150.0 does not. The
    // range is tested in 64 bits before narrowing, so 3000000000 is refused instead of wrapping.
    if (!v.is_number_integer() || v.get<std::int64_t>() < INT32_MIN || v.get<std::int64_t>() > INT32_MAX)
        return warnType(where + key);
    out = static_cast<std::int32_t>(v.get<std::int64_t>());
}

// Appends to out without clearing it. Items that are not strings are skipped with no log line:
// ["a", 1, "b"] gives "a" and "b".
void readStrings(const Json& obj, const char* key, std::vector<std::string>& out, const std::string& where) {
    if (!obj.contains(key)) return;
    const Json& list = obj[key];
    if (!list.is_array()) return warnType(where + key);
    for (const auto& item : list)
        if (item.is_string()) out.push_back(item.get<std::string>());
}

// The result points into root and is valid only while root lives. Null covers both an absent and a
// mistyped section, so callers just skip it.
const Json* section(const Json& root, const char* key) {
    if (!root.contains(key)) return nullptr;
    if (!root[key].is_object()) {
        warnType(key);
        return nullptr;
    }
    return &root[key];
}

}  // namespace

NativeDeviceProfile NativeDeviceProfile::fromJson(std::string_view text) {
    NativeDeviceProfile p;
    // The false turns parse exceptions off; a syntax error then gives a discarded value, tested
    // below.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::warning("NativeDevice profile: not a JSON object, using the defaults");
        return p;
    }
    if (const Json* s = section(root, "interstitial")) {
        readDelay(*s, "readyDelay", p.interstitial.readyDelay, "interstitial.");
        readDelay(*s, "showDelay", p.interstitial.showDelay, "interstitial.");
        readDelay(*s, "duration", p.interstitial.duration, "interstitial.");
        readBool(*s, "click", p.interstitial.click, "interstitial.");
        readBool(*s, "fetchFails", p.interstitial.fetchFails, "interstitial.");
    }
    if (const Json* s = section(root, "rewarded")) {
        readDelay(*s, "readyDelay", p.rewarded.readyDelay, "rewarded.");
        readDelay(*s, "showDelay", p.rewarded.showDelay, "rewarded.");
        readDelay(*s, "duration", p.rewarded.duration, "rewarded.");
        // Read through a copy so that an unknown word never reaches the profile. If the member is
        // absent or mistyped, the copy still holds the default, which passes the check, so no
        // second warning follows.
        std::string result = p.rewarded.result;
        readString(*s, "result", result, "rewarded.");
        if (result == "finished" || result == "interrupted" || result == "none")
            p.rewarded.result = result;
        else
            warnType("rewarded.result");
        readString(*s, "tag", p.rewarded.tag, "rewarded.");
    }
    if (const Json* s = section(root, "banner")) {
        readInt(*s, "heightPx", p.bannerHeightPx, "banner.");
        readBool(*s, "fails", p.bannerFails, "banner.");
    }
    if (const Json* s = section(root, "album")) {
        readString(*s, "pickFolder", p.albumPickFolder, "album.");
        readString(*s, "pickFile", p.albumPickFile, "album.");
        readDelay(*s, "pickDelay", p.albumPickDelay, "album.");
        readString(*s, "saveFolder", p.albumSaveFolder, "album.");
    }
    if (const Json* s = section(root, "share")) readString(*s, "folder", p.shareFolder, "share.");
    readBool(root, "network", p.networkConnected, "");
    std::string camera = p.camera;
    readString(root, "camera", camera, "");
    if (camera == "granted" || camera == "denied" || camera == "grantOnRequest")
        p.camera = camera;
    else
        warnType("camera");
    if (const Json* s = section(root, "consent")) {
        readBool(*s, "region", p.consentRegion, "consent.");
        readString(*s, "message", p.consentMessage, "consent.");
        readDelay(*s, "delay", p.consentDelay, "consent.");
        readString(*s, "tcfString", p.tcfString, "consent.");
    }
    if (const Json* s = section(root, "privacyWeb")) {
        readString(*s, "url", p.privacyWebUrl, "privacyWeb.");
        readBool(*s, "openInBrowser", p.privacyWebOpenInBrowser, "privacyWeb.");
        readDelay(*s, "actionDelay", p.privacyWebActionDelay, "privacyWeb.");
        readStrings(*s, "actions", p.privacyWebActions, "privacyWeb.");
    }
    if (const Json* s = section(root, "links")) {
        // An empty text is a valid string here and replaces the built-in address.
        readString(*s, "rating", p.ratingUrl, "links.");
        readString(*s, "social", p.socialUrl, "links.");
    }
    if (const Json* s = section(root, "remoteConfig")) {
        // Keys are free, and the value's type picks the map: "adstest": 0 lands in
        // remoteConfigLong, "adstest": "0" in remoteConfigString. Fractions, booleans and nested
        // values are logged and dropped.
        for (const auto& [key, value] : s->items()) {
            if (value.is_number_integer())
                p.remoteConfigLong[key] = value.get<std::int64_t>();
            else if (value.is_string())
                p.remoteConfigString[key] = value.get<std::string>();
            else
                warnType("remoteConfig." + key);
        }
    }
    readStrings(root, "installedPackages", p.installedPackages, "");
    readStrings(root, "failingMethods", p.failingMethods, "");
    // The same default as the enum member's, so an absent name gives Android; an unknown one is
    // logged and leaves the member at Android.
    std::string platform = "android";
    readString(root, "platform", platform, "");
    if (platform == "android")
        p.platform = RuntimePlatform::Android;
    else if (platform == "ios")
        p.platform = RuntimePlatform::IPhone;
    else
        warnType("platform");
    readString(root, "versionName", p.versionName, "");
    readString(root, "emailBody", p.emailBody, "");
    readString(root, "distinctId", p.distinctId, "");
    return p;
}

}  // namespace eng
