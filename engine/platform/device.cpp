/*
 * Holds the screen size, dpi and chosen language in one mutex-guarded state, and asks the shared
 * NativeDevice for the platform. Language queries go through languageCode, which takes the set
 * code or the environment's and strips it, before systemLanguage looks at its first letters.
 */
#include "engine/platform/device.h"

#include <cmath>
#include <cstdlib>
#include <mutex>

#include "engine/core/log.h"
#include "engine/platform/native_device.h"

namespace eng {
namespace {

struct DeviceState {
    std::mutex mutex;
    int width = 1080;
    int height = 1920;
    float dpi = 420.0f;
    std::string language;  // empty: from the environment
};

DeviceState& state() {
    static DeviceState s;
    return s;
}

// An empty variable counts as unset, so the search moves on to the next name.
std::string environmentLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && value[0]) return value;
    }
    return {};
}

// Cuts at the first dot or at sign: "de_DE@euro" gives "de_DE". The check for "C" comes after the
// cut, so "C.UTF-8" also becomes "en".
std::string stripLocale(std::string code) {
    const size_t cut = code.find_first_of(".@");
    if (cut != std::string::npos) code.resize(cut);
    if (code.empty() || code == "C" || code == "POSIX") return "en";
    return code;
}

}  // namespace

RuntimePlatform Device::platform() {
    return NativeDevice::shared().platform();
}

int Device::screenWidth() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().width;
}

int Device::screenHeight() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().height;
}

float Device::dpi() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().dpi;
}

void Device::setScreenSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::warning("Device: refused screen size " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    std::lock_guard<std::mutex> lock(state().mutex);
    state().width = width;
    state().height = height;
}

void Device::setDpi(float dpi) {
    // The finite test is needed for NaN, which would pass the comparison with zero.
    if (!std::isfinite(dpi) || dpi <= 0) {
        Log::warning("Device: refused dpi");
        return;
    }
    std::lock_guard<std::mutex> lock(state().mutex);
    state().dpi = dpi;
}

SystemLanguage Device::systemLanguage() {
    const std::string code = languageCode();
    return code.rfind("zh", 0) == 0 ? SystemLanguage::Chinese : SystemLanguage::English;
}

std::string Device::languageCode() {
    std::string set;
    {
        // The lock covers just the copy; the environment is read after it is released.
        std::lock_guard<std::mutex> lock(state().mutex);
        set = state().language;
    }
    return stripLocale(set.empty() ? environmentLanguage() : set);
}

void Device::setLanguageCode(const std::string& code) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().language = code;
}

}  // namespace eng
