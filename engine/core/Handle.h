#pragma once
// Handles: non-owning references to scene objects and components that read as null once
// their target has been destroyed. Nothing outside a scene ever holds a raw pointer that
// could dangle; components keep handles to each other.

#include <memory>
#include <type_traits>

#include "engine/core/Assert.h"

namespace gk {

class EngineObject;

// Shared between an object and every handle to it; the object clears it when it dies.
struct Lifeline {
    EngineObject* target = nullptr;
};

// Base of everything a handle can point at (scene objects and components).
class EngineObject {
public:
    EngineObject() : lifeline(std::make_shared<Lifeline>(Lifeline{this})) {}
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;
    ~EngineObject() { lifeline->target = nullptr; }

protected:
    // Called when a destroy is carried out: handles read null from here on.
    void Sever() { lifeline->target = nullptr; }

private:
    template <class T>
    friend class Handle;
    std::shared_ptr<Lifeline> lifeline;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target) lifeline = static_cast<const EngineObject*>(target)->lifeline;
    }
    Handle(T& target) : Handle(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : lifeline(other.lifeline) {}

    [[nodiscard]] T* Get() const {
        if (!lifeline || !lifeline->target) return nullptr;
        return static_cast<T*>(lifeline->target);
    }
    [[nodiscard]] explicit operator bool() const { return Get() != nullptr; }
    // Reaching through a handle whose target is gone (or was never set) is a programming error:
    // check the handle first where the target may be missing.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    void Reset() { lifeline.reset(); }

    // Two handles are equal when they point at the same live target (or both read null).
    template <class U>
    bool operator==(const Handle<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    template <class U>
    friend class Handle;
    T* Checked() const {
        T* target = Get();
        GK_ASSERT(target != nullptr, "a handle to a missing or destroyed object was dereferenced");
        return target;
    }
    std::shared_ptr<Lifeline> lifeline;
};

}  // namespace gk
