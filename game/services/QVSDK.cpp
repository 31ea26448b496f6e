/*
 * Forwards SDK requests to the native side under short method names. An operation goes through
 * call, which looks up the class handle, gives back an empty value when there is none, and
 * otherwise hands the arguments and the expected result type to the shared NativeDevice; a
 * converter then turns the answer into a C++ value. Registrations take a longer path, from a typed
 * setter through subscribeEach to subscribeNativeCallBackFunctions, with failures caught at both
 * levels. Mail is the exception: it builds an address and gives it to UrlOpener without asking for
 * the class.
 */
#include "game/services/QVSDK.h"

#include <cstdio>
#include <exception>
#include <mutex>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/platform/native_device.h"
#include "engine/platform/url_opener.h"

namespace QUORVANE::Tools::Wrapper {

using eng::NativeArgs;
using eng::NativeType;

std::optional<std::string> QVSDK::getAndroidJavaClass() {
    // The platform is tested on each call, ahead of the once flag, so a call on another platform
    // neither makes the handle nor returns one made earlier.
    if (eng::Device::platform() != eng::RuntimePlatform::Android) return std::nullopt;
    // Attaching the calling thread to the Java VM is the device's own business on the desktop. Two first
    // calls at once make one handle; after that it is only read.
    static std::once_flag made;
    // A thread that loses the race waits here until the assignment is done, so the return below
    // cannot read a half-written string.
    std::call_once(made, [] { androidClass = eng::NativeDevice::SdkClass; });
    return androidClass;
}

eng::NativeValue QVSDK::call(const char* method, const NativeArgs& args, NativeType result) {
    const std::optional<std::string> cls = getAndroidJavaClass();
    // The empty value takes the place of a native answer, and the converters turn it into 0 or an
    // empty string. That is why the operations need no platform test of their own.
    if (!cls) return std::monostate{};
    return eng::NativeDevice::shared().call(*cls, method, args, result);
}

void QVSDK::callVoid(const char* method, const NativeArgs& args) { call(method, args, NativeType::Void); }
// The requested NativeType and the converter belong together: change one and the other has to
// follow, here and in the operations that pair them by hand.
int QVSDK::callInt(const char* method, const NativeArgs& args) {
    return eng::nativeInt(call(method, args, NativeType::Int));
}
// A yes-or-no answer is the native int compared with 1.
bool QVSDK::callBool(const char* method, const NativeArgs& args) { return callInt(method, args) == 1; }
int64_t QVSDK::callLong(const char* method, const NativeArgs& args) {
    return eng::nativeLong(call(method, args, NativeType::Long));
}
std::string QVSDK::callString(const char* method, const NativeArgs& args) {
    return eng::nativeString(call(method, args, NativeType::String));
}

namespace {

// Registrations and mail catch every failure and log it under the operation's name.
template <class F>
void guard(const char* operation, F&& f) {
    // The second handler covers thrown values that do not derive from std::exception. The caller
    // gets no sign of a failure apart from the log line.
    try {
        f();
    } catch (const std::exception& e) {
        eng::Log::error(std::string("Error when TessmoorIAPSDK.") + operation + ":" + e.what());
    } catch (...) {
        eng::Log::error(std::string("Error when TessmoorIAPSDK.") + operation + ":unknown failure");
    }
}

}  // namespace

void QVSDKWrapperToIOS::subscribeNativeCallBackFunctions(int, const std::string&, const std::string&) {}

void QVSDK::subscribeNativeCallBackFunctions(int callbackindex, const std::string& gameobjectname,
                                             const std::string& metholdname) {
    // An iPhone leaves here for its own wrapper. Other platforms go on to call, which then does
    // nothing unless the platform is Android.
    if (eng::Device::platform() == eng::RuntimePlatform::IPhone) {
        QVSDKWrapperToIOS::subscribeNativeCallBackFunctions(callbackindex, gameobjectname, metholdname);
        return;
    }
    guard("subscribeNativeCallBackFunctions", [&] {
        call("sbUCBFns", {static_cast<int32_t>(callbackindex), gameobjectname, metholdname}, NativeType::Void);
    });
}

void QVSDK::subscribeEach(const char* setter, const std::string& obj,
                          std::initializer_list<std::pair<int, const std::string*>> callbacks) {
    // A native failure in one registration is caught inside subscribeNativeCallBackFunctions, so
    // the loop goes on to the next pair; a missing name throws here and ends the loop. With the
    // names "a", "" and "c" only "a" is registered, and the error is logged under the setter's
    // name.
    guard(setter, [&] {
        for (const auto& [index, func] : callbacks) {
            if (!func || func->empty()) throw std::invalid_argument("a callback is missing");
            subscribeNativeCallBackFunctions(index, obj, *func);
        }
    });
}

void QVSDK::setAdShowCloseClickCallBack(const std::string& obj, const std::string& showFunc,
                                        const std::string& closeFunc, const std::string& clickFunc) {
    // The indices are 6, 7 and 50, in that order, so an empty closeFunc leaves the show receiver
    // registered and the click receiver not.
    subscribeEach("setAdShowCloseClickCallBack", obj,
                  {{CALLBACK_TYPE_ADS_SHOW, &showFunc}, {CALLBACK_TYPE_ADS_HIDE, &closeFunc},
                   {CALLBACK_TYPE_ADS_CLICK, &clickFunc}});
}

void QVSDK::setAdFetchCallBack(const std::string& obj, const std::string& fetchedFunc, const std::string& failedFunc) {
    subscribeEach("setAdFetchCallBack", obj,
                  {{CALLBACK_TYPE_FETCHSUCCESSAD, &fetchedFunc}, {CALLBACK_TYPE_FETCHFAILEDAD, &failedFunc}});
}

void QVSDK::setRewardVedioCallBack(const std::string& obj, const std::string& finishedFunc,
                                   const std::string& interruptFunc) {
    // The finished receiver goes first, so an empty interruptFunc still leaves index 10
    // registered, while an empty finishedFunc leaves both out.
    subscribeEach("setRewardVedioCallBack", obj,
                  {{CALLBACK_TYPE_REWARDADS_FINISHED, &finishedFunc},
                   {CALLBACK_TYPE_REWARDADS_INTERRUPT, &interruptFunc}});
}

void QVSDK::setSelectAlbumCallBack(const std::string& obj, const std::string& pickedFunc) {
    subscribeEach("setSelectAlbumCallBack", obj, {{CALLBACK_TYPE_SELECTALBUMSUCCESS, &pickedFunc}});
}

void QVSDK::setShowGDPRDialogCallBack_android(const std::string& obj, const std::string& func_name) {
    subscribeEach("setShowGDPRDialogCallBack_android", obj, {{CALLBACK_TYPE_SHOWGDPRDIALOG, &func_name}});
}

// The native int is handed on as it came, without the comparison with 1 that callBool makes.
int QVSDK::isCanShowInterstitialGroup() { return callInt("iCSIG"); }
int QVSDK::isCanShowRewardVideoGroup() { return callInt("iCSRVG"); }

void QVSDK::initBannerNav(const std::vector<std::string>& adunits, int count, int isBottom, int isAutoShow) {
    // The whole list travels as one argument, followed by three 32-bit integers. The native method
    // takes them by position, so their order must not change.
    call("iBNav", {adunits, static_cast<int32_t>(count), static_cast<int32_t>(isBottom), static_cast<int32_t>(isAutoShow)},
         NativeType::Void);
}

void QVSDK::initInterstitialGroup(const std::vector<std::string>& adunits, int) {
    // Only the list is sent; the unnamed second parameter has no effect on the call.
    call("iIG", {adunits}, NativeType::Void);
}

void QVSDK::initRewardVideoGroup(const std::vector<std::string>& adunits, int) {
    call("iRVG", {adunits}, NativeType::Void);
}

void QVSDK::showBanner() { call("shB", {}, NativeType::Void); }
void QVSDK::hideBanner() { call("hdB", {}, NativeType::Void); }
std::string QVSDK::showInterstitialGroup() { return eng::nativeString(call("shIG", {}, NativeType::String)); }
void QVSDK::showRewardVideoGroup() { call("shRVG", {}, NativeType::Void); }
int QVSDK::getBannerHeightPx() { return eng::nativeInt(call("gBHPx", {}, NativeType::Int)); }

void QVSDK::TGAEvent(const std::string& eventName, const std::string& eventProperties) {
    // The properties cross as one string that is neither parsed nor checked here.
    call("TGE", {eventName, eventProperties}, NativeType::Void);
}
void QVSDK::setTGAEventPublicProperties(const std::string& p) { call("setTGEPP", {p}, NativeType::Void); }
void QVSDK::setTGAUserProperties(const std::string& p) { call("setTGUP", {p}, NativeType::Void); }
std::string QVSDK::getTGADistinctID() { return eng::nativeString(call("gtTGDID", {}, NativeType::String)); }
void QVSDK::setTGADistinctID(const std::string& id) { call("stTGDID", {id}, NativeType::Void); }
void QVSDK::firebaseEvent(const std::string& sName) { call("fiE", {sName}, NativeType::Void); }
void QVSDK::tenjinEvent(const std::string& strEvent) { call("tjE", {strEvent}, NativeType::Void); }
void QVSDK::addDayStartLevel() { call("aDStLl", {}, NativeType::Void); }
void QVSDK::addDayCompleteLevel() { call("aDClLl", {}, NativeType::Void); }
void QVSDK::gameLoadFinish() { call("gLFi", {}, NativeType::Void); }
int64_t QVSDK::getFireBaseCfgLong(const std::string& strKey) {
    return eng::nativeLong(call("getFiCL", {strKey}, NativeType::Long));
}

void QVSDK::setGDPRResult(int nResult) { call("sGRRlt", {static_cast<int32_t>(nResult)}, NativeType::Void); }
bool QVSDK::isGDPRRegion() { return callBool("isGDPRRegion"); }
void QVSDK::clearQVSDKAllData() { call("crAlDt", {}, NativeType::Void); }

// Returns before there is a picture; the pick is reported to the receiver set through
// setSelectAlbumCallBack, so register that first.
void QVSDK::selectFromAlbum() { call("sctFAm", {}, NativeType::Void); }
void QVSDK::saveImageToPhotoAlbum(const std::string& path) { call("sIgTPhAm", {path}, NativeType::Void); }
void QVSDK::shareApp(const std::string& t, const std::string& img, const std::string& n, const std::string& id) {
    call("saA", {t, img, n, id}, NativeType::Void);
}
void QVSDK::shareAppFacebook(const std::string& t, const std::string& img, const std::string& n,
                             const std::string& id) {
    call("saAF", {t, img, n, id}, NativeType::Void);
}
void QVSDK::shareAppInstagram(const std::string& t, const std::string& img, const std::string& n,
                              const std::string& id) {
    call("saAI", {t, img, n, id}, NativeType::Void);
}
// Both arguments are ignored, and the native method is called with none.
void QVSDK::rateAppPopup(const std::string&, const std::string&) { call("sRaApN", {}, NativeType::Void); }
void QVSDK::dianZan() { call("QVDZn", {}, NativeType::Void); }
void QVSDK::faceBook(const std::string& sName, const std::string& sID) { call("QVFB", {sName, sID}, NativeType::Void); }
void QVSDK::openStoreApp(const std::string& pkg) { call("QVOpSoA", {pkg}, NativeType::Void); }
int QVSDK::ifInstallSoftware(const std::string& pkg) { return eng::nativeInt(call("iIlS", {pkg}, NativeType::Int)); }
std::string QVSDK::getEmailBody() { return eng::nativeString(call("gElBd", {}, NativeType::String)); }
std::string QVSDK::getVersionName() { return eng::nativeString(call("QVgVeN", {}, NativeType::String)); }

std::string QVSDK::EscapeMailText(const std::string& text) {
    // The percent sign and the plus are in the list because the output uses both with a meaning of
    // its own: a typed plus becomes %2b and stays distinct from the plus written for a space.
    static const std::string reserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    std::string out;
    // Bytes are read as unsigned so that those above 0x7F compare as large numbers and print as
    // two hex digits. As a negative char, 0xC3 would be widened to ffffffc3 and cut off by the
    // buffer.
    for (unsigned char c : text) {
        if (c == ' ') {
            out += '+';
        } else if (c < 0x20 || c > 0x7E || reserved.find(static_cast<char>(c)) != std::string::npos) {
            // Room for the percent sign, two hex digits and the closing zero. The text "A&é" in
            // UTF-8 comes out as A%26%c3%a9, with one escape for each byte of the é.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02x", c);
            out += buf;
        } else {
            // Letters, digits and the printable marks not listed, such as the hyphen, full stop
            // and underscore, pass unchanged.
            out += static_cast<char>(c);
        }
    }
    return out;
}

void QVSDK::emailTo(const std::string& body, const std::string& address, const std::string& subject) {
    guard("emailTo", [&] {
        // The address goes in as given, while subject and body are escaped so that an ampersand in
        // them cannot begin a new field. Subject "Hi" and body "a&b" give ?subject=Hi&body=a%26b
        // after the address.
        std::string url = std::string(FEEDBACK_CONTENT_START) + address + FEEDBACK_CONTENT_CONNECTOR +
                          EscapeMailText(subject) + FEEDBACK_BODY_CONNECTOR + EscapeMailText(body);
        // The opener says why when it cannot hand the address on.
        eng::UrlOpener::open(url);
    });
}

// The duration is sent as a 64-bit integer, unlike the 32-bit casts elsewhere, and the second
// parameter is not used.
void QVSDK::vibrate(int64_t milSec, int) { call("QVVba", {milSec}, NativeType::Void); }
void QVSDK::copyToClipboard(const std::string& s) { call("cpTCbd", {s}, NativeType::Void); }
int QVSDK::isNetworkConnected() { return eng::nativeInt(call("iNCn", {}, NativeType::Int)); }
void QVSDK::cancelAllNotifications() { call("ccANca", {}, NativeType::Void); }
void QVSDK::requestExternalStorage() { call("QVRqES", {}, NativeType::Void); }
void QVSDK::requestCamera() { call("QVRqCa", {}, NativeType::Void); }
int QVSDK::isPermissionCameraGranted() { return eng::nativeInt(call("QVIPCG", {}, NativeType::Int)); }
void QVSDK::goToSet() { call("QVGTSe", {}, NativeType::Void); }
// Where there is no native class the path is empty, which a caller that joins file names to it has
// to handle.
std::string QVSDK::GetInternalPath() { return eng::nativeString(call("GInPth", {}, NativeType::String)); }

}  // namespace QUORVANE::Tools::Wrapper
