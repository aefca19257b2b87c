// The pairs of eyes in the dark of the tunnels: pale, round, close-set ones, and wide-set amber
// ones with slit pupils. Each eye shines through the fog, turned always to the camera, and has an
// upper and a lower lid that shut over it when it blinks.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/NightSceneThreats.h"
#include "game/presentation/CameraFacingBillboard.h"
#include "game/threats/Eyes.h"

namespace gk::content {
namespace {

struct EyeLook {
    const char* name;
    Color colour;
    float size;     // an eye's half width
    float spacing;  // between the two
    glm::vec3 shape;
    bool slit;
    float blinkSpeed;
};

// A blink: shut by 0.1 s, held to 0.16 s, open again at 0.3 s. `open` and `shut` are the scale
// across the eye's height at either end.
std::shared_ptr<AnimationClip> Blink(const char* name, float open, float shut) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->scales.push_back({"", AnimationCurve::Constant(0.0f, 0.3f, 1.0f),
                            AnimationCurve{{0.0f, open}, {0.1f, shut}, {0.16f, shut}, {0.3f, open}},
                            AnimationCurve::Constant(0.0f, 0.3f, 1.0f)});
    return clip;
}

SceneObject& Pair(Engine& engine, const EyeLook& look) {
    SceneObject& root = engine.CreateObject(look.name);
    SceneObject& face = engine.CreateObject("Face", &root.GetTransform());
    CameraFacingBillboard& facing = face.AddComponent<CameraFacingBillboard>();
    facing.m_Camera = Camera::Main(engine);
    Eyes& eyes = root.AddComponent<Eyes>();
    eyes.blinkSpeed = look.blinkSpeed;

    auto glow = std::make_shared<Material>("Eye glow", RenderQueue::Transparent);
    glow->lit = false;
    glow->fogged = false;
    glow->SetColor("_Color", look.colour);
    // A faint glow round each eye, in two rings that fade outwards, added to the dark and the
    // fog behind it: a pair far down a tunnel reads as eyes and not as two specks.
    struct HaloRing {
        float radius, strength;
    };
    constexpr HaloRing kHalo[] = {{1.9f, 0.2f}, {3.4f, 0.08f}};
    std::vector<std::shared_ptr<Material>> halos;
    for (const HaloRing& ring : kHalo) {
        auto halo = std::make_shared<Material>("Eye halo", RenderQueue::Transparent);
        halo->lit = false;
        halo->fogged = false;
        halo->additive = true;
        halo->SetColor("_Color", {look.colour.r * ring.strength, look.colour.g * ring.strength,
                                  look.colour.b * ring.strength, 1.0f});
        halos.push_back(std::move(halo));
    }
    auto dark = std::make_shared<Material>("Eyelid");
    dark->lit = false;
    dark->SetColor("_Color", {0.01f, 0.012f, 0.02f, 1.0f});
    // A lid sweeps over the eye from the edge it hangs on; the glow round the eye closes with it,
    // or a shut eye would still shine.
    static const std::shared_ptr<AnimationClip> shutterUp = Blink("shutterUp", 0.0f, 1.0f);
    static const std::shared_ptr<AnimationClip> shutterDown = Blink("shutterDown", 0.0f, 1.0f);
    static const std::shared_ptr<AnimationClip> glowShut = Blink("glowShut", 1.0f, 0.0f);

    for (int side = -1; side <= 1; side += 2) {
        SceneObject& eye = engine.CreateObject(side < 0 ? "EyeL" : "EyeR", &face.GetTransform());
        eye.GetTransform().SetLocalPosition({side * look.spacing * 0.5f, 0.0f, 0.0f});
        // Almond eyes lean up towards the outside.
        eye.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, look.slit ? side * 12.0f : 0.0f});
        SceneObject& ball = engine.CreateObject("Glow", &eye.GetTransform());
        ball.GetTransform().SetLocalScale(look.shape * look.size);
        MeshRenderer& shine = ball.AddComponent<MeshRenderer>();
        shine.mesh = MeshBuilder::Sphere(1.0f, 8, 12);
        shine.SetSharedMaterial(glow);
        eyes.eyes.emplace_back(&shine);
        // Flat discs behind the eye, each a little further back than the one inside it, shutting
        // with the lower lid.
        SceneObject& haze = engine.CreateObject("Haze", &eye.GetTransform());
        Animator& hazeShut = haze.AddComponent<Animator>();
        hazeShut.AddState("shutterDown", glowShut);
        eyes.eyeDown.emplace_back(&hazeShut);
        for (size_t ring = 0; ring < halos.size(); ++ring) {
            SceneObject& disc = engine.CreateObject("Halo", &haze.GetTransform());
            disc.GetTransform().SetLocalPosition(
                {0.0f, 0.0f, -look.size * (1.2f + 0.2f * static_cast<float>(ring))});
            disc.GetTransform().SetLocalScale(
                {look.size * kHalo[ring].radius, look.size * kHalo[ring].radius * 0.8f, 0.001f});
            MeshRenderer& glowRing = disc.AddComponent<MeshRenderer>();
            glowRing.mesh = MeshBuilder::Sphere(1.0f, 8, 12);
            glowRing.SetSharedMaterial(halos[ring]);
            eyes.eyes.emplace_back(&glowRing);
        }
        if (look.slit) {
            SceneObject& pupil = engine.CreateObject("Pupil", &eye.GetTransform());
            pupil.GetTransform().SetLocalPosition({0.0f, 0.0f, look.size * look.shape.z * 1.05f});
            MeshRenderer& slit = pupil.AddComponent<MeshRenderer>();
            slit.mesh =
                MeshBuilder::Box({look.size * 0.18f, look.size * look.shape.y * 1.7f, 0.002f});
            slit.SetSharedMaterial(dark);
        }
        // The lids hang on the eye's top and bottom edges, shut flat against the edge until a
        // blink sweeps them over it.
        for (int lidSide = 1; lidSide >= -1; lidSide -= 2) {
            SceneObject& lid =
                engine.CreateObject(lidSide > 0 ? "LidUp" : "LidDown", &eye.GetTransform());
            lid.GetTransform().SetLocalPosition({0.0f, lidSide * look.size * look.shape.y * 1.05f,
                                                 look.size * look.shape.z * 1.1f});
            lid.GetTransform().SetLocalScale({1.0f, 0.0f, 1.0f});
            SceneObject& skin = engine.CreateObject("Skin", &lid.GetTransform());
            skin.GetTransform().SetLocalPosition(
                {0.0f, -lidSide * look.size * look.shape.y * 0.55f, 0.0f});
            MeshRenderer& cover = skin.AddComponent<MeshRenderer>();
            cover.mesh = MeshBuilder::Box(
                {look.size * look.shape.x * 2.4f, look.size * look.shape.y * 1.15f, 0.002f});
            cover.SetSharedMaterial(dark);
            Animator& animator = lid.AddComponent<Animator>();
            if (lidSide > 0) {
                animator.AddState("shutterUp", shutterUp);
                eyes.eyeUp.emplace_back(&animator);
            } else {
                animator.AddState("shutterDown", shutterDown);
                eyes.eyeDown.emplace_back(&animator);
            }
        }
    }
    return root;
}

}  // namespace

std::vector<Template> EyePairs(float scale) {
    EyeLook pale{"PaleEyes", {0.95f, 0.92f, 0.62f, 1.0f}, 0.026f, 0.13f, {1.0f, 0.8f, 0.4f}, false,
                 1.0f};
    EyeLook amber{"AmberEyes", {1.0f, 0.45f, 0.12f, 1.0f}, 0.038f, 0.26f, {1.0f, 0.45f, 0.4f}, true,
                  0.7f};
    for (EyeLook* look : {&pale, &amber}) {
        look->size *= scale;
        look->spacing *= scale;
    }
    return {[pale](Engine& engine) -> SceneObject& { return Pair(engine, pale); },
            [amber](Engine& engine) -> SceneObject& { return Pair(engine, amber); }};
}

}  // namespace gk::content
