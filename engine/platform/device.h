#pragma once
// Facts about the device the game runs on: screen, language and platform identity.
//
// Rules:
// - The build presents itself as the platform of the SDK device's profile (NativeDeviceProfile::platform:
//   Android unless the profile says iOS), with the desktop SDK device behind the native calls.
// - Language: a set language wins; else LC_ALL, LC_MESSAGES, LANG, in that order of the first that is
//   set and not empty. "C" and "POSIX" read as English. A code beginning "zh" is Chinese, anything
//   else English.
#include <string>

namespace eng {

enum class RuntimePlatform { Android, IPhone, Desktop };
enum class SystemLanguage { English, Chinese };

class Device {
public:
    static RuntimePlatform platform();
    static bool isAndroid() { return platform() == RuntimePlatform::Android; }

    static int screenWidth();
    static int screenHeight();
    static float dpi();
    static void setScreenSize(int width, int height);  // values below 1 are refused
    static void setDpi(float dpi);

    static SystemLanguage systemLanguage();
    // The locale's language part, "zh_CN" from "zh_CN.UTF-8"; "en" when nothing is set.
    static std::string languageCode();
    // An empty code goes back to the environment.
    static void setLanguageCode(const std::string& code);
};

}  // namespace eng
