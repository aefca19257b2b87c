#pragma once
// Every value the night scene chooses for itself, in one place: the mine's layout, its light and
// fog, the torches' flames, the gauges' segment counts and the seeds of its generators.

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/math/Color.h"

namespace gk::content {

struct NightSceneTuning {
    // The blue-black of the mine: fog from a few metres on, and a faint cold ambient so that
    // rock outside any torch's reach is only just there.
    Color fogColor{0.012f, 0.018f, 0.035f, 1.0f};
    float fogStartDistance = 6.0f;
    float fogEndDistance = 34.0f;
    Color ambientLight{0.045f, 0.055f, 0.09f, 1.0f};
    float cameraFieldOfView = 58.0f;
    float cameraNarrowestAspect = 16.0f / 9.0f;
    float cameraNear = 0.05f;
    float cameraFar = 80.0f;

    // Hub: a chamber from hubBack (the wall with the four tunnel mouths) to hubFront (the wall of
    // the dig tunnel), hubHalfWidth to each side, hubHeight high.
    float hubBack = -5.8f;
    float hubFront = 3.5f;
    float hubHalfWidth = 8.4f;
    float hubHeight = 4.2f;
    // The four torch tunnels leave the back wall side by side at these x, running hubBack ->
    // hubBack - tunnelLength.
    std::array<float, 4> tunnelX{-5.9f, -2.0f, 2.0f, 5.9f};
    // The wall each torch hangs on, as seen from the hub (-1 left, +1 right): the outer walls, so
    // that no torch's light reaches into the next tunnel.
    std::array<float, 4> torchSide{-1.0f, -1.0f, 1.0f, 1.0f};
    float tunnelRadius = 1.25f;
    float tunnelLength = 12.0f;
    float mouthWidth = 2.0f;
    float mouthHeight = 2.5f;
    float timberSpacing = 2.6f;
    // A torch burns this far along its tunnel, on the wall of torchSide.
    float torchDepth = 5.6f;
    glm::vec3 torchWallOffset{0.78f, 1.45f, 0.0f};

    // Torch light: warm orange, flickering (LightFlicker's wave) and reaching the tunnel walls
    // around it but not the hub.
    Color torchColor{1.0f, 0.52f, 0.2f, 1.0f};
    float torchIntensity = 3.4f;
    float torchRange = 4.0f;
    float flickerAmplitude = 0.18f;
    float flickerFrequency = 1.7f;
    float flickerBaseValue = 0.9f;
    // Flame, smoke and ignition particles.
    float flameRate = 38.0f;
    float flameLifetime = 0.55f;
    float flameSize = 0.16f;
    float flameSpeed = 0.55f;
    Color flameStart{1.0f, 0.78f, 0.35f, 1.0f};
    Color flameEnd{0.8f, 0.18f, 0.03f, 0.0f};
    float smokeRate = 9.0f;
    float smokeLifetime = 2.6f;
    Color smokeColor{0.09f, 0.08f, 0.075f, 0.55f};
    int igniteBurst = 40;
    float fireVolume = 0.8f;
    float fireMaxDistance = 20.0f;  // the hub, some 14 m from the torches, hears all four faintly

    // A lantern burning low in the hub, so its floor and props are just there.
    glm::vec3 hubLanternAt{-2.2f, 3.05f, -1.2f};
    Color hubLanternColor{1.0f, 0.6f, 0.3f, 1.0f};
    float hubLanternIntensity = 1.3f;
    float hubLanternRange = 7.5f;

    // Vent room: a side chamber left of the hub, engine against its back wall, two fans above.
    glm::vec3 ventCentre{-20.0f, 0.0f, -3.0f};
    float ventRadius = 3.4f;
    float ventLength = 11.0f;
    glm::vec3 engineOffset{0.0f, 0.0f, -2.6f};  // from ventCentre
    std::array<glm::vec3, 2> fanOffsets{glm::vec3{-1.7f, 2.75f, -4.6f},
                                        glm::vec3{1.7f, 2.75f, -4.6f}};
    float fanRadius = 0.78f;
    Color ventLampColor{1.0f, 0.72f, 0.42f, 1.0f};
    float ventLampIntensity = 1.9f;
    float ventLampRange = 7.5f;
    Color engineLampColor{0.95f, 0.25f, 0.1f, 1.0f};

