#pragma once
// The night (scene 2), built by code: the hub with the four torch tunnels, the vent room with its
// engine and fans, the dig tunnel, the camera and its room views, the HUD and its screens, and
// the intro. BuildNightScene lays it all out and returns every part the night's components are
// wired to; the scene's components (the night controller, torches, fans, wind) are attached to
// these parts by WireNightComponents.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "game/content/NightSceneTuning.h"

namespace gk {

class AudioListener;
class AudioMixer;
class AudioSource;
class Button;
class Camera;
class Canvas;
class CanvasGroup;
class Light;
class LocalizedText;
class Material;
class ParticleSystem;
class RawImage;
class Rigidbody;
class SceneRenderSettings;
class Text;
class UiImage;
class Game;

namespace content {

// One tunnel torch and everything around it.
struct NightTorchParts {
    SceneObject* root =
        nullptr;             // the torch (Torch goes here), its id in the name "Torch1".."Torch4"
    Light* light = nullptr;  // on the "TorchLight" child (LightFlicker goes there)
    ParticleSystem* flame = nullptr;
    ParticleSystem* smoke = nullptr;
    ParticleSystem* ignite = nullptr;
    AudioSource* fireAudio = nullptr;  // on the torch itself, looping the fire
    CanvasGroup* canvasBarGroup = nullptr;
    std::vector<UiImage*> fuelSegments;  // lowest first
    Transform* uiPivot = nullptr;
    Transform* windPivot = nullptr;
    Transform* emmiterPivot = nullptr;
};

struct NightSceneRefs {
    SceneRenderSettings* renderSettings = nullptr;
    std::shared_ptr<AudioMixer> audioMixer;
    SceneObject* gameController =
        nullptr;  // tagged "GameController": the night controller's object
    Game* game = nullptr;

    // Camera and its room views.
    Camera* camera = nullptr;
    Transform* mainCamera = nullptr;
    AudioListener* listener = nullptr;  // on the camera
    Transform* viewTunnels = nullptr;
    std::array<Transform*, 4> viewTunnel{};
    Transform* viewVentMachine = nullptr;
    Transform* viewDig = nullptr;  // parent of the dig path
    std::vector<Transform*> digPoints;
    std::vector<Transform*> digExplodedPoints;

    // Rooms.
    SceneObject* hub = nullptr;
    std::array<SceneObject*, 4> tunnels{};
    SceneObject* ventRoom = nullptr;
    SceneObject* digRoom = nullptr;
    Transform* digFace = nullptr;  // where the rock face's blocks are laid, facing the camera
    Transform* tunnelTransform = nullptr;
    Transform* tunnelExplodedTransform = nullptr;
    SceneObject* escapeTorch = nullptr;
    std::vector<Rigidbody*> debris;
    std::vector<SceneObject*> avalancheGround;
    SceneObject* avalancheGroundUp = nullptr;
    std::vector<Transform*> avalancheBlocks;
    std::vector<Template> sceneryTemplates;

    // Tappable colliders (layer 8): the tunnel mouths "1".."4" and the engine's start button.
    SceneObject* tunnelButtonColliders = nullptr;
    SceneObject* ventButtonColliders = nullptr;
    Transform* ventStartButton = nullptr;

    // Torches, fans and wind.
    std::array<NightTorchParts, 4> torches;
    SceneObject* fanMachine = nullptr;
    Transform* fan1 = nullptr;
    Transform* fan2 = nullptr;
    AudioSource* fanLoopAudio = nullptr;
    AudioSource* fanClickAudio = nullptr;
    AudioSource* engineAudio = nullptr;       // the crank
    AudioSource* engineWhineAudio = nullptr;  // the dynamo
    ParticleSystem* sparks = nullptr;
    SceneObject* wind = nullptr;
    std::vector<SceneObject*> windZones;
    ParticleSystem* windEmmiter = nullptr;
    AudioSource* windAudio = nullptr;     // the gust
    AudioSource* draughtAudio = nullptr;  // the draught's bed, always playing
    RawImage* windFader = nullptr;

    // Hands and intro.
    SceneObject* hands = nullptr;
    SceneObject* intro = nullptr;
    Transform* introHands = nullptr;
    Transform* cameraStartPivot = nullptr;
    AudioSource* introAudio = nullptr;

