// The hub: the chamber the four torch tunnels leave from, with its props, its lantern and the
// tunnel mouths that are tapped to enter.

#include <cmath>
#include <string>

#include "game/content/NightSceneBuild.h"
#include "game/night/Game.h"

namespace gk::content {

void BuildHub(NightBuilder& b) {
    const NightSceneTuning& t = b.t;
    SceneObject& hub = b.Node("Hub", nullptr);
    Transform* h = &hub.GetTransform();
    b.MergeRoom(hub);
    b.shapesStatic = true;  // the chamber's rock, timber and iron, up to its lantern
    const float depth = t.hubFront - t.hubBack;
    const float midZ = (t.hubFront + t.hubBack) * 0.5f;
    const float w = t.hubHalfWidth;
    b.Shape("Floor", h, MeshBuilder::Plane({w * 2.0f, depth}, 12), b.m.mud, {0, 0, midZ});
    b.Rock("Ceiling", h, {w * 2.0f + 1.0f, 1.4f, depth + 1.0f}, {0, t.hubHeight + 0.6f, midZ},
           0.35f);
    b.Rock("WallLeft", h, {1.6f, t.hubHeight + 1.0f, depth + 1.0f},
           {-w - 0.6f, t.hubHeight * 0.5f, midZ}, 0.4f);
    b.Rock("WallRight", h, {1.6f, t.hubHeight + 1.0f, depth + 1.0f},
           {w + 0.6f, t.hubHeight * 0.5f, midZ}, 0.4f);
    // The back wall, broken by the four tunnel mouths; a mouth at a slant is cut wider so that
    // the wall's thickness does not narrow the view down its tunnel.
    float left = -w - 0.5f;
    for (int i = 0; i <= 4; ++i) {
        float half = 0.0f;
        if (i < 4) {
            const float slant = std::abs(t.tunnelX[i] - t.hubView.x) / (t.hubView.z - t.hubBack);
            half = t.mouthWidth * 0.5f + 0.7f * slant;
        }
        const float right = i < 4 ? t.tunnelX[i] - half : w + 0.5f;
        if (right > left) {
            b.Rock("BackWall", h, {right - left + 0.3f, t.hubHeight + 0.6f, 1.4f},
                   {(left + right) * 0.5f, t.hubHeight * 0.5f, t.hubBack - 0.55f}, 0.3f);
        }
        if (i < 4) left = t.tunnelX[i] + half;
    }
    b.Rock("BackLintel", h, {w * 2.0f + 1.0f, t.hubHeight - t.mouthHeight + 0.4f, 1.4f},
           {0, (t.hubHeight + t.mouthHeight) * 0.5f + 0.2f, t.hubBack - 0.55f}, 0.25f);
    // The front wall around the dig tunnel.
    const float digHalf = t.digRadius * 0.95f;
    b.Rock("FrontWallLeft", h, {w - digHalf + 0.6f, t.hubHeight + 0.6f, 1.4f},
           {-(w + digHalf) * 0.5f, t.hubHeight * 0.5f, t.hubFront + 0.6f}, 0.3f);
    b.Rock("FrontWallRight", h, {w - digHalf + 0.6f, t.hubHeight + 0.6f, 1.4f},
           {(w + digHalf) * 0.5f, t.hubHeight * 0.5f, t.hubFront + 0.6f}, 0.3f);
    b.Rock("FrontLintel", h, {digHalf * 2.0f + 0.4f, t.hubHeight - 2.6f + 0.3f, 1.4f},
           {0, (t.hubHeight + 2.6f) * 0.5f + 0.15f, t.hubFront + 0.6f}, 0.25f);
    // Timber props under the roof and framing every mouth.
    for (float z = t.hubBack + 2.2f; z < t.hubFront - 1.0f; z += 3.4f) {
        for (float x : {-w + 0.5f, w - 0.5f}) {
            b.Shape("Post", h, MeshBuilder::Box({0.26f, t.hubHeight, 0.26f}), b.m.timber,
                    {x, t.hubHeight * 0.5f, z},
                    {0, b.random.Range(-6.0f, 6.0f), b.random.Range(-2.0f, 2.0f)});
        }
        b.Shape("Beam", h, MeshBuilder::Box({w * 2.0f, 0.28f, 0.3f}), b.m.timberRotten,
                {0, t.hubHeight - 0.15f, z}, {0, 0, b.random.Range(-1.5f, 1.5f)});
    }
    for (int i = 0; i < 4; ++i) {
        const float yaw =
            glm::degrees(std::atan2(t.tunnelX[i] - t.hubView.x, t.hubBack - t.hubView.z));
        b.TimberFrame(h, {t.tunnelX[i], 0, t.hubBack + 0.1f}, t.mouthWidth * 0.5f, t.mouthHeight,
                      yaw);
    }
    b.TimberFrame(h, {0, 0, t.hubFront - 0.05f}, digHalf, 2.6f, 0);
    b.Rubble(h, {-w + 1.0f, 0, t.hubBack + 1.0f}, {-w + 1.0f, 0, t.hubFront - 1.0f}, 0.6f, 9);
    b.Rubble(h, {w - 1.0f, 0, t.hubBack + 1.0f}, {w - 1.0f, 0, t.hubFront - 1.0f}, 0.6f, 9);
    b.Rubble(h, {-w + 1.0f, 0, t.hubBack + 0.8f}, {w - 1.0f, 0, t.hubBack + 0.8f}, 0.3f, 10);
    // A rusted pipe along the left wall and a barrel of pitch for the torches.
    b.Shape("Pipe", h, MeshBuilder::Cylinder(0.09f, depth - 1.0f, 10), b.m.rust,
            {-w + 0.25f, 2.9f, midZ}, {90, 0, 0});
    b.Shape("PitchBarrel", h, MeshBuilder::Cylinder(0.34f, 0.9f, 14), b.m.timberRotten,
            {w - 1.4f, 0.45f, t.hubFront - 1.6f});
    for (float y : {0.15f, 0.75f}) {
        b.Shape("Hoop", h, MeshBuilder::Cylinder(0.35f, 0.05f, 14), b.m.rust,
                {w - 1.4f, y, t.hubFront - 1.6f});
    }
    b.shapesStatic = false;

    b.Lantern("HubLantern", h, t.hubLanternAt, t.hubLanternColor, t.hubLanternIntensity,
              t.hubLanternRange);

    // The tunnel mouths are tapped to enter.
    SceneObject& colliders = b.Node("TunnelButtonColliders", h);
    b.game.tunnelButtonColliders = &colliders;
    for (int i = 0; i < 4; ++i) {
        b.Tappable(std::to_string(i + 1), &colliders.GetTransform(),
                   {t.tunnelX[i], t.mouthHeight * 0.5f, t.hubBack + 0.2f},
                   {t.mouthWidth, t.mouthHeight, 0.4f});
    }
}

}  // namespace gk::content
