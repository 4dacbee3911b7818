// An animation clip: keyframed tracks that move, scale and fade the objects
// below an animator, read from a JSON asset (Animations/<name>.json):
//
//   {"name": "ColumnComplete", "length": 1.0, "loop": false,
//    "tracks": [{"path": "Banner", "property": "scale",
//                "keys": [{"t": 0, "v": [0.3, 0.3, 1]}, {"t": 0.25, "v": [1.15, 1.15, 1]}]},
//               {"path": "", "property": "alpha", "keys": [{"t": 0, "v": 0}, {"t": 0.2, "v": 1}]}]}
//
// path: child names from the animator's object ("" is the object itself).
// property: "position" (offset in canvas units from where the object rests,
// x and y), "scale" (the local scale) or "alpha" (the colour alpha of every
// graphic on the object and below it). Values between keys are interpolated
// linearly; before the first key and after the last, the nearest key holds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct AnimationKey {
    float time = 0;
    Vec3 value;
};

struct AnimationTrack {
    enum class Property { Position, Scale, Alpha };
    std::string path;
    Property property = Property::Position;
    std::vector<AnimationKey> keys;  // sorted by time

    Vec3 evaluate(float time) const;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    // The clip in `json`, or null with the reason in `error`.
    static std::shared_ptr<AnimationClip> parse(const std::string& json, std::string* error = nullptr);
    // The packaged clip Animations/<name>.json, or null (logged).
    static std::shared_ptr<AnimationClip> load(const std::string& name);
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine
