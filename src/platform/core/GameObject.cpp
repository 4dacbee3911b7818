/*
 * Builds, moves, copies and frees the scene tree. Each object owns its children and components
 * through unique_ptr, the engine's root list owns the objects without a parent, and parent_ is a
 * plain back pointer. Destruction has two steps: destroy() only marks a subtree, and
 * freeDestroyed() later erases what is marked, so raw pointers collected for a walk stay usable in
 * between. Activation changes from setActive() and setParent() meet in setHierarchyActive(), which
 * runs the component callbacks. Positions, sizes and scales are not cached: each query recurses up
 * through the parents.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Engine.h"

namespace engine {

namespace {

// Points every reference that named something inside the original subtree
// at its counterpart in the copy.
class RemapVisitor : public FieldVisitor {
public:
    explicit RemapVisitor(const std::unordered_map<const Object*, Object*>& map) : map_(map) {}
    // A reference to something outside the copied subtree has no entry in the map and keeps its
    // target.
    void reference(const std::string&, RefBase& ref) override {
        auto it = map_.find(ref.object());
        if (it != map_.end()) ref.reset(it->second);
    }

private:
    // Held by reference, so the map must outlive the visitor.
    const std::unordered_map<const Object*, Object*>& map_;
};

}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, then components, so that nothing outlives what it points at.
    children_.clear();
    components_.clear();
}

GameObject& GameObject::create(const std::string& name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(name);
    // Taken before the move: the unique_ptr changes hands but the object stays at its heap
    // address.
    GameObject& ref = *owned;
    if (parent) {
        owned->parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        Engine::current().addRoot(std::move(owned));
    }
    return ref;
}

GameObject& GameObject::createInRect(const std::string& name, GameObject& parent, Rect r) {
    GameObject& o = create(name, &parent);
    // With anchors and pivot all at zero, the offset counts from the parent's lower-left corner
    // and sizeDelta is the whole size. In a 400x200 parent with a centred pivot, a rect at (10,
    // 20) gets local position (-190, -80).
    o.rect_.anchorMin = o.rect_.anchorMax = {0, 0};
    o.rect_.pivot = {0, 0};
    o.rect_.anchoredPosition = {r.x, r.y};
    o.rect_.sizeDelta = {r.w, r.h};
    return o;
}

GameObject& GameObject::createStretched(const std::string& name, GameObject& parent, float inset) {
    return createStretched(name, parent, Vec2{inset, inset});
}

GameObject& GameObject::createStretched(const std::string& name, GameObject& parent, Vec2 inset) {
    GameObject& o = create(name, &parent);
    o.rect_.anchorMin = {0, 0};
    o.rect_.anchorMax = {1, 1};
    // The anchors span the parent, so sizeDelta is added to the parent's size: an inset of 10 in a
    // parent 200 wide gives 180. The default centred pivot and zero offset split the margin
    // equally.
    o.rect_.sizeDelta = {-2 * inset.x, -2 * inset.y};
    return o;
}

static std::unique_ptr<GameObject> copyTree(const GameObject& src, std::unordered_map<const Object*, Object*>& map,
                                            std::vector<std::pair<GameObject*, std::unique_ptr<Component>>>& comps);

GameObject& GameObject::instantiate(const GameObject& original, GameObject* parent) {
    Engine& e = Engine::current();
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<GameObject*, std::unique_ptr<Component>>> comps;
    // The whole subtree is copied before a field is remapped, because a component may refer to one
    // that comes later in the tree.
    std::unique_ptr<GameObject> copy = copyTree(original, map, comps);
    GameObject& ref = *copy;

    RemapVisitor remap(map);
    std::vector<Component*> added;
    for (auto& [owner, comp] : comps) {
        Component* raw = comp.get();
        // Only references that the component reports through fields() are redirected.
        Engine::guard("fields", raw, [&] { raw->fields(remap); });
        raw->owner_ = owner;
        raw->serial_ = e.nextSerial_++;
        e.registerComponent(raw);
        owner->components_.push_back(std::move(comp));
        added.push_back(raw);
    }
    if (parent) {
        copy->parent_ = parent;
        parent->children_.push_back(std::move(copy));
    } else {
        e.addRoot(std::move(copy));
    }
    // Awake waits until the copy is linked into the tree and all its components have owners, so
    // awake code can look up its neighbours. An earlier awake may destroy or deactivate a later
    // component, hence the test for each one. Components on inactive objects are left for
    // setHierarchyActive().
    for (Component* c : added) {
        if (e.batchDepth_ > 0)
            e.batchAwake_.push_back(c);
        else if (c->alive() && c->gameObject().activeInHierarchy())
            e.runAwake(*c);
    }
    return ref;
}

// Copies parents before children and skips whatever is already destroyed. Component copies are not
// attached here; they go into comps with their future owner, for instantiate() to finish once the
// map is complete.
static std::unique_ptr<GameObject> copyTree(const GameObject& src, std::unordered_map<const Object*, Object*>& map,
                                            std::vector<std::pair<GameObject*, std::unique_ptr<Component>>>& comps) {
    auto obj = std::make_unique<GameObject>(src.name());
    obj->setActiveSelfForCopy(src.activeSelf());
    obj->rect() = src.rect();
    map[&src] = obj.get();
    for (Component* c : src.components()) {
        auto copy = c->clone();
        map[c] = copy.get();
        comps.emplace_back(obj.get(), std::move(copy));
    }
    for (GameObject* child : src.children()) {
        auto childCopy = copyTree(*child, map, comps);
        obj->adoptForCopy(std::move(childCopy));
    }
    return obj;
}

// A destroyed ancestor counts as inactive, just like one that is switched off.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_ || o->destroyed_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    // Callbacks depend on the hierarchy state, not on the object's own flag: switching on a child
    // under an inactive parent only stores the flag.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    if (was != now) setHierarchyActive(now);
}

// Works on snapshots of the objects and their components, because callbacks may add, move or
// destroy either. The state is tested again before each object and component, so a callback that
// reverses the change stops the rest of this pass. On activation the same test skips descendants
// that are switched off themselves.
void GameObject::setHierarchyActive(bool nowActive) {
    Engine& e = Engine::current();
    std::vector<GameObject*> affected;
    walkMutable([&](GameObject& o) { affected.push_back(&o); });
    for (GameObject* o : affected) {
        if (!o->alive() || o->activeInHierarchy() != nowActive) continue;
        std::vector<Component*> comps = o->components();
        for (Component* c : comps) {
            if (!c->alive() || o->activeInHierarchy() != nowActive) continue;
            if (nowActive) {
                if (!c->awoken_) {
                    if (e.batchDepth_ == 0) e.runAwake(*c);
                } else if (c->enabled_ && !c->enableCalled_) {
                    // Set before the callback, so that an onEnable which deactivates its own
                    // object still gets the matching onDisable. The flag is cleared before
                    // onDisable for the same reason, which keeps a nested change from calling it
                    // twice.
                    c->enableCalled_ = true;
                    Engine::guard("onEnable", c, [&] { c->onEnable(); });
                    e.queueStart(*c);
                }
            } else {
                if (c->enableCalled_) {
                    c->enableCalled_ = false;
                    Engine::guard("onDisable", c, [&] { c->onDisable(); });
                }
                // Routines stop even for a component that was not enabled.
                e.stopRoutinesOf(*c);
            }
        }
    }
}

void GameObject::dontDestroyOnLoad() {
    if (parent_) setParent(nullptr, true);
    survives_ = true;
}

void GameObject::destroy() {
    if (destroyed_) return;
    std::vector<GameObject*> subtree;
    walkMutable([&](GameObject& o) { subtree.push_back(&o); });
    // All components are destroyed before an object is marked, so their callbacks still find every
    // object of the subtree alive.
    for (GameObject* o : subtree)
        for (Component* c : o->components()) c->destroy();
    for (GameObject* o : subtree) {
        o->destroyed_ = true;
        o->markDestroyed();
    }
    if (Engine::exists()) Engine::current().markDirtyTree();
}

std::vector<std::unique_ptr<GameObject>>& GameObject::siblings() const {
    return parent_ ? parent_->children_ : Engine::current().rootList();
}

// The object must be in its sibling list, since the search result is used unchecked. The caller
// becomes the owner, and dropping the returned pointer would delete the whole subtree.
std::unique_ptr<GameObject> GameObject::detachFromParent() {
    auto& list = siblings();
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    return owned;
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    // Moving an object below its own descendant would form a cycle of owners cut off from the
    // roots.
    if (newParent && newParent->isDescendantOf(*this)) return;
    // Read before detaching, because these values are computed through the old parent.
    Vec3 world = worldPosition();
    Vec3 scale = lossyScale();
    bool was = activeInHierarchy();
    std::unique_ptr<GameObject> owned = detachFromParent();
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(owned));
    } else {
        Engine::current().rootList().push_back(std::move(owned));
    }
    if (worldPositionStays) {
        // Local scale is the world scale divided by the new parent's: 2 under a parent scaled 4
        // becomes 0.5. An axis on which the parent has zero scale takes the world value undivided.
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        rect_.localScale = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                            ps.z != 0 ? scale.z / ps.z : scale.z};
        setWorldPosition(world);
    }
    bool now = activeInHierarchy();
    if (was != now) setHierarchyActive(now);
}

// Positions count destroyed siblings that are not freed yet.
int GameObject::siblingIndex() const {
    auto& list = siblings();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::setSiblingIndex(int index) {
    auto& list = siblings();
    int from = siblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    std::unique_ptr<GameObject> owned = std::move(list[from]);
    list.erase(list.begin() + from);
    // The target is the final index, after removal: moving A to 2 in A B C D leaves B C D, then
    // gives B C A D.
    list.insert(list.begin() + to, std::move(owned));
}

void GameObject::setAsLastSibling() { setSiblingIndex(static_cast<int>(siblings().size()) - 1); }

// Returns a snapshot of live children only, so its indices can differ from those of child() and
// childCount(), which include destroyed ones.
std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> out;
    for (auto& c : children_)
        if (c->alive()) out.push_back(c.get());
    return out;
}

GameObject* GameObject::findChild(const std::string& name) const {
    for (auto& c : children_) {
        if (!c->alive()) continue;
        if (c->name_ == name) return c.get();
        // A match deep inside an earlier child wins over a direct child further along.
        if (GameObject* deeper = c->findChild(name)) return deeper;
    }
    return nullptr;
}

bool GameObject::isDescendantOf(const GameObject& other) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == &other) return true;
    return false;
}

std::vector<Component*> GameObject::components() const {
    std::vector<Component*> out;
    for (auto& c : components_)
        if (c->alive()) out.push_back(c.get());
    return out;
}

void GameObject::attach(std::unique_ptr<Component> component) {
    Engine& e = Engine::current();
    Component* raw = component.get();
    raw->owner_ = this;
    raw->serial_ = e.nextSerial_++;
    e.registerComponent(raw);
    components_.push_back(std::move(component));
    // Awake comes last, when getComponent() can already find the component. In a batch it is
    // queued, and on an inactive object it waits for activation.
    if (e.batchDepth_ > 0)
        e.batchAwake_.push_back(raw);
    else if (activeInHierarchy())
        e.runAwake(*raw);
}

// Gives the anchor point relative to the parent's pivot. For a 200x100 parent with a centred
// pivot, anchors at (1, 1) give (100, 50). When the anchors are apart, this object's pivot picks
// the point between them.
Vec2 GameObject::anchorReference() const {
    if (!parent_) return {0, 0};
    Vec2 p = parent_->rectSize();
    Vec2 parentMin = Vec2{-parent_->rect_.pivot.x * p.x, -parent_->rect_.pivot.y * p.y};
    Vec2 a = rect_.anchorMin + (rect_.anchorMax - rect_.anchorMin) * rect_.pivot;
    return parentMin + a * p;
}

// Scale is not included, and a root's size is its sizeDelta alone. Anchors at 0.25 and 0.75 in a
// parent 400 wide with a sizeDelta of 20 give 220.
Vec2 GameObject::rectSize() const {
    Vec2 p = parent_ ? parent_->rectSize() : Vec2{0, 0};
    return p * (rect_.anchorMax - rect_.anchorMin) + rect_.sizeDelta;
}

void GameObject::setSize(Vec2 size) {
    Vec2 p = parent_ ? parent_->rectSize() : Vec2{0, 0};
    rect_.sizeDelta = size - p * (rect_.anchorMax - rect_.anchorMin);
}

Vec3 GameObject::localPosition() const { return {anchorReference() + rect_.anchoredPosition, rect_.z}; }

void GameObject::setLocalPosition(Vec3 position) {
    rect_.anchoredPosition = position.xy() - anchorReference();
    rect_.z = position.z;
}

Vec3 GameObject::lossyScale() const { return parent_ ? parent_->lossyScale() * rect_.localScale : rect_.localScale; }

Vec3 GameObject::worldPosition() const {
    if (!parent_) return localPosition();
    // The object's own scale plays no part: local 10 under a parent at 100 with scale 2 lands at
    // 120.
    return parent_->worldPosition() + parent_->lossyScale() * localPosition();
}

void GameObject::setWorldPosition(Vec3 position) {
    if (!parent_) {
        setLocalPosition(position);
        return;
    }
    Vec3 pw = parent_->worldPosition();
    Vec3 ps = parent_->lossyScale();
    Vec3 d = position - pw;
    // The inverse of worldPosition(). Where the parent's scale is zero no local value can reach
    // the target, so x and y become 0 and z keeps the undivided difference.
    setLocalPosition({ps.x != 0 ? d.x / ps.x : 0, ps.y != 0 ? d.y / ps.y : 0, ps.z != 0 ? d.z / ps.z : d.z});
}

Rect GameObject::worldRect() const {
    Vec3 wp = worldPosition();
    Vec3 s = lossyScale();
    Vec2 size = rectSize() * Vec2{s.x, s.y};
    // Steps back from the pivot to the lower-left corner: at x 50 with a centred pivot, width 100
    // and scale 2, the rect starts at -50 and is 200 wide.
    return {wp.x - rect_.pivot.x * size.x, wp.y - rect_.pivot.y * size.y, size.x, size.y};
}

// Iterates the child lists directly, so fn must not change a list the walk is still going through;
// walkMutable() copies each list first. A destroyed object hides its whole subtree.
void GameObject::walk(const std::function<void(const GameObject&)>& fn) const {
    if (!alive()) return;
    fn(*this);
    for (auto& c : children_) c->walk(fn);
}

void GameObject::walkMutable(const std::function<void(GameObject&)>& fn) {
    if (!alive()) return;
    fn(*this);
    std::vector<GameObject*> kids;
    for (auto& c : children_) kids.push_back(c.get());
    for (GameObject* c : kids) c->walkMutable(fn);
}

// Erasing a child deletes everything below it, so only survivors are visited further. Must not run
// while a walk or a callback still holds pointers to destroyed objects.
void GameObject::freeDestroyed() {
    std::erase_if(components_, [](auto& c) { return !c->alive(); });
    std::erase_if(children_, [](auto& c) { return !c->alive(); });
    for (auto& c : children_) c->freeDestroyed();
}

}  // namespace engine
