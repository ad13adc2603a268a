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
}  // namespace detail

template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    template <class T>
    void Subscribe(T* target, void (T::*method)(Args...)) {
        entries_.push_back(Entry{Ref<Object>(target), target, detail::MethodKey::Of(method),
                                 [target, method](Args... a) { (target->*method)(a...); }});
    }
    template <class T>
    void Unsubscribe(T* target, void (T::*method)(Args...)) {
        Remove(target, detail::MethodKey::Of(method));
    }
    // A free-form subscriber identified by `key` (any address the caller owns).
    void Subscribe(const void* key, std::function<void(Args...)> fn) {
        entries_.push_back(Entry{Ref<Object>(), key, detail::MethodKey{}, std::move(fn)});
    }
    void Unsubscribe(const void* key) { Remove(key, detail::MethodKey{}); }

    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (e.owned && !e.owner) continue;  // its object is gone
            e.fn(args...);
        }
    }
    size_t Count() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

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
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->key == key && it->method == method) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }
    std::vector<Entry> entries_;
};

template <class... Args>
class CallbackList {
public:
    CallbackList() = default;
    CallbackList(const CallbackList& o) : persistent_(o.persistent_) {}
    CallbackList& operator=(const CallbackList& o) {
        persistent_ = o.persistent_;
        runtime_.clear();
        return *this;
    }

    // A scene-bound entry: `call` receives the (possibly remapped) target.
    template <class T>
    void AddPersistent(T* target, std::string methodName, std::function<void(T&, Args...)> call) {
        persistent_.push_back(Persistent{Ref<Object>(target), std::move(methodName),
                                         [call = std::move(call)](Object& o, Args... a) {
                                             call(static_cast<T&>(o), a...);
                                         }});
    }
    // Binds a method that takes the list's arguments: list.Bind(gm, "OnRestart", &GameManager::OnRestart).
    template <class T>
    void Bind(T* target, std::string methodName, void (T::*method)(Args...)) {
        AddPersistent<T>(target, std::move(methodName), [method](T& t, Args... a) { (t.*method)(a...); });
    }
    void AddListener(std::function<void(Args...)> fn) { runtime_.push_back(std::move(fn)); }
    void RemoveAllListeners() { runtime_.clear(); }
    void ClearPersistent() { persistent_.clear(); }

    void Invoke(Args... args) const {
        const auto persistent = persistent_;
        const auto runtime = runtime_;
        for (const Persistent& p : persistent) {
            if (Object* o = p.target.get()) p.call(*o, args...);
        }
        for (const auto& fn : runtime) fn(args...);
    }

    // The method names of the scene-bound entries, in order.
    std::vector<std::string> PersistentMethodNames() const {
        std::vector<std::string> names;
        for (const Persistent& p : persistent_) names.push_back(p.methodName);
        return names;
    }
    // Calls the scene-bound entries bound under `methodName`; false when there is none.
    bool InvokePersistent(const std::string& methodName, Args... args) const {
        bool found = false;
        const auto persistent = persistent_;
        for (const Persistent& p : persistent) {
            if (p.methodName != methodName) continue;
            found = true;
            if (Object* o = p.target.get()) p.call(*o, args...);
        }
        return found;
    }
    size_t PersistentCount() const { return persistent_.size(); }
    size_t RuntimeCount() const { return runtime_.size(); }

private:
    struct Persistent {
        Ref<Object> target;
        std::string methodName;
        std::function<void(Object&, Args...)> call;
    };
    std::vector<Persistent> persistent_;
    std::vector<std::function<void(Args...)>> runtime_;
};

}  // namespace td
