/*
 * Turns a JSON animation asset into a clip and samples its tracks. load finds and reads the
 * packaged file, parse checks it and builds the tracks, and evaluate later gives a track's value
 * at a moment. parse rejects the whole clip at the first fault it reports, so a caller gets a
 * complete clip or null. It also sorts the keys, which evaluate relies on.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/media/Media.h"
#include "platform/store/Files.h"

namespace engine {

Vec3 AnimationTrack::evaluate(float time) const {
    // parse refuses a track without keys, so this covers tracks built in code.
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than time. The two returns above leave time strictly between the
    // first and last key, so next is neither begin nor end and next - 1 exists.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimationKey& k) { return t < k.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    float span = b.time - a.time;
    // With keys 0.3 at t 0 and 1.15 at t 0.25, time 0.125 gives f 0.5 and the value 0.725.
    float f = span > 0 ? (time - a.time) / span : 1;
    return Vec3::lerp(a.value, b.value, f);
}

namespace {

// Reads a key's value as a bare number or an array of one to three numbers. A bare 2 becomes (2,
// 2, 1) for a scale and (2, 0, 0) otherwise; alpha is later taken from x. On false, out is left
// untouched.
bool readValue(const nlohmann::json& v, AnimationTrack::Property property, Vec3& out) {
    if (v.is_number()) {
        float x = v.get<float>();
        out = property == AnimationTrack::Property::Scale ? Vec3{x, x, 1} : Vec3{x, 0, 0};
        return true;
    }
    if (!v.is_array() || v.empty() || v.size() > 3) return false;
    // The third component starts at 1 for a scale, so [2, 3] gives (2, 3, 1) and leaves depth
    // unscaled.
    float c[3] = {0, 0, property == AnimationTrack::Property::Scale ? 1.f : 0.f};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        c[i] = v[i].get<float>();
    }
    out = {c[0], c[1], c[2]};
    return true;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::parse(const std::string& json, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AnimationClip> {
        if (error) *error = why;
        return nullptr;
    };
    // The last argument turns exceptions off: malformed text yields a discarded value, which the
    // next line tests.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = doc.value("name", std::string());
    if (!doc.contains("length") || !doc["length"].is_number()) return fail("no length");
    clip->length = doc["length"].get<float>();
    // The animator takes the remainder by length and divides by it, so 0 must not get through.
    if (!(clip->length > 0)) return fail("length must be above 0");
    if (doc.contains("loop") && doc["loop"].is_boolean()) clip->loop = doc["loop"].get<bool>();
    if (!doc.contains("tracks") || !doc["tracks"].is_array()) return fail("no tracks");
    for (std::size_t i = 0; i < doc["tracks"].size(); ++i) {
        const auto& t = doc["tracks"][i];
        std::string where = "track " + std::to_string(i);
        if (!t.is_object()) return fail(where + " is not an object");
        AnimationTrack track;
        track.path = t.value("path", std::string());
        std::string property = t.value("property", std::string());
        if (property == "position")
            track.property = AnimationTrack::Property::Position;
        else if (property == "scale")
            track.property = AnimationTrack::Property::Scale;
        else if (property == "alpha")
            track.property = AnimationTrack::Property::Alpha;
        else
            return fail(where + ": unknown property '" + property + "'");
        if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty()) return fail(where + ": no keys");
        for (const auto& k : t["keys"]) {
            AnimationKey key;
            if (!k.is_object() || !k.contains("t") || !k["t"].is_number() || !k.contains("v"))
                return fail(where + ": a key needs t and v");
            key.time = k["t"].get<float>();
            if (!readValue(k["v"], track.property, key.value)) return fail(where + ": bad value");
            track.keys.push_back(key);
        }
        // Stable, so keys with the same time keep their file order. Two such keys in the middle of
        // a track make a sudden jump: the value runs up to the first and continues from the
        // second.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
        clip->tracks.push_back(std::move(track));
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::load(const std::string& name) {
    std::string file = Media::packagedFile("Animations/" + name + ".json");
    files::ReadFailure failure;
    std::optional<std::string> text =
        file.empty() ? std::nullopt : files::readText(file, failure, files::ReadOptions{});
    if (!text) {
        // An empty file name means nothing was read, so failure is consulted only when a read was
        // tried.
        Log::error("animation clip '" + name + "' " +
                   (file.empty() || failure.fault == files::ReadFault::Missing ? "not found" : failure.text));
        return nullptr;
    }
    std::string error;
    auto clip = parse(*text, &error);
    if (!clip) {
        Log::error("animation clip '" + name + "': " + error);
        return nullptr;
    }
    if (clip->name.empty()) clip->name = name;
    return clip;
}

}  // namespace engine
