/*
 * Checks which addresses UrlOpener::open accepts and what becomes of them in its two modes. With
 * launching off, an accepted address is only added to the list that opened() returns; with
 * launching on, it goes to the launcher callback, whose result open() hands back. The list, the
 * launch switch and the launcher are static, so each test has to put back what it changed before
 * the next one runs.
 */
#include "engine/platform/url_opener.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

namespace {

using eng::UrlOpener;

TEST(UrlOpener, RecordsAllowedAddressesWithoutLaunching) {
    EXPECT_FALSE(UrlOpener::launches());
    const std::vector<std::string> allowed = {"https://example.com/privacy", "HTTP://example.com/",
                                              "mailto:support@example.com?subject=a+b%26c&body=x"};
    for (const auto& url : allowed)
        EXPECT_TRUE(UrlOpener::open(url)) << url;
    // The strings come back in call order and unaltered: the capital scheme and the encoded query
    // are kept as given.
    EXPECT_EQ(UrlOpener::opened(), allowed);
    UrlOpener::clearOpened();
    EXPECT_TRUE(UrlOpener::opened().empty());
}

TEST(UrlOpener, RefusesOtherSchemesAndControlCharacters) {
    testing_support::LogCapture log;
    for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", "--help", "-x https://example.com",
                            "http:", "http://", "https:example.com", "mailto:", "https://example.com/\nsecond",
                            "https://example.com/a b", "xdg-open", "market://details?id=x"}) {
        EXPECT_FALSE(UrlOpener::open(url)) << url;
    }
    EXPECT_TRUE(UrlOpener::opened().empty());
    EXPECT_TRUE(log.contains("refused"));
}

TEST(UrlOpener, LaunchesThroughTheDesktopsOpenerAndSaysWhenThereIsNone) {
    testing_support::LogCapture log;
    std::vector<std::string> launched;
    bool present = true;
    // The launcher holds references to locals of this test, so it must be cleared before they go
    // out of scope.
    UrlOpener::setLauncher([&](const std::string& url) {
        if (present) launched.push_back(url);
        return present;
    });
    UrlOpener::setLaunch(true);
    EXPECT_TRUE(UrlOpener::open("https://example.com/rate"));
    EXPECT_FALSE(UrlOpener::open("file:///etc/passwd")) << "refused before any launch";
    present = false;
    EXPECT_FALSE(UrlOpener::open("mailto:help@example.com?subject=secret"));
    UrlOpener::setLaunch(false);
    UrlOpener::setLauncher(nullptr);
    EXPECT_EQ(launched, std::vector<std::string>{"https://example.com/rate"});
    EXPECT_TRUE(log.contains("no opener for mailto:help@example.com"));
    EXPECT_FALSE(log.contains("secret")) << "the mail's text stays out of the log";
}

}  // namespace
