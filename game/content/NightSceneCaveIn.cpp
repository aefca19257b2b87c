// The cave-in kill scare: a rock comes out of a torch tunnel's roof onto the player's head. The
// view goes down to the floor and lies there, the head lolling; the eyes flutter, the screen
// ghosts with after-images, and out of the dark at the end of the tunnel grusk comes crawling,
// slowly, then all at once. It is staged in the tunnel the player is going to, or else the one
// whose torch burns lowest (the one the player must go to next).

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/content/CaveInSounds.h"
#include "game/content/CreatureKit.h"
#include "game/content/NightSceneThreats.h"
#include "game/night/Game.h"
#include "game/presentation/ColliderSendMessage.h"
#include "game/threats/GruskScareMaim.h"

namespace gk::content {
namespace {

const Color kGruskEyes{0.86f, 0.92f, 0.58f, 1.0f};

// How deep in the tunnel grusk waits, from the view the player falls at.
constexpr float kDepth = 10.3f;

struct GruskBody {
    Transform *hips, *chest, *neck, *head, *jaw;
    Transform *arms[2], *fores[2], *thighs[2], *shins[2];
};

// A hulking thing that goes on its knuckles: a barrel of a chest slung between long arms, its hind
// legs folded under it, a head as wide as the tunnel is low, the jaw hanging to its chest.
GruskBody Build(Rig& rig) {
    GruskBody body{};
    Transform& root = rig.Root().GetTransform();
    body.hips = &rig.Joint("Hips", root, {0, 0.62f, -0.55f});
    rig.Flesh(*body.hips, Lump({0.3f, 0.24f, 0.28f}, 0.3f, 61));
    body.chest = &rig.Joint("Chest", *body.hips, {0, 0.08f, 0.35f});
    rig.Flesh(*body.chest, Lump({0.42f, 0.36f, 0.5f}, 0.32f, 62), {0, 0.05f, 0.3f});
    for (int i = 0; i < 7; ++i)  // the spine standing out along the back
        rig.Flesh(*body.chest, Lump({0.05f, 0.05f, 0.06f}, 0.25f, 70 + i),
                  {0, 0.36f + 0.02f * (i % 2), -0.15f + 0.12f * i});
    body.neck = &rig.Joint("Neck", *body.chest, {0, 0.12f, 0.72f}, {20, 0, 0});
    rig.Flesh(*body.neck, Limb(0.28f, 0.12f, 0.09f, 63), glm::vec3(0.0f), {-90, 0, 0});
    body.head = &rig.Head(*body.neck, {0.24f, 0.2f, 0.3f}, 0.15f, 0.034f);
    body.head->SetLocalPosition({0, 0.02f, 0.3f});
    body.jaw = body.head->Find("Jaw");
    // Its throat smoulders: the glow lights its teeth and the face round them.
    SceneObject& maw = rig.Root().GetEngine().CreateObject("Maw", body.jaw);
    maw.GetTransform().SetLocalPosition({0, 0.02f, 0.16f});
    Light& glow = maw.AddComponent<Light>();
    glow.color = {1.0f, 0.32f, 0.1f, 1.0f};
    glow.intensity = 1.6f;
    glow.range = 1.5f;
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        const std::string name = i == 0 ? "L" : "R";
        Transform& shoulder = rig.Joint("Shoulder" + name, *body.chest, {side * 0.4f, 0.1f, 0.45f});
        body.arms[i] = &rig.Arm(name, shoulder, 0.78f, 0.72f, 0.08f, 4, 0.34f);
        body.fores[i] = body.arms[i]->Find(name + "Fore");
        body.thighs[i] = &rig.Joint("Thigh" + name, *body.hips, {side * 0.26f, -0.05f, 0});
        rig.Flesh(*body.thighs[i], Limb(0.55f, 0.11f, 0.07f, 80 + i));
        body.shins[i] = &rig.Joint("Shin" + name, *body.thighs[i], {0, -0.55f, 0});
        rig.Flesh(*body.shins[i], Limb(0.55f, 0.07f, 0.045f, 82 + i));
    }
    return body;
}

// Out of the dark on its knuckles, stopping to look; then the rush, rearing up over the player
// with its arms wide and its jaw open. The director's blink speeds the clip up as it plays.
std::shared_ptr<AnimationClip> Crawl(const Rig& rig, const GruskBody& body) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "main";
    clip->length = 6.0f;
    clip->positions.push_back(Move("", {{0.0f, {0.25f, 0, kDepth}},
                                        {1.4f, {0.18f, 0, kDepth - 0.5f}},
                                        {2.6f, {0.05f, 0, kDepth - 1.7f}},
                                        {3.3f, {0, 0.05f, kDepth - 4.0f}},
                                        {4.0f, {0, 0.1f, kDepth - 6.6f}},
                                        {4.6f, {0, 0, 2.4f}},
                                        {6.0f, {0, 0, 2.3f}}}));
    clip->rotations.push_back(Turn(rig.PathOf(*body.hips), {{0.0f, {18, 0, 0}},
                                                            {2.6f, {14, 0, 4}},
                                                            {3.3f, {8, 0, 0}},
                                                            {4.6f, {-8, 0, 0}},
                                                            {6.0f, {-10, 0, 0}}}));
    clip->rotations.push_back(Turn(rig.PathOf(*body.chest), {{0.0f, {12, 0, 0}},
                                                             {1.4f, {10, 0, -5}},
                                                             {2.6f, {14, 0, 5}},
                                                             {4.0f, {-10, 0, 0}},
                                                             {4.6f, {-22, 0, 0}},
                                                             {6.0f, {-20, 0, 0}}}));
    // It stops to look, its head going over to one side, then comes head first.
    clip->rotations.push_back(Turn(rig.PathOf(*body.neck), {{0.0f, {20, 0, 0}},
                                                            {1.0f, {14, 0, 24}},
                                                            {2.0f, {12, 6, 30}},
                                                            {2.8f, {22, 0, 0}},
                                                            {4.6f, {50, 0, -6}},
                                                            {6.0f, {52, 0, -10}}}));
    clip->rotations.push_back(Turn(rig.PathOf(*body.jaw), {{0.0f, {6, 0, 0}},
                                                           {2.0f, {14, 0, 0}},
                                                           {3.3f, {30, 0, 0}},
                                                           {4.6f, {62, 0, 0}},
                                                           {6.0f, {58, 0, 0}}}));
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        // Knuckle-walking, one arm after the other, then both thrown wide.
        const float lead = i == 0 ? 0.0f : 0.45f;
        clip->rotations.push_back(
            Turn(rig.PathOf(*body.arms[i]), {{0.0f, {-40, 0, side * 8}},
                                             {0.45f + lead, {-62, 0, side * 10}},
                                             {1.3f + lead, {-38, 0, side * 8}},
                                             {2.2f + lead, {-64, 0, side * 12}},
                                             {3.3f, {-80, 0, side * 18}},
                                             {4.0f, {-125, 0, side * 42}},
                                             {4.6f, {-105, 0, side * 62}},
                                             {6.0f, {-100, 0, side * 58}}}));
        clip->rotations.push_back(Turn(rig.PathOf(*body.fores[i]), {{0.0f, {-20, 0, 0}},
                                                                    {2.6f, {-30, 0, 0}},
                                                                    {4.0f, {-15, 0, 0}},
                                                                    {4.6f, {-45, 0, 0}},
                                                                    {6.0f, {-50, 0, 0}}}));
        clip->rotations.push_back(Turn(rig.PathOf(*body.thighs[i]), {{0.0f, {-100, 0, side * 10}},
                                                                     {3.3f, {-95, 0, side * 10}},
                                                                     {4.6f, {-40, 0, side * 6}},
                                                                     {6.0f, {-35, 0, side * 6}}}));
        clip->rotations.push_back(Turn(
            rig.PathOf(*body.shins[i]),
            {{0.0f, {120, 0, 0}}, {3.3f, {115, 0, 0}}, {4.6f, {60, 0, 0}}, {6.0f, {55, 0, 0}}}));
    }
    return clip;
}

