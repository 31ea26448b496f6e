/*
 * Keeps a tree of scene objects in which a parent owns its children through shared pointers, and
 * decides when components get Awake, OnEnable and OnDisable. The calls depend on two flags per
 * object: whether it is in the world, and whether it and its ancestors are active. enterWorld sets
 * both for a whole subtree, refreshActive updates the second after a change of activity or parent,
 * and both wake components through wakeComponent. Instantiate builds a dormant copy, fills its
 * fields, places it and then lets enterWorld wake it.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/redraw.h"
#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace eng {

// components_ owns the transform and transform_ is a plain pointer to the same object, so the two
// must change together, as in ReplaceTransform. The object starts outside the world with
// activeInHierarchy_ false.
GameObject::GameObject(std::string name) {
    setName(std::move(name));
    auto t = std::make_shared<Transform>();
    t->owner_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children and components go with their owner; clear their back pointers first so that a
    // component destructor never sees a half-destroyed owner through its parent chain.
    for (auto& c : children_) c->parent_ = nullptr;
}

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    return World::current().createObject(name, parent);
}

std::shared_ptr<GameObject> GameObject::CreateDetached(const std::string& name) {
    return std::make_shared<GameObject>(name);
}

GameObject* GameObject::Find(std::string_view path) { return World::current().find(path); }

std::string GameObject::path() const {
    std::string p = name();
    for (GameObject* o = parent_; o; o = o->parent_) p = o->name() + "/" + p;
    return p;
}

// Goes down one segment at a time to the first live child of that name, and does not go back to
// try a namesake when a later segment fails. Empty segments are skipped, so "a//b/" finds the same
// object as "a/b". An empty path gives this object; a path of slashes alone gives null.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view seg = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (seg.empty()) {
            if (slash == std::string_view::npos) break;
            start = slash + 1;
            continue;
        }
        const GameObject* next = nullptr;
        for (const auto& c : cur->children_)
            if (!c->destroyed() && c->name() == seg) {
                next = c.get();
                break;
            }
        cur = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return cur == this ? (path.empty() ? const_cast<GameObject*>(this) : nullptr) : const_cast<GameObject*>(cur);
}

int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : World::current().roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    // A parentless object outside the world is not among the roots and gets 0 too.
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) {
        if (!inWorld_) return;
        auto self = World::current().releaseRoot(this);
        if (self) World::current().adoptRoot(self, index);
        return;
    }
    auto& list = parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    // This shared pointer keeps the object alive while it is in no list; the erase could otherwise
    // drop its last owner.
    auto self = *it;
    list.erase(it);
    Redraw::mark();
    int n = static_cast<int>(list.size());
    // The range is taken after the erase: of 4 children 3 remain, so 0 to 3 are valid and the 1 <<
    // 30 of SetAsLastSibling becomes 3.
    index = std::clamp(index, 0, n);
    list.insert(list.begin() + index, self);
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// An object counts as its own child here; SetParent relies on that to refuse placing an object
// under itself.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

// Lists parents before their children, so enterWorld and refreshActive have already updated a
// parent's activeInHierarchy_ when they reach the child.
void GameObject::collectSubtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (auto& c : children_) c->collectSubtree(out);
}

void GameObject::wakeComponent(Component* c) {
    if (c->destroyed() || !activeInHierarchy_ || !inWorld_) return;
    if (!c->awoken_) {
        // Set before the callback, as enableCalled_ is below, so that a callback leading back here
        // does not start the same call twice.
        c->awoken_ = true;
        World::guarded(c, "Awake", [c] { c->Awake(); });
    }
    // Awake may have disabled or destroyed the component or deactivated its object, so the state
    // is tested again.
    if (c->enabled_ && !c->enableCalled_ && activeInHierarchy_ && !c->destroyed()) {
        c->enableCalled_ = true;
        World::guarded(c, "OnEnable", [c] { c->OnEnable(); });
    }
}

void GameObject::enterWorld() {
    Redraw::mark();
    std::vector<GameObject*> tree;
    collectSubtree(tree);
    // Flags and listing are finished for the whole subtree before the first callback, so an Awake
    // that looks at a relative in it finds its state settled.
    for (GameObject* o : tree) {
        o->inWorld_ = true;
        o->activeInHierarchy_ = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
        for (auto& c : o->components_) World::current().listComponent(c.get());
    }
    for (GameObject* o : tree) {
        if (!o->activeInHierarchy_ || o->destroyed()) continue;
        // Iterates over a copy, since a callback may add components and reallocate components_.
        // Those additions are woken by AddComponentShared.
        std::vector<std::shared_ptr<Component>> comps = o->components_;
        for (auto& c : comps) o->wakeComponent(c.get());
    }
}

void GameObject::refreshActive(bool parentActive) {
    std::vector<GameObject*> tree;
    collectSubtree(tree);
    std::vector<GameObject*> changed;
    for (GameObject* o : tree) {
        bool pa = o == this ? parentActive : o->parent_->activeInHierarchy_;
        bool now = o->activeSelf_ && pa;
        // Callbacks go to objects whose effective state flips: when a parent is switched off, a
        // child already off by its own flag is left out.
        if (now != o->activeInHierarchy_) {
            o->activeInHierarchy_ = now;
            changed.push_back(o);
        }
    }
    // Outside the world the flags are kept current, but components are not told.
    if (!inWorld_) return;
    for (GameObject* o : changed) {
        std::vector<std::shared_ptr<Component>> comps = o->components_;
        if (o->activeInHierarchy_) {
            for (auto& c : comps) o->wakeComponent(c.get());
        } else {
            for (auto& c : comps)
                if (c->enableCalled_) {
                    // Pairs the calls: OnDisable goes to components that had OnEnable, and
                    // clearing the flag lets a later activation call OnEnable again.
                    c->enableCalled_ = false;
                    Component* raw = c.get();
                    World::guarded(raw, "OnDisable", [raw] { raw->OnDisable(); });
                }
        }
    }
}

void GameObject::setLayer(int l) {
    Redraw::assign(layer_, l);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || destroyed()) return;
    activeSelf_ = value;
    Redraw::mark();
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::warning("SetParent: " + path() + " cannot go below its own child " + newParent->path());
        return;
    }
    if (transform_->spatialWatchers) Transform::touchSpatialEpoch();
    Redraw::mark();
    // World values are read while the old parent is still in place, because the move changes what
    // they are derived from.
    Vec3 wp = transform_->position();
    Quat wr = transform_->rotation();
    Vec3 ws = transform_->lossyScale();

    std::shared_ptr<GameObject> self;
    if (parent_) {
        auto& list = parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
        if (it != list.end()) {
            self = *it;
            list.erase(it);
        }
    } else if (inWorld_) {
        self = World::current().releaseRoot(this);
    } else {
        // A detached object without a parent is in no list, so ownership comes from
        // shared_from_this, which needs a shared_ptr to hold the object already.
        self = std::static_pointer_cast<GameObject>(shared_from_this());
    }
    if (!self) return;
    bool wasInWorld = inWorld_;
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(self);
    else World::current().adoptRoot(self);

    if (worldPositionStays) {
        transform_->setPosition(wp);
        transform_->setRotation(wr);
        Transform* pt = newParent ? newParent->transform() : nullptr;
        Vec3 ps = pt ? pt->lossyScale() : Vec3::one();
        // Divides the new parent's scale out of the world scale: 6 under a parent of 3 gives a
        // local 2. Where the parent's scale is 0, the world value is used undivided.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        transform_->setLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    bool nowInWorld = newParent ? newParent->inWorld_ : true;
    // An object coming in from outside needs its whole subtree listed and woken; otherwise a
    // refresh of the active flags is enough.
    if (nowInWorld && !wasInWorld) {
        enterWorld();
    } else {
        refreshActive(newParent ? newParent->activeInHierarchy_ : true);
    }
}

Component* GameObject::AddComponentShared(std::shared_ptr<Component> c) {
    if (!c) return nullptr;
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    Redraw::mark();
    if (Renderer* r = raw->asRenderer()) renderers_.push_back(r);
    // Waking comes last, once the component has its owner and is in the lists, so Awake can find
    // it through the object. Outside the world this is left to enterWorld.
    if (inWorld_) {
        World::current().listComponent(raw);
        wakeComponent(raw);
    }
    return raw;
}

Transform* GameObject::ReplaceTransform(std::shared_ptr<Transform> t) {
    if (!t) return transform_;
    // Values are copied first because the assignment in the loop below may free the old transform.
    // The new one takes over its slot in components_; pointers taken from transform() earlier no
    // longer name this object's transform.
    t->copyLocalFrom(*transform_);
    t->spatialWatchers = transform_->spatialWatchers;
    if (t->spatialWatchers) Transform::touchSpatialEpoch();
    t->owner_ = this;
    for (auto& c : components_)
        if (c.get() == transform_) {
            c = t;
            break;
        }
    transform_ = t.get();
    return transform_;
}

namespace {
// Declared ahead for the signature in ObjectCloner, which stays outside the unnamed namespace so
// that GameObject's friend declaration refers to it.
struct CloneMaps;
}

// Builds detached copies of object trees for Instantiate.
class ObjectCloner {
public:
    static std::shared_ptr<GameObject> cloneTree(const GameObject* src, CloneMaps& maps);
};

namespace {

// The two maps lead from an original to its copy, for remap; pairs lists the copied components for
// the field pass in Instantiate.
struct CloneMaps {
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    std::vector<std::pair<const Component*, Component*>> pairs;
};

// A reference not found in the maps points outside the copied tree and is kept, so copy and source
// share that target. Lists are handled element by element, nested ones included.
FieldValue remap(const FieldValue& v, const CloneMaps& maps) {
    FieldValue out = v;
    if (v.kind == FieldKind::Object && v.object) {
        auto it = maps.objects.find(v.object);
        if (it != maps.objects.end()) out.object = it->second;
    } else if (v.kind == FieldKind::Component && v.component) {
        auto it = maps.components.find(v.component);
        if (it != maps.components.end()) out.component = it->second;
    } else if (v.kind == FieldKind::List) {
        for (auto& e : out.list) e = remap(e, maps);
    }
    return out;
}

}  // namespace

// Copies the structure and leaves field values to Instantiate, since a field may refer to an
// object met later in the walk. The copy is outside the world, so AddComponentShared attaches
// components without waking them.
std::shared_ptr<GameObject> ObjectCloner::cloneTree(const GameObject* src, CloneMaps& maps) {
    auto copy = std::make_shared<GameObject>(src->name());
    copy->SetActive(src->activeSelf());
    copy->setLayer(src->layer());
    copy->setTag(src->tag());
    maps.objects[src] = copy.get();
    for (const auto& c : src->components()) {
        if (c->destroyed()) continue;
        const ComponentType* type = ComponentRegistry::typeOf(*c);
        const Component& component = *c;  // typeid of a plain reference: no call inside it
        if (c.get() == src->transform()) {
            // The GameObject constructor has already made a plain Transform, so a swap is needed
            // just for derived kinds.
            if (type && type->create && typeid(component) != typeid(Transform)) {
                auto t = std::dynamic_pointer_cast<Transform>(type->create());
                if (t) copy->ReplaceTransform(t);
            }
            maps.components[c.get()] = copy->transform();
            maps.pairs.emplace_back(c.get(), copy->transform());
            continue;
        }
        if (!type || !type->create) {
            Log::warning("Instantiate: component type " + std::string(typeid(component).name()) + " on " + src->path() +
                         " is not registered; it is left out of the copy");
            continue;
        }
        auto made = type->create();
        made->setEnabled(c->enabled());
        Component* raw = copy->AddComponentShared(made);
        maps.components[c.get()] = raw;
        maps.pairs.emplace_back(c.get(), raw);
    }
    for (const auto& ch : src->children()) {
        if (ch->destroyed()) continue;
        auto cc = cloneTree(ch.get(), maps);
        cc->parent_ = copy.get();
        copy->children_.push_back(cc);
    }
    return copy;
}

GameObject* GameObject::Instantiate(const GameObject* source, GameObject* parent, bool worldPositionStays) {
    if (!source || source->destroyed()) {
        Log::warning("Instantiate: the source object is null or destroyed");
        return nullptr;
    }
    CloneMaps maps;
    auto copy = ObjectCloner::cloneTree(source, maps);
    // Runs once the whole tree has its copies, so that remap can resolve references in either
    // direction, and before enterWorld, so that Awake sees the copied values.
    for (auto& [from, to] : maps.pairs) {
        const ComponentType* type = ComponentRegistry::typeOf(*from);
        if (!type) continue;
        for (const auto& f : type->fields) {
            if (!f.get || !f.set) continue;
            f.set(*to, remap(f.get(*from), maps));
        }
    }
    // The copy keeps local values; it is placed as a new child (or root), then wakes up.
    Vec3 wp = source->transform()->position();
    copy->parent_ = parent;
    if (parent) parent->children_.push_back(copy);
    else World::current().adoptRoot(copy);
    if (worldPositionStays) copy->transform()->setPosition(wp);
    // Under a parent outside the world, such as a template, the copy stays dormant until that tree
    // enters the world.
    bool inWorld = parent ? parent->inWorld_ : true;
    if (inWorld) copy->enterWorld();
    return copy.get();
}

}  // namespace eng
