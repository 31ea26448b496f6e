/*
 * Implements the scene-object, text, time, angle, screen-ratio and folder helpers as free
 * functions that keep no state between calls. The GameObject overloads turn their object into its
 * transform through tf and forward to the Transform overloads, where the null checks and the work
 * are. The folder functions build on one another: MoveDir calls CopyDir, which checks the two
 * paths once and starts the recursive CopyDirAt, and that empties an existing target through
 * DelectDir. Failures there come back as false up the whole chain, so a failed copy stops a move
 * before its source is deleted.
 */
#include "game/toolkit/Extension.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/utf16.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/platform/http_client.h"
#include "engine/render/screen.h"

namespace fs = std::filesystem;

namespace Extension {
namespace {

// Maps a null object to a null transform, which lets the GameObject overloads forward without a
// check of their own.
eng::Transform* tf(eng::GameObject* obj) {
    return obj ? obj->transform() : nullptr;
}

// Unsigned angle in degrees, 0 for a zero vector; the cosine is clamped so parallel vectors give 0.
float AngleBetween(eng::Vec3 from, eng::Vec3 to) {
    // One root of the product of both squared lengths gives the product of the lengths. For
    // (0,1,0) and (3,0,0) it is 3, the dot product is 0 and the result is 90 degrees.
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    float d = eng::Mathf::Clamp(eng::Vec3::Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(d) * eng::Mathf::Rad2Deg;
}

// The matrix holds a rotation alone, with no translation and unit scale, so the vector keeps its
// length.
eng::Vec3 RotateAbout(eng::Vec3 vec, float angle, eng::Vec3 axis) {
    return eng::Mat4::TRS(eng::Vec3::zero(), eng::Quat::AngleAxis(angle, axis), eng::Vec3::one()).MultiplyVector(vec);
}

// "D2": at least two digits, the sign in front.
std::string D2(int64_t v) {
    // The sign is taken off before padding, so it does not count as a digit: 7 gives "07", -5
    // gives "-05" and 125 stays "125". Callers pass values widened from int, so the negation
    // cannot overflow.
    std::string digits = std::to_string(v < 0 ? -v : v);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return v < 0 ? "-" + digits : digits;
}

// Width over height, 0.5625 on a 1080 x 1920 screen. Both sides are cast first because an integer
// division would give 0 on a portrait screen.
float ScreenAspect() {
    return static_cast<float>(eng::Screen::width()) / static_cast<float>(eng::Screen::height());
}

// The path is made absolute and its dots are folded before the test, so "/a/.." counts as the
// root. When the absolute path cannot be formed the answer is also true, which makes the callers
// refuse.
bool IsRootOrEmpty(const fs::path& p) {
    if (p.empty()) return true;
    std::error_code ec;
    fs::path n = fs::absolute(p, ec).lexically_normal();
    if (ec) return true;
    return n == n.root_path() || n.relative_path().empty();
}

// True when `inner` is `outer` or lies below it (after resolving the folders that exist).
bool IsSameOrBelow(const fs::path& inner, const fs::path& outer) {
    std::error_code ec;
    fs::path a = fs::weakly_canonical(fs::absolute(inner, ec), ec);
    fs::path b = fs::weakly_canonical(fs::absolute(outer, ec), ec);
    // Whole path components are compared, not characters, so "/a/bc" is not taken to lie below
    // "/a/b".
    auto ai = a.begin();
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
        if (bi->empty()) continue;  // a trailing separator
        if (ai == a.end() || *ai != *bi) return false;
    }
    return true;
}

// The top folder has depth 0, so folders up to 256 levels below it are copied and one at level 257
// makes the copy fail. This bounds the recursion.
constexpr int kMaxCopyDepth = 256;

// Makes toDir hold the files and subfolders of fromDir: prepare the target, copy the files of this
// level, then recurse. The first failure ends the copy with false and nothing is rolled back, so
// the target may be left partly filled.
bool CopyDirAt(const fs::path& fromDir, const fs::path& toDir, int depth) {
    std::error_code ec;
    auto st = fs::symlink_status(fromDir, ec);
    if (ec || !fs::exists(st) || !fs::is_directory(st)) return true;  // no source folder: nothing to do
    if (depth > kMaxCopyDepth) {
        eng::Log::warning("CopyDir: " + fromDir.string() + " is nested too deeply");
        return false;
    }
    // The status is read without following links, so even a dangling link counts as existing.
    // DelectDir then refuses a link or a plain file, and the copy fails instead of writing through
    // it.
    if (fs::exists(fs::symlink_status(toDir, ec))) {
        if (!DelectDir(toDir)) return false;
    } else if (!eng::Files::createDirectories(toDir)) {
        eng::Log::warning("CopyDir: cannot create " + toDir.string());
        return false;
    }
    // An empty result means the listing failed, which differs from a folder without entries: that
    // one gives an empty list and a successful copy.
    auto entries = eng::Files::list(fromDir);
    if (!entries) {
        eng::Log::warning("CopyDir: cannot list " + fromDir.string());
        return false;
    }
    for (const auto& e : *entries) {
        if (e.isSymlink) {
            eng::Log::info("CopyDir: skipped link " + (fromDir / e.name).string());
            continue;
        }
        // Folders wait for the second loop; an entry that is neither file, folder nor link is left
        // out without a log line.
        if (!e.isFile) continue;
        fs::path target = toDir / e.name;
        // The target was emptied or newly created above, so a name found here appeared during the
        // copy, for example from two source names that differ in case on a file system that
        // ignores case. The copy fails rather than overwrite the earlier file.
        if (fs::exists(fs::symlink_status(target, ec))) {
            eng::Log::warning("CopyDir: " + target.string() + " already exists");
            return false;
        }
        if (!eng::Files::copyFile(fromDir / e.name, target)) return false;
    }
    // Links are excluded again here, so a link to a folder is not descended into.
    for (const auto& e : *entries)
        if (e.isDirectory && !e.isSymlink && !CopyDirAt(fromDir / e.name, toDir / e.name, depth + 1)) return false;
    return true;
}

}  // namespace

// Transform setters.
void SetLocalPosX(eng::Transform* obj, float posX) {
    // The getter's result is held in a local copy, so the change takes effect through the setter
    // call at the end. The axis functions below follow the same read, change, write back pattern.
    if (!obj) return;
    eng::Vec3 p = obj->localPosition();
    p.x = posX;
    obj->setLocalPosition(p);
}
void SetLocalPosY(eng::Transform* obj, float posY) {
    if (!obj) return;
    eng::Vec3 p = obj->localPosition();
    p.y = posY;
    obj->setLocalPosition(p);
}
void SetLocalPosZ(eng::Transform* obj, float posZ) {
    if (!obj) return;
    eng::Vec3 p = obj->localPosition();
    p.z = posZ;
    obj->setLocalPosition(p);
}
void AddLocalPosX(eng::Transform* obj, float posX) {
    if (!obj) return;
    eng::Vec3 p = obj->localPosition();
    p.x += posX;
    obj->setLocalPosition(p);
}
void AddLocalPosY(eng::Transform* obj, float posY) {
    if (!obj) return;
    eng::Vec3 p = obj->localPosition();
    p.y += posY;
    obj->setLocalPosition(p);
}
void AddLocalPosZ(eng::Transform* obj, float posZ) {
    if (!obj) return;
    eng::Vec3 p = obj->localPosition();
    p.z += posZ;
    obj->setLocalPosition(p);
}
void SetPosX(eng::Transform* obj, float posX) {
    if (!obj) return;
    eng::Vec3 p = obj->position();
    p.x = posX;
    obj->setPosition(p);
}
void SetPosY(eng::Transform* obj, float posY) {
    if (!obj) return;
    eng::Vec3 p = obj->position();
    p.y = posY;
    obj->setPosition(p);
}
void SetPosZ(eng::Transform* obj, float posZ) {
    if (!obj) return;
    eng::Vec3 p = obj->position();
    p.z = posZ;
    obj->setPosition(p);
}
void SetLocalScaleX(eng::Transform* obj, float scaleX) {
    if (!obj) return;
    eng::Vec3 s = obj->localScale();
    s.x = scaleX;
    obj->setLocalScale(s);
}
void SetLocalScaleY(eng::Transform* obj, float scaleY) {
    if (!obj) return;
    eng::Vec3 s = obj->localScale();
    s.y = scaleY;
    obj->setLocalScale(s);
}
void SetLocalScaleZ(eng::Transform* obj, float scaleZ) {
    if (!obj) return;
    eng::Vec3 s = obj->localScale();
    s.z = scaleZ;
    obj->setLocalScale(s);
}
void SetLocalRotateX(eng::Transform* obj, float RotateX) {
    if (!obj) return;
    eng::Vec3 e = obj->localEulerAngles();
    e.x = RotateX;
    obj->setLocalEulerAngles(e);
}
void SetLocalRotateY(eng::Transform* obj, float RotateY) {
    if (!obj) return;
    eng::Vec3 e = obj->localEulerAngles();
    e.y = RotateY;
    obj->setLocalEulerAngles(e);
}
void SetLocalRotateZ(eng::Transform* obj, float RotateZ) {
    if (!obj) return;
    eng::Vec3 e = obj->localEulerAngles();
    e.z = RotateZ;
    obj->setLocalEulerAngles(e);
}
// Writes one factor to all three axes, so an uneven scale set earlier is lost.
void SetLocalScale(eng::Transform* obj, float scaleRate) {
    if (obj) obj->setLocalScale({scaleRate, scaleRate, scaleRate});
}
void SetNormalLocalScale(eng::Transform* obj, float size) {
    SetLocalScale(obj, size);
}
void NormalLize(eng::Transform* obj) {
    if (!obj) return;
    obj->setLocalScale(eng::Vec3::one());
    obj->setLocalPosition(eng::Vec3::zero());
    obj->setLocalRotation(eng::Quat::identity());
}
// The reset has to follow the re-parenting: SetParent with true keeps the world placement, so it
// would work out new local values and undo a reset made before it.
void SetParent(eng::Transform* obj, eng::Transform* parent, bool isNormal) {
    if (!obj) return;
    obj->SetParent(parent, true);
    if (isNormal) NormalLize(obj);
}
// The sibling order is set last because it applies among the children of the new parent.
void SetParentInFirst(eng::Transform* obj, eng::Transform* parent) {
    if (!obj) return;
    SetParent(obj, parent, true);
    obj->SetAsFirstSibling();
}
// Turns the object's up axis towards dir in the XY plane, replacing the whole world rotation. The
// angle from up has no sign, so the z of the cross product supplies it: (1,0,0) gives a cross z of
// -1 and a turn of -90, (-1,0,0) gives +90. Straight down has a cross z of 0 and stays at 180, and
// a zero dir gives 0.
void RotateBySpeedDir(eng::Transform* obj, eng::Vec3 dir) {
    if (!obj) return;
    const eng::Vec3 up = eng::Vec3::up();
    float z = AngleBetween(up, dir);
    if (eng::Vec3::Cross(up, dir).z < 0.0f) z = -z;
    obj->setEulerAngles({0.0f, 0.0f, z});
}
// The point is moved to the object's own height, so the object turns without tilting up or down.
void TurnDirectionByPoint(eng::Transform* obj, eng::Vec3 facePoint) {
    if (!obj) return;
    obj->LookAt({facePoint.x, obj->position().y, facePoint.z});
}
// The height part of dir is dropped and the rest is added to the position to make a point to look
// at. The length of dir does not affect the heading, but a purely vertical dir leaves the object's
// own position as that point.
void TurnDirectionByDir(eng::Transform* obj, eng::Vec3 dir) {
    if (!obj) return;
    obj->LookAt(obj->position() + eng::Vec3{dir.x, 0.0f, dir.z});
}

void SetLocalPosX(eng::GameObject* obj, float posX) {
    SetLocalPosX(tf(obj), posX);
}
void SetLocalPosY(eng::GameObject* obj, float posY) {
    SetLocalPosY(tf(obj), posY);
}
void SetLocalPosZ(eng::GameObject* obj, float posZ) {
    SetLocalPosZ(tf(obj), posZ);
}
void AddLocalPosX(eng::GameObject* obj, float posX) {
    AddLocalPosX(tf(obj), posX);
}
void AddLocalPosY(eng::GameObject* obj, float posY) {
    AddLocalPosY(tf(obj), posY);
}
void AddLocalPosZ(eng::GameObject* obj, float posZ) {
    AddLocalPosZ(tf(obj), posZ);
}
void SetPosX(eng::GameObject* obj, float posX) {
    SetPosX(tf(obj), posX);
}
void SetPosY(eng::GameObject* obj, float posY) {
    SetPosY(tf(obj), posY);
}
void SetPosZ(eng::GameObject* obj, float posZ) {
    SetPosZ(tf(obj), posZ);
}
void SetLocalScaleX(eng::GameObject* obj, float scaleX) {
    SetLocalScaleX(tf(obj), scaleX);
}
void SetLocalScaleY(eng::GameObject* obj, float scaleY) {
    SetLocalScaleY(tf(obj), scaleY);
}
void SetLocalScaleZ(eng::GameObject* obj, float scaleZ) {
    SetLocalScaleZ(tf(obj), scaleZ);
}
void SetLocalRotateX(eng::GameObject* obj, float RotateX) {
    SetLocalRotateX(tf(obj), RotateX);
}
void SetLocalRotateY(eng::GameObject* obj, float RotateY) {
    SetLocalRotateY(tf(obj), RotateY);
}
void SetLocalRotateZ(eng::GameObject* obj, float RotateZ) {
    SetLocalRotateZ(tf(obj), RotateZ);
}
void SetLocalScale(eng::GameObject* obj, float scaleRate) {
    SetLocalScale(tf(obj), scaleRate);
}
void SetNormalLocalScale(eng::GameObject* obj, float size) {
    SetLocalScale(tf(obj), size);
}
void NormalLize(eng::GameObject* obj) {
    NormalLize(tf(obj));
}
void SetParent(eng::GameObject* obj, eng::Transform* parent, bool isNormal) {
    SetParent(tf(obj), parent, isNormal);
}
// A null parent becomes a null transform and is still passed on; it is a null obj that makes the
// call do nothing.
void SetParent(eng::GameObject* obj, eng::GameObject* parent, bool isNormal) {
    SetParent(tf(obj), tf(parent), isNormal);
}
void SetParentInFirst(eng::GameObject* obj, eng::Transform* parent) {
    SetParentInFirst(tf(obj), parent);
}
void SetParentInFirst(eng::GameObject* obj, eng::GameObject* parent) {
    SetParentInFirst(tf(obj), tf(parent));
}
void RotateBySpeedDir(eng::GameObject* obj, eng::Vec3 dir) {
    RotateBySpeedDir(tf(obj), dir);
}
void TurnDirectionByPoint(eng::GameObject* obj, eng::Vec3 facePoint) {
    TurnDirectionByPoint(tf(obj), facePoint);
}
void TurnDirectionByDir(eng::GameObject* obj, eng::Vec3 dir) {
    TurnDirectionByDir(tf(obj), dir);
}

// Rectangles.
void ExpandLeftBoard(eng::RectTransform* rt, float value) {
    // offsetMin is the lower left corner, so growing to the left or downwards subtracts. The right
    // and top functions work on offsetMax and add.
    if (!rt) return;
    eng::Vec2 o = rt->offsetMin();
    rt->setOffsetMin({o.x - value, o.y});
}
void ExpandBottomBoard(eng::RectTransform* rt, float value) {
    if (!rt) return;
    eng::Vec2 o = rt->offsetMin();
    rt->setOffsetMin({o.x, o.y - value});
}
void ExpandRightBoard(eng::RectTransform* rt, float value) {
    if (!rt) return;
    eng::Vec2 o = rt->offsetMax();
    rt->setOffsetMax({o.x + value, o.y});
}
void ExpandTopBoard(eng::RectTransform* rt, float value) {
    if (!rt) return;
    eng::Vec2 o = rt->offsetMax();
    rt->setOffsetMax({o.x, o.y + value});
}
void ExpandBoard(eng::RectTransform* rt, float left, float bottom, float right, float top) {
    if (!rt) return;
    eng::Vec2 lo = rt->offsetMin();
    rt->setOffsetMin({lo.x - left, lo.y - bottom});
    eng::Vec2 hi = rt->offsetMax();
    rt->setOffsetMax({hi.x + right, hi.y + top});
}
// Half of the missing size goes to each side, which keeps the centre in place. From 100 x 40 to
// 160 x 20, dw is 30 and dh is -10: the left and right edges move out by 30, the bottom and top
// edges move in by 10. Working with differences makes this hold for stretched anchors too.
void SetSize(eng::RectTransform* rt, float width, float height) {
    if (!rt) return;
    eng::Rect r = rt->rect();
    float dw = (width - r.width) * 0.5f;
    float dh = (height - r.height) * 0.5f;
    ExpandBoard(rt, dw, dh, dw, dh);
}

// Pointer handlers.
void AttachUGUIOnClick(eng::GameObject* obj, EventTriggerListener::VoidDelegate cb) {
    // For a null object Get returns null and the callback is dropped. Setting one kind leaves the
    // object's other handlers as they are; the functions below do the same for their own kind.
    if (auto* l = EventTriggerListener::Get(obj)) l->onClick = std::move(cb);
}
void AttachUGUIOnDown(eng::GameObject* obj, EventTriggerListener::VoidDelegate cb) {
    if (auto* l = EventTriggerListener::Get(obj)) l->onDown = std::move(cb);
}
void AttachUGUIOnUp(eng::GameObject* obj, EventTriggerListener::VoidDelegate cb) {
    if (auto* l = EventTriggerListener::Get(obj)) l->onUp = std::move(cb);
}
void AttachUGUIOnEnter(eng::GameObject* obj, EventTriggerListener::VoidDelegate cb) {
    if (auto* l = EventTriggerListener::Get(obj)) l->onEnter = std::move(cb);
}
void AttachUGUIOnExit(eng::GameObject* obj, EventTriggerListener::VoidDelegate cb) {
    if (auto* l = EventTriggerListener::Get(obj)) l->onExit = std::move(cb);
}
void AttachUGUIOnDrag(eng::GameObject* obj, EventTriggerListener::VoidDragDelegate cb) {
    if (auto* l = EventTriggerListener::Get(obj)) l->onDrag = std::move(cb);
}
void AttachUGUIOnBeginDrag(eng::GameObject* obj, EventTriggerListener::VoidDragDelegate cb) {
    if (auto* l = EventTriggerListener::Get(obj)) l->onBeginDrag = std::move(cb);
}
void AttachUGUIOnEndDrag(eng::GameObject* obj, EventTriggerListener::VoidDragDelegate cb) {
    if (auto* l = EventTriggerListener::Get(obj)) l->onEndDrag = std::move(cb);
}

// The renderer's colour is a plain field and is written in place, while the Graphic overload has
// to hand a changed copy back through setColor.
void SetAlpha(eng::SpriteRenderer* graphic, float alpha) {
    if (graphic) graphic->color.a = alpha;
}
void SetAlpha(eng::Graphic* graphic, float alpha) {
    if (!graphic) return;
    eng::Color c = graphic->color();
    c.a = alpha;
    graphic->setColor(c);
}

eng::Transform* ExtFindChild(eng::Transform* obj, const std::string& path) {
    return obj ? obj->Find(path) : nullptr;
}
eng::Transform* ExtFindChild(eng::GameObject* obj, const std::string& path) {
    return ExtFindChild(tf(obj), path);
}

// Strings.
std::string getSubStringUntilChar(const std::string& str, char spe, bool IncludeChar) {
    size_t at = str.find(spe);
    if (at == std::string::npos) return "";
    // The position is a byte index. "UGUI_Home" cut at '_' has it at 4 and gives "UGUI", or
    // "UGUI_" with IncludeChar.
    return str.substr(0, IncludeChar ? at + 1 : at);
}

// When the separator is the last character, at + 1 equals the length, which substr accepts, and
// the result is empty.
std::string getSubStringBeginWithChar(const std::string& str, char spe) {
    size_t at = str.find(spe);
    return at == std::string::npos ? str : str.substr(at + 1);
}

// Drops the space character alone; tabs, line breaks and wide spaces stay.
std::string removeSpaceChar(const std::string& str) {
    std::string out;
    out.reserve(str.size());
    for (char c : str)
        if (c != ' ') out.push_back(c);
    return out;
}

// Adds up widths until the total passes length, then cuts before the character that passed it.
// With length 4, "ab" and two Chinese characters reach 1, 2, 4 and 6, so the second Chinese
// character is cut. rePlace is not counted, so the result may be wider than length, and a text
// that fits comes back unchanged without it.
std::string limitLength(const std::string& str, int length, const std::string& rePlace) {
    const std::u16string units = eng::utf16::fromUtf8(str);
    int64_t width = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t c = units[i];
        // A high surrogate directly followed by a low one is one character of width 4. It is
        // weighed at its first unit and the second is skipped below, so a cut falls before the
        // pair. A lone surrogate counts 2.
        bool pair =
            c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
        width += (c < 0x80) ? 1 : (pair ? 4 : 2);
        if (width > length) return eng::utf16::toUtf8(units.substr(0, i)) + rePlace;
        if (pair) ++i;
    }
    return str;
}

