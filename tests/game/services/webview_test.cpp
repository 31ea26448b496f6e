/*
 * Drives the page-message dispatch with recording handlers and checks how a player id gets its
 * deletion number. The fixture registers three handlers that append their label and argument to
 * `seen`; a message then goes in through OnJsCall or RunNamed, and the test compares what was
 * recorded. Registration is static while the calls go through the `tools` object, so the handlers
 * have to be in place before a message is sent.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/services/WebViewTools.h"
#include "support/log_capture.h"

namespace {

using PrivacyWebViewTools::WebViewTools;

struct Seen {
    std::string name;
    std::optional<std::string> argument;
};

class WebPageActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"DeletePlayerData", "OpenEmail", "OpenWebSate"}) Register(name, name);
    }
    void Register(const std::string& name, const std::string& label) {
        // The lambda holds `this`, but the registration belongs to no object. SetUp registers the
        // same three names again for each test, which replaces the handlers of the fixture before
        // and makes messages land in the current `seen`.
        WebViewTools::RegistJsInterfaceAction(name, [this, label](const std::optional<std::string>& a) {
            seen.push_back({label, a});
        });
    }
    std::vector<Seen> seen;
    WebViewTools tools;
};

TEST_F(WebPageActionsTest, SplitsAtTheFirstQuestionMark) {
    struct Case {
        const char* message;
        const char* handler;  // nullptr: nothing runs
        std::optional<std::string> argument;
    };
    // A missing "?" and an empty argument are different results: "OpenEmail" alone would give
    // nullopt, "OpenEmail?" gives "". Later question marks belong to the argument, so
    // "OpenEmail?a?b" is cut after the ninth character and passes on "a?b".
    const Case cases[] = {
        {"DeletePlayerData?x", "DeletePlayerData", "x"},
        {"DeletePlayerData", "DeletePlayerData", std::nullopt},
        {"OpenEmail?", "OpenEmail", ""},
        {"OpenEmail?a?b", "OpenEmail", "a?b"},
        {"OpenWebSate?1", "OpenWebSate", "1"},
        {"Unknown?1", nullptr, std::nullopt},
        {"?x", nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        seen.clear();
        tools.OnJsCall(c.message);
        if (!c.handler) {
            EXPECT_TRUE(seen.empty()) << c.message;
            continue;
        }
        ASSERT_EQ(seen.size(), 1u) << c.message;
        EXPECT_EQ(seen[0].name, c.handler) << c.message;
        EXPECT_EQ(seen[0].argument, c.argument) << c.message;
    }
}

TEST_F(WebPageActionsTest, ALaterRegistrationReplacesTheEarlierOne) {
    Register("DeletePlayerData", "second");
    tools.OnJsCall("DeletePlayerData?1");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, "second");
}

TEST_F(WebPageActionsTest, DirectMessagesRunTheHandlerOfTheirName) {
    // The name comes separately here, so the argument is not split: "hello?x" arrives whole.
    tools.RunNamed("OpenEmail", "hello?x");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, "OpenEmail");
    EXPECT_EQ(seen[0].argument, "hello?x");
}

TEST_F(WebPageActionsTest, AFailingHandlerIsLoggedAndTheGameGoesOn) {
    WebViewTools::RegistJsInterfaceAction("OpenEmail", [](const std::optional<std::string>&) {
        throw std::runtime_error("no mail app");
    });
    testing_support::LogCapture log;
    EXPECT_NO_THROW(tools.OnJsCall("OpenEmail?"));
    EXPECT_TRUE(log.contains("no mail app"));
}

TEST_F(WebPageActionsTest, OpeningBeforeTheObjectStartedDoesNothing) {
    EXPECT_FALSE(tools.viewTools);
    EXPECT_NO_FATAL_FAILURE(tools.OpenPrivacyWeb("#", "0", "#", "#"));
}

TEST(DeletedDistinctId, CountsTheDeletions) {
    // "abc_delete9" has 9 after the marker and becomes 9 + 1 = 10. What follows the marker must be
    // digits up to the end, and the number must fit, otherwise the result is nullopt. "deleted"
    // lacks the underscore, so it counts as an id without a marker.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"abc", "abc_delete1"},
        {"abc_delete1", "abc_delete2"},
        {"abc_delete9", "abc_delete10"},
        {"", "_delete1"},
        {"a_delete1_delete3", std::nullopt},  // the number follows the first "delete"
        {"abc_delete", std::nullopt},
        {"abc_deletex", std::nullopt},
        {"abc_delete2x", std::nullopt},
        {"abc_delete-1", std::nullopt},
        {"abc_delete99999999999999999999", std::nullopt},
        {"deleted", "deleted_delete1"},
    };
    for (const auto& [id, next] : cases) EXPECT_EQ(WebViewTools::NextDeletedDistinctId(id), next) << id;
}

}  // namespace
