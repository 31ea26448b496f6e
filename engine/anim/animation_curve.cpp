/*
 * Evaluates keyframe curves and builds them from points or from JSON text. The evaluation relies
 * on the keys being sorted by time, so the constructor, the factories and AddKey each keep that
 * order. A time outside the keyed range is first folded into it by the wrap mode, then the two
 * keys around it are found by binary search and blended. Parsing checks the whole text before it
 * hands out a curve, so a malformed file never gives a partial one.
 */
#include "engine/anim/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace eng {
namespace {

using json = nlohmann::json;

// Folds a time into start..end. An empty range returns start, which also keeps fmod from dividing
// by zero.
float wrapTime(float t, float start, float end, CurveWrap mode) {
    float len = end - start;
    if (len <= 0.0f) return start;
    float rel = t - start;
    switch (mode) {
        case CurveWrap::Loop: {
            float r = std::fmod(rel, len);
            // fmod keeps the sign of its first argument, so times before the start need one more
            // length. With keys from 1 to 3, time -0.5 gives -1.5, then 0.5, and so 1.5.
            if (r < 0.0f) r += len;
            return start + r;
        }
        case CurveWrap::PingPong: {
            float r = std::fmod(rel, 2.0f * len);
            if (r < 0.0f) r += 2.0f * len;
            // One period is there and back, twice the length; its second half is mirrored. With
            // keys from 0 to 2, time 3 lies past 2 and becomes 4 - 3 = 1.
            return start + (r <= len ? r : 2.0f * len - r);
        }
        case CurveWrap::Clamp:
            break;
    }
    return std::clamp(t, start, end);
}

float hermite(const Keyframe& a, const Keyframe& b, float time) {
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    // Tested before the blend, where an infinite slope would give infinity or NaN.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    float t = (time - a.time) / dt;
    float t2 = t * t, t3 = t2 * t;
    // Tangents are slopes per unit of time while t runs from 0 to 1, so they are scaled by the
    // segment's length. From (0, 0) to (2, 10) with flat tangents, time 0.5 gives t = 0.25 and a
    // value of 1.5625.
    float m0 = a.outTangent * dt, m1 = b.inTangent * dt;
    return (2.0f * t3 - 3.0f * t2 + 1.0f) * a.value + (t3 - 2.0f * t2 + t) * m0 + (-2.0f * t3 + 3.0f * t2) * b.value +
           (t3 - t2) * m1;
}

std::vector<Keyframe> linearKeys(const std::vector<std::pair<float, float>>& pts) {
    std::vector<Keyframe> keys;
    for (auto [t, v] : pts)
        keys.push_back({t, v, 0.0f, 0.0f});
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) {
            // Slopes can be taken only after the sort, between true neighbours. For (0, 0), (2,
            // 10), (3, 10) the middle key gets 5 in and 0 out. Two keys at one time get slope 0
            // instead of a division by zero.
            float dt = keys[i].time - keys[i - 1].time;
            keys[i].inTangent = dt > 0.0f ? (keys[i].value - keys[i - 1].value) / dt : 0.0f;
        }
        if (i + 1 < keys.size()) {
            float dt = keys[i + 1].time - keys[i].time;
            keys[i].outTangent = dt > 0.0f ? (keys[i + 1].value - keys[i].value) / dt : 0.0f;
        }
    }
    return keys;
}

std::optional<CurveWrap> wrapByName(const std::string& s) {
    if (s == "clamp") return CurveWrap::Clamp;
    if (s == "loop") return CurveWrap::Loop;
    if (s == "pingpong") return CurveWrap::PingPong;
    return std::nullopt;
}

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(const std::vector<std::pair<float, float>>& pts) {
    AnimationCurve c;
    c.keys_ = linearKeys(pts);
    return c;
}

