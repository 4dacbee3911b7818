/*
 * Plays clips on the objects below an animator. Enabled animators register with one shared system,
 * which in the Late phase moves each one's layer times on and then writes the poses. Play and
 * addState only change a layer's state and time and mark the pose as pending; the objects change
 * at the next step. The same pending mark, together with the layer times, tells the engine whether
 * it may sleep.
 */
#include "platform/anim/Animator.h"

#include <array>
#include <cmath>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"

namespace engine {

namespace {

// Advances every enabled animator in the Late phase, in the order they were enabled.
class AnimatorSystem {
public:
    // The second callback tells the engine when the next step is needed, so the system must
    // outlive its registration: both lambdas hold this.
    AnimatorSystem() {
        Engine::current().addSystem(
            Engine::Phase::Late, [this] { step(); }, [this] { return nextWake(); });
    }
    // One animator with something left to show is enough to return 0, meaning no waiting.
    double nextWake() const {
        for (const Ref<Animator>& ref : animators)
            if (const Animator* a = ref.get(); a && a->isActiveAndEnabled() && a->animating()) return 0;
        return Engine::kForever;
    }
    void add(Animator& a) { animators.emplace_back(&a); }
    void remove(Animator& a) {
        // Also sweeps out references whose animator is already gone.
        std::erase_if(animators, [&](const Ref<Animator>& r) { return !r || r.get() == &a; });
    }
    void step() {
        float dt = Engine::current().deltaTime();
        // Loops over a copy, so an animator enabled or disabled during the step cannot invalidate
        // the iteration. The references are checked again one by one, since an animator may have
        // gone in the meantime.
        std::vector<Ref<Animator>> snapshot = animators;
        for (auto& ref : snapshot)
            if (Animator* a = ref.get(); a && a->isActiveAndEnabled())
                Engine::guard("animator", a, [&] { a->advance(dt); });
        std::erase_if(animators, [](const Ref<Animator>& r) { return !r; });
    }
    std::vector<Ref<Animator>> animators;
};

// Entry i is the result of sending byte value i through eight one-bit CRC steps, which lets
// StringToHash handle a whole byte per lookup.
std::array<unsigned, 256> crcTable() {
    std::array<unsigned, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned c = i;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}

}  // namespace

int Animator::StringToHash(std::string_view name) {
    static const std::array<unsigned, 256> table = crcTable();
    unsigned c = 0xFFFFFFFFu;
    // The unsigned char matters: a plain char may be negative for bytes above 127.
    for (unsigned char ch : name) c = table[(c ^ ch) & 0xFF] ^ (c >> 8);
    return static_cast<int>(c ^ 0xFFFFFFFFu);
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
    int h = Animator::StringToHash(name);
    return h == fullPathHash || h == shortNameHash;
}

// Splits at the first dot: "Banner.Show" is state "Show" on layer "Banner", while "Show" alone
// goes to "Base Layer". Both hashes are stored so either form finds the state. If a name is added
// twice, Play finds the earlier one.
void Animator::addState(const std::string& fullName, AnimationClipPtr clip) {
    std::size_t dot = fullName.find('.');
    std::string layerName = dot == std::string::npos ? "Base Layer" : fullName.substr(0, dot);
    std::string shortName = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
    std::string full = layerName + "." + shortName;
    Layer* layer = nullptr;
    for (Layer& l : layers_)
        if (l.name == layerName) layer = &l;
    if (!layer) {
        layers_.push_back({layerName, {}, -1, 0});
        layer = &layers_.back();
    }
    layer->states.push_back({full, StringToHash(full), StringToHash(shortName), std::move(clip)});
    // Only a layer without a current state is given one, so states added later do not interrupt
    // what is playing.
    if (layer->current < 0) layer->current = 0;
    posePending_ = true;
}

bool Animator::addClipState(const std::string& layer, const std::string& clipName) {
    AnimationClipPtr clip = AnimationClip::load(clipName);
    if (!clip) return false;
    addState(layer + "." + clipName, std::move(clip));
    return true;
}

// A negative layer searches all layers in order and stops at the first state that matches, so a
// short name used on two layers starts only on the lower one.
void Animator::Play(int stateHash, int layer, float normalizedTime) {
    for (int li = 0; li < layerCount(); ++li) {
        if (layer >= 0 && li != layer) continue;
        Layer& l = layers_[li];
        for (std::size_t si = 0; si < l.states.size(); ++si) {
            const State& s = l.states[si];
            if (s.fullHash != stateHash && s.shortHash != stateHash) continue;
            l.current = static_cast<int>(si);
            float length = s.clip ? s.clip->length : 0;
            // Half way into a 2 second clip, 0.5 becomes 1 second. A state without a clip starts
            // at 0.
            l.time = normalizedTime * length;
            posePending_ = true;
            return;
        }
    }
    Log::warning("animator on '" + name() + "': no state with hash " + std::to_string(stateHash) + " on layer " +
                 std::to_string(layer));
}

void Animator::CrossFade(int stateHash, float, int layer, float normalizedTimeOffset) {
    Play(stateHash, layer, normalizedTimeOffset);
}

const Animator::State* Animator::currentState(const Layer& l) const {
    if (l.current < 0 || l.current >= static_cast<int>(l.states.size())) return nullptr;
    return &l.states[static_cast<std::size_t>(l.current)];
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    AnimatorStateInfo info;
    if (layerIndex < 0 || layerIndex >= layerCount()) return info;
    const Layer& l = layers_[layerIndex];
    const State* s = currentState(l);
    if (!s) return info;
    info.fullPathHash = s->fullHash;
    info.shortNameHash = s->shortHash;
    info.length = s->clip ? s->clip->length : 0;
    info.loop = s->clip && s->clip->loop;
    // Layer time is not wrapped, so 3 seconds into a 2 second clip gives 1.5, even for a loop.
    info.normalizedTime = info.length > 0 ? l.time / info.length : 0;
    return info;
}

bool Animator::HasState(int layerIndex, int stateHash) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) return false;
    for (const State& s : layers_[layerIndex].states)
        if (s.fullHash == stateHash || s.shortHash == stateHash) return true;
    return false;
}

