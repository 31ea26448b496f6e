#pragma once
// Small, stateless chores on scene objects and values that every page and manager repeats: one
// coordinate of a position, scale or rotation; re-parenting with a reset placement; growing a UI
// rectangle; pointer handlers; the alpha of a graphic; child lookup by slash path; strings and time
// texts; the screen ratio factors of the 1080 x 1920 layouts; directory copies and deletes.
// The colour functions and picture operations live in ExtensionColor.h, included at the end.
//
// A null target does nothing (and a lookup on it gives null): callers are not made to crash.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/core/datetime.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/frame/AttachData.h"
#include "game/toolkit/EventTriggerListener.h"

namespace Extension {

// Transform setters: one component replaced or added, the others kept; local and world values are
// never mixed within one call.
void SetLocalPosX(eng::Transform* obj, float posX);
void SetLocalPosY(eng::Transform* obj, float posY);
void SetLocalPosZ(eng::Transform* obj, float posZ);
void AddLocalPosX(eng::Transform* obj, float posX);
void AddLocalPosY(eng::Transform* obj, float posY);
void AddLocalPosZ(eng::Transform* obj, float posZ);
void SetPosX(eng::Transform* obj, float posX);
void SetPosY(eng::Transform* obj, float posY);
void SetPosZ(eng::Transform* obj, float posZ);
void SetLocalScaleX(eng::Transform* obj, float scaleX);
void SetLocalScaleY(eng::Transform* obj, float scaleY);
void SetLocalScaleZ(eng::Transform* obj, float scaleZ);
void SetLocalRotateX(eng::Transform* obj, float RotateX);
void SetLocalRotateY(eng::Transform* obj, float RotateY);
void SetLocalRotateZ(eng::Transform* obj, float RotateZ);
void SetLocalScale(eng::Transform* obj, float scaleRate);
void SetNormalLocalScale(eng::Transform* obj, float size);
// Local scale 1, then local position 0, then no local rotation.
void NormalLize(eng::Transform* obj);
// Plain re-parenting keeps the world placement; isNormal then resets the local placement.
void SetParent(eng::Transform* obj, eng::Transform* parent, bool isNormal);
// Re-parents, resets the local placement and draws it first among its siblings.
void SetParentInFirst(eng::Transform* obj, eng::Transform* parent);
void RotateBySpeedDir(eng::Transform* obj, eng::Vec3 dir);
void TurnDirectionByPoint(eng::Transform* obj, eng::Vec3 facePoint);
void TurnDirectionByDir(eng::Transform* obj, eng::Vec3 dir);

// The same on scene objects.
void SetLocalPosX(eng::GameObject* obj, float posX);
void SetLocalPosY(eng::GameObject* obj, float posY);
void SetLocalPosZ(eng::GameObject* obj, float posZ);
void AddLocalPosX(eng::GameObject* obj, float posX);
void AddLocalPosY(eng::GameObject* obj, float posY);
void AddLocalPosZ(eng::GameObject* obj, float posZ);
void SetPosX(eng::GameObject* obj, float posX);
void SetPosY(eng::GameObject* obj, float posY);
void SetPosZ(eng::GameObject* obj, float posZ);
void SetLocalScaleX(eng::GameObject* obj, float scaleX);
void SetLocalScaleY(eng::GameObject* obj, float scaleY);
void SetLocalScaleZ(eng::GameObject* obj, float scaleZ);
void SetLocalRotateX(eng::GameObject* obj, float RotateX);
void SetLocalRotateY(eng::GameObject* obj, float RotateY);
void SetLocalRotateZ(eng::GameObject* obj, float RotateZ);
void SetLocalScale(eng::GameObject* obj, float scaleRate);
void SetNormalLocalScale(eng::GameObject* obj, float size);
void NormalLize(eng::GameObject* obj);
void SetParent(eng::GameObject* obj, eng::Transform* parent, bool isNormal);
void SetParent(eng::GameObject* obj, eng::GameObject* parent, bool isNormal);
void SetParentInFirst(eng::GameObject* obj, eng::Transform* parent);
void SetParentInFirst(eng::GameObject* obj, eng::GameObject* parent);
void RotateBySpeedDir(eng::GameObject* obj, eng::Vec3 dir);
void TurnDirectionByPoint(eng::GameObject* obj, eng::Vec3 facePoint);
void TurnDirectionByDir(eng::GameObject* obj, eng::Vec3 dir);

// Rectangle growing: offsets are the corners' distances from their anchors; negative values shrink.
void ExpandLeftBoard(eng::RectTransform* rt, float value);
void ExpandBottomBoard(eng::RectTransform* rt, float value);
void ExpandRightBoard(eng::RectTransform* rt, float value);
void ExpandTopBoard(eng::RectTransform* rt, float value);
void ExpandBoard(eng::RectTransform* rt, float left, float bottom, float right, float top);
// Grows or shrinks evenly about the centre to the given size.
void SetSize(eng::RectTransform* rt, float width, float height);

// Pointer handlers through the object's one listener (added when missing); each replaces the handler
// of its kind, and an empty callback removes it.
void AttachUGUIOnClick(eng::GameObject* obj, EventTriggerListener::VoidDelegate cb);
void AttachUGUIOnDown(eng::GameObject* obj, EventTriggerListener::VoidDelegate cb);
void AttachUGUIOnUp(eng::GameObject* obj, EventTriggerListener::VoidDelegate cb);
void AttachUGUIOnEnter(eng::GameObject* obj, EventTriggerListener::VoidDelegate cb);
void AttachUGUIOnExit(eng::GameObject* obj, EventTriggerListener::VoidDelegate cb);
void AttachUGUIOnDrag(eng::GameObject* obj, EventTriggerListener::VoidDragDelegate cb);
void AttachUGUIOnBeginDrag(eng::GameObject* obj, EventTriggerListener::VoidDragDelegate cb);
void AttachUGUIOnEndDrag(eng::GameObject* obj, EventTriggerListener::VoidDragDelegate cb);

// Only the alpha of the graphic's colour changes. Images, raw images and texts are graphics.
void SetAlpha(eng::SpriteRenderer* graphic, float alpha);
void SetAlpha(eng::Graphic* graphic, float alpha);

// The descendant at a slash path read from the object downwards (inactive ones included), or null.
eng::Transform* ExtFindChild(eng::GameObject* obj, const std::string& path);
eng::Transform* ExtFindChild(eng::Transform* obj, const std::string& path);

// Keeps `data` in the object's AttachData component (added when missing), replacing what it held.
template <class T>
void AttachData(eng::GameObject* obj, T data) {
    if (!obj) return;
    ::AttachData* holder = obj->GetComponent<::AttachData>();
    if (!holder) holder = obj->AddComponent<::AttachData>();
    holder->SetData(std::move(data));
}
// What AttachData keeps, as T; none when nothing (or something of another type) is kept.
template <class T>
std::optional<T> GetAttachData(eng::GameObject* obj) {
    const ::AttachData* holder = obj ? obj->GetComponent<::AttachData>() : nullptr;
    if (!holder) return std::nullopt;
    return holder->GetData<T>();
}

// The object's own component of kind T first (when it has one), then every T of the object and its
// active descendants in search order; the own component therefore stands in the list twice.
template <class T>
std::vector<T*> ExtGetComponents(eng::GameObject* obj) {
    std::vector<T*> list;
    if (!obj) return list;
    if (T* own = obj->GetComponent<T>()) list.push_back(own);
    for (T* c : obj->GetComponentsInChildren<T>())
        list.push_back(c);
    return list;
}

// Strings, counted in UTF-16 code units as the system counts characters.
// The text before the first `spe` (with `spe` when IncludeChar); empty when `spe` does not occur.
std::string getSubStringUntilChar(const std::string& str, char spe, bool IncludeChar);
// The text after the first `spe`; the whole text when `spe` does not occur ("UGUI_Home" -> "Home").
std::string getSubStringBeginWithChar(const std::string& str, char spe);
std::string removeSpaceChar(const std::string& str);
// Each character counts 1 when it is one byte in UTF-8, else 2 per UTF-16 unit; once the width passes
// `length` the text taken so far is returned followed by `rePlace`. A surrogate pair is never split.
std::string limitLength(const std::string& str, int length, const std::string& rePlace);
template <class T>
void BinaryAdd(std::vector<T>& list, const T& item) {
    (void)list;
    (void)item;
}

// A blocking GET of the whole body as text on the calling thread; nullopt (with a log line) when the
// request fails or the server does not answer 2xx.
std::optional<std::string> GetWebClient(const std::string& url);

// Local date-time of a Unix time given as decimal seconds; nullopt when the text is not a number.
std::optional<eng::DateTime> GetTime(const std::string& timeStamp);
// "mm:ss" with whole minutes (not reduced to hours).
std::string ParseIntToTime(int seconds);
// "hh:mm:ss" with whole hours (not reduced to days).
std::string ParseIntToTimeInHour(int seconds);
eng::DateTime GetZeroHourDate(const eng::DateTime& date);

// Vectors; angles in degrees.
eng::Vec3 RotateByX(eng::Vec3 vec, float angle);
eng::Vec3 RotateByY(eng::Vec3 vec, float angle);
eng::Vec3 RotateByZ(eng::Vec3 vec, float angle);
// 0 to 180; the dot product is clamped, so parallel vectors give 0 and not a NaN.
float GetIncludedAngle(eng::Vec3 vec, eng::Vec3 otherVec);
float GetIncludedAngleClockwise(eng::Vec3 vec, eng::Vec3 otherVec);
float GetIncludedAngleAntiClockwise(eng::Vec3 vec, eng::Vec3 otherVec);

// Screen ratio factors against the reference size (callers pass 1080 x 1920).
float VerticalScreenGetScaleRate(float standWidth, float standHeight);
float VerticalScreenGetScaleRateWithoutLimit(float standWidth, float standHeight);
float VerticalScreenBetweenPercentRate(float standWidth, float standHeight, float aimWidth, float aimHeight);

// Directories. No symbolic link is followed, an empty path or the root is refused, and a copy into
// itself or into its own subfolder is refused (it would empty the source first). Failures are logged
// as "DelectDir Failed On <path>:<reason>" (deletes) and reported by false.
bool CopyDir(const std::filesystem::path& fromDir, const std::filesystem::path& toDir);
// Deletes everything inside the folder and keeps the folder.
bool DelectDir(const std::filesystem::path& srcPath);
// Copies, then deletes the source only when the copy succeeded.
bool MoveDir(const std::filesystem::path& fromDir, const std::filesystem::path& toDir);

}  // namespace Extension

#include "game/toolkit/ExtensionColor.h"
