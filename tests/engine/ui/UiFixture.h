/*
 * Builds a platform, an engine, a UiSystem on that engine and one canvas for each test, then
 * drives them one frame at a time. The Make helpers build on one another, from bare rect to image
 * to button, so a button and its image share one object. Touch runs a frame after its event, so a
 * test can check the result as soon as it returns.
 */
#pragma once
// A headless engine with a UI system and a screen-filling canvas, and helpers to lay out
// controls and touch them through the engine's input queue.

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace gk::test {

class UiTest : public ::testing::Test {
protected:
    explicit UiTest(glm::ivec2 screen = {1280, 720}, DeviceType device = DeviceType::Phone) {
        HeadlessOptions options;
        options.screenSize = screen;
        options.device = device;
        auto owned = std::make_unique<HeadlessPlatform>(options);
        // Taken before the move below, which hands the platform to the engine and leaves owned
        // empty.
        platform = owned.get();
        engine = std::make_unique<Engine>(std::move(owned));
        ui = std::make_unique<UiSystem>(*engine);
        canvas = &MakeCanvas("Canvas");
    }
    // The UI system was built on the engine, so it goes first. The order of the members would give
    // the same result.
    ~UiTest() override { ui.reset(); }

    Canvas& MakeCanvas(const char* name, int sortingOrder = 0) {
        SceneObject& object = engine->CreateObject(name);
        object.AddComponent<RectTransform>();
        Canvas& made = object.AddComponent<Canvas>();
        // The same as the default screen, so there a canvas unit is one pixel and tests can use
        // the same numbers for rects and touches.
        made.referenceResolution = {1280.0f, 720.0f};
        made.sortingOrder = sortingOrder;
        return made;
    }
    // An element pinned at the bottom left of its parent: pivot at its own bottom left.
    RectTransform& MakeRect(const char* name, Component& parent, glm::vec2 position,
                            glm::vec2 size) {
        SceneObject& object = engine->CreateObject(name, &parent.GetTransform());
        RectTransform& rect = object.AddComponent<RectTransform>();
        // With both anchors on one point, sizeDelta is the whole size and not an amount added to
        // the parent's.
        rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 0.0f};
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return rect;
    }
    UiImage& MakeImage(const char* name, Component& parent, glm::vec2 position, glm::vec2 size) {
        return MakeRect(name, parent, position, size).GetGameObject().AddComponent<UiImage>();
    }
    Button& MakeButton(const char* name, Component& parent, glm::vec2 position, glm::vec2 size) {
        UiImage& image = MakeImage(name, parent, position, size);
        return image.GetGameObject().AddComponent<Button>();
    }

    // Takes mouse events too. Events that must share a frame have to be enqueued by hand.
    void Touch(InputEventType type, glm::vec2 at, int finger = 0) {
        engine->input.Enqueue({type, at, finger});
        engine->RunFrame();
    }
    void Tap(glm::vec2 at) {
        Touch(InputEventType::TouchDown, at);
        Touch(InputEventType::TouchUp, at);
    }

    HeadlessPlatform* platform = nullptr;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<UiSystem> ui;
    Canvas* canvas = nullptr;
};

// Counts a button's events.
struct Clicks {
    // The listeners hold this, so a Clicks must not be copied or moved, and must live for as long
    // as the button can raise events.
    explicit Clicks(Button& button) {
        button.onPress.AddListener([this] { ++presses; });
        button.onRelease.AddListener([this] { ++releases; });
        button.onClick.AddListener([this] { ++clicks; });
    }
    int presses = 0;
    int releases = 0;
    int clicks = 0;
};

}  // namespace gk::test