void Animator::advance(float dt) {
    for (Layer& l : layers_)
        if (currentState(l)) l.time += dt * speed;
    posePending_ = false;
    applyPose();
}

// A pending pose counts even at speed 0, so a state entered while frozen is still shown once.
bool Animator::animating() const {
    if (posePending_) return true;
    if (speed == 0) return false;
    for (const Layer& l : layers_) {
        const State* s = currentState(l);
        if (!s || !s->clip || s->clip->length <= 0) continue;
        // With <=, a clip standing exactly at its end gets one more step, which carries the time
        // past it. Played backward, it is done once the time reaches 0.
        if (s->clip->loop || (speed > 0 ? l.time <= s->clip->length : l.time > 0)) return true;
    }
    return false;
}

// Follows the path one child name at a time, taking the first child with that name. A missing link
// gives null, and applyPose then skips the track while the others go on.
GameObject* Animator::target(const std::string& path) const {
    GameObject* o = &gameObject();
    if (path.empty()) return o;
    std::stringstream parts(path);
    std::string part;
    while (o && std::getline(parts, part, '/')) {
        GameObject* next = nullptr;
        for (GameObject* c : o->children())
            if (c->name() == part) {
                next = c;
                break;
            }
        o = next;
    }
    return o;
}

// Layers are written in order, so where two animate the same property of the same object, the
// later one wins.
void Animator::applyPose() {
    for (const Layer& l : layers_) {
        const State* s = currentState(l);
        if (!s || !s->clip) continue;
        const AnimationClip& clip = *s->clip;
        // At time 2.25 with length 1, a loop is sampled at 0.25 and any other clip at 1, its last
        // pose. Times below 0 are sampled at 0.
        float t =
            clip.loop ? std::fmod(std::max(0.f, l.time), clip.length) : std::min(std::max(0.f, l.time), clip.length);
        for (const AnimationTrack& track : clip.tracks) {
            GameObject* o = target(track.path);
            if (!o) continue;
            Vec3 v = track.evaluate(t);
            switch (track.property) {
                case AnimationTrack::Property::Position: {
                    auto it = rest_.find(track.path);
                    // The resting place is stored once per path and the offset is added to it, not
                    // to the current position. With rest x 100 and offset 20 the object stays at
                    // 120 instead of moving 20 further each step.
                    if (it == rest_.end()) it = rest_.emplace(track.path, o->rect().anchoredPosition).first;
                    o->rect().anchoredPosition = it->second + v.xy();
                    break;
                }
                case AnimationTrack::Property::Scale:
                    o->rect().localScale = v;
                    break;
                case AnimationTrack::Property::Alpha:
                    // Replaces each graphic's own alpha instead of multiplying it, so differing
                    // alphas below the object become equal.
                    for (Graphic* g : o->getComponentsInChildren<Graphic>(true)) g->color.a = clamp01(v.x);
                    break;
            }
        }
    }
}

void Animator::onEnable() { Engine::current().service<AnimatorSystem>().add(*this); }

void Animator::onDisable() {
    if (auto* s = Engine::current().findService<AnimatorSystem>()) s->remove(*this);
}

void Animator::fields(FieldVisitor& v) {
    v("speed", speed);
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const State* s = currentState(layers_[i]);
        std::string state = s ? s->fullName : "";
        v("layer[" + std::to_string(i) + "].state", state)("layer[" + std::to_string(i) + "].time", layers_[i].time);
    }
}

}  // namespace engine
