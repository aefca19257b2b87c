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

// The screen point of the centre of the active object of that name (one on the tappable layer
// first; the centre of its collider when it has one), through the main camera; or what is wrong.
[[nodiscard]] std::variant<glm::vec2, std::string> ObjectScreenPoint(Engine& engine,
                                                                     std::string_view name);

}  // namespace gk
