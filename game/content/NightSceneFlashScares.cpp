// The flash scares: a face flung over the view out of the dark. One comes wherever the player is,
// after the fog has closed in; the other waits for a look into a tunnel. Both are kill scares.
// Their canvas draws over the mine and under the night's own screens, so that the game-over
// screen still shows over the black they leave.

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/content/NightSceneThreats.h"
#include "game/content/ScarePictures.h"
#include "game/content/ThreatAssets.h"
#include "game/night/Game.h"
#include "game/threats/Scare.h"
#include "game/threats/SmoothShake.h"

namespace gk::content {
namespace {

struct FlashLook {
    const char* name;
    const char* picture;
    float size;        // the picture's side at the flash, in canvas units of a 1280x720 screen
    float grow;        // the scale it grows towards
    Color faderStart;  // the colour the screen flashes to before it darkens
    std::vector<Rooms> rooms;
    float startDelay;
    float fog;
};

// A jolting tremble: the picture knocked about a few pixels many times a second.
AnimationCurve Jolts(uint32_t seed) {
    Random random(seed);
    AnimationCurve curve;
    for (int i = 0; i <= 8; ++i)
        curve.AddKey(i / 8.0f, i == 0 || i == 8 ? 0.0f : random.Range(-1.0f, 1.0f));
    return curve;
}

SceneObject& Flash(Engine& engine, const Places& places, const FlashLook& look) {
    SceneObject& root = engine.CreateObject(look.name);
    root.AddComponent<RectTransform>().Stretch();
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.referenceResolution = {1280, 720};
    canvas.matchWidthOrHeight = 0.5f;
    canvas.sortingOrder = -1;
    AudioSource& audio = root.AddComponent<AudioSource>();
    audio.playOnAwake = false;
    if (places->game) audio.mixer = places->game->audioMixer;

    SceneObject& faderObject = engine.CreateObject("Fader", &root.GetTransform());
    faderObject.AddComponent<RectTransform>().Stretch();
    UiImage& fader = faderObject.AddComponent<UiImage>();
    fader.color = look.faderStart;
    fader.raycastTarget = false;
    fader.SetEnabled(false);

    SceneObject& picture = engine.CreateObject("Monster", &root.GetTransform());
    RectTransform& rect = picture.AddComponent<RectTransform>();
    rect.sizeDelta = glm::vec2(look.size);
    rect.anchoredPosition = {0.0f, -20.0f};
    UiImage& image = picture.AddComponent<UiImage>();
    image.sprite = look.picture;
    image.preserveAspect = true;
    image.raycastTarget = false;
    image.SetEnabled(false);
    SmoothShake& shake = picture.AddComponent<SmoothShake>();
    shake.idleShake = {14.0f, 10.0f, 0.0f};
    shake.idleShakeTime = 0.3f;
    shake.idleShakeX = Jolts(0x5A1);
    shake.idleShakeY = Jolts(0x5A2);
    shake.SetEnabled(false);

    Scare& scare = root.AddComponent<Scare>();
    scare.myAudio = &audio;
    scare.myClips = {ThreatAssets::Get().flashStinger};
    scare.fader = &fader;
    scare.monsterImage = &image;
    scare.monster = &rect;
    scare.scaleTarget = look.grow;
    scare.scaleSpeed = 2.0f;
    scare.fadeSpeed = 1.2f;
    scare.fadeDelay = 0.12f;
    scare.isKillScare = true;
    scare.availableRooms = look.rooms;
    scare.startDelay = look.startDelay;
    scare.scareTime = 3.2f;
    scare.shake = &shake;
    scare.shakeTime = 1.6f;
    scare.fogTarget = look.fog;
    scare.fogTargetSpeed = 0.06f;
    return root;
}

}  // namespace

std::vector<Template> FlashScares(const Places& places) {
    const FlashLook gaunt{
        "FlashGaunt", ScarePictures::kGaunt, 300.0f, 2.8f, {0.92f, 0.88f, 0.82f, 1.0f}, {}, 1.4f,
        3.5f};
    const FlashLook grin{"FlashGrin",
                         ScarePictures::kGrin,
                         340.0f,
                         2.4f,
                         {0.4f, 0.03f, 0.01f, 0.9f},
                         {Rooms::tunnel1, Rooms::tunnel2, Rooms::tunnel3, Rooms::tunnel4},
                         0.6f,
                         4.0f};
    return {
        [places, gaunt](Engine& engine) -> SceneObject& { return Flash(engine, places, gaunt); },
        [places, grin](Engine& engine) -> SceneObject& { return Flash(engine, places, grin); }};
}

}  // namespace gk::content
