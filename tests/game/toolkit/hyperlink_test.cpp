/*
 * Drives two text components on a canvas and reads back what they draw: link labels, underlines,
 * boxes, colours, inline images and the addresses that clicks open. The base fixture holds one
 * UIHyperlinkText, and the derived ones put LinkImageText objects under the same canvas. A test
 * sets the string, asks for the mesh, then compares its quads with the boxes in hyperlinkInfoList.
 * Indexes count drawn glyphs at four vertices each; spaces, line breaks and tags draw none.
 * Underlines and images come after the glyph quads.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/platform/url_opener.h"
#include "engine/render/render_pipeline.h"
#include "support/log_capture.h"
#include "font_canvas.h"
#include "game/toolkit/LinkImageText.h"
#include "game/toolkit/UIHyperlinkText.h"

namespace {

// A hyperlink text on an overlay canvas, so its local space is screen pixels from its centre.
class HyperlinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::GameObject* canvas = MakeFontCanvas();
        // The list of opened addresses is static, so without this the addresses from an earlier
        // test would be counted too.
        eng::UrlOpener::clearOpened();
        eng::GameObject* obj = eng::GameObject::Create("t", canvas);
        rt = obj->AddComponent<eng::RectTransform>();
        rt->setSizeDelta({900, 300});
        link = obj->AddComponent<UIHyperlinkText>();
        link->setFontSize(40);
    }
    // The plain string goes to setText and the tagged one to Init, so the two can differ, as in
    // the test of a link beyond the shown text. The mesh is fetched last, once width, text and
    // links are all in place. Glyphs needs this call first, since mesh is null until then.
    void Show(const std::string& shown, const std::string& marked, float width = 900) {
        rt->setSizeDelta({width, 300});
        link->setText(shown);
        link->Init(marked);
        mesh = &link->mesh();
    }
    // Bounds of the glyph quads [first, last].
    eng::Rect Glyphs(int first, int last) const {
        // The limits start far outside the canvas so that the first vertex replaces them. Both
        // ends are inclusive: Glyphs(7, 12) reads vertices 28 to 51, six quads.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int v = 4 * first; v < 4 * (last + 1); ++v) {
            eng::Vec2 p = mesh->vertex(v).position;
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    eng::Vec2 Screen(eng::Vec2 local) const {
        eng::Vec3 w = rt->transform()->TransformPoint({local.x, local.y, 0});
        return {w.x, w.y};
    }
    void Press(eng::Vec2 local, bool down) {
        eng::ui::PointerEventData e;
        e.position = Screen(local);
        if (down) link->OnPointerDown(e); else link->OnPointerUp(e);
    }
    void Click(eng::Vec2 local) {
        eng::ui::PointerEventData e;
        e.position = Screen(local);
        link->OnPointerClick(e);
    }
    static eng::Color32 C(eng::Color c) { return eng::Color32::FromColor(c); }

    eng::RectTransform* rt = nullptr;
    UIHyperlinkText* link = nullptr;
    const eng::VertexHelper* mesh = nullptr;
};

TEST_F(HyperlinkTest, OneLineLabelGetsOneBoxAnUnderlineAndTheRestColour) {
    Show("Read our Policy. Thanks", "Read our <a href=https://p.example/privacy>Policy</a>. Thanks");
    ASSERT_EQ(link->hyperlinkInfoList.size(), 1u);
    const auto& info = link->hyperlinkInfoList[0];
    // "Read" and "our" draw 4 + 3 glyphs, so the label starts at 7. Its six letters put the
    // exclusive end at 13.
    EXPECT_EQ(info.StartIndex, 7);
    EXPECT_EQ(info.EndIndex, 13);
    EXPECT_EQ(info.RefValue, "https://p.example/privacy");
    // Spaces are gone up to the end of the label, so offsets in that stretch equal glyph indexes;
    // the space after the label stays.
    EXPECT_EQ(link->fixedText, "ReadourPolicy. Thanks");
    ASSERT_EQ(info.BoxList.size(), 1u);
    EXPECT_EQ(info.BoxList[0], Glyphs(7, 12));
    // Glyphs: "ReadourPolicy.Thanks" is 20 quads, then the underline.
    ASSERT_EQ(mesh->quadCount(), 21);
    const eng::Rect box = info.BoxList[0];
    const int u = 4 * 20;
    // The underline runs clockwise from its top left corner, reaches 8 past the box on both sides
    // and hangs 4 below its bottom edge.
    EXPECT_EQ(mesh->vertex(u).position, (eng::Vec2{box.xMin() - 8, box.yMin()}));
    EXPECT_EQ(mesh->vertex(u + 1).position, (eng::Vec2{box.xMax() + 8, box.yMin()}));
    EXPECT_EQ(mesh->vertex(u + 2).position, (eng::Vec2{box.xMax() + 8, box.yMin() - 4}));
    EXPECT_EQ(mesh->vertex(u + 3).position, (eng::Vec2{box.xMin() - 8, box.yMin() - 4}));
    for (int v = 4 * 7; v < 4 * 13; ++v) EXPECT_EQ(mesh->vertex(v).color, C(UIHyperlinkText::blueNeed)) << v;
    EXPECT_EQ(mesh->vertex(u).color, C(UIHyperlinkText::blueNeed));
    EXPECT_NE(mesh->vertex(0).color, C(UIHyperlinkText::blueNeed)) << "the plain text keeps its colour";
}

TEST_F(HyperlinkTest, AWrappedLabelGetsABoxPerLineAndBothOpen) {
    // The long label breaks where the line ends.
    Show("See Supercalifragilisticexpialidocious", "See <a href=https://p.example/long>Supercalifragilisticexpialidocious</a>",
         360);
    ASSERT_EQ(link->hyperlinkInfoList.size(), 1u);
    const auto& boxes = link->hyperlinkInfoList[0].BoxList;
    ASSERT_EQ(boxes.size(), 2u);
    // y grows upwards, so the first line's box has the higher values. The 1.0 lets the two boxes
    // overlap by just under a pixel.
    EXPECT_GT(boxes[0].yMin(), boxes[1].yMax() - 1.0f) << "the second box lies on the next line";
    EXPECT_EQ(mesh->quadCount(), 3 + 34 + 2) << "one underline per box";
    Click(boxes[1].center());
    Click(boxes[0].center());
    EXPECT_EQ(eng::UrlOpener::opened(), (std::vector<std::string>{"https://p.example/long", "https://p.example/long"}));
}

TEST_F(HyperlinkTest, TapsOpenOnlyInsideALabelsBox) {
    Show("Our PrivacyPolicy and TermsofService.",
         "Our <a href=https://p.example/p>PrivacyPolicy</a> and <a href=https://p.example/t>TermsofService</a>.");
    ASSERT_EQ(link->hyperlinkInfoList.size(), 2u);
    const eng::Rect second = link->hyperlinkInfoList[1].BoxList.at(0);
    Click(second.center());
    // The underline covers the 4 below the box, so a point 2 below is on the drawn line yet
    // outside the clickable area.
    Click({second.center().x, second.yMin() - 2});  // on the underline, below the label
    Click(Glyphs(0, 0).center());                    // plain text
    EXPECT_EQ(eng::UrlOpener::opened(), std::vector<std::string>{"https://p.example/t"});
}

TEST_F(HyperlinkTest, APressTurnsTheLinkRedAndLiftingTurnsItBackLater) {
    Show("Read our Policy.", "Read our <a href=https://p.example/p>Policy</a>.");
    const eng::Rect box = link->hyperlinkInfoList[0].BoxList.at(0);
    Press(box.center(), true);
    mesh = &link->mesh();
    EXPECT_EQ(mesh->vertex(4 * 7).color, C(UIHyperlinkText::redNeed));
    // The text draws 14 glyphs, 0 to 13, so quad 14 is the underline.
    EXPECT_EQ(mesh->vertex(4 * 14).color, C(UIHyperlinkText::redNeed)) << "the underline too";
    Press({-1000, -1000}, false);
    // The release far off the label still ends the press, after a delay. Six frames make 0.1 s;
    // the ten below bring it to about 0.27 s, past 0.2 s.
    for (int i = 0; i < 6; ++i) eng::World::current().frame(1.0f / 60.0f);
    mesh = &link->mesh();
    EXPECT_EQ(mesh->vertex(4 * 7).color, C(UIHyperlinkText::redNeed)) << "still pressed before 0.2 s";
    for (int i = 0; i < 10; ++i) eng::World::current().frame(1.0f / 60.0f);
    mesh = &link->mesh();
    EXPECT_EQ(mesh->vertex(4 * 7).color, C(UIHyperlinkText::blueNeed));
}

TEST_F(HyperlinkTest, ColourTaggedLabelsAndLinksBeyondTheShownText) {
    // The shown text ends after "Home", so the second link would start at glyph 6, where nothing
    // is drawn. It stays in the list without a box or an underline, which leaves six glyphs plus
    // one underline.
    Show("Go Home", "Go <a href=https://h.example><color=#ff0000>Home</color></a> <a href=https://x.example>Far</a>");
    ASSERT_EQ(link->hyperlinkInfoList.size(), 2u);
    EXPECT_EQ(link->hyperlinkInfoList[0].InnerValue, "Home");
    EXPECT_EQ(link->hyperlinkInfoList[0].StartIndex, 2);
    EXPECT_EQ(link->hyperlinkInfoList[0].BoxList.size(), 1u);
    EXPECT_TRUE(link->hyperlinkInfoList[1].BoxList.empty()) << "a link past the drawn glyphs gets no box";
    EXPECT_EQ(mesh->quadCount(), 6 + 1);
}

TEST_F(HyperlinkTest, ALabelOfSeveralWordsIsBoxedOverItsOwnGlyphsOnly) {
    Show("Read our Privacy Policy now", "Read our <a href=https://p.example>Privacy Policy</a> now");
    ASSERT_EQ(link->hyperlinkInfoList.size(), 1u);
    const auto& info = link->hyperlinkInfoList[0];
    EXPECT_EQ(info.StartIndex, 7);
    // The space inside the label is not counted: 7 + 13 = 20, the index of the "n" in "now".
    // Counting it would give 21 and pull that letter into the box and the link colour.
    EXPECT_EQ(info.EndIndex, 20) << "\"PrivacyPolicy\" draws 13 glyphs";
    ASSERT_EQ(info.BoxList.size(), 1u);
    EXPECT_EQ(info.BoxList[0], Glyphs(7, 19)) << "the underline stops under the label's last letter";
    EXPECT_EQ(mesh->vertex(4 * 20).color, mesh->vertex(0).color) << "\"now\" keeps the text's colour";
}

// Link tags as the hyperlink text reads them: the text shown, and each link's label, address and glyphs.
struct TagCase {
    const char* marked;
    const char* shown;
    // Only these four values are compared. BoxList stays empty in the cases, and the test expects
    // exactly one box for each link instead.
    std::vector<UIHyperlinkText::HyperlinkInfo> links;  // StartIndex, EndIndex, RefValue, InnerValue
};

class LinkTags : public HyperlinkTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(LinkTags, AreShownAsTheirLabels) {
    const TagCase& c = GetParam();
    EXPECT_EQ(UIHyperlinkText::ShownText(c.marked), c.shown);
    eng::GameObject* obj = eng::GameObject::Create("image text", rt->gameObject()->parent());
    obj->AddComponent<eng::RectTransform>()->setSizeDelta({900, 300});
    auto* text = obj->AddComponent<LinkImageText>();
    text->setFontSize(40);
    text->setText(c.marked);
    EXPECT_EQ(text->text(), c.shown);
    text->mesh();
    ASSERT_EQ(text->hyperlinkInfoList.size(), c.links.size());
    for (std::size_t i = 0; i < c.links.size(); ++i) {
        const auto& got = text->hyperlinkInfoList[i];
        EXPECT_EQ(got.StartIndex, c.links[i].StartIndex) << i;
        EXPECT_EQ(got.EndIndex, c.links[i].EndIndex) << i;
        EXPECT_EQ(got.RefValue, c.links[i].RefValue) << i;
        EXPECT_EQ(got.InnerValue, c.links[i].InnerValue) << i;
        EXPECT_EQ(got.BoxList.size(), 1u) << i;
    }
}

// In the two-link case "Our" ends at 3, "PrivacyPolicy" at 16, "and" at 19 and "Terms" at 24,
// while InnerValue keeps its space. The newline case starts at 8 because "Two" and "lines" draw 3
// + 5. A link tag that is never closed is shown as written and yields no link. Names use the index
// because test names cannot hold the punctuation of the tags.
INSTANTIATE_TEST_SUITE_P(
    Tags, LinkTags,
    ::testing::Values(
        TagCase{"No links here.", "No links here.", {}},
        TagCase{"See <a href=https://a.example/x>this</a>.", "See this.", {{3, 7, "https://a.example/x", "this", {}}}},
        TagCase{"Our <a href=https://p.example>Privacy Policy</a> and <a href=https://t.example>Terms</a>",
                "Our Privacy Policy and Terms",
                {{3, 16, "https://p.example", "Privacy Policy", {}}, {19, 24, "https://t.example", "Terms", {}}}},
        TagCase{"A <a href=https://c.example><color=#3366ff>blue</color></a> one",
                "A blue one",
                {{1, 5, "https://c.example", "blue", {}}}},
        TagCase{"Two\nlines <a href=mailto:help@x.example>mail</a>",
                "Two\nlines mail",
                {{8, 12, "mailto:help@x.example", "mail", {}}}},
        TagCase{"Open <a href=https://o.example>no end", "Open <a href=https://o.example>no end", {}}),
    [](const ::testing::TestParamInfo<TagCase>& info) { return "case" + std::to_string(info.index); });

// Image tags, with a sprite of the built-in resources folder.
class ImageTags : public HyperlinkTest {
protected:
    // The base set-up runs first because Make finds the canvas through rt. Loaders and root are
    // set before a text is made, so that kSprite can be found under that root.
    void SetUp() override {
        HyperlinkTest::SetUp();
        eng::registerRenderAssetLoaders();
        eng::Resources::setRoot((std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path() / "resources").string());
    }
    LinkImageText* Make(const std::string& marked) {
        eng::GameObject* obj = eng::GameObject::Create("image text", rt->gameObject()->parent());
        obj->AddComponent<eng::RectTransform>()->setSizeDelta({900, 300});
        auto* text = obj->AddComponent<LinkImageText>();
        text->setFontSize(40);
        text->setText(marked);
        return text;
    }
    // Corners 0 and 2 are diagonal, which is enough for an upright quad; min and abs make their
    // order irrelevant.
    static eng::Rect Quad(const eng::VertexHelper& vh, int q) {
        const eng::Vec2 a = vh.vertex(4 * q).position, b = vh.vertex(4 * q + 2).position;
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    static constexpr const char* kSprite = "Texture/UI/main/CHALLENGES";
};

TEST_F(ImageTags, AreReadWithTheirNameAndSize) {
    // Two of the four tags count: the one without a name and the one with an empty name are passed
    // over. The first starts after "a ", at offset 2, and is 14 characters long. A missing size
    // reads as 0.
    const auto tags = LinkImageText::ImageTags("a <img name=x/y> b <img name=z size=24.5>c <img size=3> <img name=>");
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].name, "x/y");
    EXPECT_EQ(tags[0].position, 2u);
    EXPECT_EQ(tags[0].length, 14u);
    EXPECT_EQ(tags[0].size, 0.0f);
    EXPECT_EQ(tags[1].name, "z");
    EXPECT_EQ(tags[1].size, 24.5f);
}

TEST_F(ImageTags, AnImageSitsInItsLineAndMovesTheGlyphsAfterItOn) {
    LinkImageText* plain = Make("Go now");
    // The image stands between the space and "now", so glyphs 0 and 1 come before it and 2 to 4
    // after it. Its own quad is still the last in the mesh, at index 5.
    LinkImageText* image = Make(std::string("Go <img name=") + kSprite + ">now");
    LinkImageText* sized = Make(std::string("Go <img name=") + kSprite + " size=20>now");
    const eng::VertexHelper& p = plain->mesh();
    const eng::VertexHelper& m = image->mesh();
    ASSERT_EQ(p.quadCount(), 5);
    ASSERT_EQ(m.quadCount(), 6) << "five glyphs and the image";
    ASSERT_EQ(image->Images().size(), 1u);
    const eng::Rect sprite = image->Images()[0]->rect();
    const eng::Rect box = Quad(m, 5);
    EXPECT_EQ(m.quadTexture(5), image->Images()[0]->texture());
    EXPECT_NEAR(box.width / box.height, sprite.width / sprite.height, 1e-3f);
    // Centred on the line, as high as it: the glyphs' middle lies inside it.
    const eng::Rect g = Quad(m, 0);
    EXPECT_LT(box.yMin(), g.center().y);
    EXPECT_GT(box.yMax(), g.center().y);
    for (int q = 0; q < 2; ++q)
        EXPECT_NEAR(Quad(m, q).x, Quad(p, q).x, 1e-3f) << "glyph " << q << " before the image";
    // The shift equals the image's width with nothing added, so an image has no side margin.
    for (int q = 2; q < 5; ++q)
        EXPECT_NEAR(Quad(m, q).x, Quad(p, q).x + box.width, 1e-3f) << "glyph " << q << " after the image";
    // A size sets the height; the width follows the sprite's aspect.
    const eng::Rect small = Quad(sized->mesh(), 5);
    EXPECT_NEAR(small.height, 20.0f, 1e-3f);
    EXPECT_NEAR(small.width, 20.0f * sprite.width / sprite.height, 1e-3f);
}

TEST_F(ImageTags, AMissingSpriteLeavesNoGapAndIsLoggedOnce) {
    testing_support::LogCapture log;
    LinkImageText* plain = Make("Go <a href=https://g.example>now</a>");
    LinkImageText* missing = Make("Go <img name=no/such/sprite><a href=https://g.example>now</a>");
    // The missing name is set three times, with a different text in between, and the log must
    // still hold a single line naming it.
    missing->setText("Go <img name=no/such/sprite><a href=https://g.example>now</a>!");
    missing->setText("Go <img name=no/such/sprite><a href=https://g.example>now</a>");
    EXPECT_EQ(missing->text(), "Go now");
    const eng::VertexHelper& p = plain->mesh();
    const eng::VertexHelper& m = missing->mesh();
    ASSERT_EQ(m.quadCount(), p.quadCount());
    for (int q = 0; q < p.quadCount(); ++q) EXPECT_EQ(Quad(m, q).x, Quad(p, q).x) << q;
    ASSERT_EQ(missing->hyperlinkInfoList.size(), 1u);
    EXPECT_EQ(missing->hyperlinkInfoList[0].StartIndex, 2);
    int lines = 0;
    for (const std::string& l : log.lines()) lines += l.find("no/such/sprite") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(ImageTags, ALinkAfterAnImageCoversItsOwnLabel) {
    LinkImageText* text = Make(std::string("<img name=") + kSprite + ">Go <a href=https://g.example>now</a>");
    const eng::VertexHelper& m = text->mesh();
    ASSERT_EQ(text->hyperlinkInfoList.size(), 1u);
    // The image takes no glyph index although it comes first: "Go" is 0 and 1, and the label is
    // quads 2 to 4.
    EXPECT_EQ(text->hyperlinkInfoList[0].StartIndex, 2);
    ASSERT_EQ(text->hyperlinkInfoList[0].BoxList.size(), 1u);
    const eng::Rect label = text->hyperlinkInfoList[0].BoxList[0];
    EXPECT_NEAR(label.xMin(), Quad(m, 2).xMin(), 1e-3f);
    EXPECT_NEAR(label.xMax(), Quad(m, 4).xMax(), 1e-3f);
}

TEST_F(HyperlinkTest, BeforeInitItIsAPlainText) {
    // Without Init no link is known, so the quads are the 14 glyphs alone, with no underline.
    link->setText("Read our Policy.");
    EXPECT_EQ(link->mesh().quadCount(), 14);
    EXPECT_TRUE(link->hyperlinkInfoList.empty());
}

}  // namespace
