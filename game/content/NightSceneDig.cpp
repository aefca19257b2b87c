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
    b.digTunnel = d;
    // The bore runs on behind the face through every layer of rock there is to dig, and the
    // pieces of a broken block bounce off its walls and floor.
    const float faceZ = t.digFaceDistance + 0.6f;
    const float boreLength = faceZ + t.digLayers * t.digPointSpacing + 1.0f;
    std::shared_ptr<Mesh> bore =
        MeshBuilder::Tube(t.digRadius, t.digRadius + 0.4f, boreLength, 20, 6);
    SceneObject& boreObject = b.Shape("Bore", d, bore, b.m.rockWet, {0, centreY, 0});
    boreObject.AddComponent<MeshCollider>().SetTriangles(bore->vertices, bore->triangles);
    SceneObject& floor =
        b.Shape("Floor", d, MeshBuilder::Plane({t.digRadius * 1.9f, boreLength}, 6), b.m.mud,
                {0, 0.03f, boreLength * 0.5f});
    BoxCollider& ground = floor.AddComponent<BoxCollider>();
    ground.size = {t.digRadius * 2.0f, 0.2f, boreLength};
    ground.center = {0, -0.1f, 0};
    // Where the rock face is laid, and the solid rock at the end of the bore.
    b.digFace = &b.Node("DigFace", r, {0, centreY, faceZ}, {0, 180, 0}).GetTransform();
    b.Rock("Rock", d, {t.digRadius * 2.8f, t.digRadius * 2.6f, 1.4f},
           {0, centreY, boreLength + 0.2f}, 0.5f);
    for (float z = 0.6f; z < t.digFaceDistance; z += t.timberSpacing) {
        b.TimberFrame(d, {0, 0, z}, t.digRadius * 0.8f, t.digRadius * 1.7f,
                      b.random.Range(-3.0f, 3.0f));
    }
    b.Rubble(d, {0, 0, 0.8f}, {0, 0, t.digFaceDistance - 0.3f}, t.digRadius * 0.6f, 10);
    b.Lantern("DigLantern", d, {-1.0f, 2.05f, t.digFaceDistance - 0.3f}, t.digLanternColor,
              t.digLanternIntensity, t.digLanternRange);

    // The tunnel the blast leaves, the way out, and the pieces of a cave-in.
    BuildEndOfNight(b);
}

}  // namespace gk::content
