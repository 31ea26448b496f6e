// The simulated phone's profile as the device reads it from its data folder: the advert, rewarded-video,
// consent, remote-config and web-page answers the game is handed. A damaged document keeps the defaults
// of what it gets wrong; nothing it holds may give a delay the device's timers cannot keep, or an answer
// outside the documented ones.
#include <cmath>

#include "engine/platform/native_device_profile.h"
#include "fuzz/support.h"

namespace {

bool SoundDelay(double d) {
    return std::isfinite(d) && d >= 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Boot();
    const eng::NativeDeviceProfile p = eng::NativeDeviceProfile::fromJson(fuzz::Text(data, size));
    for (double d : {p.interstitial.readyDelay, p.interstitial.showDelay, p.interstitial.duration, p.rewarded.readyDelay,
                     p.rewarded.showDelay, p.rewarded.duration, p.albumPickDelay, p.consentDelay, p.privacyWebActionDelay})
        if (!SoundDelay(d)) fuzz::Fail("a delay that is negative or not finite");
    if (p.rewarded.result != "finished" && p.rewarded.result != "interrupted" && p.rewarded.result != "none")
        fuzz::Fail("a rewarded result outside the documented ones");
    if (p.camera != "granted" && p.camera != "denied" && p.camera != "grantOnRequest")
        fuzz::Fail("a camera answer outside the documented ones");
    if (p.platform != eng::RuntimePlatform::Android && p.platform != eng::RuntimePlatform::IPhone)
        fuzz::Fail("a platform outside the documented ones");
    return 0;
}