// The head on the floor: lying on its side, looking up at the roof it came from, then lolling
// round towards the dark of the tunnel as the body is dragged a little way along the floor.
std::shared_ptr<AnimationClip> HeadOnTheFloor() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "main";
    clip->length = 5.0f;
    clip->positions.push_back(Move("", {{0.0f, {0.18f, 0.36f, -0.1f}},
                                        {1.2f, {0.17f, 0.35f, -0.05f}},
                                        {1.6f, {0.14f, 0.34f, 0.15f}},
                                        {2.6f, {0.1f, 0.33f, 0.22f}},
                                        {3.0f, {0.08f, 0.32f, 0.42f}},
                                        {5.0f, {0.06f, 0.32f, 0.48f}}}));
    clip->rotations.push_back(Turn("", {{0.0f, {-28, 32, 74}},
                                        {1.2f, {-20, 24, 66}},
                                        {2.2f, {-12, 8, 46}},
                                        {3.0f, {-22, 0, 28}},
                                        {5.0f, {-25, -4, 18}}}));
    return clip;
}

// The eyes fighting to stay open: shut at the blow, opening bleary, then closing again faster and
// faster. With reduced flashes they close and open once, slowly.
AnimationCurve Flutter() {
    return AnimationCurve{{0.0f, 0.0f},   {0.05f, 0.97f}, {0.2f, 0.97f},  {0.32f, 0.12f},
                          {0.42f, 0.9f},  {0.5f, 0.08f},  {0.59f, 0.92f}, {0.65f, 0.08f},
                          {0.72f, 0.94f}, {0.77f, 0.05f}, {0.84f, 0.95f}, {0.88f, 0.04f},
                          {0.93f, 0.9f},  {0.96f, 0.0f},  {1.0f, 0.0f}};
}
AnimationCurve SlowBlink() {
    return AnimationCurve{{0.0f, 0.0f},   {0.1f, 0.9f},  {0.22f, 0.9f}, {0.48f, 0.1f},
                          {0.66f, 0.55f}, {0.86f, 0.0f}, {1.0f, 0.0f}};
}

