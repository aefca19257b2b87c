#pragma once
// The interface's building blocks, for the screens laid out by code: rectangles pinned to an
// anchor, images, localised labels, canvas groups, and the game's worn plate controls (a button,
// an on/off toggle, a slider, a row of choices). Laid out for a 1280x720 reference screen.

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"

namespace gk {
class Button;
class Canvas;
class CanvasGroup;
class Slider;
class Toggle;
class UiImage;
}  // namespace gk

namespace gk::content {

// Where an element goes: the point of its parent it is pinned to (also its own pivot), its
// offset from there and its size, in canvas units.
struct Place {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f, 100.0f};
};

struct UiInk {
    Color ink{0.93f, 0.86f, 0.72f, 1.0f};   // texts and marks
    Color dim{0.08f, 0.07f, 0.06f, 0.72f};  // plates
    Color lit{1.0f, 0.72f, 0.36f, 1.0f};    // a chosen control
};

class UiBuilder {
public:
    explicit UiBuilder(Engine& engine, UiInk ink = {}) : engine(engine), ink(ink) {}

    // A canvas over the whole screen, drawn in that order among the canvases.
    SceneObject& Canvas(std::string name, int sortingOrder = 0);
    SceneObject& Rect(std::string name, Transform* parent, Place place);
    SceneObject& Stretched(std::string name, Transform* parent);
    UiImage& Image(std::string name, Transform* parent, Place place, Color color,
                   std::string sprite = {});
    // A label showing the term's translation (none: the text is set by code).
    Text& Label(std::string name, Transform* parent, Place place, std::string term, int fontSize,
                TextAnchor alignment = TextAnchor::MiddleCenter);
    Text& Label(std::string name, Transform* parent, Place place, std::string term, int fontSize,
                TextAnchor alignment, Color color);
    CanvasGroup& Group(SceneObject& object, float alpha, bool active);
    // A screen over the whole canvas: a dark veil that takes the touches under it.
    SceneObject& Screen(std::string name, Transform* parent, float veilAlpha = 0.86f);
    // A plate with its caption.
    Button& Control(std::string name, Transform* parent, Place place, std::string term,
                    int fontSize = 26);
    // An on/off switch: a plate, a box with a tick when on, and its caption beside it.
    Toggle& Switch(std::string name, Transform* parent, Place place, std::string term, bool on,
                   std::function<void(bool)> changed);
    // A bar from 0 to 1 with its fill and handle, and its caption above it.
    Slider& Bar(std::string name, Transform* parent, Place place, std::string term, float value,
                std::function<void(float)> changed, int steps = 0);
    // A row of choices: the chosen one lit; a press chooses.
    struct Choice {
        std::string name;
        std::string term;     // localised caption
        std::string caption;  // or a fixed one (a language's own name)
    };
    std::vector<Button*> Choices(std::string name, Transform* parent, Place place,
                                 std::vector<Choice> choices, int chosen,
                                 std::function<void(int)> chose);

    Engine& engine;
    UiInk ink;
};

}  // namespace gk::content
