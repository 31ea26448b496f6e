/*
 * Turns typed C++ members into uniform descriptors, so that generic code can read and write
 * components without knowing their classes. Registering a type yields a Builder, and each field
 * added through it asks FieldTraits for the kind and wraps the member in a getter and a setter.
 * Values travel between the two as FieldValue, a plain carrier that holds any supported kind. Base
 * types have to be registered before a derived type inherits their fields, because the descriptors
 * are copied at that moment.
 */
#pragma once
// The component registry: components are created by type name and described by typed fields, so that
// prefab and scene documents can place them and Instantiate can copy them.
//
//   ComponentRegistry::add<Spinner>("Spinner").field("speed", &Spinner::speed).field("target", &Spinner::target);
//
// Field kinds come from the member types: bool, integers and enums, float, double, std::string, Vec2,
// Vec3, Vec4, Quat, Color, Rect, Ref<GameObject> (object reference), Ref<C> for a component type C
// (component reference), std::shared_ptr<A> for an asset type A, and std::vector of any of these.
// A derived type lists its base's fields with inherit<Base>().
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {

enum class FieldKind { None, Bool, Int, Float, String, Vec2, Vec3, Vec4, Quat, Color, Rect, Object, Component, Asset, List };

// Only the member that matches `kind` carries data; the others keep their defaults. The object and
// component pointers do not own their targets, so a value should not outlive them, while `asset`
// shares ownership.
struct FieldValue {
    FieldKind kind = FieldKind::None;
    bool b = false;
    int64_t i = 0;
    double f = 0.0;
    std::string s;
    Vec4 v;  // Vec2/Vec3/Vec4/Quat/Color (r,g,b,a)/Rect (x,y,w,h)
    GameObject* object = nullptr;
    Component* component = nullptr;
    std::shared_ptr<Object> asset;
    std::vector<FieldValue> list;
};

// `set` and `get` cast the component to the registered class without a check, so they must be
// given a component of that class or one derived from it.
struct FieldDesc {
    std::string name;
    FieldKind kind = FieldKind::None;
    // For a list, findComponent, acceptsAsset and refTypeName describe its elements.
    FieldKind elementKind = FieldKind::None;  // for lists
    // For component references: finds the referenced component type on an object.
    std::function<Component*(GameObject*)> findComponent;
    // For assets: true when the object is of the field's asset type.
    std::function<bool(const Object*)> acceptsAsset;
    std::string refTypeName;  // component or asset type, for messages and resolvers
    // Overwrites the field with the value, without comparing the value's kind with the field's.
    std::function<void(Component&, const FieldValue&)> set;
    std::function<FieldValue(const Component&)> get;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    // Empty for types added with addAbstract; test it before calling.
    std::function<std::shared_ptr<Component>()> create;
    std::vector<FieldDesc> fields;
    // A linear search by exact name, null when there is none. The pointer goes stale once another
    // field is added to the vector.
    const FieldDesc* field(const std::string& n) const {
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

// Type names of assets, for resolvers and messages. Asset classes specialise it or define kTypeName.
template <class A>
std::string assetTypeName() {
    // The requires test picks the class's own name at compile time, so an asset class without
    // kTypeName still compiles and reports "Object".
    if constexpr (requires { A::kTypeName; }) return A::kTypeName;
    else return "Object";
}

namespace detail {

// These three traits recognise a template and expose its argument, which lets FieldTraits branch
// on std::vector, Ref and std::shared_ptr.
template <class T>
struct IsVector : std::false_type {};
template <class T, class Alloc>
struct IsVector<std::vector<T, Alloc>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {
    using Target = T;
};

// Maps one member type M to its kind, its descriptor and its conversions. The branches are `if
// constexpr`, so only the code that fits M is compiled. A new kind needs a branch in kind, toValue
// and fromValue, and in fill if it carries extra information.
template <class M>
struct FieldTraits {
    static FieldKind kind() {
        // bool has to come before the integers, because std::is_integral holds for it too. A type
        // that no branch accepts stops the build at the static_assert, whose condition depends on
        // M so that it fires only when that branch is chosen.
        if constexpr (std::is_same_v<M, bool>) return FieldKind::Bool;
        else if constexpr (std::is_integral_v<M> || std::is_enum_v<M>) return FieldKind::Int;
        else if constexpr (std::is_floating_point_v<M>) return FieldKind::Float;
        else if constexpr (std::is_same_v<M, std::string>) return FieldKind::String;
        else if constexpr (std::is_same_v<M, Vec2>) return FieldKind::Vec2;
        else if constexpr (std::is_same_v<M, Vec3>) return FieldKind::Vec3;
        else if constexpr (std::is_same_v<M, Vec4>) return FieldKind::Vec4;
        else if constexpr (std::is_same_v<M, Quat>) return FieldKind::Quat;
        else if constexpr (std::is_same_v<M, Color>) return FieldKind::Color;
        else if constexpr (std::is_same_v<M, Rect>) return FieldKind::Rect;
        else if constexpr (IsRef<M>::value) {
            if constexpr (std::is_same_v<typename IsRef<M>::Target, GameObject>) return FieldKind::Object;
            else return FieldKind::Component;
        } else if constexpr (IsShared<M>::value) return FieldKind::Asset;
        else if constexpr (IsVector<M>::value) return FieldKind::List;
        else static_assert(sizeof(M) == 0, "unsupported field type");
    }
    static void fill(FieldDesc& d) {
        d.kind = kind();
        if constexpr (IsRef<M>::value) {
            using C = typename IsRef<M>::Target;
            // A GameObject reference is the object itself, so only component references need a
            // finder.
            if constexpr (!std::is_same_v<C, GameObject>)
                d.findComponent = [](GameObject* o) -> Component* { return o ? o->GetComponent<C>() : nullptr; };
        } else if constexpr (IsShared<M>::value) {
            using A = typename IsShared<M>::Target;
            d.refTypeName = assetTypeName<A>();
            // Null is accepted, since an asset field may be empty.
            d.acceptsAsset = [](const Object* o) { return !o || dynamic_cast<const A*>(o); };
        } else if constexpr (IsVector<M>::value) {
            FieldDesc e;
            // Describes the element type by recursion and lifts the result into the list's
            // descriptor. A std::vector<std::shared_ptr<A>> ends up with kind List, elementKind
            // Asset and the asset check for A.
            FieldTraits<typename IsVector<M>::Element>::fill(e);
            d.elementKind = e.kind;
            d.findComponent = e.findComponent;
            d.acceptsAsset = e.acceptsAsset;
            d.refTypeName = e.refTypeName;
        }
    }
    // Integers and enums both travel as int64_t and floats as double, which holds a float exactly,
    // so toValue followed by fromValue restores them.
    static FieldValue toValue(const M& m) {
        FieldValue v;
        v.kind = kind();
        if constexpr (std::is_same_v<M, bool>) v.b = m;
        else if constexpr (std::is_integral_v<M>) v.i = static_cast<int64_t>(m);
        else if constexpr (std::is_enum_v<M>) v.i = static_cast<int64_t>(m);
        else if constexpr (std::is_floating_point_v<M>) v.f = m;
        else if constexpr (std::is_same_v<M, std::string>) v.s = m;
        else if constexpr (std::is_same_v<M, Vec2>) v.v = {m.x, m.y, 0, 0};
        else if constexpr (std::is_same_v<M, Vec3>) v.v = {m.x, m.y, m.z, 0};
        else if constexpr (std::is_same_v<M, Vec4>) v.v = m;
        else if constexpr (std::is_same_v<M, Quat>) v.v = {m.x, m.y, m.z, m.w};
        else if constexpr (std::is_same_v<M, Color>) v.v = {m.r, m.g, m.b, m.a};
        else if constexpr (std::is_same_v<M, Rect>) v.v = {m.x, m.y, m.width, m.height};
        else if constexpr (IsRef<M>::value) {
            // get() reads a destroyed or freed target as null, so a dead reference is carried on
            // as an empty one.
            if constexpr (std::is_same_v<typename IsRef<M>::Target, GameObject>) v.object = m.get();
            else v.component = m.get();
        } else if constexpr (IsShared<M>::value) v.asset = m;
        else if constexpr (IsVector<M>::value) {
            // Each element becomes a complete FieldValue with its own kind, which makes nested
            // lists work.
            for (const auto& e : m) v.list.push_back(FieldTraits<typename IsVector<M>::Element>::toValue(e));
        }
        return v;
    }
    // Reads the member that belongs to M and ignores v.kind, so the caller has to convert
    // beforehand: the integer 3 held in v.i, written to a float field, reads v.f and stores 0.
    static void fromValue(M& m, const FieldValue& v) {
        if constexpr (std::is_same_v<M, bool>) m = v.b;
        else if constexpr (std::is_integral_v<M>) m = static_cast<M>(v.i);
        else if constexpr (std::is_enum_v<M>) m = static_cast<M>(v.i);
        else if constexpr (std::is_floating_point_v<M>) m = static_cast<M>(v.f);
        else if constexpr (std::is_same_v<M, std::string>) m = v.s;
        else if constexpr (std::is_same_v<M, Vec2>) m = {v.v.x, v.v.y};
        else if constexpr (std::is_same_v<M, Vec3>) m = {v.v.x, v.v.y, v.v.z};
        else if constexpr (std::is_same_v<M, Vec4>) m = v.v;
        else if constexpr (std::is_same_v<M, Quat>) m = {v.v.x, v.v.y, v.v.z, v.v.w};
        else if constexpr (std::is_same_v<M, Color>) m = {v.v.x, v.v.y, v.v.z, v.v.w};
        else if constexpr (std::is_same_v<M, Rect>) m = {v.v.x, v.v.y, v.v.z, v.v.w};
        else if constexpr (IsRef<M>::value) {
            using Target = typename IsRef<M>::Target;
            // A component of another class fails the dynamic_cast and leaves the reference null.
            if constexpr (std::is_same_v<Target, GameObject>) m = Ref<GameObject>(v.object);
            else m = Ref<Target>(dynamic_cast<Target*>(v.component));
        } else if constexpr (IsShared<M>::value) {
            // An asset of the wrong type gives an empty pointer here without a message;
            // acceptsAsset lets the caller find out first.
            m = std::dynamic_pointer_cast<typename IsShared<M>::Target>(v.asset);
        } else if constexpr (IsVector<M>::value) {
            // The old contents are replaced, not merged: an empty list value empties the field.
            m.clear();
            for (const auto& e : v.list) {
                typename IsVector<M>::Element x{};
                FieldTraits<typename IsVector<M>::Element>::fromValue(x, e);
                m.push_back(std::move(x));
            }
        }
    }
};

}  // namespace detail

class ComponentRegistry {
public:
    // Adds fields straight to the stored entry, so each call takes effect at once and there is no
    // closing step. The calls return the builder for chaining.
    template <class T>
    class Builder {
    public:
        explicit Builder(ComponentType* t) : type_(t) {}
        template <class M>
        Builder& field(const std::string& name, M T::*member) {
            FieldDesc d;
            d.name = name;
            detail::FieldTraits<M>::fill(d);
            // The member pointer is captured by value, so the descriptor stays usable after the
            // builder is gone.
            d.set = [member](Component& c, const FieldValue& v) {
                detail::FieldTraits<M>::fromValue(static_cast<T&>(c).*member, v);
            };
            d.get = [member](const Component& c) {
                return detail::FieldTraits<M>::toValue(static_cast<const T&>(c).*member);
            };
            replace(std::move(d));
            return *this;
        }
        // A field reached through accessors (for values that are computed or need a side effect).
        template <class M>
        Builder& property(const std::string& name, M (T::*getter)() const, void (T::*setter)(M)) {
            FieldDesc d;
            d.name = name;
            // Accessors may use const references; decay strips them, so a property of type const
            // std::string& is treated as a String.
            detail::FieldTraits<std::decay_t<M>>::fill(d);
            d.set = [setter](Component& c, const FieldValue& v) {
                // The value is first built in a local of the plain type and then handed to the
                // setter, so the setter's side effects run as they would for any other caller.
                std::decay_t<M> m{};
                detail::FieldTraits<std::decay_t<M>>::fromValue(m, v);
                (static_cast<T&>(c).*setter)(m);
            };
            d.get = [getter](const Component& c) {
                return detail::FieldTraits<std::decay_t<M>>::toValue((static_cast<const T&>(c).*getter)());
            };
            replace(std::move(d));
            return *this;
        }
        template <class Base>
        Builder& inherit() {
            // The copied setters cast to Base, which is valid for T only because T derives from
            // it.
            static_assert(std::is_base_of_v<Base, T>);
            // Copies the fields that Base has now; later additions to Base do not reach T. A Base
            // that is not registered adds nothing. Fields with the same name are overwritten, so
            // call inherit before the fields that T redefines.
            if (const ComponentType* b = ComponentRegistry::findByType(typeid(Base)))
                for (const auto& f : b->fields) replace(f);
            return *this;
        }

    private:
        // Field names stay unique within a type. A repeated name takes over the old position, so
        // registering a type again neither duplicates its fields nor changes their order.
        void replace(FieldDesc d) {
            for (auto& f : type_->fields)
                if (f.name == d.name) {
                    f = std::move(d);
                    return;
                }
            type_->fields.push_back(std::move(d));
        }
        // Points into the registry, which owns the entry.
        ComponentType* type_;
    };

    // Registers (or re-registers) T under `name`. Registering twice keeps one entry.
    template <class T>
    static Builder<T> add(const std::string& name) {
        static_assert(std::is_base_of_v<Component, T>);
        // Created through make_shared because Ref relies on shared_from_this. T needs a default
        // constructor.
        ComponentType* t = addType(name, typeid(T), [] { return std::make_shared<T>(); });
        return Builder<T>(t);
    }
    // Registers T without a way to create it from a document (an abstract base with fields).
    template <class T>
    static Builder<T> addAbstract(const std::string& name) {
        // The null function leaves `create` empty, while the fields can still be looked up and
        // inherited.
        ComponentType* t = addType(name, typeid(T), nullptr);
        return Builder<T>(t);
    }

    static const ComponentType* find(const std::string& name);
    static const ComponentType* findByType(std::type_index type);
    // typeid on a reference gives the object's actual class, so a subclass that was not registered
    // itself returns null even if its base was.
    static const ComponentType* typeOf(const Component& c) { return findByType(typeid(c)); }
    static std::vector<std::string> names();

private:
    static ComponentType* addType(const std::string& name, std::type_index type,
                                  std::function<std::shared_ptr<Component>()> create);
};

// Registers the components of engine/core (Transform). Other modules have their own register functions.
void registerCoreComponents();

}  // namespace eng