    // Dig: a tunnel from the hub's front wall along +z; the camera's path starts at its mouth.
    float digRadius = 1.45f;
    float digLength = 46.0f;
    float digPointSpacing = 2.62867f;
    int digPointCount = 3;
    float digFaceDistance = 5.4f;  // from the dig tunnel's mouth
    int digExplodedPointCount = 4;
    // The layers of rock laid out behind the face: enough for the largest quota of the nights
    // (12 blocks: two layers) and the one the bomb is set against.
    int digLayers = 3;
    // A block of the face (three across, two high) and how far the next layer stands behind.
    glm::vec3 digBlockSize{0.98f, 1.34f, 0.8f};
    Color digDarkColor{0.66f, 0.64f, 0.66f, 1.0f};  // the face of the rock behind the first layer
    // The lamp the player carries at the face (it stays where the player leaves it).
    Color digLampColor{1.0f, 0.64f, 0.34f, 1.0f};
    float digLampIntensity = 0.65f;
    float digLampRange = 5.0f;
    // How far the pick's head reaches along the line to the block it strikes.
    float pickReach = 1.9f;
    Color digLanternColor{1.0f, 0.6f, 0.28f, 1.0f};
    float digLanternIntensity = 2.4f;
    float digLanternRange = 6.0f;
    Color escapeColor{0.55f, 0.68f, 0.95f, 1.0f};

    // Camera views: eye height, and how far back from each room's mouth the view stands.
    float eyeHeight = 1.65f;
    // Where the intro holds the camera before it glides to the hub: low, as if just come to.
    glm::vec3 introView{0.4f, 0.55f, 1.4f};
    glm::vec3 introLookAt{-1.0f, 2.8f, -6.0f};
    glm::vec3 hubView{0.0f, 1.75f, 2.2f};
    glm::vec3 hubLookAt{0.0f, 1.2f, -8.0f};
    float tunnelViewBack = 1.1f;  // tunnel view: this far inside the mouth
    glm::vec3 ventView{-20.0f, 1.7f, 1.4f};
    glm::vec3 ventLookAt{-20.0f, 1.15f, -6.0f};

    // Gauges.
    int oxygenSegments = 10;
    int powerSegments = 10;
    int fanPowerSegments = 8;
    int fuelStockSegments = 10;
    int torchFuelSegments = 5;
    Color oxygenColor{0.45f, 0.85f, 1.0f, 0.9f};
    Color hudInk{0.93f, 0.86f, 0.72f, 1.0f};
    Color hudDim{0.08f, 0.07f, 0.06f, 0.72f};
    Color warningYellow{1.0f, 0.8f, 0.2f, 1.0f};
    Color warningRed{0.95f, 0.15f, 0.08f, 1.0f};
    Color hintGlow{1.0f, 0.78f, 0.4f, 0.9f};

    // Warning icons pulse between their size and this much larger.
    float warningPulseDuration = 0.6f;
    float warningPulseScale = 1.25f;

    // Wind gusts: the zone's reach and strength and the gust's sound.
    float windRadius = 8.0f;
    float windMain = 2.5f;
    float windTurbulence = 1.5f;
    float windVolume = 0.9f;
    float draughtVolume = 0.12f;
    float engineWhineVolume = 0.45f;  // the dynamo at full speed, under the crank

    // Debris and cave-in pieces.
    int debrisCount = 8;
    int avalancheBlockCount = 6;

    // Fixed seeds of the scene's own generators (the layout's scatter, textures, meshes, sounds).
    uint64_t layoutSeed = 0x4D1E5;
    uint32_t rockTextureSeed = 11;
    uint32_t woodTextureSeed = 5;
    uint32_t rustTextureSeed = 9;
    uint32_t mudTextureSeed = 3;
    int textureSize = 96;
};

}  // namespace gk::content