    // The oxygen gauge: segments in front of the camera sharing one material.
    SceneObject* oxygenSegmentsParent = nullptr;
    std::vector<SceneObject*> oxygenSegments;
    std::shared_ptr<Material> oxygenSegmentMaterial;

    // Interface.
    Canvas* canvas = nullptr;
    CanvasGroup* fader = nullptr;
    UiImage* faderImage = nullptr;
    CanvasGroup* mainGUI = nullptr;
    CanvasGroup* tunnelsRoomGUI = nullptr;
    CanvasGroup* tunnelRoomGUI = nullptr;
    CanvasGroup* ventRoomGUI = nullptr;
    CanvasGroup* digRoomGUI = nullptr;
    CanvasGroup* gameOverGUI = nullptr;
    CanvasGroup* victoryGUI = nullptr;
    CanvasGroup* pauseGUI = nullptr;
    CanvasGroup* helpGUI = nullptr;
    CanvasGroup* introGUI = nullptr;
    SceneObject* buttonAddFuel = nullptr;  // child text "FuelHint"
    SceneObject* buttonScare = nullptr;    // child text "ScareHint"
    CanvasGroup* digHint = nullptr;
    Canvas* addFuelHintCanvas = nullptr;
    Text* escape = nullptr;
    Text* escapeNumber = nullptr;
    Text* escapeNumberNext = nullptr;
    Text* nightLabel = nullptr;
    LocalizedText* nightLabelParams = nullptr;
    Text* scareLabel = nullptr;
    Text* bombTimerLabel = nullptr;
    CanvasGroup* ventOverloaded = nullptr;
    LocalizedText* introEscapeParams = nullptr;
    UiImage* victoryImage = nullptr;
    UiImage* escapeNum1 = nullptr;
    UiImage* escapeNum2 = nullptr;
    std::vector<UiImage*> ventYellowWarning;
    std::vector<UiImage*> ventRedWarning;
    std::vector<UiImage*> digRedWarning;
    std::vector<UiImage*> digYellowWarning;
    std::array<SceneObject*, 4> tunnelYellowWarnings{};
    std::array<UiImage*, 2> digBackWarnings{};
    UiImage* bombImage = nullptr;
    std::vector<UiImage*> fuelSegments;  // the fuel stock
    std::vector<SceneObject*> powerSegments;
    std::vector<UiImage*> fanPowerSegments;

    // Controls, by the object names scripts click.
    Button* buttonPause = nullptr;     // "ButtonPause"
    Button* buttonHelp = nullptr;      // "ButtonHelp"
    Button* buttonResume = nullptr;    // "ButtonResume"
    Button* buttonQuit = nullptr;      // "ButtonQuit"
    Button* buttonBackHelp = nullptr;  // "ButtonBackHelp"
    Button* buttonVentRoom = nullptr;  // "ButtonVentRoom"
    Button* buttonDigRoom = nullptr;   // "ButtonDigRoom"
    std::vector<Button*>
        buttonTunnelsRoom;  // "ButtonTunnelsRoom" in the tunnel, vent and dig controls
    Button* buttonAddFuelControl = nullptr;   // "ButtonAddFuel"
    Button* buttonScareControl = nullptr;     // "ButtonScare"
    Button* buttonGameOverRetry = nullptr;    // "ButtonRetry"
    Button* buttonGameOverQuit = nullptr;     // "ButtonGameOverQuit"
    Button* buttonVictoryContinue = nullptr;  // "ButtonContinue"
    Button* buttonVictoryQuit = nullptr;      // "ButtonVictoryQuit"
};

// Builds the whole scene into the engine's loaded scene (inside one BeginBuild/EndBuild).
NightSceneRefs BuildNightScene(Engine& engine, const NightSceneTuning& tuning = {});

// Attaches the night's components to the built parts: the night controller, the camera mover,
// the torches and their flickering lights, the fans, the wind and the intro, and binds the
// controls to the night's handlers.
void WireNightComponents(Engine& engine, NightSceneRefs& refs, const NightSceneTuning& tuning);

}  // namespace content
}  // namespace gk
