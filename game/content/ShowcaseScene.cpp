/*
 * Builds a self-contained scene that shows off the renderer: a foggy mine tunnel with two torches,
 * a draught, painted words and a small panel. BuildShowcaseScene runs the local helpers in order,
 * and the torch has to come before the panel, because the panel's button feeds extra flames into
 * that torch's fire. Fixed timber and iron are merged into batches, while two small components
 * animate the torchlight and the panel's icon from game time. It also builds without a renderer,
 * leaving out the fog settings and the icon's texture.
 */
#include "game/content/ShowcaseScene.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/WindZone.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/content/Materials.h"
#include "game/content/Sounds.h"
#include "game/content/Texts.h"

namespace gk {
namespace {

// Used both for the fog and for the camera's background, so the far end of the tunnel fades into
// the same colour with no visible edge.
const Color kFog{0.018f, 0.024f, 0.05f, 1.0f};
const Color kTorchLight{1.0f, 0.52f, 0.2f, 1.0f};

// A torch's light breathes with the flame: two noises of different speeds on its intensity,
// and a small wander of the light's place. Driven by time, not the shared random generator.
class TorchFlicker : public Component {
public:
    float baseIntensity = 2.4f;
    // The share of the intensity that flickers; the rest, 1 - depth, is a steady floor.
    float depth = 0.3f;
    // Shifts both the time and the noise coordinates, so torches with different seeds do not
    // flicker in step.
    float seed = 0.0f;

    // Needs the Light added and the torch in its final place beforehand, since both are remembered
    // here. Without a Light, Update does nothing, and the torch does not wander either.
    void Start() override {
        light = GetComponent<Light>();
        home = GetTransform().LocalPosition();
    }
    void Update() override {
        if (!light) return;
        const float t = GetEngine().time.GameTime() + seed;
        const float slow = ValueNoise3({t * 3.1f, seed, 0.0f}, 17u);
        const float fast = ValueNoise3({t * 13.7f, 0.0f, seed}, 29u);
        // With a depth of 0.3, both noises at 0 give 0.7 of the base, both at 0.5 give 0.94 and
        // both at 1 give 1.18. A base of 2.2 therefore swings between about 1.54 and 2.6.
        light->intensity =
            baseIntensity * (1.0f - depth + depth * (0.65f * slow + 0.35f * fast) * 1.6f);
        // Offset from the remembered home and not from the current place, so the wander cannot add
        // up into a drift. Noise between 0 and 1 moves it at most 0.025 along x or y.
        GetTransform().SetLocalPosition(home + glm::vec3(fast - 0.5f, slow - 0.5f, 0.0f) * 0.05f);
    }

private:
    Light* light = nullptr;
    glm::vec3 home{0.0f};
};

// The panel's lantern icon: its alpha swells and fades and its size breathes with it.
class LanternPulse : public Component {
public:
    float period = 2.6f;

