/*
 * Turns controller text into layers, states, clips and curves, checking each value as it is read.
 * parse walks the layers and states, parseClip builds a state's clip, and parseCurve builds each
 * curve within it. The helpers report a problem by throwing Bad, which unwinds to parse; there it
 * becomes a log line and a null result, so a partly built controller never reaches the caller. The
 * lookup methods at the end of the chain serve both parsing and playback.
 */
#include "engine/anim/animator_controller.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/log.h"

namespace eng {
namespace {

using json = nlohmann::json;

struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Testing after the conversion also refuses numbers too large for a float, such as 1e39.
float number(const json& j, const char* what) {
    if (!j.is_number()) throw Bad(std::string(what) + " is not a number");
    float v = j.get<float>();
    if (!std::isfinite(v)) throw Bad(std::string(what) + " is not finite");
    return v;
}

// JSON has no literal for infinity, so infinite tangents are written as text. Other text falls
// through to the number test and is refused.
float tangent(const json& j) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s == "inf" || s == "Infinity") return INFINITY;
        if (s == "-inf" || s == "-Infinity") return -INFINITY;
    }
    if (!j.is_number()) throw Bad("a tangent is not a number");
    return j.get<float>();
}

ClipCurve parseCurve(const json& c, const std::string& where) {
    if (!c.is_object()) throw Bad(where + ": a curve is not an object");
    ClipCurve out;
    // Reading a missing key from a const json object is undefined behaviour, so a contains test
    // has to come before each lookup.
    if (c.contains("path")) {
        if (!c["path"].is_string()) throw Bad(where + ": \"path\" is not text");
        out.path = c["path"].get<std::string>();
    }
    if (!c.contains("property") || !c["property"].is_string()) throw Bad(where + ": a curve has no \"property\"");
    out.propertyName = c["property"].get<std::string>();
    auto prop = animPropertyFromName(out.propertyName);
    if (!prop) throw Bad(where + ": unknown property \"" + out.propertyName + "\"");
    out.property = *prop;
    // The property picks the default and "interpolation" may override it either way. The choice
    // matters only for two-element keys, since four-element keys carry their own tangents.
    bool constant = out.property == AnimProperty::Active;
    if (c.contains("interpolation")) {
        const json& i = c["interpolation"];
        if (i == "constant")
            constant = true;
        else if (i == "linear")
            constant = false;
        else
            throw Bad(where + ": unknown interpolation");
    }
    if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty())
        throw Bad(where + ": curve \"" + out.propertyName + "\" has no keys");
    std::vector<std::pair<float, float>> plain;
    std::vector<Keyframe> full;
    for (const auto& k : c["keys"]) {
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            throw Bad(where + ": a key is not [t, v] or [t, v, in, out]");
        float t = number(k[0], "a key time");
        float v = number(k[1], "a key value");
        if (t < 0.0f) throw Bad(where + ": a key time is negative");
        if (k.size() == 2)
            plain.emplace_back(t, v);
        else
            full.push_back({t, v, tangent(k[2]), tangent(k[3])});
    }
    // Each curve is built from one of the two lists, so with mixed keys the other list would be
    // lost silently.
    if (!plain.empty() && !full.empty()) throw Bad(where + ": a curve mixes key forms");
    if (!full.empty())
        out.curve = AnimationCurve(std::move(full));
    else
        out.curve = constant ? AnimationCurve::Constant(plain) : AnimationCurve::Linear(plain);
    return out;
}

std::shared_ptr<AnimationClip> parseClip(const json& c, const std::string& where) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = where;
    // An absent clip and an explicit null both end here, giving an empty clip of length 0 instead
    // of a null pointer.
    if (c.is_null()) return clip;
    if (!c.is_object()) throw Bad(where + ": \"clip\" is not an object");
    if (c.contains("loop")) {
        if (!c["loop"].is_boolean()) throw Bad(where + ": \"loop\" is not true or false");
        clip->loop = c["loop"].get<bool>();
    }
    if (c.contains("curves")) {
        if (!c["curves"].is_array()) throw Bad(where + ": \"curves\" is not a list");
        for (const auto& cv : c["curves"])
            clip->curves.push_back(parseCurve(cv, where));
    }
    float last = 0.0f;
    for (const auto& cv : clip->curves)
        last = std::max(last, cv.curve.endTime());
    clip->length = last;
    // A given length replaces the last key time and may be shorter or longer: keys ending at 0.3
    // with length 1 make a 1 second pass.
    if (c.contains("length")) {
        clip->length = number(c["length"], "\"length\"");
        if (clip->length < 0.0f) throw Bad(where + ": \"length\" is negative");
    }
    return clip;
}

}  // namespace

// Returns the index of the first state with this name, or -1; the comparison is exact and
// case-sensitive.
int AnimatorController::Layer::find(const std::string& stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

bool AnimatorController::hasStates() const {
    for (const auto& l : layers)
        if (!l.states.empty()) return true;
    return false;
}

std::shared_ptr<AnimatorController> AnimatorController::parse(const std::string& text, const std::string& source) {
    // The false argument makes the parser return a discarded value on bad syntax instead of
    // throwing, and that is tested first below.
    json j = json::parse(text, nullptr, false);
    try {
        if (j.is_discarded()) throw Bad("not JSON");
        if (!j.is_object() || !j.contains("layers") || !j["layers"].is_array()) throw Bad("no \"layers\" list");
        auto ctl = std::make_shared<AnimatorController>();
        for (const auto& l : j["layers"]) {
            if (!l.is_object()) throw Bad("a layer is not an object");
            Layer layer;
            // Counts the layers already stored, so the first unnamed layer is "Layer 0".
            layer.name = "Layer " + std::to_string(ctl->layers.size());
            if (l.contains("name")) {
                if (!l["name"].is_string()) throw Bad("a layer name is not text");
                layer.name = l["name"].get<std::string>();
            }
            if (l.contains("states")) {
                if (!l["states"].is_array()) throw Bad("layer " + layer.name + ": \"states\" is not a list");
                for (const auto& s : l["states"]) {
                    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
                        s["name"].get<std::string>().empty())
                        throw Bad("layer " + layer.name + ": a state has no name");
                    State st;
                    st.name = s["name"].get<std::string>();
                    // The new state is not in the list yet, so a hit means an earlier state has
                    // the name. Other layers may reuse it.
                    if (layer.find(st.name) >= 0) throw Bad("layer " + layer.name + ": state " + st.name + " twice");
                    std::string where = layer.name + "." + st.name;
                    if (s.contains("speed")) st.speed = number(s["speed"], "\"speed\"");
                    st.clip = parseClip(s.contains("clip") ? s["clip"] : json(), where);
                    layer.states.push_back(std::move(st));
                }
            }
            if (l.contains("defaultState")) {
                if (!l["defaultState"].is_string()) throw Bad("layer " + layer.name + ": \"defaultState\" is not text");
                // Must come after the states are read, as the name is resolved to an index among
                // them. A layer without states keeps index 0 if it names no default, so users of
                // the index must test for an empty list first.
                layer.defaultState = layer.find(l["defaultState"].get<std::string>());
                if (layer.defaultState < 0) throw Bad("layer " + layer.name + ": the default state does not exist");
            }
            ctl->layers.push_back(std::move(layer));
        }
        ctl->setName(source);
        return ctl;
    } catch (const Bad& e) {
        Log::warning("animator controller " + source + " refused: " + e.what());
    } catch (const std::exception& e) {
        Log::warning("animator controller " + source + " refused: " + e.what());
    }
    return nullptr;
}

}  // namespace eng
