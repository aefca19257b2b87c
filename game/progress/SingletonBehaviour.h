#pragma once
// SingletonBehaviour<T>: the base of the game's single-instance components (PlayerPreferences,
// the night's Game, AdsController).
//
// Instance finds the registered object on demand and never creates one:
// - while none is registered and the type has not been destroyed or quit, every call searches
//   the loaded scenes for an active, enabled component of type T and keeps what it finds;
// - once the registered object is destroyed (or the app quits), it answers none without
//   searching, until another object of the type registers itself in its own Awake.
// A second object created while one is registered is neither registered nor removed.
//
// The search needs the engine the scenes live in. Each singleton's Awake points the search at
// its own engine; the app sets it once at start so a lookup before any creation searches too.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"

namespace gk {

class SingletonSearch {
public:
    static void SetEngine(Engine* engine) {
        searchEngine = engine;
        searchEngineLifetime = engine ? engine->Lifetime() : std::weak_ptr<const void>();
    }
    // The engine set last, or null once it has been destroyed.
    [[nodiscard]] static Engine* GetEngine() {
        return searchEngineLifetime.expired() ? nullptr : searchEngine;
    }

private:
    static inline Engine* searchEngine = nullptr;
    static inline std::weak_ptr<const void> searchEngineLifetime;
};

// Base is the component class the singleton derives from (a link interface, or Component).
template <class T, class Base = Component>
class SingletonBehaviour : public Base {
public:
    [[nodiscard]] static T* Instance() {
        if (!_instance && !_isQuit) {
            if (Engine* engine = SingletonSearch::GetEngine())
                _instance = engine->scene.FindObjectOfType<T>();
        }
        return _instance.Get();
    }
    [[nodiscard]] static bool IsCreated() { return static_cast<bool>(_instance); }

    // A new engine (a test, a fresh app): nothing registered, nothing quit.
    static void Forget() {
        _instance = nullptr;
        _isQuit = false;
    }

    void Awake() override {
        SingletonSearch::SetEngine(&this->GetEngine());
        if (IsCreated()) return;
        _isQuit = false;
        _instance = Instance();
    }
    void OnDestroy() override {
        _isQuit = true;
        _instance = nullptr;
    }
    void OnApplicationQuit() override { _isQuit = true; }

private:
    // A handle, so that an instance destroyed with its engine (no destroy step ran) reads null.
    static inline Handle<T> _instance;
    static inline bool _isQuit = false;
};

}  // namespace gk
