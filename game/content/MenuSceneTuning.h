#pragma once
// Every value the menu scene chooses for itself: the gallery behind the screens, its torches and
// wind, its sounds, the story intro's pacing and the screens' colours.

#include <array>

#include <glm/glm.hpp>

#include "engine/math/Color.h"
#include "game/content/NightSceneTuning.h"

namespace gk::content {

struct MenuSceneTuning {
    // The mine's materials, flames, fog and light, as the night has them.
    NightSceneTuning mine;

    // A gallery running away from the view, its torches on the walls to the right of the screens.
    glm::vec3 cameraAt{0.1f, 1.6f, 0.4f};
    // Turned a little to the left wall, so the gallery runs off right of the menu's buttons.
    glm::vec3 cameraLookAt{-0.75f, 1.3f, 12.0f};
    float cameraFieldOfView = 56.0f;
    float galleryRadius = 2.1f;
    float galleryLength = 19.0f;
    float gallerySpacing = 2.4f;  // between its timber frames
    std::array<glm::vec3, 2> torchAt{glm::vec3{1.62f, 1.5f, 4.4f}, glm::vec3{-1.6f, 1.5f, 9.6f}};
    // A little more of the cold ambient than the night's: the gallery's walls show beyond the
    // torches' reach, and the fog closes it off further down.
    Color ambientLight{0.06f, 0.07f, 0.11f, 1.0f};
    float fogStartDistance = 5.0f;
    float fogEndDistance = 26.0f;
    // Where the eyes in the dark look out from: deep in the gallery, past the torches; and how
    // long the spawner waits between its tries (sooner than in a night: the menu is short).
    glm::vec3 eyesZoneCentre{0.6f, 1.3f, 12.8f};
    glm::vec3 eyesZoneSize{2.0f, 0.8f, 1.4f};
    // Seen from that far the night's eyes would be a few pixels: these are a larger creature's.
    float eyesScale = 2.0f;
    float eyesTimeoutMin = 2.0f;
    float eyesTimeoutMax = 6.0f;

    // The menu's gusts come more often than a night's, and only dim the torches.
    float windTimeoutMin = 7.0f;
    float windTimeoutMax = 16.0f;
    float windDuration = 3.0f;

    float musicVolume = 0.7f;
    float torchVolume = 0.55f;
    float draughtVolume = 0.2f;
    float typingVolume = 0.35f;
    float letterPause = 0.05f;  // seconds between two characters of the intro's lines

    Color ink{0.93f, 0.86f, 0.72f, 1.0f};
    Color dim{0.08f, 0.07f, 0.06f, 0.78f};
    Color lit{1.0f, 0.72f, 0.36f, 1.0f};
    Color title{1.0f, 0.78f, 0.45f, 1.0f};
    Color warning{1.0f, 0.42f, 0.3f, 1.0f};
};

}  // namespace gk::content
