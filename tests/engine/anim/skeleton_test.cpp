/*
 * Checks the skeleton runtime from parsing to posing: curves, skins, slots, tracks, events, and
 * the errors given for bad skeleton and atlas texts. Most tests parse the shared fixture or an
 * inline JSON into skeleton data, then build a Skeleton, which holds the pose, and often an
 * AnimationState, which holds the tracks. Update moves the tracks and fires callbacks, Apply
 * writes the result into the skeleton, and UpdateWorldTransform must follow before world positions
 * are read. The refusal suites instead expect a null result and a fragment of the error text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_animation_state.h"
#include "skeleton_fixture.h"

namespace {

using namespace eng::skel;

// Expected world values at one time, with angles in degrees wrapped to the half turn either side
// of zero. At 0.5 s the arm is at 45, so the hand, 20 along it, sits at 10 + 20 * cos 45, and its
// own 60 adds up to 105. At 1 s, 90 + 120 = 210 reads as -150.
struct Pose {
    float time;
    float armX, armY, armRot;
    float handX, handY, handRot;
};

class SkeletonPose : public ::testing::TestWithParam<Pose> {};

TEST_P(SkeletonPose, BoneWorldTransformsAtTime) {
    auto d = skeltest::data();
    ASSERT_TRUE(d);
    Skeleton sk(d);
    AnimationState st(d);
    ASSERT_TRUE(st.SetAnimation(0, "swing", false));
    // Three steps in a fixed order: Update moves the track time, Apply turns it into local bone
    // values, and UpdateWorldTransform derives the world values compared below from them.
    st.Update(GetParam().time);
    st.Apply(sk);
    sk.UpdateWorldTransform();
    const Bone& arm = *sk.FindBone("arm");
    const Bone& hand = *sk.FindBone("hand");
    const Pose& p = GetParam();
    EXPECT_NEAR(arm.worldX, p.armX, 1e-3f);
    EXPECT_NEAR(arm.worldY, p.armY, 1e-3f);
    // Angles get a wider tolerance than positions, a hundredth of a degree.
    EXPECT_NEAR(arm.worldRotationX(), p.armRot, 1e-2f);
    EXPECT_NEAR(hand.worldX, p.handX, 1e-3f);
    EXPECT_NEAR(hand.worldY, p.handY, 1e-3f);
    EXPECT_NEAR(hand.worldRotationX(), p.handRot, 1e-2f);
}

// The arm turns linearly, the root steps at 1 s, the hand's own turn follows a symmetric curve (half-way at 0.5 s)
// on top of the arm's; past the end a once entry holds its last frame.
INSTANTIATE_TEST_SUITE_P(Times, SkeletonPose,
                         ::testing::Values(Pose{0.0f, 10, 0, 0, 30, 0, 0},
                                           Pose{0.5f, 10, 0, 45, 10 + 20 * std::sqrt(0.5f), 20 * std::sqrt(0.5f), 105},
                                           Pose{1.0f, 20, 0, 90, 20, 20, -150},
                                           Pose{3.0f, 20, 0, 90, 20, 20, -150}));

// curves[i] shapes the span from key i to key i + 1, so with four keys the last curve has no span
// to act on. The entries left alone by the test stay linear: a quarter of the way from 0 to 10
// gives 2.5.
TEST(SkeletonCurves, LinearSteppedAndBezier) {
    KeyFrames k;
    k.channels = 1;
    k.times = {0, 1, 2, 3};
    k.values = {0, 10, 20, 30};
    k.curves.resize(4);
    // Stepped holds the value of key 1 until key 2 is reached, so 1.99 still reads 10 and 2.0
    // jumps to 20.
    k.curves[1].type = CurveType::Stepped;
    // Ease in: slow at the start, as fast as linear never before the end.
    k.curves[2] = {CurveType::Bezier, 2.5f, 20.0f, 3.0f, 30.0f};
    float v = 0;
    // There is no value before the first key, and sample says so by returning false. Past the last
    // key it returns true and holds the last value, as the check at 5.0 shows.
    EXPECT_FALSE(k.sample(-0.1f, &v));
    ASSERT_TRUE(k.sample(0.25f, &v));
    EXPECT_FLOAT_EQ(v, 2.5f);
    ASSERT_TRUE(k.sample(1.99f, &v));
    EXPECT_FLOAT_EQ(v, 10.0f);
    ASSERT_TRUE(k.sample(2.0f, &v));
    EXPECT_FLOAT_EQ(v, 20.0f);
    // The curve runs from (2, 20) to (3, 30) with control points (2.5, 20) and (3, 30) in absolute
    // time and value. Half-way through its parameter it is at time 2.6875 with value 25, where the
    // straight line would already be at 26.875. The loop checks that values never fall and stay
    // under that line, give or take rounding.
    float prev = 20.0f;
    for (float t = 2.1f; t < 3.0f; t += 0.1f) {
        ASSERT_TRUE(k.sample(t, &v));
        EXPECT_GE(v, prev);
        EXPECT_LT(v, 20.0f + 10.0f * (t - 2.0f) + 1e-4f) << t;
        prev = v;
    }
    ASSERT_TRUE(k.sample(5.0f, &v));
    EXPECT_FLOAT_EQ(v, 30.0f);
}

// The same motion in the 4.x form (values named "value", curves in absolute time and value, one axis apart)
// poses like the 3.x form.
TEST(SkeletonCurves, NewerFormMatchesOlderForm) {
    // A key without a time or value counts as 0, so the arm's rotation runs from 0 at 0 s to 90 at
    // 1 s. The hand's curve lists two control points as time, value pairs: (0.25, 0) and (0.75,
    // 120).
    std::string newer = R"({
      "skeleton": {"version": "4.1.20"},
      "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10, "length": 20},
                {"name": "hand", "parent": "arm", "x": 20}],
      "slots": [{"name": "hand", "bone": "hand", "attachment": "blue"}],
      "skins": [{"name": "default", "attachments": {"hand": {"blue": {"width": 8, "height": 8}}}}],
      "animations": {"swing": {"bones": {
        "arm": {"rotate": [{}, {"time": 1, "value": 90}]},
        "root": {"translatex": [{"curve": "stepped"}, {"time": 1, "value": 10}]},
        "hand": {"rotate": [{"curve": [0.25, 0, 0.75, 120]}, {"time": 1, "value": 120}]}
      }}}
    })";
    auto older = skeltest::data();
    auto d4 = skeltest::data(newer);
    ASSERT_TRUE(older);
    ASSERT_TRUE(d4);
    for (float t : {0.1f, 0.3f, 0.5f, 0.8f, 1.0f}) {
        // A new skeleton and state for each time, so that each pose is reached by one update from
        // 0 and carries nothing over from the time before.
        Skeleton a(older), b(d4);
        AnimationState sa(older), sb(d4);
        sa.SetAnimation(0, "swing", false);
        sb.SetAnimation(0, "swing", false);
        sa.Update(t);
        sb.Update(t);
        sa.Apply(a);
        sb.Apply(b);
        a.UpdateWorldTransform();
        b.UpdateWorldTransform();
        for (const char* bone : {"root", "arm", "hand"}) {
            EXPECT_NEAR(a.FindBone(bone)->worldX, b.FindBone(bone)->worldX, 1e-3f) << bone << " at " << t;
            EXPECT_NEAR(a.FindBone(bone)->worldY, b.FindBone(bone)->worldY, 1e-3f) << bone << " at " << t;
        }
    }
}

TEST(SkeletonSkins, SwitchedByNameAndBackToSetup) {
    auto d = skeltest::data();
    ASSERT_TRUE(d);
    Skeleton sk(d);
    // The reference is taken once and read again after each skin change, so SetSkin has to change
    // the slots in place and must not rebuild them.
    Slot& body = *sk.FindSlot("body");
    ASSERT_TRUE(body.attachment);
    EXPECT_EQ(body.attachment->path, "red");
    ASSERT_TRUE(sk.SetAttachment("hand", ""));
    EXPECT_EQ(sk.FindSlot("hand")->attachment, nullptr);

    ASSERT_TRUE(sk.SetSkin("alt"));
    EXPECT_EQ(body.attachment->path, "white");  // the skin's own attachment of that name
    ASSERT_TRUE(sk.FindSlot("arm")->attachment);
    EXPECT_EQ(sk.FindSlot("arm")->attachment->path, "green");  // not in the skin: the default one
    ASSERT_TRUE(sk.FindSlot("hand")->attachment);               // slots back to the setup pose

    // An unknown skin name is refused and leaves the current skin on, so the body keeps the
    // attachment from "alt".
    EXPECT_FALSE(sk.SetSkin("nope"));
    EXPECT_EQ(body.attachment->path, "white");
    ASSERT_TRUE(sk.SetSkin(""));
    EXPECT_EQ(body.attachment->path, "red");
}

// A linked mesh takes its parent's vertices and triangles and lays the parent's texture coordinates over its own
// region.
TEST(SkeletonSkins, LinkedMeshUsesItsParentOverItsOwnRegion) {
    std::string json = R"({
      "bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root", "attachment": "m"}],
      "skins": [
        {"name": "default", "attachments": {"s": {"m": {"type": "mesh", "path": "red", "uvs": [0, 1, 1, 1, 0.5, 0],
          "triangles": [0, 1, 2], "vertices": [-4, -4, 4, -4, 0, 4]}}}},
        {"name": "alt", "attachments": {"s": {"m": {"type": "linkedmesh", "path": "green", "parent": "m",
          "skin": "default"}}}}]
    })";
    auto d = skeltest::data(json);
    ASSERT_TRUE(d);
    // Attachments are looked up by slot index and name; 0 is the slot "s". Both skins use the name
    // "m", which is why the skin has to be part of the lookup.
    const Attachment* parent = d->defaultSkin()->find(0, "m");
    const Attachment* linked = d->findSkin("alt")->find(0, "m");
    ASSERT_TRUE(parent && linked);
    // The linked mesh gives no vertices or triangles in the JSON, so equal lists here can only
    // have come from the parent.
    EXPECT_EQ(linked->vertices, parent->vertices);
    EXPECT_EQ(linked->triangles, parent->triangles);
    // red spans u 0..0.5, green 0.5..1, both v 0.5..1.
    EXPECT_FLOAT_EQ(parent->meshUvs[2].x, 0.25f);
    // Vertex 2 has the texture coordinates (0.5, 0). In red, u is 0 + 0.5 * 0.5 = 0.25; in green
    // it is 0.5 + 0.5 * 0.5 = 0.75. The file counts v from the top, so its 0 becomes the region's
    // upper edge at 1.0, and the 1 of vertex 0 becomes the lower edge at 0.5.
    EXPECT_FLOAT_EQ(linked->meshUvs[2].x, 0.75f);
    EXPECT_FLOAT_EQ(linked->meshUvs[2].y, 1.0f);
    EXPECT_FLOAT_EQ(linked->meshUvs[0].y, 0.5f);
    Skeleton sk(d);
    ASSERT_TRUE(sk.SetSkin("alt"));
    EXPECT_EQ(sk.FindSlot("s")->attachment, linked);
    std::vector<eng::Vec2> world;
    // Returns the number of vertices, not of floats. The test makes no UpdateWorldTransform call
    // first, so a new skeleton has to have usable bone transforms already; with the root at the
    // origin, vertex 2 keeps its y of 4.
    EXPECT_EQ(sk.ComputeWorldVertices(*sk.FindSlot("s"), world), 3);
    EXPECT_FLOAT_EQ(world[2].y, 4.0f);

    std::string orphan = json;
    // 13 is the length of the replaced text with its quotes. With a parent that no skin holds, the
    // whole skeleton is refused and not just the one attachment.
    orphan.replace(orphan.find(R"("parent": "m")"), 13, R"("parent": "x")");
    EXPECT_EQ(skeltest::data(orphan), nullptr);
}

// Slot timelines are written by Apply alone; nothing here reads bones, so UpdateWorldTransform
// isn't needed.
TEST(SkeletonSlots, AttachmentAndColourTimelines) {
    auto d = skeltest::data();
    ASSERT_TRUE(d);
    Skeleton sk(d);
    AnimationState st(d);
    st.SetAnimation(0, "swing", true);
    st.Update(0.25f);
    st.Apply(sk);
    EXPECT_TRUE(sk.FindSlot("hand")->attachment);
    eng::Color c = sk.FindSlot("arm")->color;
    EXPECT_NEAR(c.g, 1.0f, 1e-5f);
    // After a quarter of the one-second animation, blue has gone a quarter of the way from 1 to 0,
    // and alpha a quarter of the way from 1 to 128/255, which is about 0.875.
    EXPECT_NEAR(c.b, 0.75f, 1e-5f);
    EXPECT_NEAR(c.a, 1.0f - 0.25f * (1.0f - 128.0f / 255.0f), 1e-5f);
    st.Update(0.25f);
    st.Apply(sk);
    // The second update brings the track to 0.5 s, where the attachment key has taken the hand's
    // attachment away.
    EXPECT_EQ(sk.FindSlot("hand")->attachment, nullptr);
    // The next loop starts again from the setup attachment, before the key.
    st.Update(0.75f);
    st.Apply(sk);
    // The track is now at 1.25 s, which wraps to 0.25 s in the second loop. The attachment has to
    // be restored from the setup pose, since no key at or before that time sets it, and the colour
    // reads as it did in the first loop.
    EXPECT_TRUE(sk.FindSlot("hand")->attachment);
    EXPECT_NEAR(sk.FindSlot("arm")->color.b, 0.75f, 1e-5f);
}

TEST(SkeletonState, CompleteOncePerLoopAndOnceForOneShot) {
    auto d = skeltest::data();
    ASSERT_TRUE(d);
    AnimationState st(d);
    int loops = 0, once = 0, stateWide = 0;
    std::vector<std::string> ended;
    // The state's callback runs as well as the entry's own, not in place of it, so it counts the
    // completions of both tracks.
    st.Complete = [&](TrackEntry&) { ++stateWide; };
    st.End = [&](TrackEntry& e) { ended.push_back(e.animationName()); };
    auto looping = st.SetAnimation(0, "swing", true);
    looping->Complete = [&](TrackEntry&) { ++loops; };
    auto shot = st.SetAnimation(1, "pop", false);
    shot->Complete = [&](TrackEntry&) { ++once; };
    st.Update(0);  // an advance by 0 shows the first frame and completes nothing
    EXPECT_EQ(loops + once, 0);
    // Swing lasts 1 s and completes at 1 and 2 s; pop lasts 0.5 s, doesn't loop and completes
    // once. That makes three for the state as a whole. Steps of 0.25 are exact in binary, so the
    // ends are hit without rounding.
    for (int i = 0; i < 10; ++i) st.Update(0.25f);  // 2.5 s
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(stateWide, 3);
    EXPECT_TRUE(shot->IsComplete());
    EXPECT_EQ(st.GetCurrent(1), shot);  // a finished once entry stays current
    // 2.5 s of track time less two full loops.
    EXPECT_NEAR(looping->AnimationTime(), 0.5f, 1e-5f);
    st.ClearTracks();
    // ClearTracks ends the entries in track order, including pop, which had finished but was still
    // current.
    EXPECT_EQ(ended, (std::vector<std::string>{"swing", "pop"}));
    EXPECT_EQ(st.GetCurrent(0), nullptr);
}

// Complete runs from inside Update, and here it clears the very track being updated and fills it
// again. Update must therefore keep the old entry alive until its callback returns and must not go
// on advancing the new one.
TEST(SkeletonState, CallbacksMayReplaceTheirOwnEntry) {
    auto d = skeltest::data();
    ASSERT_TRUE(d);
    Skeleton sk(d);
    AnimationState st(d);
    auto pop = st.SetAnimation(0, "pop", false);
    pop->Complete = [&](TrackEntry&) {
        st.ClearTracks();
        st.SetAnimation(0, "swing", false);
    };
    st.Update(0.6f);
    ASSERT_TRUE(st.GetCurrent(0));
    EXPECT_EQ(st.GetCurrent(0)->animationName(), "swing");
    // Pop ended at 0.5 s of a 0.6 s step, but the remaining 0.1 s isn't passed to an entry set
    // from the callback. A queued entry does receive it, as QueuedEntriesAndTimeScale shows.
    EXPECT_FLOAT_EQ(st.GetCurrent(0)->trackTime, 0.0f);
    EXPECT_FLOAT_EQ(pop->trackTime, 0.6f);  // the kept entry is still valid
    st.Update(0.5f);
    st.Apply(sk);
    sk.UpdateWorldTransform();
    // Half a second into swing the arm is half-way to 90, so the new entry plays normally from its
    // own start.
    EXPECT_NEAR(sk.FindBone("arm")->worldRotationX(), 45.0f, 1e-3f);
}

TEST(SkeletonState, QueuedEntriesAndTimeScale) {
    auto d = skeltest::data();
    ASSERT_TRUE(d);
    AnimationState st(d);
    st.SetAnimation(0, "pop", false);
    auto next = st.AddAnimation(0, "swing", true, 0);  // after pop's 0.5 s
    ASSERT_TRUE(next);
    st.Update(0.4f);
    EXPECT_EQ(st.GetCurrent(0)->animationName(), "pop");
    st.Update(0.2f);
    EXPECT_EQ(st.GetCurrent(0), next);
    // 0.4 + 0.2 runs 0.1 s past pop's end, and the queued entry starts with that surplus, so a
    // chain of animations doesn't lose time at its joins.
    EXPECT_NEAR(next->trackTime, 0.1f, 1e-5f);

    st.TimeScale = 2;
    next->timeScale = 1.5f;
    st.Update(0.1f);
    // The two scales multiply: 0.1 * 2 * 1.5 = 0.3.
    EXPECT_NEAR(next->trackTime, 0.1f + 0.3f, 1e-5f);

    // On an empty track the delay counts before the start.
    auto later = st.AddAnimation(2, "pop", false, 1.0f);
    st.TimeScale = 1;
    st.Update(0.5f);
    // Half of the one-second delay is used up, so the entry exists but has not begun to move. The
    // next update brings the total to 1.25 s and leaves 0.25 s of playing time.
    EXPECT_FLOAT_EQ(later->trackTime, 0.0f);
    st.Update(0.75f);
    EXPECT_NEAR(later->trackTime, 0.25f, 1e-5f);

    // A request that can't be met returns null and leaves the track as it was. Track numbers run
    // from 0 to kMaxTracks - 1, so both -1 and kMaxTracks are refused.
    EXPECT_EQ(st.SetAnimation(0, "missing", true), nullptr);
    EXPECT_EQ(st.GetCurrent(0), next);
    EXPECT_EQ(st.SetAnimation(-1, "pop", true), nullptr);
    EXPECT_EQ(st.SetAnimation(AnimationState::kMaxTracks, "pop", true), nullptr);
}

// Events fire once per pass over their key, also across a loop's end; draw order keys reorder the slots.
TEST(SkeletonState, EventsAndDrawOrder) {
    // The event "step" carries defaults: the key at 0 gives no int and takes 3, while the key at
    // 0.5 puts 7 in its place. The attachment key at 1 is the latest key and so makes the
    // animation 1 s long.
    std::string json = R"({
      "bones": [{"name": "root"}],
      "slots": [{"name": "a", "bone": "root"}, {"name": "b", "bone": "root"}, {"name": "c", "bone": "root"}],
      "events": {"step": {"int": 3, "string": "left"}},
      "animations": {"walk": {
        "slots": {"a": {"attachment": [{"time": 1, "name": null}]}},
        "events": [{"time": 0, "name": "step"}, {"time": 0.5, "name": "step", "int": 7}],
        "drawOrder": [{"time": 0.25, "offsets": [{"slot": "a", "offset": 2}]}, {"time": 0.75}]
      }}
    })";
    auto d = skeltest::data(json);
    ASSERT_TRUE(d);
    Skeleton sk(d);
    AnimationState st(d);
    std::vector<std::pair<float, int>> fired;
    st.Event = [&](TrackEntry& e, const EventKey& k) {
        fired.push_back({e.trackTime, k.intValue});
        // The key stores an index into the skeleton's events, where the default string is found.
        EXPECT_EQ(d->events[static_cast<size_t>(k.event)].stringValue, "left");
    };
    st.SetAnimation(0, "walk", true);
    st.Update(0);  // the key at 0 fires on the first update
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].second, 3);
    st.Update(0.3f);
    st.Apply(sk);
    // The list holds slot indices from first drawn to last. Offset 2 moves slot 0 from place 0 to
    // place 2, and the other two close up in front of it.
    EXPECT_EQ(sk.drawOrder(), (std::vector<int>{1, 2, 0}));
    st.Update(0.3f);  // passes 0.5
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[1].second, 7);
    st.Update(0.3f);  // 0.9
    st.Apply(sk);
    EXPECT_EQ(sk.drawOrder(), (std::vector<int>{0, 1, 2}));  // an empty key is the setup order
    // From 0.9 to 1.1 s the track wraps to 0.1 s, so the span passed includes the start of the new
    // loop, where the first key lies.
    st.Update(0.2f);  // over the loop's end: the key at 0 again
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[2].second, 3);
}

struct Refused {
    // Becomes the suffix of the test's name, so it must be unique in the suite and hold just
    // letters, digits and underscores.
    const char* label;
    std::string json;
    const char* message;  // a fragment of the error
};

// `rest` is pasted straight after the bone list, so it has to start with its own comma, as in `,
// "slots": [...]`.
std::string withBones(const std::string& bones, const std::string& rest = "") {
    return R"({"bones": )" + bones + rest + "}";
}

// One root and kMaxBones + 1 children, so the total is over the limit whether or not the root is
// counted.
std::string hugeBones() {
    std::string s = R"([{"name": "root"})";
    for (int i = 0; i < kMaxBones + 1; ++i) s += R"(,{"name": "b)" + std::to_string(i) + R"(", "parent": "root"})";
    return s + "]";
}

class SkeletonRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(SkeletonRefused, WithAClearError) {
    auto a = skeltest::atlas();
    ASSERT_TRUE(a);
    std::string error;
    EXPECT_EQ(SkeletonData::parse(GetParam().json, *a, 1.0f, &error), nullptr);
    // Checks a fragment, so the parser may add context around it; the full text is shown on
    // failure.
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// A bone list that is valid by itself, so that the rows built on it fail for the part they add.
const std::string kRoot = R"([{"name": "root"}])";

// Each row breaks one rule. In triangle_index the mesh has three vertices, so index 7 points at
// none. In weight_bone a vertex is a bone count followed by bone, x, y and weight for each; the
// second vertex names bone 5 where only bone 0 exists. In keys_order 1 is followed by 0.5. In
// bad_curve the curve gives one control point, two numbers, where two points are needed.
INSTANTIATE_TEST_SUITE_P(
    Files, SkeletonRefused,
    ::testing::Values(
        Refused{"bad_json", R"({"bones": [{"name": "root"})", "not valid JSON"},
        Refused{"no_bones", R"({"bones": []})", "no bones"},
        Refused{"missing_parent", withBones(R"([{"name": "root"}, {"name": "a", "parent": "ghost"}])"),
                "parent bone 'ghost' is missing"},
        Refused{"two_roots", withBones(R"([{"name": "root"}, {"name": "a"}])"), "only the first bone"},
        Refused{"slot_bone", withBones(kRoot, R"(, "slots": [{"name": "s", "bone": "ghost"}])"),
                "bone 'ghost' is missing"},
        Refused{"skin_slot",
                withBones(kRoot, R"(, "skins": [{"name": "default", "attachments": {"ghost": {}}}])"),
                "slot 'ghost' is missing"},
        Refused{"region_missing",
                withBones(kRoot, R"(, "slots": [{"name": "s", "bone": "root"}],
                   "skins": [{"name": "default", "attachments": {"s": {"nope": {"width": 8, "height": 8}}}}])"),
                "region 'nope' is missing from the atlas"},
        Refused{"negative_size",
                withBones(kRoot, R"(, "slots": [{"name": "s", "bone": "root"}],
                   "skins": [{"name": "default", "attachments": {"s": {"red": {"width": -8, "height": 8}}}}])"),
                "negative size"},
        Refused{"triangle_index",
                withBones(kRoot, R"(, "slots": [{"name": "s", "bone": "root"}],
                   "skins": [{"name": "default", "attachments": {"s": {"red": {"type": "mesh",
                     "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 7], "vertices": [0, 0, 8, 0, 8, 8]}}}}])"),
                "triangle index 7 is out of range"},
        Refused{"weight_bone",
                withBones(kRoot, R"(, "slots": [{"name": "s", "bone": "root"}],
                   "skins": [{"name": "default", "attachments": {"s": {"red": {"type": "mesh",
                     "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2],
                     "vertices": [1, 0, 0, 0, 1, 1, 5, 8, 0, 1, 1, 0, 8, 8, 1]}}}}])"),
                "weight bone index is out of range"},
        Refused{"huge_count", withBones(hugeBones()), "too many bones"},
        Refused{"animation_bone",
                withBones(kRoot, R"(, "animations": {"a": {"bones": {"ghost": {"rotate": []}}}})"),
                "bone 'ghost' is missing"},
        Refused{"keys_order",
                withBones(kRoot, R"(, "animations": {"a": {"bones": {"root": {"rotate": [{"time": 1}, {"time": 0.5}]}}}})"),
                "keys out of time order"},
        Refused{"bad_colour", withBones(kRoot, R"(, "slots": [{"name": "s", "bone": "root", "color": "red"}])"),
                "not rrggbbaa"},
        Refused{"not_number", withBones(R"([{"name": "root", "x": "ten"}])"), "'x' is not a number"},
        Refused{"bad_curve",
                withBones(kRoot, R"(, "animations": {"a": {"bones": {"root": {"rotate": [{"time": 0, "curve": [1, 2]},
                   {"time": 1}]}}}})"),
                "the curve has 2 values"}),
    [](const auto& info) { return std::string(info.param.label); });

struct RefusedAtlas {
    const char* label;
    std::string text;
    const char* message;
};

class AtlasRefused : public ::testing::TestWithParam<RefusedAtlas> {};

TEST_P(AtlasRefused, WithAClearError) {
    std::string error;
    auto tex = skeltest::pageTexture();
    // The page loader knows a single image name and returns null for others, which is how the
    // missing_page row gets its error.
    auto a = Atlas::parse(
        GetParam().text, [tex](const std::string& p) { return p == "fixture.png" ? tex : nullptr; }, "", &error);
    EXPECT_EQ(a, nullptr);
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// The page is 16 by 16. In "outside" the region starts at 10 and is 8 long, so it would end at 18;
// a negative width is reported with the same message.
INSTANTIATE_TEST_SUITE_P(
    Texts, AtlasRefused,
    ::testing::Values(RefusedAtlas{"empty", "", "names no page"},
                      RefusedAtlas{"missing_page", "other.png\nsize: 16,16\nr\n  xy: 0, 0\n  size: 1, 1\n",
                                   "page image 'other.png' is missing"},
                      RefusedAtlas{"outside", "fixture.png\nsize: 16,16\nr\n  bounds: 10, 10, 8, 8\n",
                                   "lies outside its page"},
                      RefusedAtlas{"negative", "fixture.png\nsize: 16,16\nr\n  bounds: 0, 0, -4, 8\n",
                                   "lies outside its page"},
                      RefusedAtlas{"not_number", "fixture.png\nsize: 16,16\nr\n  xy: a, 0\n  size: 1, 1\n",
                                   "needs whole numbers"},
                      RefusedAtlas{"no_bounds", "fixture.png\nsize: 16,16\nr\n  index: 0\n", "has no bounds"},
                      RefusedAtlas{"rotation", "fixture.png\nsize: 16,16\nr\n  bounds: 0, 0, 4, 4\n  rotate: 45\n",
                                   "rotation '45'"}),
    [](const auto& info) { return std::string(info.param.label); });

// Both atlas forms give the same regions; a region turned in the page swaps its page extent and its corners.
TEST(SkeletonAtlas, BothFormsAndRotatedRegions) {
    auto tex = skeltest::pageTexture();
    // Hands the same texture to whatever page is named. A failed parse is reported here with its
    // error but doesn't stop the test, so the caller has to check the result before using it.
    auto load = [&](const std::string& text) {
        std::string error;
        auto a = Atlas::parse(text, [tex](const std::string&) { return tex; }, "Promlet", &error);
        EXPECT_TRUE(a) << error;
        return a;
    };
    auto older = load(skeltest::kAtlas);
    auto newer = load("fixture.png\n\tsize: 16, 16\n\tfilter: Linear, Linear\n\tpma: false\n"
                      "green\n\tbounds: 8, 0, 8, 8\nturned\n\tbounds: 0, 8, 8, 4\n\toffsets: 1, 2, 10, 8\n\trotate: 90\n");
    ASSERT_TRUE(older && newer);
    const AtlasRegion* g1 = older->findRegion("green");
    const AtlasRegion* g2 = newer->findRegion("green");
    ASSERT_TRUE(g1 && g2);
    // Green starts at x 8 of 16 and is 8 wide, which gives u from 0.5 to 1.
    EXPECT_FLOAT_EQ(g1->u, 0.5f);
    EXPECT_FLOAT_EQ(g1->u2, 1.0f);
    EXPECT_FLOAT_EQ(g1->v, 0.5f);  // top half of the page: rows 8..15 from the bottom
    EXPECT_FLOAT_EQ(g1->v2, 1.0f);
    EXPECT_EQ(g1->u, g2->u);
    EXPECT_EQ(g1->v, g2->v);
    EXPECT_EQ(older->primaryMaterial()->shader(), "Promlet");
    EXPECT_EQ(older->pages()[0].filter, eng::FilterMode::Point);
    EXPECT_EQ(newer->pages()[0].filter, eng::FilterMode::Bilinear);
    // The newer text says nothing about repeating, and that leaves the page clamped.
    EXPECT_EQ(newer->pages()[0].wrap, eng::WrapMode::Clamp);

    const AtlasRegion* t = newer->findRegion("turned");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->degrees, 90);
    // The four offsets are left, bottom, original width and original height: 1, 2, 10, 8.
    EXPECT_EQ(t->originalWidth, 10);
    EXPECT_FLOAT_EQ(t->offsetY, 2.0f);
    // The bounds give the size before turning, 8 by 4. Turned by 90 the region takes 4 columns and
    // 8 rows of the page: columns 0 to 4, and rows 8 to 16 from the top, which end at the bottom
    // edge where v is 0.
    EXPECT_FLOAT_EQ(t->u2, 4.0f / 16.0f);  // 4 pixels wide in the page
    EXPECT_FLOAT_EQ(t->v, 0.0f);           // 8 tall, down to the bottom row
}

}  // namespace