// The log line carries the status and the error text but not the URL.
std::optional<std::string> GetWebClient(const std::string& url) {
    eng::HttpResponse r = eng::HttpClient::fetch(eng::HttpRequest(url));
    if (!r.ok()) {
        eng::Log::warning("GetWebClient failed (" + std::to_string(r.status) + " " + r.errorText + ")");
        return std::nullopt;
    }
    return r.text();
}

// Time.
std::optional<eng::DateTime> GetTime(const std::string& timeStamp) {
    // Seconds as ticks, as the text with seven zeros appended reads.
    const std::string ticksText = timeStamp + "0000000";
    // A second is ten million ticks, hence the seven zeros: "1551232858" is read as
    // 15512328580000000.
    int64_t ticks = 0;
    const char* first = ticksText.data();
    const char* last = first + ticksText.size();
    // from_chars takes a leading minus but not a plus, so the plus is stepped over.
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, ticks);
    // Three cases are refused: no number or one beyond 64 bits, characters left over (in "12.5"
    // parsing stops at the dot), and an empty text, which the added zeros would otherwise turn
    // into the start of 1970.
    if (ec != std::errc() || ptr != last || timeStamp.empty()) {
        eng::Log::warning("GetTime: not a time stamp: " + timeStamp);
        return std::nullopt;
    }
    // The zone's offset at that instant, not the one it had in 1970.
    eng::DateTime utc = eng::DateTime::fromUnixSeconds(0).addTicks(ticks);
    return eng::Clock::toLocal(utc.withKind(eng::DateTimeKind::Utc));
}

