// The dig tunnel with the rock face at its end (the end of the night's pieces are in
// NightSceneEnd).

#include "engine/physics/Collider.h"
#include "game/content/NightSceneBuild.h"
#include "game/night/Game.h"

namespace gk::content {

void BuildDig(NightBuilder& b) {
    const NightSceneTuning& t = b.t;
    SceneObject& room = b.Node("DigRoom", nullptr, {0, 0, t.hubFront});
    Transform* r = &room.GetTransform();
    const float centreY = t.digRadius * 0.85f;
    SceneObject& tunnel = b.Node("DigTunnel", r);
    b.game.tunnelTransform = &tunnel.GetTransform();
    Transform* d = &tunnel.GetTransform();
    b.Shape("Bore", d,
            MeshBuilder::Tube(t.digRadius, t.digRadius + 0.4f, t.digFaceDistance + 1.5f, 20, 4),
            b.m.rockWet, {0, centreY, 0});
    b.Shape("Floor", d, MeshBuilder::Plane({t.digRadius * 1.9f, t.digFaceDistance + 1.5f}, 4),
            b.m.mud, {0, 0.03f, (t.digFaceDistance + 1.5f) * 0.5f});
    // Where the rock face is laid, and the solid rock behind it while the tunnel is shut.
    b.Node("DigFace", r, {0, centreY, t.digFaceDistance + 0.6f}, {0, 180, 0});
    b.Rock("Rock", d, {t.digRadius * 2.8f, t.digRadius * 2.6f, 1.4f},
           {0, centreY, t.digFaceDistance + 1.6f}, 0.5f);
    for (float z = 0.6f; z < t.digFaceDistance; z += t.timberSpacing) {
        b.TimberFrame(d, {0, 0, z}, t.digRadius * 0.8f, t.digRadius * 1.7f,
                      b.random.Range(-3.0f, 3.0f));
    }
    b.Shape("Pickaxe", d, MeshBuilder::Cylinder(0.03f, 0.9f, 8), b.m.timber,
            {0.9f, 0.45f, t.digFaceDistance - 0.4f}, {0, 0, 25});
    b.Shape("PickHead", d, MeshBuilder::Box({0.5f, 0.05f, 0.05f}), b.m.ironDark,
            {0.72f, 0.86f, t.digFaceDistance - 0.4f}, {0, 0, -8});
    b.Rubble(d, {0, 0, 0.8f}, {0, 0, t.digFaceDistance}, t.digRadius * 0.6f, 10);
    b.Lantern("DigLantern", d, {-1.0f, 2.05f, t.digFaceDistance - 0.3f}, t.digLanternColor,
              t.digLanternIntensity, t.digLanternRange);

    // The tunnel the blast leaves, the way out, and the pieces of a cave-in.
    BuildEndOfNight(b);
}

}  // namespace gk::content