AnimationCurve AnimationCurve::Constant(const std::vector<std::pair<float, float>>& pts) {
    AnimationCurve c;
    // Both tangents are infinite, so a segment holds its left value whichever of its two ends is
    // tested.
    for (auto [t, v] : pts)
        c.keys_.push_back({t, v, INFINITY, INFINITY});
    std::stable_sort(c.keys_.begin(), c.keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    return c;
}

// Flat tangents at both ends make the curve start and stop gently and pass the mean of the two
// values halfway. The constructor sorts the keys, so the times may come in either order.
AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

// A key at an already used time goes after the existing ones: adding time 1 to keys at 0, 1 and 2
// returns index 2. The neighbours' tangents stay as they were, so a curve made by Linear may no
// longer be straight there.
int AnimationCurve::AddKey(Keyframe k) {
    auto it =
        std::upper_bound(keys_.begin(), keys_.end(), k.time, [](float t, const Keyframe& key) { return t < key.time; });
    auto index = it - keys_.begin();
    keys_.insert(it, k);
    return static_cast<int>(index);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1 || !std::isfinite(time)) return keys_.front().value;
    float start = keys_.front().time, end = keys_.back().time;
    // All keys at one time: a step there, holding the last key from that time on.
    if (!(end > start)) return time < start ? keys_.front().value : keys_.back().value;
    // A time exactly at the end is not wrapped. A looping curve therefore gives its last value
    // there, but its first value one full length later.
    if (time < start)
        time = wrapTime(time, start, end, preWrapMode);
    else if (time > end)
        time = wrapTime(time, start, end, postWrapMode);
    if (time <= start) return keys_.front().value;
    if (time >= end) return keys_.back().value;
    // The time now lies strictly between the first and last key, so the search can return neither
    // the first key nor the end, and both references are valid. Where several keys share a time,
    // the last of them starts the segment.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    return hermite(a, b, time);
}

std::optional<AnimationCurve> AnimationCurve::parse(const std::string& text, std::string* error) {
    // With exceptions turned off, bad text comes back as a discarded value, which the next test
    // catches.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        fail(error, "not JSON");
        return std::nullopt;
    }
    if (!j.is_object() || !j.contains("keys") || !j["keys"].is_array()) {
        fail(error, "no \"keys\" array");
        return std::nullopt;
    }
    std::vector<std::pair<float, float>> plain;
    std::vector<Keyframe> full;
    for (const auto& k : j["keys"]) {
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) {
            fail(error, "a key is not [t, v] or [t, v, inTangent, outTangent]");
            return std::nullopt;
        }
        float v[4] = {0, 0, 0, 0};
        for (size_t i = 0; i < k.size(); ++i) {
            // Step keys carry infinite tangents, which JSON can only spell as text.
            if (i >= 2 && k[i].is_string()) {
                std::string s = k[i].get<std::string>();
                if (s == "inf" || s == "Infinity" || s == "-inf" || s == "-Infinity") {
                    v[i] = s[0] == '-' ? -INFINITY : INFINITY;
                    continue;
                }
            }
            if (!k[i].is_number()) {
                fail(error, "a key holds something other than numbers");
                return std::nullopt;
            }
            v[i] = k[i].get<float>();
            // Only time and value must be finite, as they drive the sort and the blend; an
            // infinite tangent is a valid step.
            if (i < 2 && !std::isfinite(v[i])) {
                fail(error, "a key time or value is not finite");
                return std::nullopt;
            }
        }
        if (k.size() == 2)
            plain.emplace_back(v[0], v[1]);
        else
            full.push_back({v[0], v[1], v[2], v[3]});
    }
    // Linear derives every tangent from the neighbouring points, so it would lose the tangents
    // given in four-number keys.
    if (!plain.empty() && !full.empty()) {
        fail(error, "keys mix [t, v] and [t, v, inTangent, outTangent]");
        return std::nullopt;
    }
    // An empty "keys" array is accepted: it takes the first branch and gives a curve that
    // evaluates to 0.
    AnimationCurve c = plain.empty() ? AnimationCurve(std::move(full)) : Linear(plain);
    for (const char* field : {"preWrap", "postWrap"}) {
        if (!j.contains(field)) continue;
        // A mode that is not text is refused just like an unknown name; only an absent field keeps
        // the default.
        auto w = j[field].is_string() ? wrapByName(j[field].get<std::string>()) : std::nullopt;
        if (!w) {
            fail(error, std::string("unknown ") + field + " mode");
            return std::nullopt;
        }
        (std::string(field) == "preWrap" ? c.preWrapMode : c.postWrapMode) = *w;
    }
    return c;
}

}  // namespace eng
