#pragma once
// Objects and references.
//
// Object is the base of everything the engine owns on the game's behalf (game objects and their
// components). The engine owns them; the game holds references. A Ref<T> is a weak handle: it
// reads as null once its target has been destroyed, so "test the field before use" is a null
// check. Refs are what components store to point at other objects; a raw pointer must not be kept
// across frames. Inside a hierarchy copied by Instantiate, every Ref (also inside containers and
// nested structs of a component) that pointed into the original points to the copy.
#include <cstdint>
#include <memory>
#include <type_traits>

namespace td {

class Object;

// Shared between an object and every Ref to it; `object` becomes null when it is destroyed.
struct ObjectSlot {
    Object* object = nullptr;
};

class Object {
public:
    Object();
    // A copy is a new object: it gets its own identity, never the original's.
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    uint64_t GetInstanceID() const { return instanceId_; }
    const std::shared_ptr<ObjectSlot>& Slot() const { return slot_; }

private:
    std::shared_ptr<ObjectSlot> slot_;
    uint64_t instanceId_;
};

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* o) : slot_(o ? o->Slot() : nullptr) {}
    RefBase(const RefBase& o);
    RefBase(RefBase&& o) noexcept;
    RefBase& operator=(const RefBase& o) = default;
    RefBase& operator=(RefBase&& o) noexcept = default;
    ~RefBase();

    Object* GetObject() const { return slot_ ? slot_->object : nullptr; }
    // The identity of the target, even after it is gone (for maps and comparisons).
    const ObjectSlot* Identity() const { return slot_.get(); }

protected:
    std::shared_ptr<ObjectSlot> slot_;
    friend class InstantiateRemap;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& o) : RefBase(o.get()) {}

    T* get() const {
        Object* o = GetObject();
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return GetObject() != nullptr; }
    operator T*() const { return get(); }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
};

}  // namespace td
