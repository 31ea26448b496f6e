// The window promotion on the in-game page's share panel after a finished picture, with the content synced
// from the loopback server at start-up; and the playable promotion on the in-app web view.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/data_folders.h"
#include "engine/platform/files.h"
#include "engine/platform/native_device.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/promotion/Promlet.h"
#include "game/services/SDKManager.h"
#include "ingame_fixture.h"
#include "promotion_server.h"
#include "support/silent_server.h"

namespace ingame_test {
namespace {

const Grid kTwo = {"rrrr", "rrrr", "gggg", "gggg"};

// Plays a picture to its end on the in-game page, up to the share panel at rest.
class FinishingTest : public InGameTest {
protected:
    void Finish(int id) {
        PNGPacket& p = AddPicture(id, kTwo);
        auto page = Open(id);
        ASSERT_TRUE(page);
        for (int y = 0; y < p.PixelHeight; ++y)
            for (int x = 0; x < p.PixelWidth; ++x)
                if (!CellOf(p, x, y).CheckIsFinish()) Paint(p, x, y);
        ASSERT_TRUE(Until([&] { return At("share")->GetComponent<eng::CanvasGroup>()->alpha >= 1.0f && !page->CheckIsLock(); },
                          12.0f));
    }
};

class WindowTest : public FinishingTest {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        server = std::make_unique<promotion_test::PromotionServer>();
        Promlet::ContentHost = server->host();
        Promlet::ContentKey = promotion_test::kKey;
        BootGame();
        ASSERT_TRUE(Until([] { return Promlet::GetInstance().IsCanShow(); }, 30.0f)) << "the promotion synced";
    }
    void TearDown() override {
        Promlet::GetInstance().JoinThreads();
        InGameTest::TearDown();
    }
    // Analytics lines holding every fragment.
    static int Events(const std::string& fragment, const std::string& also = "") {
        std::ifstream in(eng::DataFolders::device() / "analytics.jsonl");
        std::string line;
        int n = 0;
        while (std::getline(in, line))
            if (line.find(fragment) != std::string::npos && line.find(also) != std::string::npos) ++n;
        return n;
    }
    std::unique_ptr<promotion_test::PromotionServer> server;
};

TEST_F(WindowTest, NoConsentNoWindow) {
    SDKManager::m_Instance()->gdpr_accept = false;
    Finish(1901);
    EXPECT_FALSE(At("promlet")->activeSelf());
    EXPECT_EQ(Promlet::GetInstance().currentWindowIndex, -1) << "the rotation did not move";
}

TEST_F(WindowTest, FinishShowsTheNextGamesWindowAndPlayOpensItsStorePage) {
    SDKManager::m_Instance()->gdpr_accept = true;
    Finish(1901);
    eng::GameObject* holder = At("promlet");
    ASSERT_TRUE(holder->activeSelf());
    eng::GameObject* window = holder->FindChild("window");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->transform()->localPosition(), (eng::Vec3{0, 0, 0}));
    EXPECT_EQ(window->transform()->localScale(), (eng::Vec3{1, 1, 1}));
    EXPECT_EQ(window->FindChild("textname")->GetComponent<eng::Text>()->text(), "Jelly Hop");
    EXPECT_EQ(window->FindChild("adTextBg/textAd")->GetComponent<eng::Text>()->text(), "Ad");
    EXPECT_EQ(Events("gga_cross_smallone", "show"), 1);
    EXPECT_EQ(Events("gga_cross_smallone", "Jelly_Hop"), 1) << "the event names the game with '_' for the space";

    eng::NativeDevice::shared().clearCallLog();
    Tap(At("promlet/window/playbtn"));
    bool opened = false;
    for (const eng::NativeCall& c : eng::NativeDevice::shared().callLog())
        if (c.method == "QVOpSoA" && !c.args.empty() && std::get<std::string>(c.args[0]) == "com.dudiruz.jellyhop") opened = true;
    EXPECT_TRUE(opened) << "Play opens the store page of the promoted game";
    EXPECT_EQ(Events("gga_cross_smallone", "click"), 1);

    // The next finish moves on to the next game and refreshes the same window.
    Leave();
    Finish(1902);
    eng::GameObject* again = At("promlet")->FindChild("window");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->FindChild("textname")->GetComponent<eng::Text>()->text(), "Mint Jelly");
    EXPECT_EQ(eng::Files::readText(eng::DataFolders::persistent() / "awaysshow.txt"), "1,-1");
}

