#pragma once
// Events the game's components raise and bind.
//
// Event<Args...>: a multicast event. Subscribers are (object, method) pairs, or a key plus a
// function; subscribing the same pair twice calls it twice and unsubscribing removes one entry
// (the last one added). Invoke walks a snapshot of the list taken when it starts, so a subscriber
// added during the call is not called and one removed during the call still is, unless its object
// has been destroyed, which a Ref notices. Copying a component copies no subscriptions.
//
// CallbackList<Args...>: a scene-bound callback list (a button's click list, a trigger's entries).
// Persistent entries are set by scene builders as (target, method name, call); they are copied by
// Instantiate with the target remapped into the copy, and can be found by method name (scripts
// "call a bound operation by name"). Runtime listeners are plain functions added by code; copies
// drop them. RemoveAllListeners removes runtime listeners only, as the interface toolkit expects.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/object.h"

namespace td {

namespace detail {
// Identity of a member function pointer, so (object, method) can be compared.
struct MethodKey {
    unsigned char bytes[2 * sizeof(void*)] = {};
    template <class M>
    static MethodKey Of(M method) {
        static_assert(sizeof(M) <= sizeof(bytes));
        MethodKey k;
        std::memcpy(k.bytes, &method, sizeof(M));
        return k;
    }
    bool operator==(const MethodKey& o) const { return std::memcmp(bytes, o.bytes, sizeof(bytes)) == 0; }
};

// A list shared with running calls is copied before it changes: each call walks the list as it
// was when the call started, and a call allocates nothing.
template <class V>
V& Unshared(std::shared_ptr<V>& list) {
    if (!list)
        list = std::make_shared<V>();
    else if (list.use_count() > 1)
        list = std::make_shared<V>(*list);
    return *list;
}
template <class V>
std::shared_ptr<V> Copied(const std::shared_ptr<V>& list) {
    return list ? std::make_shared<V>(*list) : nullptr;
}
}  // namespace detail

template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    template <class T>
    void Subscribe(T* target, void (T::*method)(Args...)) {
        Entries().push_back(Entry{Ref<Object>(target), target, detail::MethodKey::Of(method),
                                  [target, method](Args... a) { (target->*method)(a...); }});
    }
    template <class T>
    void Unsubscribe(T* target, void (T::*method)(Args...)) {
        Remove(target, detail::MethodKey::Of(method));
    }
    // A free-form subscriber identified by `key` (any address the caller owns).
    void Subscribe(const void* key, std::function<void(Args...)> fn) {
        Entries().push_back(Entry{Ref<Object>(), key, detail::MethodKey{}, std::move(fn)});
    }
    void Unsubscribe(const void* key) { Remove(key, detail::MethodKey{}); }

    void Invoke(Args... args) const {
        const std::shared_ptr<std::vector<Entry>> snapshot = entries_;  // shared, not copied
        if (!snapshot) return;
        for (const Entry& e : *snapshot) {
            if (e.owned && !e.owner) continue;  // its object is gone
            e.fn(args...);
        }
    }
    size_t Count() const { return entries_ ? entries_->size() : 0; }
    void Clear() { entries_.reset(); }

private:
    struct Entry {
        Entry(Ref<Object> o, const void* k, detail::MethodKey m, std::function<void(Args...)> f)
            : owner(std::move(o)), owned(static_cast<bool>(owner)), key(k), method(m), fn(std::move(f)) {}
        Ref<Object> owner;
        bool owned;
        const void* key;
        detail::MethodKey method;
        std::function<void(Args...)> fn;
    };
    void Remove(const void* key, const detail::MethodKey& method) {
        if (!entries_) return;
        std::vector<Entry>& entries = Entries();
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (it->key == key && it->method == method) {
                entries.erase(std::next(it).base());
                return;
            }
        }
    }
    std::vector<Entry>& Entries() { return detail::Unshared(entries_); }
    // Copied on write: a running Invoke keeps the list it started with, and calling allocates nothing.
    std::shared_ptr<std::vector<Entry>> entries_;
};

template <class... Args>
class CallbackList {
public:
    CallbackList() = default;
    // A copy's entries are copies of their own (their targets are remapped by Instantiate).
    CallbackList(const CallbackList& o) : persistent_(detail::Copied(o.persistent_)) {}
    CallbackList& operator=(const CallbackList& o) {
        persistent_ = detail::Copied(o.persistent_);
        runtime_.reset();
        return *this;
    }

    // A scene-bound entry: `call` receives the (possibly remapped) target.
    template <class T>
    void AddPersistent(T* target, std::string methodName, std::function<void(T&, Args...)> call) {
        detail::Unshared(persistent_)
            .push_back(Persistent{
                Ref<Object>(target), std::move(methodName),
                [call = std::move(call)](Object& o, Args... a) { call(static_cast<T&>(o), a...); }});
    }
    // Binds a method that takes the list's arguments: list.Bind(gm, "OnRestart", &GameManager::OnRestart).
    template <class T>
    void Bind(T* target, std::string methodName, void (T::*method)(Args...)) {
        AddPersistent<T>(target, std::move(methodName), [method](T& t, Args... a) { (t.*method)(a...); });
    }
    void AddListener(std::function<void(Args...)> fn) { detail::Unshared(runtime_).push_back(std::move(fn)); }
    void RemoveAllListeners() { runtime_.reset(); }
    void ClearPersistent() { persistent_.reset(); }

    void Invoke(Args... args) const {
        const auto persistent = persistent_;  // shared, not copied
        const auto runtime = runtime_;
        if (persistent) {
            for (const Persistent& p : *persistent) {
                if (Object* o = p.target.get()) p.call(*o, args...);
            }
        }
        if (runtime) {
            for (const auto& fn : *runtime) fn(args...);
        }
    }

    // The method names of the scene-bound entries, in order.
    std::vector<std::string> PersistentMethodNames() const {
        std::vector<std::string> names;
        if (persistent_) {
            for (const Persistent& p : *persistent_) names.push_back(p.methodName);
        }
        return names;
    }
    // Calls the scene-bound entries bound under `methodName`; false when there is none.
    bool InvokePersistent(const std::string& methodName, Args... args) const {
        bool found = false;
        const auto persistent = persistent_;
        if (!persistent) return false;
        for (const Persistent& p : *persistent) {
            if (p.methodName != methodName) continue;
            found = true;
            if (Object* o = p.target.get()) p.call(*o, args...);
        }
        return found;
    }
    size_t PersistentCount() const { return persistent_ ? persistent_->size() : 0; }
    size_t RuntimeCount() const { return runtime_ ? runtime_->size() : 0; }

private:
    struct Persistent {
        Ref<Object> target;
        std::string methodName;
        std::function<void(Object&, Args...)> call;
    };
    // Copied on write, as an Event's entries.
    std::shared_ptr<std::vector<Persistent>> persistent_;
    std::shared_ptr<std::vector<std::function<void(Args...)>>> runtime_;
};

}  // namespace td