RawImage& Afterimage(Engine& engine, Transform* canvas, const char* name, glm::vec2 grow,
                     glm::vec2 shift) {
    SceneObject& object = engine.CreateObject(name, canvas);
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.Stretch();
    rect.sizeDelta = grow;
    rect.anchoredPosition = shift;
    RawImage& image = object.AddComponent<RawImage>();
    image.color = {1.0f, 0.94f, 0.9f, 0.0f};
    image.raycastTarget = false;
    return image;
}

SceneObject& CaveIn(Engine& engine, const Places& places) {
    const CaveInAssets& sounds = CaveInAssets::Get();
    const Rooms ahead = places->RoomAhead();
    const Rooms tunnel = IsTunnelRoom(ahead) ? ahead : static_cast<Rooms>(places->DarkestTunnel());
    const ThreatPlaces::View view = places->ViewOf(tunnel);

    SceneObject& root = engine.CreateObject("CaveIn");
    root.GetTransform().SetPosition(view.Floor(0.0f) - glm::vec3(0.0f, 0.03f, 0.0f));
    root.GetTransform().SetRotation(LookRotation(view.forward));
    Transform* r = &root.GetTransform();
    GruskScareMaim& scare = root.AddComponent<GruskScareMaim>();
    auto source = [&](float volume) -> AudioSource& {
        AudioSource& audio = root.AddComponent<AudioSource>();
        audio.playOnAwake = false;
        audio.volume = volume;
        if (places->game) audio.mixer = places->game->audioMixer;
        return audio;
    };
    scare.myAudioAmbient = &source(0.8f);
    scare.myAudioAmbient->clip = sounds.concussion;
    scare.myAudioJump = &source(0.9f);  // the blow lands on the head: kept off the mix's ceiling
    scare.myClipsJump = {sounds.roars[0], sounds.roars[1]};
    scare.myClipMaim = sounds.stoneOnSkull;

    // The rock, up in the roof over the view until it drops.
    SceneObject& rock = engine.CreateObject("AvalancheBlock", r);
    rock.GetTransform().SetLocalPosition({0.0f, 6.0f, 0.1f});
    MeshRenderer& shape = rock.AddComponent<MeshRenderer>();
    shape.mesh = MeshBuilder::RockBlock({0.62f, 0.5f, 0.56f}, 0.4f, 0xCA1E);
    shape.SetSharedMaterial(places->m.rock);
    rock.AddComponent<BoxCollider>().size = {0.55f, 0.45f, 0.5f};
    Rigidbody& body = rock.AddComponent<Rigidbody>();
    body.isKinematic = true;
    body.mass = 9.0f;
    rock.AddComponent<ColliderSendMessage>().callMethodName = "StoneHit";
    scare.avalancheBlock = &rock.GetTransform();

    SceneObject& mount = engine.CreateObject("CameraMount", r);
    Animator& mountAnimator = mount.AddComponent<Animator>();
    mountAnimator.AddState("main", HeadOnTheFloor());
    mountAnimator.SetEnabled(false);
    scare.animatedCameraTransform = &mount.GetTransform();
    scare.animationCamera = &mountAnimator;

    SceneObject& grusk = engine.CreateObject("Grusk", r);
    grusk.GetTransform().SetLocalPosition({0.25f, 0.0f, kDepth});
    grusk.GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    Rig rig(engine, MakeCreatureLook(kGruskEyes, false), 0x6A05);
    const GruskBody gruskBody = Build(rig);
    rig.Root().GetTransform().SetParent(&grusk.GetTransform(), false);
    Animator& gruskAnimator = grusk.AddComponent<Animator>();
    gruskAnimator.AddState("main", Crawl(rig, gruskBody));
    gruskAnimator.Play("main");  // from the start, once it comes out
    gruskAnimator.speed = 0.5f;
    grusk.SetActive(false);
    scare.grusk = &grusk;
    scare.gruskAnimator = &gruskAnimator;

    // The after-images and the blink, over the mine and under the night's own screens.
    SceneObject& screen = engine.CreateObject("CaveInScreen", r);
    screen.AddComponent<RectTransform>().Stretch();
    Canvas& canvas = screen.AddComponent<Canvas>();
    canvas.referenceResolution = {1280, 720};
    canvas.matchWidthOrHeight = 0.5f;
    canvas.sortingOrder = -1;
    Transform* s = &screen.GetTransform();
    scare.blurImage[0] = &Afterimage(engine, s, "Afterimage0", {70.0f, 40.0f}, {16.0f, -9.0f});
    scare.blurImage[1] = &Afterimage(engine, s, "Afterimage1", {46.0f, 26.0f}, {-13.0f, 11.0f});
    SceneObject& faderObject = engine.CreateObject("Fader", s);
    faderObject.AddComponent<RectTransform>().Stretch();
    UiImage& fader = faderObject.AddComponent<UiImage>();
    fader.color = {0.03f, 0.0f, 0.0f, 0.0f};  // the dark behind the eyelids, a little red
    fader.raycastTarget = false;
    fader.SetEnabled(false);
    scare.fader = &fader;
    scare.faderCurve = Flutter();
    scare.faderCurveReduced = SlowBlink();
    scare.fadeSpeed = 3.6f;
    scare.audioDelay = 0.3f;
    scare.isKillScare = true;
    scare.availableRooms = {tunnel};
    scare.startDelay = 0.4f;
    scare.scareTime = 6.5f;
    return root;
}

}  // namespace

Template CaveInScare(const Places& places) {
    return [places](Engine& engine) -> SceneObject& { return CaveIn(engine, places); };
}

}  // namespace gk::content
