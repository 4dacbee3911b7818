// Scene objects: a name, an active flag, a place in the hierarchy, a rect
// transform and a list of components.
//
// Promises:
// - activeInHierarchy() is true only when the object and all its ancestors
//   are active; changing it runs onEnable/onDisable on the components of every
//   object whose hierarchy state changed.
// - destroy() takes effect at once for the game (references read empty,
//   components get onDisable and onDestroy), and the memory is freed at the
//   end of the frame, so a walk over the tree is never changed under it.
// - instantiate() copies a whole subtree with every component's current
//   field values; references that pointed into the original point into the copy.
// - Geometry follows the anchors-and-pivot model: anchoredPosition is the
//   pivot's offset from the anchor reference point inside the parent's rect.
//   Canvas and world units are the same; y points up; there is no rotation.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    float z = 0;  // depth; kept but not used for drawing order
    Vec3 localScale{1, 1, 1};
};

class GameObject : public Object {
public:
    // Creates an object owned by the engine's scene, under `parent` (or as a root).
    static GameObject& create(const std::string& name, GameObject* parent = nullptr);
    // Creates a child whose rect is `r`, given by its lower-left corner and
    // size in the parent's space measured from the parent's lower-left corner.
    static GameObject& createInRect(const std::string& name, GameObject& parent, Rect r);
    // Creates a child covering the parent's rect less `inset` on every side,
    // following the parent when it is resized.
    static GameObject& createStretched(const std::string& name, GameObject& parent, float inset = 0);
    // The same with one inset for the left and right sides and one for the top and bottom.
    static GameObject& createStretched(const std::string& name, GameObject& parent, Vec2 inset);
    // Duplicates `original` with its subtree under `parent` (nullptr: a root),
    // keeping the copy's local placement.
    static GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);

    explicit GameObject(std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    // Survives scene loads; the object becomes a root if it was not one.
    void dontDestroyOnLoad();
    bool survivesSceneLoad() const { return survives_; }

    // Marks the object and its subtree destroyed; freed at the end of the frame.
    void destroy();
    static void destroy(GameObject* object) {
        if (object) object->destroy();
    }

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    void setParent(GameObject* newParent, bool worldPositionStays = true);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject& child(int index) const { return *children_.at(index); }
    std::vector<GameObject*> children() const;
    // First descendant (depth first, self excluded) with this name, or nullptr.
    GameObject* findChild(const std::string& name) const;
    bool isDescendantOf(const GameObject& other) const;

    // Components.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        walk([&](const GameObject& o) {
            if (found || (!includeInactive && !o.activeInHierarchy())) return;
            found = o.getComponent<T>();
        });
        return found;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        walk([&](const GameObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return;
            for (T* t : o.getComponents<T>()) out.push_back(t);
        });
        return out;
    }
    std::vector<Component*> components() const;
    // Every component by index, destroyed ones included until the end of the
    // frame: for walks that run every frame and must not allocate.
    int componentCount() const { return static_cast<int>(components_.size()); }
    Component& component(int index) const { return *components_.at(index); }

    // Geometry (see the header comment).
    RectTransform& rect() { return rect_; }
    const RectTransform& rect() const { return rect_; }
    Vec2 rectSize() const;
    Vec3 localPosition() const;
    void setLocalPosition(Vec3 position);
    Vec3 anchoredPosition3D() const { return {rect_.anchoredPosition, rect_.z}; }
    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 position);
    Vec3 lossyScale() const;
    // The rect in world units (lower-left corner and size), scale applied.
    Rect worldRect() const;
    void setSize(Vec2 size);  // sets sizeDelta so that rectSize() == size

    // Pre-order walk over this object and its live descendants.
    void walk(const std::function<void(const GameObject&)>& fn) const;
    void walkMutable(const std::function<void(GameObject&)>& fn);

    // Used while copying a subtree: no lifecycle calls, no engine bookkeeping.
    void setActiveSelfForCopy(bool active) { activeSelf_ = active; }
    void adoptForCopy(std::unique_ptr<GameObject> child) {
        child->parent_ = this;
        children_.push_back(std::move(child));
    }

private:
    friend class Engine;
    friend class Component;
    void attach(std::unique_ptr<Component> component);
    void setHierarchyActive(bool nowActive);
    std::unique_ptr<GameObject> detachFromParent();
    std::vector<std::unique_ptr<GameObject>>& siblings() const;
    Vec2 anchorReference() const;
    void freeDestroyed();

    std::string name_;
    bool activeSelf_ = true;
    bool survives_ = false;
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    RectTransform rect_;
};

}  // namespace engine
