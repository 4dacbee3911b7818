/*
 * Finds the window areas to redraw by comparing two lists of draw calls. Each command first gets
 * its clip in force and the area it may touch; frameDamage() then pairs up the calls and collects
 * the old and new areas of those that differ. These are merged into rects that don't touch,
 * widened around pictures that must not be cut, and joined into one box when there are too many.
 */
#include "platform/backend/sdl/FrameDamage.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

bool isEmpty(const Rect& r) { return r.w <= 0 || r.h <= 0; }

Rect grown(const Rect& r) {
    // Rounds outward and adds a pixel: x 10.3 with width 5 becomes 9 to 17.
    float x0 = std::floor(r.x) - 1, y0 = std::floor(r.y) - 1;
    float x1 = std::ceil(r.x + r.w) + 1, y1 = std::ceil(r.y + r.h) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect bounding(const Rect& a, const Rect& b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool touches(const Rect& a, const Rect& b) {
    // Edges that only meet count as touching, so neighbouring rects merge too.
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

bool isClip(const DrawCommand& c) {
    return c.kind == DrawCommand::Kind::PushClip || c.kind == DrawCommand::Kind::PopClip;
}

struct ClipState {
    bool clipped = false;
    Rect clip;
    friend bool operator==(const ClipState& a, const ClipState& b) {
        // The rect is ignored when neither side clips.
        return a.clipped == b.clipped && (!a.clipped || a.clip == b.clip);
    }
};

// The clip in force at each command.
std::vector<ClipState> clipStates(const DrawList& list) {
    std::vector<ClipState> out;
    out.reserve(list.commands().size());
    ClipState state;
    for (const DrawCommand& c : list.commands()) {
        if (c.kind == DrawCommand::Kind::PushClip) state = {true, c.dest};
        // PopClip lifts the clip entirely; it does not bring back an earlier one.
        if (c.kind == DrawCommand::Kind::PopClip) state = {};
        out.push_back(state);
    }
    return out;
}

}  // namespace

float FrameDamage::area() const {
    float sum = 0;
    for (const Rect& r : rects) sum += r.w * r.h;
    return sum;
}

std::vector<Rect> commandAreas(const DrawList& list) {
    std::vector<ClipState> clips = clipStates(list);
    std::vector<Rect> out;
    out.reserve(clips.size());
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const DrawCommand& c = list.commands()[i];
        // Commands that draw nothing still get an empty entry, because callers look areas up by
        // command index.
        Rect area = isClip(c) || isEmpty(c.dest) ? Rect{} : grown(c.dest);
        if (clips[i].clipped) area = area.intersect(grown(clips[i].clip));
        out.push_back(isEmpty(area) ? Rect{} : area);
    }
    return out;
}

FrameDamage frameDamage(const DrawList& before, const DrawList& after, int maxRects, const DrawnWhole& drawnWhole) {
    const auto& a = before.commands();
    const auto& b = after.commands();
    const std::vector<Rect> areasA = commandAreas(before), areasB = commandAreas(after);
    const std::vector<ClipState> clipsA = clipStates(before), clipsB = clipStates(after);
    std::vector<Rect> changed;
    auto add = [&](const Rect& r) {
        if (!isEmpty(r)) changed.push_back(r);
    };
    // A call changed when it differs or when another clip now cuts it: then
    // both where it drew and where it draws now may change.
    auto compare = [&](std::size_t i, std::size_t j) {
        if (!(a[i] == b[j]) || !(clipsA[i] == clipsB[j])) {
            add(areasA[i]);
            add(areasB[j]);
        }
    };
    if (a.size() == b.size()) {
        // With equal counts the calls pair up by position, so one changed call in the middle costs
        // only its own areas.
        for (std::size_t i = 0; i < a.size(); ++i) compare(i, i);
    } else {
        // With different counts, the equal calls at the front and the back are set aside and the
        // rest counts as changed. The front needs no clip check: equal commands from the start
        // leave equal clips.
        std::size_t prefix = 0;
        while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix]) ++prefix;
        std::size_t suffix = 0;
        // The bounds keep the suffix from reusing prefix calls: A A against A A A gives prefix 2
        // and suffix 0, so one A is added.
        while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
               a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
            ++suffix;
        for (std::size_t i = prefix; i < a.size() - suffix; ++i) add(areasA[i]);
        for (std::size_t i = prefix; i < b.size() - suffix; ++i) add(areasB[i]);
        // Calls in the suffix are equal, but a clip command changed before them may cut them
        // differently now, so their clip states are still compared.
        for (std::size_t k = 1; k <= suffix; ++k) compare(a.size() - k, b.size() - k);
    }

    FrameDamage damage;
    auto merge = [&](Rect merged) {
        // Fold in every rect it touches, until none does.
        for (bool again = true; again;) {
            again = false;
            for (auto it = damage.rects.begin(); it != damage.rects.end(); ++it)
                if (touches(*it, merged)) {
                    // The grown box may now touch rects already passed over, and the erase
                    // invalidates the iterator, so the search starts again.
                    merged = bounding(*it, merged);
                    damage.rects.erase(it);
                    again = true;
                    break;
                }
        }
        damage.rects.push_back(merged);
    };
    for (const Rect& r : changed) merge(r);
    std::vector<std::size_t> whole;
    if (drawnWhole)
        for (std::size_t i = 0; i < b.size(); ++i)
            if (!isEmpty(areasB[i]) && drawnWhole(b[i])) whole.push_back(i);
    // Repeats until a full pass changes nothing, since widening for one picture can make a rect
    // reach into another.
    for (bool grew = !whole.empty(); grew;) {
        grew = false;
        for (std::size_t i : whole) {
            const Rect& area = areasB[i];
            for (std::size_t k = 0; k < damage.rects.size(); ++k) {
                Rect cut = damage.rects[k].intersect(area);
                // A picture wholly inside the rect is redrawn whole already. A rect from 0 to 10
                // that meets a picture from 8 to 20 covers only part of it and grows to 0 to 20.
                bool inside = cut.w >= area.w && cut.h >= area.h;
                if (cut.w > 0 && cut.h > 0 && !inside) {
                    // Computed before the erase, which shifts the rects. merge() then reorders the
                    // list, so the inner loop stops and a later pass looks again.
                    Rect widened = bounding(damage.rects[k], area);
                    damage.rects.erase(damage.rects.begin() + static_cast<std::ptrdiff_t>(k));
                    merge(widened);
                    grew = true;
                    break;
                }
            }
        }
    }
    if (static_cast<int>(damage.rects.size()) > maxRects) {
        Rect all = damage.rects.front();
        for (const Rect& r : damage.rects) all = bounding(all, r);
        damage.rects = {all};
        // The box may reach into pictures that must be drawn whole.
        for (bool grew = !whole.empty(); grew;) {
            grew = false;
            for (std::size_t i : whole) {
                Rect cut = all.intersect(areasB[i]);
                // Partly covered in either direction is enough to widen the box. It stays a single
                // rect here, so no merging is needed.
                if (cut.w > 0 && cut.h > 0 && (cut.w < areasB[i].w || cut.h < areasB[i].h)) {
                    all = bounding(all, areasB[i]);
                    grew = true;
                }
            }
        }
        damage.rects = {all};
    }
    return damage;
}

}  // namespace engine::sdl
