/*
 * Checks that the language comes from the locale environment until a code is set explicitly, and
 * that out-of-range screen values leave the earlier ones in force. The environment and the Device
 * values belong to the whole process, so what one test sets is still there for the next.
 */
#include "engine/platform/device.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/log_capture.h"

namespace {

using eng::Device;
using eng::SystemLanguage;

struct LanguageCase {
    const char* lcAll;
    const char* lang;
    const char* code;
    SystemLanguage language;
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << "LC_ALL=" << (c.lcAll ? c.lcAll : "(unset)") << " LANG=" << (c.lang ? c.lang : "(unset)");
}

class DeviceLanguage : public testing::TestWithParam<LanguageCase> {};

TEST_P(DeviceLanguage, ReadsTheEnvironment) {
    const auto& c = GetParam();
    // This variable ranks between LC_ALL and LANG in POSIX, so a value from the host could
    // otherwise hide the LANG under test.
    unsetenv("LC_MESSAGES");
    // A null pointer means unset, while "" sets the variable to nothing; the row with "" and
    // "zh_CN" expects LANG to be used then.
    c.lcAll ? setenv("LC_ALL", c.lcAll, 1) : unsetenv("LC_ALL");
    c.lang ? setenv("LANG", c.lang, 1) : unsetenv("LANG");
    EXPECT_EQ(Device::languageCode(), c.code);
    EXPECT_EQ(Device::systemLanguage(), c.language);
}

// Encoding and modifier are cut off, so "de_DE@euro" gives "de_DE".
INSTANTIATE_TEST_SUITE_P(Table, DeviceLanguage,
                         testing::Values(LanguageCase{nullptr, "zh_CN.UTF-8", "zh_CN", SystemLanguage::Chinese},
                                         LanguageCase{nullptr, "zh_TW", "zh_TW", SystemLanguage::Chinese},
                                         LanguageCase{nullptr, "en_GB.UTF-8", "en_GB", SystemLanguage::English},
                                         LanguageCase{"zh_HK.UTF-8", "en_US.UTF-8", "zh_HK", SystemLanguage::Chinese},
                                         LanguageCase{"", "zh_CN", "zh_CN", SystemLanguage::Chinese},
                                         LanguageCase{"de_DE@euro", nullptr, "de_DE", SystemLanguage::English},
                                         LanguageCase{nullptr, "C", "en", SystemLanguage::English},
                                         LanguageCase{nullptr, nullptr, "en", SystemLanguage::English}));

TEST(Device, SettingsWinAndBadValuesAreRefused) {
    setenv("LANG", "en_US.UTF-8", 1);
    Device::setLanguageCode("zh");
    EXPECT_EQ(Device::systemLanguage(), SystemLanguage::Chinese);
    // An empty code drops the override, and LANG counts again.
    Device::setLanguageCode("");
    EXPECT_EQ(Device::systemLanguage(), SystemLanguage::English);

    EXPECT_TRUE(Device::isAndroid());
    testing_support::LogCapture log;
    Device::setScreenSize(720, 1280);
    Device::setScreenSize(0, 1280);
    EXPECT_EQ(Device::screenWidth(), 720);
    EXPECT_EQ(Device::screenHeight(), 1280);
    Device::setDpi(-1);
    Device::setDpi(320);
    EXPECT_FLOAT_EQ(Device::dpi(), 320);
    EXPECT_TRUE(log.contains("refused"));
}

}  // namespace