    void Update() override {
        const float t = GetEngine().time.GameTime();
        // The sine is mapped to 0..1, so alpha runs from 0.35 to 1 and the scale from 0.85 to 1.1
        // once per period. The period must not be zero.
        const float wave = 0.5f + 0.5f * std::sin(t * 6.2831853f / period);
        if (auto* image = GetComponent<UiImage>()) image->color.a = 0.35f + 0.65f * wave;
        GetTransform().SetLocalScale(glm::vec3(0.85f + 0.25f * wave));
    }
};

// Loads the texts on first use if the default language is not there yet, so the scene also works
// when it is started directly by name; later calls go straight to the lookup.
std::string Term(std::string_view term) {
    Localization& texts = Localization::Instance();
    if (!texts.HasLanguage(Localization::kDefaultLanguage)) RegisterTexts(texts);
    return texts.Translate(term);
}

// Position and angles are local to the parent; with no parent they are world values. Mesh and
// material are shared pointers, so several shapes can use the same material.
MeshRenderer& Shape(Engine& engine, const char* name, std::shared_ptr<Mesh> mesh,
                    std::shared_ptr<Material> material, glm::vec3 position,
                    glm::vec3 euler = glm::vec3(0.0f), Transform* parent = nullptr) {
    SceneObject& object = engine.CreateObject(name, parent);
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalEulerAngles(euler);
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.SetSharedMaterial(std::move(material));
    return renderer;
}

// Parts that never move, merged into one mesh per material: one draw instead of dozens.
struct StaticBatch {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    // Copies the part into the batch, turned about its own origin first and then moved. The batch
    // knows nothing of materials, so parts may share one only if they are drawn with the same
    // material.
    void Add(const Mesh& part, glm::vec3 position, glm::vec3 euler = glm::vec3(0.0f)) {
        mesh->Append(part,
                     glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(Euler(euler)));
    }
};

// With equal anchors, size is the real size. With anchors spread apart it is added to the stretch
// between them, so a width of -130 in a parent 430 wide gives 300.
SceneObject& UiObject(Engine& engine, const char* name, Transform& parent, glm::vec2 anchorMin,
                      glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size,
                      glm::vec2 pivot = {0.5f, 0.5f}) {
    SceneObject& object = engine.CreateObject(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

// Sets the text at once and also attaches the term, so the label is right before LocalizedText has
// run. It takes no raycasts, which lets clicks on a button's caption reach the button underneath.
Text& Label(SceneObject& object, std::string_view term, int size, TextAnchor alignment,
            Color color) {
    Text& text = object.AddComponent<Text>();
    text.fontSize = size;
    text.alignment = alignment;
    text.color = color;
    text.raycastTarget = false;
    object.AddComponent<LocalizedText>(std::string(term));
    text.text = Term(term);
    return text;
}

// A lantern glyph for the panel: a warm glow with a bright core, drawn by code.
std::shared_ptr<Texture> LanternGlow(int size) {
    auto texture = std::make_shared<Texture>(Image(size, size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Pixel centres mapped to -1..1; in a picture 64 wide the first column lies at about
            // -0.98.
            const float dx = (x + 0.5f) / size * 2.0f - 1.0f, dy = (y + 0.5f) / size * 2.0f - 1.0f;
            // The vertical part counts for less, which makes the glow taller than it is wide.
            const float r = std::sqrt(dx * dx + dy * dy * 0.7f);
            const float glow = std::clamp(1.0f - r, 0.0f, 1.0f);
            const float core = std::clamp(1.0f - r * 3.0f, 0.0f, 1.0f);
            uint8_t* p = texture->image.Pixel(x, y);
            p[0] = 255;
            // The core is above zero only within a third of the radius, so the colour goes from
            // (255, 255, 210) in the centre to (255, 120, 40) outside it.
            p[1] = static_cast<uint8_t>(std::lround(120 + 135 * core));
            p[2] = static_cast<uint8_t>(std::lround(40 + 170 * core * core));
            // Fully opaque out to a radius of about 0.21, where glow squared times 1.6 drops below
            // 1, then fading outwards.
            p[3] = static_cast<uint8_t>(std::lround(255 * std::min(1.0f, glow * glow * 1.6f)));
        }
    }
    // Keeps filtering at the border from blending in pixels of the opposite edge.
    texture->wrapMode = WrapMode::Clamp;
    return texture;
}

void BuildTunnel(Engine& engine) {
    constexpr float kLength = 30.0f;
    auto rock = Textured("Wet rock", ProceduralTexture::Rock(256, 11), {0.42f, 0.45f, 0.56f, 1.0f});
    Shape(engine, "Tunnel", MeshBuilder::Tube(2.0f, 2.5f, kLength, 28, 24), rock, {0, 0.55f, -2});

    auto ground = Textured("Mud", ProceduralTexture::Noise(128, 3, {0.05f, 0.045f, 0.04f, 1},
                                                           {0.2f, 0.17f, 0.14f, 1}));
    // The plane is centred on its position while the tube starts at its own, so the middle is put
    // at 15 - 2 = 13. Both then run from -2 to 28, beginning behind the camera.
    Shape(engine, "Floor", MeshBuilder::Plane({3.8f, kLength}, 12), ground,
          {0, -1.0f, kLength * 0.5f - 2});

    // Standing water in the ruts: dark, a little blue, catching the torch.
    auto water = std::make_shared<Material>("Puddle", RenderQueue::Transparent);
    water->SetColor("_Color", {0.25f, 0.3f, 0.4f, 0.55f});
    // Laid 0.015 above the floor at -1, so the two surfaces do not flicker through each other.
    Shape(engine, "Puddle", MeshBuilder::Plane({1.1f, 2.6f}), water, {0.55f, -0.985f, 5.5f});
    Shape(engine, "Puddle", MeshBuilder::Plane({0.8f, 1.8f}), water, {-0.7f, -0.985f, 9.0f});

    auto timber = Textured("Timber", ProceduralTexture::Wood(128, 5), {0.85f, 0.75f, 0.65f, 1.0f});
    auto post = MeshBuilder::Box({0.24f, 2.7f, 0.24f});
    auto cap = MeshBuilder::Box({3.3f, 0.26f, 0.3f});
    auto brace = MeshBuilder::Box({0.14f, 0.9f, 0.14f});
    StaticBatch frames;
    for (int i = 0; i < 7; ++i) {
        const float z = 1.5f + 4.0f * static_cast<float>(i);
        // Alternate frames lean opposite ways, and the other post and the cap take a part of the
        // same angle. Even frames get 2.5, -1.5 and 0.75 degrees, odd ones -3, 1.8 and -0.9, so
        // the set looks settled but still holds together.
        const float lean = (i % 2 == 0) ? 2.5f : -3.0f;
        frames.Add(*post, {-1.45f, 0.3f, z}, {0, 0, lean});
        frames.Add(*post, {1.45f, 0.3f, z}, {0, 0, -lean * 0.6f});
        frames.Add(*cap, {0, 1.62f, z}, {0, 0, lean * 0.3f});
        frames.Add(*brace, {-1.15f, 1.25f, z}, {0, 0, -45});
        frames.Add(*brace, {1.15f, 1.25f, z}, {0, 0, 45});
    }

    // The cart track: rusted rails on rotten sleepers.
    auto iron = Textured("Rusted iron", ProceduralTexture::Rust(64, 9));
    StaticBatch ironwork;
    auto rail = MeshBuilder::Box({0.07f, 0.08f, kLength});
    ironwork.Add(*rail, {-0.45f, -0.93f, kLength * 0.5f - 2});
    ironwork.Add(*rail, {0.45f, -0.93f, kLength * 0.5f - 2});
    auto sleeper = MeshBuilder::Box({1.3f, 0.07f, 0.22f});
    for (int i = 0; i < 40; ++i) {
        // Sleepers go into the timber batch because they share its material. Their yaw cycles
        // through -4, 0 and 4 degrees.
        frames.Add(*sleeper, {0.0f, -0.97f, -1.0f + 0.75f * static_cast<float>(i)},
                   {0, (i % 3 - 1) * 4.0f, 0});
    }
    ironwork.Add(*MeshBuilder::Cylinder(0.32f, 0.85f, 16), {1.25f, -0.57f, 6.2f});
    // Placed at the origin, since the positions are already baked into the merged mesh.
    Shape(engine, "Timber frames", frames.mesh, timber, glm::vec3(0.0f));
    Shape(engine, "Track and barrel", ironwork.mesh, iron, glm::vec3(0.0f));
    Shape(engine, "Fallen rock", MeshBuilder::RockBlock({1.3f, 0.8f, 1.1f}, 0.18f, 21), rock,
          {-1.05f, -0.7f, 7.2f});
    Shape(engine, "Fallen rock", MeshBuilder::RockBlock({0.6f, 0.4f, 0.5f}, 0.2f, 22), rock,
          {1.1f, -0.82f, 3.0f}, {0, 30, 0});
    Shape(engine, "Fallen rock", MeshBuilder::RockBlock({0.9f, 0.5f, 0.7f}, 0.2f, 23), rock,
          {-0.9f, -0.78f, 12.5f}, {0, -20, 0});
}

// Sets up the light, flicker, flames and sparks at one spot and returns the torch object. The
// handle and the flame core are separate objects, so they stay put while the light and the
// particles under it wander. Fire must remain the torch's first child, because the scene builder
// finds the particle system there.
SceneObject& BuildTorch(Engine& engine, const char* name, glm::vec3 position, float intensity,
                        float seed, bool withSound) {
    auto handleWood =
        Textured("Torch handle", ProceduralTexture::Wood(64, 8), {0.5f, 0.4f, 0.32f, 1});
    Shape(engine, "Torch handle", MeshBuilder::Cylinder(0.04f, 0.5f, 8), handleWood,
          position + glm::vec3(0, -0.22f, 0), {0, 0, position.x < 0 ? -18.0f : 18.0f});

    SceneObject& torch = engine.CreateObject(name);
    torch.GetTransform().SetPosition(position);
    Light& light = torch.AddComponent<Light>();
    light.color = kTorchLight;
    light.intensity = intensity;
    light.range = 6.2f;
    auto& flicker = torch.AddComponent<TorchFlicker>();
    flicker.baseIntensity = intensity;
    flicker.seed = seed;

    auto flameCore = std::make_shared<Material>("Flame", RenderQueue::Transparent);
    // Unlit and additive, so the core glows at full strength and brightens what is behind it
    // whatever light falls on it.
    flameCore->lit = false;
    flameCore->additive = true;
    flameCore->SetColor("_Color", {1.0f, 0.62f, 0.25f, 0.9f});
    Shape(engine, "Flame", MeshBuilder::Sphere(0.09f, 8, 12), flameCore, position);

    SceneObject& fire = engine.CreateObject("Fire", &torch.GetTransform());
    auto& flames = fire.AddComponent<ParticleSystem>();
    // Derived from the torch's seed so that the two fires differ: 0 gives 3 and 7.3 gives 7303.
    // The sparks take the next number.
    flames.seed = static_cast<uint64_t>(seed * 1000.0f) + 3;
    flames.startLifetime = 0.55f;
    flames.startSpeed = 0.7f;
    flames.startSize = 0.32f;
    flames.variation = 0.35f;
    flames.startColor = {1.0f, 0.62f, 0.22f, 0.85f};
    flames.endColor = {0.6f, 0.08f, 0.02f, 0.0f};
    flames.sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0.25f);
    // Negative gravity makes the flames rise faster as they age.
    flames.gravityModifier = -0.15f;
    flames.coneAngle = 10.0f;
    flames.shapeRadius = 0.05f;
    flames.emissionRate = 60.0f;
    // The steady flow keeps about 60 x 0.55 = 33 flames alive, so the button's burst of 40 still
    // fits under this cap.
    flames.maxParticles = 80;

    SceneObject& sparkObject = engine.CreateObject("Sparks", &fire.GetTransform());
    auto& sparks = sparkObject.AddComponent<ParticleSystem>();
    sparks.seed = flames.seed + 1;
    sparks.startLifetime = 1.4f;
    sparks.startSpeed = 1.1f;
    sparks.startSize = 0.03f;
    sparks.variation = 0.6f;
    sparks.startColor = {1.0f, 0.8f, 0.4f, 1.0f};
    sparks.endColor = {1.0f, 0.3f, 0.05f, 0.0f};
    sparks.gravityModifier = -0.05f;
    sparks.coneAngle = 25.0f;
    sparks.emissionRate = 4.0f;
    sparks.maxParticles = 20;

    if (withSound) {
        auto& crackle = torch.AddComponent<AudioSource>();
        crackle.clip = content::TorchFireLoop();
        crackle.loop = true;
        crackle.spatialBlend = 1.0f;
        crackle.rolloffMode = AudioRolloffMode::Linear;
        crackle.minDistance = 1.0f;
        crackle.maxDistance = 14.0f;
        crackle.volume = 0.8f;
    }
    return torch;
}

// Builds the panel in the bottom left corner and ties its button to the given fire. The renderer
// may be null; the lantern icon then simply gets no texture.
void BuildPanel(Engine& engine, Renderer* renderer, ParticleSystem& fire) {
    SceneObject& canvasObject = engine.CreateObject("Canvas");
    auto& canvas = canvasObject.AddComponent<Canvas>();
    canvas.matchWidthOrHeight = 0.5f;
    canvasObject.AddComponent<RectTransform>().Stretch();
    Transform& root = canvasObject.GetTransform();

    SceneObject& panel =
        UiObject(engine, "Panel", root, {0, 0}, {0, 0}, {28, 28}, {430, 186}, {0, 0});
    panel.AddComponent<UiImage>().color = {0.03f, 0.025f, 0.03f, 0.72f};
    auto& group = panel.AddComponent<CanvasGroup>();
    group.alpha = 0.95f;
    SceneObject& edge =
        UiObject(engine, "Edge", panel.GetTransform(), {0, 1}, {1, 1}, {0, -1}, {0, 2});
    edge.AddComponent<UiImage>().color = {0.75f, 0.42f, 0.16f, 0.8f};

    SceneObject& title = UiObject(engine, "Title", panel.GetTransform(), {0, 1}, {1, 1}, {20, -16},
                                  {-130, 40}, {0, 1});
    // Replaces the offset given above so the title clears the lantern. The icon is centred at 56
    // and 72 wide, so even at its largest pulse, 1.1, it ends near 96, and the text starts at 110.
    title.GetComponent<RectTransform>()->anchoredPosition = {110, -14};
    title.GetComponent<RectTransform>()->sizeDelta = {-130, 40};
    Label(title, "showcaseTitle", 30, TextAnchor::UpperLeft, {0.93f, 0.82f, 0.64f, 1});
    SceneObject& hint = UiObject(engine, "Hint", panel.GetTransform(), {0, 1}, {1, 1}, {110, -56},
                                 {-130, 56}, {0, 1});
    Text& hintText =
        Label(hint, "showcaseHint", 17, TextAnchor::UpperLeft, {0.66f, 0.62f, 0.58f, 1});
    hintText.lineSpacing = 1.15f;

    SceneObject& lantern =
        UiObject(engine, "Lantern", panel.GetTransform(), {0, 1}, {0, 1}, {56, -56}, {72, 72});
    auto& glow = lantern.AddComponent<UiImage>();
    glow.raycastTarget = false;
    glow.preserveAspect = true;
    if (renderer) glow.texture = renderer->RegisterTexture(LanternGlow(64));
    lantern.AddComponent<LanternPulse>();

    SceneObject& button = UiObject(engine, "StokeButton", panel.GetTransform(), {0, 0}, {0, 0},
                                   {20, 18}, {220, 50}, {0, 0});
    button.AddComponent<UiImage>().color = {0.42f, 0.16f, 0.07f, 0.95f};
    auto& control = button.AddComponent<Button>();
    SceneObject& caption =
        UiObject(engine, "Caption", button.GetTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Label(caption, "showcaseStoke", 22, TextAnchor::MiddleCenter, {1.0f, 0.9f, 0.75f, 1});
    // The listener outlives this call, so it holds a handle and not the reference. Once the fire
    // is gone, Get gives null and a click does nothing.
    Handle<ParticleSystem> flames(fire);
    control.onClick.AddListener([flames] {
        if (ParticleSystem* system = flames.Get()) system->Emit(40);
    });
}

}  // namespace

void BuildShowcaseScene(Engine& engine) {
    Renderer* renderer = engine.GetSystem<Renderer>();
    // Without a renderer the scene is still built in full, apart from these looks and the icon's
    // texture.
    if (renderer) {
        RenderSettings& look = renderer->renderSettings;
        look.fog = true;
        look.fogColor = kFog;
        look.fogStartDistance = 2.0f;
        look.fogEndDistance = 19.0f;
        look.ambientLight = {0.035f, 0.045f, 0.085f, 1.0f};
    }

    SceneObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.GetTransform().SetPosition({0.35f, 0.05f, -0.6f});
    cameraObject.GetTransform().LookAt({-0.2f, -0.05f, 8.0f});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = kFog;
    camera.fieldOfView = 62.0f;
    camera.farClipPlane = 60.0f;
    cameraObject.AddComponent<AudioListener>();

    BuildTunnel(engine);
    SceneObject& torch = BuildTorch(engine, "Torch", {-1.25f, 0.55f, 4.2f}, 2.2f, 0.0f, true);
    // Stands about 18 units from the camera, close to where the fog ends at 19, so it shows as a
    // dim glow. It has no crackle of its own.
    BuildTorch(engine, "Far torch", {1.25f, 0.5f, 17.5f}, 1.6f, 7.3f, false);

    // The draught down the shaft: bends the flames and carries the wind's sound.
    SceneObject& draught = engine.CreateObject("Draught");
    draught.GetTransform().SetPosition({0, 0.5f, 10});
    // Faces back up the tunnel towards the camera; the radius of 30 takes in both torches.
    draught.GetTransform().LookAt({0.4f, 0.6f, 0});
    auto& wind = draught.AddComponent<WindZone>();
    wind.radius = 30.0f;
    wind.windMain = 0.35f;
    wind.windTurbulence = 0.4f;
    wind.windPulseMagnitude = 0.6f;
    wind.windPulseFrequency = 0.2f;
    auto& air = draught.AddComponent<AudioSource>();
    air.clip = content::WindDraughtLoop();
    air.loop = true;
    // Not placed in space, so the draught sounds the same wherever the listener stands.
    air.spatialBlend = 0.0f;
    air.volume = 0.45f;

    // Words daubed on the timber over the way on.
    SceneObject& words = engine.CreateObject("Daubed words");
    // The second timber frame stands at z 5.5 and its cap is 0.3 deep, so its near face is at
    // 5.35. The words float 0.02 in front of it and have to move if the frames do.
    words.GetTransform().SetPosition({0.05f, 1.6f, 5.33f});
    words.GetTransform().SetEulerAngles({0, 0, 1.5f});
    auto& daub = words.AddComponent<TextMesh>();
    daub.text = Term("showcaseWall");
    daub.fontSize = 72;
    daub.characterSize = 0.0027f;
    daub.color = {0.72f, 0.09f, 0.05f, 0.92f};
    daub.lineSpacing = 1.05f;

    // Takes the fire from the torch's first child. If there is no child, or it has no particle
    // system, the result is null and the panel is left out.
    ParticleSystem* fire = torch.GetTransform().Children().empty()
                               ? nullptr
                               : torch.GetTransform()
                                     .Children()
                                     .front()
                                     ->GetGameObject()
                                     .GetComponent<ParticleSystem>();
    if (fire) BuildPanel(engine, renderer, *fire);
}

}  // namespace gk
