// The dig tunnel: the rock face at its end, the tunnel as the blast leaves it, the escape's light,
// the loose rock that falls on the way out and the pieces of a cave-in.

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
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

    // The tunnel as the blast leaves it: the bore runs on, the rock face gone, moonlight at the
    // end.
    SceneObject& open = b.Node("DigTunnelExploded", r);
    b.game.tunnelExplodedTransform = &open.GetTransform();
    b.Shape("Bore", &open.GetTransform(),
            MeshBuilder::Tube(t.digRadius, t.digRadius + 0.4f, t.digLength, 20, 14), b.m.rockWet,
            {0, centreY, 0});
    b.Shape("Floor", &open.GetTransform(), MeshBuilder::Plane({t.digRadius * 1.9f, t.digLength}, 8),
            b.m.mud, {0, 0.03f, t.digLength * 0.5f});
    b.Rubble(&open.GetTransform(), {0, 0, t.digFaceDistance}, {0, 0, t.digFaceDistance + 6.0f},
             t.digRadius * 0.7f, 14);
    open.SetActive(false);
    SceneObject& escape = b.Node("EscapeTorch", r, {0, 2.0f, t.digLength - 4.0f});
    AddLight(escape, t.escapeColor, 1.6f, 14.0f);
    escape.SetActive(false);
    b.game.escapeTorch = &escape;

    // Loose rock that falls during the escape, and the pieces of a cave-in.
    SceneObject& debris = b.Node("Debris", r);
    for (int i = 0; i < t.debrisCount; ++i) {
        const float s = b.random.Range(0.18f, 0.4f);
        SceneObject& stone = b.Rock("DebrisRock", &debris.GetTransform(), {s, s * 0.8f, s * 1.1f},
                                    {b.random.Range(-0.9f, 0.9f), t.digRadius * 1.6f,
                                     t.digFaceDistance + b.random.Range(1.0f, 6.0f)});
        stone.AddComponent<BoxCollider>().size = {s, s * 0.8f, s * 1.1f};
        Rigidbody& body = stone.AddComponent<Rigidbody>();
        body.isKinematic = true;
        body.mass = 20.0f * s;
        b.game.debris.emplace_back(&body);
    }
    debris.SetActive(false);
    SceneObject& avalanche = b.Node("Avalanche", nullptr);
    for (int i = 0; i < 3; ++i) {
        SceneObject& ground =
            b.Rock("AvalancheGround", &avalanche.GetTransform(), {3.0f, 0.5f, 2.6f},
                   {0, -0.3f, t.hubFront + 1.0f + 2.6f * i}, 0.2f);
        ground.SetActive(false);
        b.game.avalancheGround.emplace_back(&ground);
    }
    SceneObject& up = b.Rock("AvalancheGroundUp", &avalanche.GetTransform(), {3.0f, 0.5f, 3.0f},
                             {0, -0.3f, t.hubBack - 2.0f}, 0.2f);
    up.SetActive(false);
    b.game.avalancheGroundUp = &up;
    for (int i = 0; i < t.avalancheBlockCount; ++i) {
        const float s = b.random.Range(0.5f, 0.9f);
        SceneObject& block = b.Rock("AvalancheBlock", &avalanche.GetTransform(), {s, s * 0.8f, s},
                                    {b.random.Range(-1.0f, 1.0f), 6.0f + i * 0.8f,
                                     t.hubFront + b.random.Range(0.0f, 2.0f)});
        block.SetActive(false);
        b.game.avalancheBlocks.emplace_back(&block.GetTransform());
    }
}

}  // namespace gk::content
