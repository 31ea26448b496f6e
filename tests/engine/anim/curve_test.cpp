/*
 * Checks the keyframe curve: its value between keys, outside its time range and at keys that share
 * a time, as well as key insertion and the JSON form. Curves are built in code or parsed from
 * text, then sampled with Evaluate and compared with values worked out by hand. The last test
 * covers refused texts, which must explain themselves through the error string, and the asset
 * loader, which reports failure in the log.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/anim.h"
#include "engine/assets/asset_loaders.h"
#include "support/log_capture.h"

namespace {

using eng::AnimationCurve;
using eng::CurveWrap;
using eng::Keyframe;

// A keyframe lists time, value, in tangent and out tangent. A segment blends its end values with
// the tangents, each multiplied by the segment's duration.
TEST(AnimationCurve, HermiteSegmentsUseTheirTangents) {
    struct Case {
        const char* label;
        AnimationCurve curve;
        float time, expected;
    };
    AnimationCurve ease({{0, 0, 0, 0}, {1, 1, 0, 0}});
    AnimationCurve steep({{0, 0, 0, 2}, {1, 1, 0, 0}});
    AnimationCurve longer({{0, 0, 0, 0}, {2, 4, 0, 0}});
    // Ease at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625. With out tangent 2 the middle gains
    // 0.125 * 2, so 0.5 becomes 0.75. In the two-second curve with equal values, the tangent terms
    // 0.125 * 2 * 1 and -0.125 * 2 * 1 cancel to 0.
    const Case cases[] = {
        {"ease middle", ease, 0.5f, 0.5f},
        {"ease quarter", ease, 0.25f, 0.15625f},
        {"out tangent 2", steep, 0.5f, 0.75f},
        {"tangents scale with the segment", AnimationCurve({{0, 0, 0, 1}, {2, 0, 1, 0}}), 1.0f, 0.0f},
        {"two seconds", longer, 1.0f, 2.0f},
        {"linear keys", AnimationCurve::Linear({{0, 0}, {1, 10}, {3, 0}}), 2.0f, 5.0f},
        {"constant holds", AnimationCurve::Constant({{0, 0}, {1, 1}}), 0.99f, 0.0f},
        {"constant at the key", AnimationCurve::Constant({{0, 0}, {1, 1}}), 1.0f, 1.0f},
        {"infinite out tangent steps", AnimationCurve({{0, 3, 0, INFINITY}, {1, 5, 0, 0}}), 0.5f, 3.0f},
        {"no keys", AnimationCurve(), 0.3f, 0.0f},
        {"one key", AnimationCurve({{2, 7, 0, 0}}), -5.0f, 7.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.label;
}

TEST(AnimationCurve, WrapModesBeforeAndAfter) {
    // The range is 2 long and starts at 1, not 0, so wrapping has to work on the offset from the
    // first key.
    AnimationCurve c = AnimationCurve::Linear({{1, 0}, {3, 2}});  // value = t - 1 on [1, 3]
    struct Case {
        CurveWrap pre, post;
        float time, expected;
    };
    // Looping 7.5 gives offset 6.5, remainder 0.5, value 0.5. Ping-pong repeats every 4: 3.5 has
    // offset 2.5, which runs back to 1.5, and 5.5 has offset 4.5, which is 0.5 again. Before the
    // start, looping -3.5 gives offset -4.5, and three periods of 2 bring it to 1.5.
    const Case cases[] = {
        {CurveWrap::Clamp, CurveWrap::Clamp, 0.0f, 0.0f},    {CurveWrap::Clamp, CurveWrap::Clamp, 5.0f, 2.0f},
        {CurveWrap::Clamp, CurveWrap::Loop, 3.5f, 0.5f},     {CurveWrap::Clamp, CurveWrap::Loop, 7.5f, 0.5f},
        {CurveWrap::Clamp, CurveWrap::PingPong, 3.5f, 1.5f}, {CurveWrap::Clamp, CurveWrap::PingPong, 5.5f, 0.5f},
        {CurveWrap::Loop, CurveWrap::Clamp, 0.5f, 1.5f},     {CurveWrap::PingPong, CurveWrap::Clamp, 0.5f, 0.5f},
        {CurveWrap::Loop, CurveWrap::Clamp, -3.5f, 1.5f},  // three periods back
    };
    // One curve serves all cases, so both modes are set each time and none carries over.
    for (const auto& k : cases) {
        c.preWrapMode = k.pre;
        c.postWrapMode = k.post;
        EXPECT_NEAR(c.Evaluate(k.time), k.expected, 1e-5f)
            << static_cast<int>(k.pre) << static_cast<int>(k.post) << " t=" << k.time;
    }
}

TEST(AnimationCurve, KeysOfOneTimeAreAStepThere) {
    // Both keys lie at time 0, so the range has no length and there is no period to wrap by; each
    // mode must then hold the last value afterwards. Before the step the first key counts, at its
    // time the later one.
    auto c = AnimationCurve::parse(R"({"keys":[[0,0],[0,5]]})");
    ASSERT_TRUE(c);
    for (CurveWrap post : {CurveWrap::Clamp, CurveWrap::Loop, CurveWrap::PingPong}) {
        c->postWrapMode = post;
        EXPECT_EQ(c->Evaluate(-1.0f), 0.0f);
        EXPECT_EQ(c->Evaluate(0.0f), 5.0f) << "the step takes effect at its time";
        EXPECT_EQ(c->Evaluate(2.0f), 5.0f) << "and holds after it";
    }
}

TEST(AnimationCurve, AddKeyKeepsTimeOrder) {
    AnimationCurve c;
    c.AddKey({2, 2, 0, 0});
    c.AddKey({0, 0, 0, 0});
    // The result is the index where the key landed: time 1 goes between the keys at 0 and 2,
    // though it was added last.
    EXPECT_EQ(c.AddKey({1, 5, 0, 0}), 1);
    ASSERT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c.keys()[1].value, 5);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 5);
}

TEST(CurveFile, ParsesAndRefusesBadFiles) {
    auto ok =
        AnimationCurve::parse(R"({"keys": [[0, 0, 0, 2], [1, 1, 0, 0]], "preWrap": "clamp", "postWrap": "pingpong"})");
    ASSERT_TRUE(ok);
    // Keys of four numbers carry tangents: out tangent 2 lifts the middle from 0.5 to 0.75.
    EXPECT_NEAR(ok->Evaluate(0.5f), 0.75f, 1e-6f);
    EXPECT_EQ(ok->postWrapMode, CurveWrap::PingPong);
    // Keys of two numbers have no tangents and are joined by straight lines, so halfway gives 0.5.
    auto linear = AnimationCurve::parse(R"({"keys": [[0, 0], [2, 1]]})");
    ASSERT_TRUE(linear);
    EXPECT_NEAR(linear->Evaluate(1.0f), 0.5f, 1e-6f);
    // JSON has no literal for infinity, so the text "inf" stands in; as an out tangent it holds
    // the first value up to the next key.
    auto step = AnimationCurve::parse(R"({"keys": [[0, 1, 0, "inf"], [1, 2, "inf", 0]]})");
    ASSERT_TRUE(step);
    EXPECT_FLOAT_EQ(step->Evaluate(0.5f), 1.0f);

    // Refused in turn: empty text, a root that is no object, keys that are no list, a key of three
    // numbers, a value that is no number, an unknown wrap name, and a mix of two-number and
    // four-number keys.
    for (const char* bad : {"", "[]", R"({"keys": 3})", R"({"keys": [[0, 1, 2]]})", R"({"keys": [[0, "a"]]})",
                            R"({"keys": [[0, 0]], "postWrap": "bounce"})", R"({"keys": [[0, 0], [1, 1, 0, 0]]})"}) {
        std::string error;
        EXPECT_FALSE(AnimationCurve::parse(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }

    eng::registerAnimAssetLoaders();
    const eng::AssetLoader* loader = eng::AssetLoaders::find("ease.curve.json");
    ASSERT_NE(loader, nullptr);
    std::string text = R"({"keys": [[0, 0], [1, 1]]})";
    auto assets = (*loader)({text.begin(), text.end()}, "ease", {});
    ASSERT_EQ(assets.size(), 1u);
    auto* asset = dynamic_cast<eng::AnimationCurveAsset*>(assets[0].object.get());
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->name(), "ease");
    // Starts after the good load, so it records only what the broken text causes.
    testing_support::LogCapture log;
    std::string broken = "{";
    EXPECT_TRUE((*loader)({broken.begin(), broken.end()}, "broken", {}).empty());
    EXPECT_TRUE(log.contains("broken.curve.json"));
}

}  // namespace
