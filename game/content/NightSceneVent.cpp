// The vent room: the engine whose start button is held to crank it, its sounds, and the two fans
// in the back wall that draw the air down the shaft.

#include <array>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/NightAssets.h"
#include "game/content/NightSceneBuild.h"
#include "game/machinery/EngineSound.h"
#include "game/machinery/FanMachine.h"
#include "game/night/Game.h"

namespace gk::content {

// Builds the vent room under one node centred on t.ventCentre: first the fixed shell, then the
// engine with its start button, lamp and sounds, then the two fans. The scene objects hold no
// behaviour of their own here; EngineSound and FanMachine are handed pointers to the audio
// sources, rotors and sparks made earlier in the function, so those parts have to exist before the
// wiring. The button, its colliders and the machine are published through b.game. The builder's
// shapesStatic flag is switched on around fixed scenery and off again before anything that moves.
void BuildVentRoom(NightBuilder& b) {
    const NightSceneTuning& t = b.t;
    const NightAssets& assets = NightAssets::Get(t);
    SceneObject& room = b.Node("VentRoom", nullptr, t.ventCentre);
    Transform* r = &room.GetTransform();
    b.MergeRoom(room);
    b.shapesStatic = true;  // the vault, its floor, back wall and timbers
    const float back = -t.ventLength * 0.5f;
    // The tube runs forward from its own origin, so it is placed at the +z end and turned 180
    // degrees. With a length of 12 it starts at 6 and runs back to -6, the same span as the
    // centred floor.
    b.Shape("Vault", r, MeshBuilder::Tube(t.ventRadius, t.ventRadius + 0.4f, t.ventLength, 22, 8),
            b.m.rock, {0, t.ventRadius * 0.72f, t.ventLength * 0.5f}, {0, 180, 0});
    b.Shape("Floor", r, MeshBuilder::Plane({t.ventRadius * 2.0f, t.ventLength}, 8), b.m.mud,
            {0, 0.02f, 0});
    b.Rock("BackWall", r, {t.ventRadius * 2.4f, t.ventRadius * 2.2f, 1.0f},
           {0, t.ventRadius * 0.8f, back + 0.1f}, 0.2f);
    // Frames stand every 2.8 units, starting 1.6 in from the back wall and stopping short of the
    // last unit at the front. For a length of 12, back is -6 and the frames stand at -4.4, -1.6,
    // 1.2 and 4.0; the next, 6.8, is past the limit of 5.
    for (float z = back + 1.6f; z < t.ventLength * 0.5f - 1.0f; z += 2.8f) {
        b.TimberFrame(r, {0, 0, z}, t.ventRadius * 0.86f, t.ventRadius * 1.5f,
                      b.random.Range(-3.0f, 3.0f));
    }
    // The flag stays set on the builder until it is changed, so it must be off before the rotors
    // are built, or their shapes would be made as static ones.
    b.shapesStatic = false;

    // The engine: a rusted block on skids, a cylinder and a flywheel, the exhaust up the wall.
    SceneObject& engine = b.Node("VentEngine", r, t.engineOffset);
    Transform* e = &engine.GetTransform();
    b.Shape("Skids", e, MeshBuilder::Box({2.4f, 0.16f, 1.3f}), b.m.timberRotten, {0, 0.08f, 0});
    b.Shape("Block", e, MeshBuilder::Box({1.6f, 0.9f, 0.95f}), b.m.rust, {0, 0.61f, 0});
    b.Shape("Cylinder", e, MeshBuilder::Cylinder(0.34f, 1.1f, 16), b.m.rust, {-0.2f, 1.3f, 0},
            {0, 0, 90});
    b.Shape("Head", e, MeshBuilder::Box({0.3f, 0.5f, 0.55f}), b.m.ironDark, {0.5f, 1.3f, 0});
    b.Shape("Flywheel", e, MeshBuilder::Cylinder(0.55f, 0.1f, 24), b.m.ironDark,
            {-0.95f, 0.75f, 0.1f}, {0, 0, 90});
    b.Shape("Exhaust", e, MeshBuilder::Cylinder(0.08f, 3.2f, 10), b.m.rust, {0.6f, 2.6f, -0.35f});
    b.Shape("Tank", e, MeshBuilder::Cylinder(0.28f, 0.75f, 14), b.m.rust, {1.0f, 0.45f, 0.35f},
            {90, 0, 0});
    b.Shape("Gauge", e, MeshBuilder::Cylinder(0.1f, 0.03f, 14), b.m.glass, {0.3f, 0.9f, 0.49f},
            {90, 0, 0});
    // The start button on the engine's face: pressed and held to crank.
    SceneObject& button = b.Node("VentStartButton", e, {-0.3f, 0.72f, 0.52f});
    // A copy of the rust material, because the shared one is also on the block, the tank and the
    // fan housings; tinting that directly would turn them red too.
    auto paint = std::make_shared<Material>(*b.m.rust);
    paint->SetColor("_Color", Color{0.75f, 0.2f, 0.12f, 1});
    b.Shape("Knob", &button.GetTransform(), MeshBuilder::Cylinder(0.11f, 0.1f, 14), paint,
            {0, 0, 0}, {90, 0, 0});
    b.Shape("Collar", &button.GetTransform(), MeshBuilder::Cylinder(0.15f, 0.04f, 14), b.m.ironDark,
            {0, 0, -0.05f}, {90, 0, 0});
    b.game.ventStartButton = &button.GetTransform();
    SceneObject& ventColliders = b.Node("VentButtonColliders", r);
    b.game.ventButtonColliders = &ventColliders;
    // The collider hangs under the room and not under the engine, so the engine's offset is added
    // by hand. The rest repeats the button's local place, with z 0.56 instead of 0.52 to sit
    // slightly proud of it. If the button moves, or the engine is ever rotated, this has to be
    // changed to match.
    b.Tappable("VentStartCollider", &ventColliders.GetTransform(),
               t.engineOffset + glm::vec3(-0.3f, 0.72f, 0.56f), {0.45f, 0.45f, 0.25f});
    SceneObject& warnLamp = b.Node("EngineLamp", e, {0.5f, 1.65f, 0.2f});
    b.Shape("Bulb", &warnLamp.GetTransform(), MeshBuilder::Sphere(0.05f, 6, 10), b.m.ember, {});
    AddLight(warnLamp, t.engineLampColor, 0.6f, 2.0f);
    SceneObject& engineSound = b.Node("EngineSound", e, {0, 1.0f, 0});
    // This one source is shared: EngineSound gets it as crankAudio and FanMachine gets it as
    // myAudio. It does not play on awake, so it stays silent until a script starts it.
    AudioSource& engineAudio = engineSound.AddComponent<AudioSource>();
    engineAudio.clip = assets.engineCrank;
    engineAudio.loop = true;
    engineAudio.playOnAwake = false;
    engineAudio.spatialBlend = 1.0f;
    engineAudio.maxDistance = 18.0f;
    // A second source on the same object, so that the whine can overlap the crank and have its own
    // volume. Looking up an AudioSource by type would be ambiguous here, which is why both are
    // passed on as pointers.
    AudioSource& whine = engineSound.AddComponent<AudioSource>();
    whine.clip = assets.engineWhine;
    whine.loop = true;
    whine.playOnAwake = false;
    whine.spatialBlend = 1.0f;
    whine.maxDistance = 18.0f;
    // The crank's ratchet while the button is held, the dynamo's whine spinning up and down.
    EngineSound& sound = engineSound.AddComponent<EngineSound>();
    sound.crankAudio = &engineAudio;
    sound.whineAudio = &whine;
    sound.whineVolume = t.engineWhineVolume;
    sound.game = &b.game;

    // Two fans in the back wall, drawing air down the shaft.
    SceneObject& fans = b.Node("FanMachine", r);
    std::array<Transform*, 2> rotors{};
    for (int i = 0; i < 2; ++i) {
        const glm::vec3 at = t.fanOffsets[i];
        // Housing and grille hang from the fixed fans node, not from the rotor, so they stay still
        // while the blades turn. The housing is set 0.3 behind the rotor's centre and the grille
        // bar 0.22 in front, on the room's side.
        b.Shape("FanHousing", &fans.GetTransform(),
                MeshBuilder::Tube(t.fanRadius, t.fanRadius + 0.1f, 0.5f, 20, 1), b.m.rust,
                at + glm::vec3(0, 0, -0.3f));
        b.Shape("FanGrille", &fans.GetTransform(),
                MeshBuilder::Box({t.fanRadius * 2.0f, 0.03f, 0.03f}), b.m.ironDark,
                at + glm::vec3(0, 0, 0.22f));
        // A rotor spins about its own up direction: tipped forward, its up is the axle, down the
        // shaft, and its blades turn in the plane of the wall.
        SceneObject& rotor =
            b.Node("Fan" + std::to_string(i + 1), &fans.GetTransform(), at, {90, 0, 0});
        b.Shape("Hub", &rotor.GetTransform(), MeshBuilder::Cylinder(0.1f, 0.12f, 12), b.m.ironDark,
                {});
        for (int blade = 0; blade < 4; ++blade) {
            // Blades stand a quarter turn apart, and the second fan starts 45 degrees on: 0, 90,
            // 180, 270 for the first, 45, 135, 225, 315 for the second, so the pair do not look
            // identical.
            const float a = blade * 90.0f + 45.0f * i;
            SceneObject& arm = b.Node("Blade", &rotor.GetTransform(), {}, {0, a, 0});
            // The arm node carries the angle, so the vane can be offset along x and still swing
            // round the hub. Its length of 0.82 radii centred at 0.46 runs from 0.05 to 0.87 of
            // the radius, which leaves a gap to the housing. The 22 degree tilt gives the blade
            // its pitch.
            b.Shape("Vane", &arm.GetTransform(),
                    MeshBuilder::Box({t.fanRadius * 0.82f, 0.02f, 0.2f}), b.m.rust,
                    {t.fanRadius * 0.46f, 0, 0}, {22, 0, 0});
        }
        rotors[i] = &rotor.GetTransform();
    }
    AudioSource& hum = fans.AddComponent<AudioSource>();
    hum.clip = assets.fanHum;
    hum.loop = true;
    hum.playOnAwake = false;
    hum.spatialBlend = 1.0f;
    hum.maxDistance = 20.0f;
    // Kept apart from the hum so that a short sound can play over the loop. It has no clip of its
    // own; the start, stop and overload clips are given to the machine below.
    AudioSource& click = fans.AddComponent<AudioSource>();
    click.playOnAwake = false;
    click.spatialBlend = 1.0f;
    // Parented to the engine, just in front of its head: the head is 0.55 deep, so its face lies
    // at z 0.275 and the sparks start at 0.3.
    SceneObject& sparkObject = b.Node("Sparks", e, {0.5f, 1.3f, 0.3f});
    ParticleSystem& sparks = sparkObject.AddComponent<ParticleSystem>();
    sparks.seed = 0x5FA2;
    sparks.playOnAwake = false;
    sparks.loop = false;
    sparks.duration = 0.4f;
    // With no steady rate and no looping, each play gives a single burst of 60 at time zero, which
    // then falls and fades out.
    sparks.emissionRate = 0;
    sparks.bursts = {{0.0f, 60}};
    sparks.startLifetime = 0.45f;
    sparks.startSpeed = 3.0f;
    sparks.startSize = 0.03f;
    sparks.coneAngle = 70.0f;
    sparks.gravityModifier = 1.0f;
    sparks.startColor = {1.0f, 0.9f, 0.55f, 1};
    sparks.endColor = {1.0f, 0.4f, 0.1f, 0};
    FanMachine& machine = fans.AddComponent<FanMachine>();
    machine.fan1 = rotors[0];
    machine.fan2 = rotors[1];
    machine.fanStartClip = assets.fanStart;
    machine.fanStopClip = assets.fanStop;
    machine.fanOverloadClip = assets.overload;
    machine.myLoopAudio = &hum;
    machine.myClickAudio = &click;
    machine.mySparkParticleSystem = &sparks;
    machine.myAudio = &engineAudio;
    b.fanMachine = &machine;
    b.game.fanMachine = &machine;

    b.Lantern("VentLamp", r, {0.9f, 2.7f, back + 3.2f}, t.ventLampColor, t.ventLampIntensity,
              t.ventLampRange);
    b.shapesStatic = true;
    b.Rubble(r, {-t.ventRadius + 0.6f, 0, back + 1.0f}, {-t.ventRadius + 0.6f, 0, 3.0f}, 0.3f, 6);
    b.shapesStatic = false;
}

}  // namespace gk::content
