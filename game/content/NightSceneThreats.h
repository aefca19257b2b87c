#pragma once
// The night's threats: the monster director with its scares, the eyes in the tunnels, the
// heartbeat that follows the meter and the full-screen light of a blast. BuildThreats makes them
// and joins them to the night; the scares and the eyes are templates the director and the eyes'
// spawner make during the night (NightSceneMonsters.cpp, NightSceneFlashScares.cpp,
// NightSceneEyes.cpp).

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "game/content/NightSceneBuild.h"
#include "game/links/Rooms.h"

namespace gk {
class ExplosionLight;
class Game;
class Light;
}  // namespace gk

namespace gk::content {

// What a scare made during the night stages itself by: the night (where the camera is going,
// the torches), the tunnels and the light of a blast.
struct ThreatPlaces {
    Handle<Game> game;
    std::array<Handle<Transform>, 4> tunnels;
    Handle<ExplosionLight> blastLight;
    Handle<Light> hubLantern;
    NightSceneTuning t;
    MineMaterials m;

    // Where the camera is going, or the hub when it is going nowhere a monster can be.
    [[nodiscard]] Rooms RoomAhead() const;
    // The tunnel (1..4) whose torch burns lowest.
    [[nodiscard]] int DarkestTunnel() const;
    // A room's view as the camera rests there: its eye and the level way it looks.
    struct View {
        glm::vec3 eye{0.0f};
        glm::vec3 forward{0.0f, 0.0f, 1.0f};
        glm::vec3 right{1.0f, 0.0f, 0.0f};
        // The floor that far ahead of the eye and that far to the right.
        [[nodiscard]] glm::vec3 Floor(float ahead, float side = 0.0f) const;
    };
    [[nodiscard]] View ViewOf(Rooms room) const;
    // How far ahead of a room's view a monster has room to stand.
    [[nodiscard]] float Depth(Rooms room) const;
};
using Places = std::shared_ptr<const ThreatPlaces>;

void BuildThreats(NightBuilder& b);

// The kill scares of the monster director: monsters first, then the flash scares.
[[nodiscard]] std::vector<Template> KillMonsters(const Places& places);
[[nodiscard]] std::vector<Template> FlashScares(const Places& places);
// The ambient scares: each carries a Monster.
[[nodiscard]] std::vector<Template> AmbientMonsters(const Places& places);
// The pairs of eyes, their size and spacing times scale (for a gallery seen from further off).
[[nodiscard]] std::vector<Template> EyePairs(float scale = 1.0f);

}  // namespace gk::content
