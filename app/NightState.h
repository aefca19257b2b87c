#pragma once
// The night as the automation sees it: the night controller's fields on a state line, and where
// on the screen a named object stands so a script can tap it without pixel coordinates.

#include <string>
#include <string_view>
#include <variant>

#include <glm/glm.hpp>

#include "engine/core/Json.h"

namespace gk {

class Engine;

// "room", "extraRoom", "isGame", "isPaused", "isEnd", "isWin", "oxygen", "power", "fanPower",
// "isEngineOverloaded", "fuelStock", "torches" (fuel, capacity, lit for each of the four),
// "night" (1..5) and "scenery"; nothing when no night is loaded.
void WriteNightFields(JsonWriter& json);

class SceneObject;

// The active object of that name that a script means: one on the tappable layer first, else the
// first made; null when there is none.
[[nodiscard]] const SceneObject* FindScriptObject(const Engine& engine, std::string_view name);

// The screen point of the centre of that object (of its collider when it has one), through the
// main camera; or what is wrong.
[[nodiscard]] std::variant<glm::vec2, std::string> ObjectScreenPoint(Engine& engine,
                                                                     std::string_view name);

}  // namespace gk