TEST_F(WindowTest, OnANarrowScreenTheTitleStandsClearOfTheWindow) {
    SDKManager::m_Instance()->gdpr_accept = true;
    auto left = [this](const char* path) {
        eng::Vec3 c[4];
        dynamic_cast<eng::RectTransform*>(At(path)->transform())->GetWorldCorners(c);
        return std::pair<float, float>{c[0].x, c[2].x};
    };
    // The title's letters: its box's middle and the text's own width.
    auto letters = [&] {
        const auto [l, r] = left("share/title");
        const eng::RectTransform* rt = dynamic_cast<eng::RectTransform*>(At("share/title")->transform());
        const float half = At("share/title")->GetComponent<eng::Text>()->preferredWidth() * (r - l) / rt->rect().width / 2.0f;
        return std::pair<float, float>{(l + r) / 2.0f - half, (l + r) / 2.0f + half};
    };
    // 230 x 480 is the shape of a 480 x 1000 window; 216 x 480 the narrowest the page is laid out for.
    int id = 1901;
    for (int w : {230, 216, 270}) {
        SCOPED_TRACE("at width " + std::to_string(w));
        ASSERT_TRUE(eng::Screen::setSize(w, 480));
        Frames(2);
        Finish(id++);
        ASSERT_TRUE(At("promlet")->activeSelf());
        const auto [l, r] = letters();
        EXPECT_GE(l, left("promlet").second) << "the window covers the title";
        EXPECT_LE(r, static_cast<float>(w));
        // Back at colouring the window goes and the title is in the middle again.
        Tap(At("share/back"));
        Frames(40);
        const auto [cl, cr] = left("share/title");
        EXPECT_NEAR((cl + cr) / 2.0f, static_cast<float>(w) / 2.0f, 0.5f);
        Leave();
    }
}

TEST_F(WindowTest, PlayablePageOpensInTheWebViewAndClosesByItsAction) {
    Promlet& p = Promlet::GetInstance();
    EXPECT_FALSE(SDKManager::m_Instance()->PromletAllScreenCheck()) << "never in place of an interstitial";
    ASSERT_TRUE(p.IsFullScreenCanShow());
    SDKManager::m_Instance()->PromletAllScreenShow(2);
    eng::NativeDevice& device = eng::NativeDevice::shared();
    EXPECT_TRUE(p.promletCanvasObj->activeSelf());
    EXPECT_TRUE(device.playableShown());
    ASSERT_EQ(device.playableUrls().size(), 1u);
    EXPECT_EQ(device.playableUrls()[0],
              "file://" + eng::DataFolders::persistent().string() + "/Jelly Hop/playable/index.html");
    EXPECT_EQ(device.playableReceiver(), "PromletCanvas/playable");

    device.clearCallLog();
    ASSERT_TRUE(device.sendPlayableAction("OpenStore?x"));
    Frames(2);
    EXPECT_EQ(device.callCount("QVOpSoA"), 1u);
    EXPECT_TRUE(p.promletCanvasObj->activeSelf()) << "the page stays";

    ASSERT_TRUE(device.sendPlayableAction("CloseWebView"));
    Frames(2);
    EXPECT_FALSE(p.promletCanvasObj->activeSelf());
    EXPECT_FALSE(device.playableShown());
}

// A promotion server that takes the connection and never answers: the game does not wait on it. The
// picture is played and finished, the share panel comes without the window, and the home comes back.
class DeadServerTest : public FinishingTest {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        const std::string url = silent.url("https");
        Promlet::ContentHost = url.substr(8, url.size() - 9);  // "127.0.0.1:<port>"
        // It stays waiting through the whole test, however slow the machine.
        Promlet::GetInstance().configTimeoutMs = 3600 * 1000;
        BootGame();
    }
    testing_support::SilentServer silent;
};

TEST_F(DeadServerTest, NothingThePlayerDoesWaitsOnIt) {
    SDKManager::m_Instance()->gdpr_accept = true;
    EXPECT_EQ(Promlet::GetInstance().syncState(), Promlet::SyncState::Running);
    Finish(1901);
    EXPECT_FALSE(At("promlet")->activeSelf());
    EXPECT_EQ(Promlet::GetInstance().syncState(), Promlet::SyncState::Running) << "still waiting on the server";
    Tap(At("share/back"));
    ASSERT_TRUE(Until([&] { return At("top")->GetComponent<eng::CanvasGroup>()->alpha >= 1.0f && !Page()->CheckIsLock(); },
                      3.0f));
    Leave();
    EXPECT_TRUE(pages().CheckIsActive("UGUI_Home"));
}

}  // namespace
}  // namespace ingame_test