// 3725 seconds give 62 minutes and 5 seconds, "62:05".
std::string ParseIntToTime(int seconds) {
    int64_t s = seconds;
    return D2(s / 60) + ":" + D2(s % 60);
}

// The remainder and the division run from left to right: for 3725 the hours are 1, then 3725 %
// 3600 is 125 and 125 / 60 is 2, giving "01:02:05". 100000 gives "27:46:40".
std::string ParseIntToTimeInHour(int seconds) {
    int64_t s = seconds;
    return D2(s / 3600) + ":" + D2(s % 3600 / 60) + ":" + D2(s % 60);
}

eng::DateTime GetZeroHourDate(const eng::DateTime& date) {
    return date.date();
}

// Vectors.
eng::Vec3 RotateByX(eng::Vec3 vec, float angle) {
    return RotateAbout(vec, angle, {1, 0, 0});
}
eng::Vec3 RotateByY(eng::Vec3 vec, float angle) {
    return RotateAbout(vec, angle, {0, 1, 0});
}
eng::Vec3 RotateByZ(eng::Vec3 vec, float angle) {
    return RotateAbout(vec, angle, {0, 0, 1});
}

// Both vectors are normalised first, so their lengths do not matter; the factor turns radians into
// degrees.
float GetIncludedAngle(eng::Vec3 vec, eng::Vec3 otherVec) {
    float d = eng::Vec3::Dot(vec.normalized(), otherVec.normalized());
    d = eng::Mathf::Clamp(d, -1.0f, 1.0f);
    return std::acos(d) * 57.295776f;
}

