/*
 * Checks the static helpers of Extension: text cutting, time texts, angles, screen ratios,
 * transform setters, folder operations and values attached to objects. Most tests call a helper
 * directly and compare its result. The transform and attach tests first reset the world and build
 * objects in it, while the folder tests work inside a temporary directory owned by their fixture.
 * Where a helper is meant to refuse its input, the test checks the failed result and, in the
 * folder cases, that the files are still there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/core.h"
#include "engine/platform/clock.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "game/toolkit/Extension.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct StringCase {
    std::string name;
    std::string text;
    int length;
    std::string expected;
};

// The limit counts display width, not characters or bytes, and the "..." is added on top of it.
// With limit 4, "ab" takes 2 and the first wide character brings it to exactly 4, so it stays. The
// next would make 6 and is dropped.
class LimitLength : public ::testing::TestWithParam<StringCase> {};

TEST_P(LimitLength, CutsWhenTheWidthFirstPassesTheLimit) {
    const StringCase& c = GetParam();
    EXPECT_EQ(Extension::limitLength(c.text, c.length, "..."), c.expected);
}

// In PairNotSplit the "a" takes 1 and the first unit of the pair reaches 3, which still fits, but
// the second reaches 5. Both units go, leaving "a...". With limit 5 the whole pair fits and only
// "z" is cut.
INSTANTIATE_TEST_SUITE_P(Cases, LimitLength,
                         ::testing::Values(StringCase{"WideCharactersCountTwo", "ab\xE4\xB8\xAD\xE6\x96\x87", 4,
                                                      "ab\xE4\xB8\xAD..."},
                                           StringCase{"FittingTextIsUnchanged", "ab\xE4\xB8\xAD\xE6\x96\x87", 6,
                                                      "ab\xE4\xB8\xAD\xE6\x96\x87"},
                                           StringCase{"Ascii", "abcdef", 3, "abc..."}, StringCase{"Empty", "", 0, ""},
                                           // A character outside the BMP is two units of width 2 each and never split.
                                           StringCase{"PairNotSplit", "a\xF0\x9F\x98\x80z", 3, "a..."},
                                           StringCase{"PairKept", "a\xF0\x9F\x98\x80z", 5, "a\xF0\x9F\x98\x80..."}),
                         [](const ::testing::TestParamInfo<StringCase>& info) { return info.param.name; });

// Both functions split at the first occurrence, so later separators stay in the tail. They differ
// when the character is absent: the "until" form gives an empty text, the "begin" form gives the
// whole input back. The flag decides whether the separator itself is kept.
TEST(ExtensionStrings, SubstringsAroundACharacter) {
    EXPECT_EQ(Extension::getSubStringUntilChar("abc", 'x', false), "");
    EXPECT_EQ(Extension::getSubStringUntilChar("ab_c", '_', true), "ab_");
    EXPECT_EQ(Extension::getSubStringUntilChar("ab_c_d", '_', false), "ab");
    EXPECT_EQ(Extension::getSubStringBeginWithChar("UGUI_Home", '_'), "Home");
    EXPECT_EQ(Extension::getSubStringBeginWithChar("UGUI_PicInfo_Cb", '_'), "PicInfo_Cb");
    EXPECT_EQ(Extension::getSubStringBeginWithChar("Home", '_'), "Home");
    EXPECT_EQ(Extension::removeSpaceChar(" a b  c "), "abc");
}

// 3725 seconds are 62 x 60 + 5, and the short form lets minutes run past 59 instead of starting an
// hour. The long form splits them into 1 hour, 2 minutes and 5 seconds, and its hours run past 24
// in turn: 90000 seconds give 25, not a day and an hour.
TEST(ExtensionTime, TimeTextsKeepWholeMinutesAndHours) {
    EXPECT_EQ(Extension::ParseIntToTime(3725), "62:05");
    EXPECT_EQ(Extension::ParseIntToTime(5), "00:05");
    EXPECT_EQ(Extension::ParseIntToTimeInHour(3725), "01:02:05");
    EXPECT_EQ(Extension::ParseIntToTimeInHour(59), "00:00:59");
    EXPECT_EQ(Extension::ParseIntToTimeInHour(90000), "25:00:00");
}

TEST(ExtensionTime, TimeStampsBecomeLocalTime) {
    // The zone is fixed at UTC+8 so the expected texts don't depend on the machine. 86400 seconds
    // is midnight UTC on 2 January 1970, which is 08:00 local time, and the zero hour is midnight
    // of that same local day.
    eng::Clock::setTimeZone(eng::TimeZone::fixed(8 * 60));
    auto t = Extension::GetTime("86400");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->toString(), "01/02/1970 08:00:00");
    EXPECT_EQ(Extension::GetZeroHourDate(*t).toString(), "01/02/1970 00:00:00");

    testing_support::LogCapture log;
    // A time stamp must be a complete number: empty text, trailing letters and a value too large
    // for 64 bits each give no time at all, rather than a partly read one.
    EXPECT_FALSE(Extension::GetTime(""));
    EXPECT_FALSE(Extension::GetTime("12a"));
    EXPECT_FALSE(Extension::GetTime("99999999999999999999"));
}

TEST(ExtensionVectors, AnglesAndRotations) {
    // This angle has no direction and stays within 0 to 180. The clockwise and anticlockwise forms
    // below run through the full circle, so swapping the vectors turns 90 into 270.
    EXPECT_FLOAT_EQ(Extension::GetIncludedAngle({1, 0, 0}, {0, 1, 0}), 90.0f);
    // Parallel vectors whose normalised dot product rounds above 1 still give 0, not a NaN.
    float parallel = Extension::GetIncludedAngle({0.3f, 0.7f, 0.1f}, {0.6f, 1.4f, 0.2f});
    EXPECT_FALSE(std::isnan(parallel));
    // The arc cosine is very steep near 1, so a rounding error in the last digit of the dot
    // product already shows as a few hundredths of a degree. The tolerance allows for that.
    EXPECT_NEAR(parallel, 0.0f, 0.05f);
    EXPECT_NEAR(Extension::GetIncludedAngleClockwise({1, 0, 0}, {0, 1, 0}), 270.0f, 1e-3f);
    EXPECT_NEAR(Extension::GetIncludedAngleAntiClockwise({1, 0, 0}, {0, 1, 0}), 90.0f, 1e-3f);
    EXPECT_NEAR(Extension::GetIncludedAngleAntiClockwise({0, 1, 0}, {1, 0, 0}), 270.0f, 1e-3f);

    // Positive angles about Z carry +X towards +Y, and about Y they carry +Z towards +X.
    eng::Vec3 r = Extension::RotateByZ({1, 0, 0}, 90.0f);
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    EXPECT_NEAR(r.y, 1.0f, 1e-6f);
    eng::Vec3 y = Extension::RotateByY({0, 0, 1}, 90.0f);
    EXPECT_NEAR(y.x, 1.0f, 1e-6f);
    EXPECT_NEAR(y.z, 0.0f, 1e-6f);
}

TEST(ExtensionVectors, RotateBySpeedDirTurnsTheUpAxisAlongTheDirection) {
    eng::World::reset();
    eng::GameObject* arrow = eng::GameObject::Create("arrow");
    // One arrow is reused for all directions, so the helper has to set the rotation outright and
    // not add to the last one. The vector of length 2 shows that only the direction matters, and
    // it also points exactly opposite to the unrotated up axis.
    for (eng::Vec3 dir : {eng::Vec3{1, 0, 0}, eng::Vec3{-1, 0, 0}, eng::Vec3{0, -2, 0}, eng::Vec3{1, 1, 0}}) {
        Extension::RotateBySpeedDir(arrow, dir);
        eng::Vec3 up = arrow->transform()->up();
        eng::Vec3 want = dir.normalized();
        EXPECT_NEAR(up.x, want.x, 1e-5f) << dir.x << "," << dir.y;
        EXPECT_NEAR(up.y, want.y, 1e-5f) << dir.x << "," << dir.y;
    }
}

TEST(ExtensionWeb, AFailedRequestGivesNoText) {
    testing_support::LogCapture log;
    // The .invalid ending is reserved and does not resolve, so the request fails with or without a
    // network. The caller sees an empty result and the log holds the reason.
    EXPECT_FALSE(Extension::GetWebClient("ftp://example.invalid/file"));
    EXPECT_TRUE(log.contains("GetWebClient failed"));
}

// The rate is the screen's width/height ratio divided by that of the reference, 1080/1920 =
// 0.5625. A taller 1080 x 2340 screen has 0.4615 and gets 0.8205. A 3:4 screen would get 1.333,
// which the normal form caps at 1 and the WithoutLimit form returns as it is.
TEST(ExtensionScreen, RatioFactorsAgainstThePortraitReference) {
    ASSERT_TRUE(eng::Screen::setSize(1080, 2340));
    EXPECT_NEAR(Extension::VerticalScreenGetScaleRate(1080, 1920), (1080.0f / 2340.0f) / 0.5625f, 1e-6f);
    EXPECT_NEAR(Extension::VerticalScreenGetScaleRate(1080, 1920), 0.8205f, 1e-4f);
    ASSERT_TRUE(eng::Screen::setSize(1536, 2048));
    EXPECT_FLOAT_EQ(Extension::VerticalScreenGetScaleRate(1080, 1920), 1.0f);
    EXPECT_NEAR(Extension::VerticalScreenGetScaleRateWithoutLimit(1080, 1920), 0.75f / 0.5625f, 1e-6f);
    // This rate tells how far the screen lies between two reference ratios: 0 at 1080 x 1920 and 1
    // at 1125 x 2436. The 3:4 screen is wider than the first reference, so its value is held at 0
    // instead of going negative.
    EXPECT_FLOAT_EQ(Extension::VerticalScreenBetweenPercentRate(1080, 1920, 1125, 2436), 0.0f);
    ASSERT_TRUE(eng::Screen::setSize(1080, 1920));
    EXPECT_FLOAT_EQ(Extension::VerticalScreenBetweenPercentRate(1080, 1920, 1125, 2436), 0.0f);
    ASSERT_TRUE(eng::Screen::setSize(1125, 2436));
    EXPECT_NEAR(Extension::VerticalScreenBetweenPercentRate(1080, 1920, 1125, 2436), 1.0f, 1e-5f);
}

TEST(ExtensionTransforms, SettersParentingAndSizes) {
    eng::World::reset();
    eng::GameObject* parent = eng::GameObject::Create("parent");
    // An offset and a scale other than 1 on the parent make the two ways of parenting below give
    // different placements.
    parent->transform()->setLocalPosition({10, 20, 30});
    parent->transform()->setLocalScale({2, 2, 2});
    eng::GameObject* obj = eng::GameObject::Create("obj");
    obj->transform()->setLocalPosition({1, 2, 3});

    Extension::AddLocalPosZ(obj, 2.0f);
    EXPECT_EQ(obj->transform()->localPosition(), (eng::Vec3{1, 2, 5}));
    Extension::SetLocalPosX(obj, 7.0f);
    EXPECT_EQ(obj->transform()->localPosition(), (eng::Vec3{7, 2, 5}));
    Extension::SetLocalScaleY(obj, 3.0f);
    EXPECT_EQ(obj->transform()->localScale(), (eng::Vec3{1, 3, 1}));

    // With false the world placement is kept, so the local values must change to make up for the
    // parent: x becomes (7 - 10) / 2 = -1.5.
    Extension::SetParent(obj, parent, false);
    EXPECT_EQ(obj->parent(), parent);
    eng::Vec3 world = obj->transform()->position();
    EXPECT_NEAR(world.x, 7.0f, 1e-4f);
    EXPECT_NEAR(world.z, 5.0f, 1e-4f) << "plain re-parenting keeps the world placement";

    // With true the local position and scale are reset, so the object lands on the parent's own
    // position.
    Extension::SetParent(obj, parent, true);
    EXPECT_EQ(obj->transform()->localPosition(), eng::Vec3::zero());
    EXPECT_EQ(obj->transform()->localScale(), eng::Vec3::one());
    EXPECT_EQ(obj->transform()->position(), (eng::Vec3{10, 20, 30}));

    eng::GameObject* first = eng::GameObject::Create("first");
    // The parent already has "obj" as a child, so finding "first" at index 0 shows it was put in
    // front and not appended.
    Extension::SetParentInFirst(first, parent);
    EXPECT_EQ(parent->child(0), first);

    EXPECT_EQ(Extension::ExtFindChild(parent, "obj"), obj->transform());
    EXPECT_EQ(Extension::ExtFindChild(parent, "obj/none"), nullptr);
    Extension::SetLocalPosX(static_cast<eng::GameObject*>(nullptr), 1.0f);  // a missing target does nothing

    eng::GameObject* ui = eng::GameObject::Create("ui");
    auto* rt = ui->AddComponent<eng::RectTransform>();
    rt->setSizeDelta({100, 50});
    // SetSize replaces the earlier 100 x 50. The new extent spreads evenly around the centre, so
    // 120 x 40 gives offsets of 60 and 20 to either side.
    Extension::SetSize(rt, 120, 40);
    EXPECT_EQ(rt->offsetMin(), (eng::Vec2{-60, -20}));
    EXPECT_EQ(rt->offsetMax(), (eng::Vec2{60, 20}));
    // The first amount adds to the width, 120 + 5, and the last to the height, 40 + 10.
    Extension::ExpandBoard(rt, 5, 0, 0, 10);
    EXPECT_FLOAT_EQ(rt->rect().width, 125.0f);
    EXPECT_FLOAT_EQ(rt->rect().height, 50.0f);
}

// Each test gets its own fixture object and so its own temporary folder.
class ExtensionDirs : public ::testing::Test {
protected:
    // Missing parent folders are created first, because opening an output file does not create
    // them.
    void Write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // A file that can't be opened reads as an empty text, so comparing with a non-empty text also
    // proves that the file exists.
    std::string Read(const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    testing_support::TempDir dir;
};

TEST_F(ExtensionDirs, CopyEmptiesTheTargetFirstAndFollowsNoLinks) {
    const fs::path from = dir.path() / "from";
    const fs::path to = dir.path() / "to";
    const fs::path outside = dir.path() / "outside";
    Write(from / "a.txt", "a");
    Write(from / "sub/b.txt", "b");
    Write(to / "stale.txt", "stale");
    Write(outside / "secret.txt", "secret");
    // The link leads out of the source tree. Following it would copy foreign files, and on a move
    // could delete them.
    fs::create_directory_symlink(outside, from / "link");

    ASSERT_TRUE(Extension::CopyDir(from, to));
    EXPECT_EQ(Read(to / "a.txt"), "a");
    EXPECT_EQ(Read(to / "sub/b.txt"), "b");
    EXPECT_FALSE(fs::exists(to / "stale.txt"));
    // symlink_status looks at the link itself. A plain exists would follow it and report a
    // dangling link as absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(to / "link")));

    // The source is checked before the target is emptied, so a missing source counts as success
    // and the earlier copy remains.
    EXPECT_TRUE(Extension::CopyDir(dir.path() / "missing", to)) << "a missing source changes nothing";
    EXPECT_TRUE(fs::exists(to / "a.txt"));

    ASSERT_TRUE(Extension::MoveDir(from, dir.path() / "moved"));
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(Read(dir.path() / "moved/sub/b.txt"), "b");
    EXPECT_EQ(Read(outside / "secret.txt"), "secret") << "the linked folder was neither copied nor deleted";
}

// CopyDir empties its target before copying, so a target that is the source or contains it would
// destroy the files to be copied, and a target inside the source would be part of its own copy.
// MoveDir refuses the inner target as well.
TEST_F(ExtensionDirs, CopiesThatWouldEmptyTheirOwnSourceAreRefused) {
    const fs::path from = dir.path() / "from";
    Write(from / "keep.txt", "keep");
    testing_support::LogCapture log;
    EXPECT_FALSE(Extension::CopyDir(from, from));
    EXPECT_FALSE(Extension::CopyDir(from, from / "inner"));
    EXPECT_FALSE(Extension::CopyDir(from, dir.path()));
    EXPECT_FALSE(Extension::MoveDir(from, from / "inner"));
    EXPECT_EQ(Read(from / "keep.txt"), "keep");
}

TEST_F(ExtensionDirs, DeleteKeepsTheFolderAndRefusesWhatItMustNotTouch) {
    const fs::path target = dir.path() / "pic";
    const fs::path outside = dir.path() / "outside";
    Write(target / "true.png", "x");
    Write(target / "deep/mask.png", "y");
    Write(outside / "keep.txt", "keep");
    fs::create_directory_symlink(outside, target / "link");

    // The contents go, nested folders included, but the folder itself stays, so callers can write
    // into it again at once.
    ASSERT_TRUE(Extension::DelectDir(target));
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_TRUE(fs::is_empty(target));
    EXPECT_EQ(Read(outside / "keep.txt"), "keep") << "a link inside is removed as a link";

    testing_support::LogCapture log;
    EXPECT_FALSE(Extension::DelectDir(dir.path() / "missing"));
    EXPECT_TRUE(log.contains("DelectDir Failed On " + (dir.path() / "missing").string() + ":"));
    // An empty path and the file system root are refused outright. A missing folder is a failure
    // too, and its log line names the path.
    EXPECT_FALSE(Extension::DelectDir(""));
    EXPECT_FALSE(Extension::DelectDir("/"));
    // The path given is itself a link here. Emptying it would clear the folder it leads to, so the
    // call is refused, unlike a link found inside the target, which is simply removed.
    fs::create_directory_symlink(outside, dir.path() / "alias");
    EXPECT_FALSE(Extension::DelectDir(dir.path() / "alias"));
    EXPECT_EQ(Read(outside / "keep.txt"), "keep");
}

}  // namespace

namespace {

// The value sits in a single AttachData component that later calls reuse. Reading names a type and
// gives a result only when it matches the stored one, so after the string replaces 7, asking for
// an int gives nothing. A null object also gives nothing.
TEST(ExtensionAttachData, KeepsOneValueOnTheObjectAndReadsItBackByType) {
    eng::World::reset();
    eng::GameObject* o = eng::GameObject::Create("holder");
    EXPECT_FALSE(Extension::GetAttachData<int>(o)) << "nothing kept yet";
    Extension::AttachData(o, 7);
    EXPECT_EQ(Extension::GetAttachData<int>(o), 7);
    Extension::AttachData(o, std::string("cell"));
    EXPECT_EQ(Extension::GetAttachData<std::string>(o), "cell") << "a later value replaces the first";
    EXPECT_FALSE(Extension::GetAttachData<int>(o));
    EXPECT_EQ(o->GetComponents<AttachData>().size(), 1u) << "one holder";
    EXPECT_FALSE(Extension::GetAttachData<int>(nullptr));
    eng::World::reset();
}

}  // namespace
