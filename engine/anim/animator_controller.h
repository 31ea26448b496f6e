#pragma once
// An animator controller: layers of named states, each state a clip played at a speed.
//
// File format (.controller.json):
//   {"layers": [
//     {"name": "Base", "defaultState": "Enter",
//      "states": [
//        {"name": "Enter", "speed": 1,
//         "clip": {"length": 0.3, "loop": false,
//                  "curves": [{"path": "panel", "property": "scale", "keys": [[0, 0.8], [0.3, 1.0]]},
//                             {"path": "", "property": "alpha", "interpolation": "constant",
//                              "keys": [[0, 0], [0.1, 1]]},
//                             {"path": "title", "property": "position.y",
//                              "keys": [[0, -40, 0, 120], [0.3, 0, 0, 0]]}]}}]}]}
//
// - "layers" is required; a layer's "name" defaults to "Layer <n>", "states" may be empty or absent,
//   "defaultState" defaults to the first state.
// - A state needs a "name" unique in its layer; "speed" defaults to 1; "clip" may be absent (a state
//   that animates nothing, length 0).
// - A clip's "length" defaults to its last key time; "loop" to false. Properties are those of
//   animation_clip.h. Keys are [time, value] (joined by straight lines, or held with "interpolation":
//   "constant"; "active" curves are constant unless "linear" is asked for) or
//   [time, value, inTangent, outTangent] (Hermite, as animation_curve.h).
// - Anything else (bad JSON, a wrong type, a missing or repeated state name, an unknown property, a
//   negative or non-finite number, a default state that does not exist) refuses the whole file with
//   one log line naming the source and the reason.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/object.h"

namespace eng {

class AnimatorController : public Object {
public:
    static constexpr const char* kTypeName = "AnimatorController";

    struct State {
        std::string name;
        float speed = 1.0f;
        std::shared_ptr<AnimationClip> clip;  // never null after parsing
    };
    struct Layer {
        std::string name;
        std::vector<State> states;
        int defaultState = 0;
        int find(const std::string& stateName) const;
    };

    std::vector<Layer> layers;

    bool hasStates() const;

    // Null, with a log line naming `source`, when the text is not a valid controller.
    static std::shared_ptr<AnimatorController> parse(const std::string& json, const std::string& source);
};

}  // namespace eng
