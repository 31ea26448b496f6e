#pragma once
// Base of everything a script may keep a reference to: scene objects, components, textures, sprites,
// clips. Such things are always owned through std::shared_ptr; scripts keep them through Ref<T>,
// a checked handle that reads as null once the thing was destroyed (or freed).
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace eng {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    int64_t instanceId() const { return id_; }
    bool destroyed() const { return destroyed_; }

    // Destroys an asset-like object at once (textures, sprites, clips). Scene objects and components
    // go through World::Destroy, which defers to the end of the frame. Destroying twice is harmless.
    static void DestroyAsset(Object* o) {
        if (o) o->destroyed_ = true;
    }

protected:
    friend class World;
    void markDestroyed() { destroyed_ = true; }

private:
    std::string name_;
    int64_t id_;
    bool destroyed_ = false;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) ptr_ = std::static_pointer_cast<Object>(static_cast<Object*>(p)->shared_from_this());
        raw_ = p;
    }
    Ref(const std::shared_ptr<T>& p) : Ref(p.get()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    // Null when empty, freed or destroyed.
    T* get() const {
        if (!raw_) return nullptr;
        auto locked = ptr_.lock();
        if (!locked || locked->destroyed()) return nullptr;
        return raw_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_.reset();
        raw_ = nullptr;
    }
    // The pointer as stored, even if destroyed: for identity comparisons only.
    T* unchecked() const { return raw_; }

private:
    std::weak_ptr<Object> ptr_;
    T* raw_ = nullptr;
};

// Creates an engine object owned by a shared_ptr (required by Ref).
template <class T, class... Args>
std::shared_ptr<T> makeObject(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace eng