// A positive cross z means otherVec lies anticlockwise of vec, seen with x to the right and y up,
// so the clockwise way is the rest of the circle. From (1,0,0) to (0,1,0) this gives 270 and the
// anticlockwise function gives 90. Parallel or opposite vectors have a cross z of 0 and keep 0 or
// 180 in both.
float GetIncludedAngleClockwise(eng::Vec3 vec, eng::Vec3 otherVec) {
    float a = GetIncludedAngle(vec, otherVec);
    return eng::Vec3::Cross(vec, otherVec).z > 0.0f ? 360.0f - a : a;
}

float GetIncludedAngleAntiClockwise(eng::Vec3 vec, eng::Vec3 otherVec) {
    float a = GetIncludedAngle(vec, otherVec);
    return eng::Vec3::Cross(vec, otherVec).z < 0.0f ? 360.0f - a : a;
}

// Screen ratio factors.
float VerticalScreenGetScaleRate(float standWidth, float standHeight) {
    // Shrinks for screens narrower than the reference and stays at 1 for wider ones. Against 1080
    // x 1920, a 1080 x 2400 screen gives 0.45 / 0.5625 = 0.8, and a 1536 x 2048 screen gives 1.
    float a = ScreenAspect();
    float s = standWidth / standHeight;
    return a < s ? a / s : 1.0f;
}

