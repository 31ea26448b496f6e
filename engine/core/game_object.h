#pragma once
// A scene object: name, active flag, layer, one transform, children in sibling order, components.
// Objects in the world are owned by their parent (or the world for roots); templates (prefabs) are
// owned by whoever loaded them and never receive lifecycle calls.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/open_table.h"

namespace eng {

class Transform;
class World;

// Whether components of each dynamic type seen are of one kind, keyed by the type's identity (lookups run
// for every component a walk passes, so they must cost next to nothing).
struct TypeIdentityHash {
    size_t operator()(const std::type_info* type) const {
        const auto v = reinterpret_cast<std::uintptr_t>(type);
        return static_cast<size_t>((v >> 4) ^ (v >> 12));
    }
};
using TypeAnswers = OpenTable<const std::type_info*, bool, TypeIdentityHash>;

namespace detail {
// A dynamic type's first lookup as a T, out of line so that the lookups stay small enough to inline.
template <class T>
[[gnu::noinline]] bool learnIsA(TypeAnswers& answers, Component* c, const std::type_info* type) {
    const bool is = dynamic_cast<T*>(c) != nullptr;
    answers.put(type, is);
    return is;
}
}  // namespace detail

// dynamic_cast<T*>(c) for lookups by type. A failed dynamic_cast walks the class tree comparing type
// names, and a lookup asks it of every component it passes; whether a component is a T depends on its
// dynamic type alone, so the answer is kept per type (per thread: lookups may run anywhere).
template <class T>
T* componentCast(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        static thread_local TypeAnswers isT;
        const std::type_info* type = &typeid(*c);
        const bool* known = isT.find(type);
        if (!(known ? *known : detail::learnIsA<T>(isT, c, type))) return nullptr;
        // A component base reached without a virtual base casts down directly; interfaces cross over.
        if constexpr (requires { static_cast<T*>(c); })
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
}

class GameObject : public Object {
public:
    // Prefer World::createObject or GameObject::Create, which place the object in the scene.
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // A new object under `parent`, or a new root of the current world.
    static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
    // A new object outside the world (a template being built).
    static std::shared_ptr<GameObject> CreateDetached(const std::string& name);
    // Deep copy of `source` with its components and their fields; references inside the copied tree
    // point to the copies. The copy goes under `parent` (or becomes a root) and wakes up there.
    static GameObject* Instantiate(const GameObject* source, GameObject* parent = nullptr,
                                   bool worldPositionStays = false);
    // As scripts expect: the first active object at a slash path from the roots ("Canvas/UI").
    static GameObject* Find(std::string_view path);

    Transform* transform() const { return transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    int layer() const { return layer_; }
    void setLayer(int l);
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool inWorld() const { return inWorld_; }
    std::string path() const;

    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    // Child lookup by slash path below this object, inactive objects included ("board/grid/item").
    GameObject* FindChild(std::string_view path) const;
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Moves this object under `newParent` (null: a root). With worldPositionStays the world position,
    // rotation and scale are kept.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    bool IsChildOf(const GameObject* ancestor) const;

    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    // The renderers among them, in the same order: the render walk reads these and touches no other
    // component.
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    template <class T>
    T* AddComponent();
    Component* AddComponentShared(std::shared_ptr<Component> c);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Calls fn(T*) for each of them in turn, with no list made (hot per-frame walks); fn must not add or
    // remove components.
    template <class T, class F>
    void forEachComponent(F&& fn) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Swaps the transform for another kind (a RectTransform for UI objects), keeping local values.
    Transform* ReplaceTransform(std::shared_ptr<Transform> t);

private:
    friend class World;
    friend class Component;
    friend class ObjectCloner;
    void refreshActive(bool parentActive);
    void enterWorld();
    void collectSubtree(std::vector<GameObject*>& out);
    void wakeComponent(Component* c);

    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    std::vector<Renderer*> renderers_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool inWorld_ = false;
};

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    if constexpr (std::is_base_of_v<Transform, T>) {
        return static_cast<T*>(ReplaceTransform(std::make_shared<T>()));
    } else {
        return static_cast<T*>(AddComponentShared(std::make_shared<T>()));
    }
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = componentCast<T>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    forEachComponent<T>([&out](T* t) { out.push_back(t); });
    return out;
}

template <class T, class F>
void GameObject::forEachComponent(F&& fn) const {
    for (const auto& c : components_)
        if (auto* t = componentCast<T>(c.get()); t && !c->destroyed()) fn(t);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && inWorld_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& ch : children_)
        if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_ && inWorld_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (const auto& ch : children_)
        for (T* t : ch->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace eng
