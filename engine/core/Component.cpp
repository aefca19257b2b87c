/*
 * Passes a component's requests on to the Engine, which it reaches through its scene object. That
 * pointer starts out null, so none of these calls may be made from a component's constructor.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace gk {

std::string TypeName(const Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    // If demangling fails, the raw name is used, so there is still something to log.
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Keeps what follows the last "::", so gk::Door becomes Door.
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

Transform& Component::GetTransform() const {
    return object->GetTransform();
}

Engine& Component::GetEngine() const {
    return object->GetEngine();
}

void Component::SetEnabled(bool value) {
    // Setting the same value again does not reach the engine.
    if (enabled == value) return;
    enabled = value;
    GetEngine().RefreshComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return StartRoutine({}, std::move(routine));
}

RoutineHandle Component::StartRoutine(std::string_view name, Routine routine) {
    return GetEngine().routines.Start(*this, name, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    GetEngine().routines.Stop(handle);
}

void Component::StopRoutine(std::string_view name) {
    GetEngine().routines.StopNamed(*this, name);
}

void Component::StopAllRoutines() {
    GetEngine().routines.StopAll(*this);
}

void Component::Destroy(SceneObject& target, float delay) const {
    GetEngine().Destroy(target, delay);
}

void Component::Destroy(Component& target, float delay) const {
    GetEngine().Destroy(target, delay);
}

}  // namespace gk