// The same ratio without the upper bound, so the 1536 x 2048 screen gives about 1.33.
float VerticalScreenGetScaleRateWithoutLimit(float standWidth, float standHeight) {
    return ScreenAspect() / (standWidth / standHeight);
}

// Tells how far the screen lies between the reference ratio (0) and the aimed one (1). With 1080 x
// 1920 and an aim of 1080 x 2400, r is 0.8; a 1080 x 2160 screen has k of about 0.889 and gives
// about 0.56. A screen narrower than the aim goes above 1. k is measured against a fixed 0.5625,
// so the reference must have that ratio for k and r to compare, and the aim must differ from it or
// the divisor is 0.
float VerticalScreenBetweenPercentRate(float standWidth, float standHeight, float aimWidth, float aimHeight) {
    float a = ScreenAspect();
    float r = (aimWidth / aimHeight) / (standWidth / standHeight);
    float k = a < 0.5625f ? a / 0.5625f : 1.0f;
    return 1.0f - (k - r) / (1.0f - r);
}

// Directories.
bool DelectDir(const fs::path& srcPath) {
    auto fail = [&](const std::string& why) {
        eng::Log::warning("DelectDir Failed On " + srcPath.string() + ":" + why);
        return false;
    };
    // The path is judged before the disk is touched, so a root or empty path is turned down
    // whatever lies there.
    if (IsRootOrEmpty(srcPath)) return fail("refused to empty an empty or root path");
    std::error_code ec;
    auto st = fs::symlink_status(srcPath, ec);
    // A missing folder is a failure here, whereas CopyDir and MoveDir report a missing source as
    // success.
    if (ec || !fs::exists(st)) return fail("Could not find a part of the path");
    if (fs::is_symlink(st)) return fail("the path is a symbolic link");
    if (!fs::is_directory(st)) return fail("the path is not a directory");
    if (!eng::Files::removeContents(srcPath)) return fail("some entries could not be deleted");
    return true;
}

// With no source the target is left untouched. The path checks run once here and hold for the
// subfolders too, since those keep the same relative places on both sides.
bool CopyDir(const fs::path& fromDir, const fs::path& toDir) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(fromDir, ec))) return true;
    // Both directions are checked: "/d/a" into "/d/a/b" would put the copy inside the folder being
    // copied, and "/d/a/b" into "/d/a" has its source inside the target.
    if (IsRootOrEmpty(toDir) || IsSameOrBelow(toDir, fromDir) || IsSameOrBelow(fromDir, toDir)) {
        // Emptying the target first would delete the source.
        eng::Log::warning("CopyDir: refused to copy " + fromDir.string() + " to " + toDir.string());
        return false;
    }
    return CopyDirAt(fromDir, toDir, 0);
}

// False has two meanings: the copy failed and the source is untouched, or the copy is complete but
// the source could not be removed.
bool MoveDir(const fs::path& fromDir, const fs::path& toDir) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(fromDir, ec))) return true;
    if (!CopyDir(fromDir, toDir)) return false;
    return eng::Files::removeTree(fromDir);
}

}  // namespace Extension
