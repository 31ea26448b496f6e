#pragma once
// A curve of Hermite keyframes (time, value, in tangent, out tangent), as the engine's editor writes
// them.
//
// Rules:
// - Between two keys k0 and k1 the value is the cubic Hermite spline with k0's out tangent and k1's in
//   tangent (slopes in value per second). An infinite tangent on either side makes the segment hold
//   k0's value (a step).
// - Before the first key and after the last, preWrapMode / postWrapMode decide: Clamp holds the end
//   value, Loop repeats the keyed range, PingPong plays it back and forth.
// - No keys: 0. One key: its value.
//
// File format (.curve.json): {"keys": [[t, v, inT, outT], ...], "preWrap": "clamp", "postWrap": "loop"}.
// A key of two numbers [t, v] gets linear tangents (the slopes to its neighbours); a tangent may be
// "inf" or "-inf" (a step). Wrap names: "clamp" (default), "loop", "pingpong". Keys are sorted by time.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace eng {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

enum class CurveWrap { Clamp = 0, Loop = 1, PingPong = 2 };

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Keys with tangents that make the curve piecewise linear through the points (time, value).
    static AnimationCurve Linear(const std::vector<std::pair<float, float>>& points);
    // Keys whose segments hold the left value (steps).
    static AnimationCurve Constant(const std::vector<std::pair<float, float>>& points);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    // Inserts in time order; returns the index.
    int AddKey(Keyframe k);
    float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    CurveWrap preWrapMode = CurveWrap::Clamp;
    CurveWrap postWrapMode = CurveWrap::Clamp;

    // Parses a .curve.json text; empty (with the reason in `error`) when malformed.
    static std::optional<AnimationCurve> parse(const std::string& json, std::string* error = nullptr);

private:
    std::vector<Keyframe> keys_;
};

// A curve as an asset (the .curve.json loader yields these).
class AnimationCurveAsset : public Object {
public:
    static constexpr const char* kTypeName = "AnimationCurve";
    AnimationCurve curve;
};

}  // namespace eng
