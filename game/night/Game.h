#pragma once
// The night controller: the one component of the night scene that owns the state of the night
// and drives it. Its per-frame step is the backbone of the night: fog, warnings, breathing, the
// open room's input, the vent engine and its battery, the fans and the air they make, the torch
// markers and the open room's own gauge or fuel step.
//
// Fields are in the game's declaration order; the components of the night hand each other their
// parameters by writing them. References are handles wired by the scene builder; a null handle
// is a part the night skips.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/links/BlockControllerLink.h"
#include "game/links/BlockLink.h"
#include "game/links/BombControllerLink.h"
#include "game/links/EyesControllerLink.h"
#include "game/links/FanMachineLink.h"
#include "game/links/MonsterControllerLink.h"
#include "game/links/NightLink.h"
#include "game/links/PickAxeLink.h"
#include "game/links/Rooms.h"
#include "game/links/TorchLink.h"
#include "game/links/WindLink.h"
#include "game/presentation/HeldSounds.h"
#include "game/presentation/ScalePulseUIObject.h"
#include "game/progress/PlayerPreferences.h"
#include "game/progress/SingletonBehaviour.h"
#include "game/threats/SmoothShake.h"

namespace gk {

class CameraTransitions;
class Rigidbody;

// Why the night ended: walked out, killed by the blast (too close to the bomb, or the bomb never
// set), or by a kill scare. For the automation's state lines.
enum class EndReason { none, escaped, bomb, bombNotSet, scared };
[[nodiscard]] std::string_view EndReasonName(EndReason reason);

class Game : public SingletonBehaviour<Game, NightLink> {
public:
    // The night controller of the loaded scene, or null (never creates one).
    using SingletonBehaviour<Game, NightLink>::Instance;

    std::shared_ptr<AudioMixer> audioMixer;
    Handle<CanvasGroup> fader;
    Handle<CanvasGroup> mainGUI;
    Handle<CanvasGroup> tunnelsRoomGUI, tunnelRoomGUI, ventRoomGUI, digRoomGUI;
    Handle<CanvasGroup> gameOverGUI, victoryGUI, pauseGUI, helpGUI, introGUI;
    Handle<SceneObject> buttonAddFuel, buttonScare;
    Handle<CanvasGroup> digHint;
    Handle<Canvas> addFuelHintCanvas;
    Handle<Text> escape;
    Handle<Text> escapeNumber, escapeNumberNext;
    Handle<Text> nightLabel;
    Handle<Text> scareLabel;
    Handle<Text> bombTimerLabel;
    Handle<CanvasGroup> ventOverloaded;
    Handle<LocalizedText> introEscapeParams;
    Handle<UiImage> victoryImage;
    Handle<UiImage> escapeNum1, escapeNum2;
    Handle<UiImage> faderImage;
    std::vector<Handle<UiImage>> ventYellowWarning, ventRedWarning, digRedWarning;
    std::array<Handle<SceneObject>, 4> tunnelYellowWarnings;
    std::vector<Handle<UiImage>> digYellowWarning;
    std::array<Handle<UiImage>, 2> digBackWarnings;
    Handle<SmoothShake> bombImageShake;
    Handle<ScalePulseUIObject> bombImageScale;
    Handle<Transform> tunnelTransform, tunnelExplodedTransform;
    Handle<Transform> ventStartButton;
    Handle<SceneObject> tunnelButtonColliders, ventButtonColliders;
    Handle<WindLink> wind;
    Handle<TorchLink> torch1, torch2, torch3, torch4;
    Handle<SceneObject> escapeTorch;
    std::vector<Handle<Rigidbody>> debris;
    float customFogTarget = -1.0f;
    float customFogTargetSpeed = -1.0f;
    Handle<SceneObject> hands;
    std::vector<Handle<SceneObject>> avalancheGround;
    Handle<SceneObject> avalancheGroundUp;
    std::vector<Handle<Transform>> avalancheBlocks;
    float fuelAmount = 1000.0f;
    float fuelAddIncrement = 0.5f;
    float fuelExtraConsumptionMin = 0.0f;
    float fuelExtraConsumptionMax = 1.0f;
    float fuelExtraTreshold = 70.0f;
    float oxygenCapacity = 100.0f;
    float oxygenBaseUsage = 0.5f;
    float oxygenGeneratedMin = 1.0f;
    float oxygenGeneratedMax = 3.5f;
    float powerCapacity = 100.0f;
    float powerStartDrainMin = 40.0f;
    float powerStartDrainMax = 65.0f;
    float powerRecharge = 2.0f;
    float powerDrain = 1.25f;
    float powerDrainIncrement = 0.05f;
    float powerFanDrain = 0.4f;
    float powerFanStartRatio = 0.35f;
    float powerFanRatio = 0.6f;
    float powerFanMax = 2.0f;
    Handle<FanMachineLink> fanMachine;
    Handle<PickAxeLink> pickAxe;
    Handle<BlockControllerLink> blockController;
    Handle<BombControllerLink> bombController;
    Handle<MonsterControllerLink> monsterController;
    Handle<EyesControllerLink> eyesController;
    Handle<ScalePulseUIObject> fuelScale;
    std::vector<Handle<UiImage>> fuelSegments;
    Handle<SceneObject> oxygenSegmentsParent;
    std::vector<Handle<SceneObject>> oxygenSegments;
    std::vector<Handle<SceneObject>> powerSegments;
    Handle<CameraTransitions> cameraTransitions;
    // Object templates of the tunnel sceneries; one is made per night.
    std::vector<Template> sceneryTemplates;
    Rooms currentRoom = Rooms::tunnels;
    Rooms targetRoom = Rooms::tunnels;
    Rooms lastRoom = Rooms::none;
    Rooms extraRoom = Rooms::none;
    Handle<PlayerPreferences> playerPrefs;
    bool isMouse = false;
    bool isOnTransition = false;
    bool isAddingFuel = false;
    bool isStartingEngine = false;
    bool isEngineRunning = false;
    bool isEngineOverloaded = false;
    std::array<bool, 4> tapFuelHintShowed{false, false, false, false};
    bool tapDigHintShowed = false;
    int tapScareHintShowState = 0;
    float digHintTimer = 0.0f;
    bool shouldShowDigHint = true;
    bool shouldShowDigWarning = true;
    float currentFuel = 0.0f;
    float currentOxygen = 0.0f;
    float currentPower = 0.0f;
    float currentFanPower = 0.0f;
    float currentPowerDrainIncrement = 0.0f;
    float lastPowerStartDrain = 0.0f;
    bool isEnd = false;
    bool isWin = false;
    bool isGame = false;
    bool isPaused = false;
    Handle<Transform> mainCamera;
    HeldSounds heldSounds;  // while paused or in the background
    glm::vec3 ventStartButtonOrigPos{0.0f};
    glm::vec3 ventStartButtonPush{0.0f, 0.0f, -0.12f};
    bool maxOxygen = false, zeroOxygen = false;
    bool digYellowWarningActive = false, digRedWarningActive = false;
    bool oxygenYellowWarningActive = false, oxygenRedWarningActive = false;
    float oxygenYellowWarningTreshold = 0.0f, oxygenRedWarningTreshold = 0.0f;
    float digYWTimer = 0.0f, digRWTimer = 0.0f, oxyYWTimer = 0.0f, oxyRWTimer = 0.0f;
    bool variedStartFuel = false;
    float torchStartFuel = 0.0f, torchStartFuel1 = 0.0f, torchStartFuel2 = 0.0f,
          torchStartFuel3 = 0.0f, torchStartFuel4 = 0.0f;
    float fuelHintShowLimit = 40.0f;
    Handle<Text> buttonAddFuelText, buttonScareText;
    std::vector<Handle<UiImage>> buttonAddFuelImages, buttonScareImages;
    std::shared_ptr<Material> oxygenSegmentMaterial;
    float oxygenSegmentMaterialT = 0.0f;
    int roomIndex = 0;
    RoutineHandle cameraShakeRoutine;

    // Not the game's own state: the scene's look, whose linear fog the fog step moves (found in
    // the scene on creation when not wired; none skips the step).
    Handle<SceneRenderSettings> renderSettings;
    // Nor these: why the night ended, whether the win has been recorded (the walk out ends
    // once, but a win is never counted twice), and the sound of a cave-in.
    EndReason endReason = EndReason::none;
    bool isVictoryRecorded = false;
    Handle<AudioSource> avalancheAudio;

    // --- Queries ---------------------------------------------------------------------------------
    [[nodiscard]] bool IsPaused() const override { return isPaused; }
    [[nodiscard]] bool IsEnd() const override { return isEnd; }
    [[nodiscard]] bool IsWin() const override { return isWin; }
    [[nodiscard]] bool IsGame() const override { return isGame; }
    [[nodiscard]] float CurrentOxygen() const override { return currentOxygen; }
    [[nodiscard]] float FuelExtraTreshold() const override { return fuelExtraTreshold; }
    [[nodiscard]] float FuelExtraConsumptionMin() const override { return fuelExtraConsumptionMin; }
    [[nodiscard]] float FuelExtraConsumptionMax() const override { return fuelExtraConsumptionMax; }
    [[nodiscard]] float PowerFanMax() const override { return powerFanMax; }
    [[nodiscard]] bool IsCrankingEngine() const override {
        return isStartingEngine && !isEngineOverloaded;
    }
    [[nodiscard]] Rooms CurrentRoom() const override { return currentRoom; }
    [[nodiscard]] bool IsInTunnelOrTunnels() const override {
        return currentRoom == Rooms::tunnels || IsInTunnels();
    }
    [[nodiscard]] bool IsInTunnels() const { return IsTunnelRoom(currentRoom); }
    [[nodiscard]] TorchLink* GetActiveTorch() const;
    // torch1..torch4 by number, null otherwise.
    [[nodiscard]] TorchLink* TorchOf(int id) const override;
    [[nodiscard]] CameraLink* GetCameraTransitions() const override;
    [[nodiscard]] BombControllerLink* GetBombController() const override {
        return bombController.Get();
    }
    [[nodiscard]] BlockControllerLink* GetBlockController() const override {
        return blockController.Get();
    }
    [[nodiscard]] MonsterControllerLink* GetMonsterController() const override {
        return monsterController.Get();
    }

    // --- Night start -----------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void InitData();
    void RefillTorches();
    void StartGame() override;
    Routine IE_StartGame();
    RoutineHandle CrossFadeAlphaCanvasGroup(CanvasGroup* cg, float from, float to, float duration,
                                            bool active, bool immediate, bool deactivateAtEnd);

    // --- Life support ----------------------------------------------------------------------------
    void Update() override;
    void OnPressStartEngineButton();
    void OnReleaseStartEngineButton();
    void OnPressAddTorchFuel();
    void OnReleaseAddTorchFuel();
    void AddFuel();
    void EngineOverload();
    void onVideoAdStarted();
    void onVideoAdWatched();
    void onVideoAdEndedOvercharge();
    void onVideoAdEnded();

    // --- Rooms, input and screens ----------------------------------------------------------------
    void SetGUI(Rooms room, bool state) override;
    void OnClickButtonTunnelsRoom();
    void OnClickButtonTunnel1() { OpenTunnel(Rooms::tunnel1); }
    void OnClickButtonTunnel2() { OpenTunnel(Rooms::tunnel2); }
    void OnClickButtonTunnel3() { OpenTunnel(Rooms::tunnel3); }
    void OnClickButtonTunnel4() { OpenTunnel(Rooms::tunnel4); }
    void OnClickButtonVentRoom();
    void OnClickButtonDigRoom();
    void OnClickButtonScare();
    void OnClickButtonPause();
    void OnClickButtonResume();
    void OnClickButtonHelp();
    void OnClickButtonBackHelp();
    void OnClickButtonQuit();
    void PauseAudio();
    void ResumeAudio();
    void TurnOffTorchesForTunnel(Rooms tunnel);
    void SetFader(bool fadeIn, float duration, float delay, glm::vec3 color) override;
    void TouchManager();
    void MouseManager();
    void OnApplicationPause(bool paused) override;

    // --- Warnings, hints and gauges --------------------------------------------------------------
    void FogCheck();
    void WarningCheck();
    void CheckTorchesWarning();
    void CheckStressWarning();
    void CheckFuelHint();
    void SetAddFuelButtonState(bool state);
    void SetDigYellowWarning(bool state);
    void SetDigRedWarning(bool state, bool shakeBomb);
    void CheckForWarningsWhenDigging(bool reset);
    void UpdatePowerBarEffect();
    void UpdateFuelBarEffect();
    void UpdateOxygenBarEffect();
    void UpdateBombTimerLabel(const std::string& time) override;
    void UpdateScareLabel();
    void SetCustomFogTarget(float target) override { customFogTarget = target; }
    void SetCustomFogTargetSpeed(float speed) override { customFogTargetSpeed = speed; }

    // --- End of the night ------------------------------------------------------------------------
    void DestroyedBlocks() override;
    void BombExploded(bool effectOnly) override;
    void Scared(bool keepCameraTransitions) override;
    void KillScareEnded() override;
    void CameraDeadEnd();
    void FreezeCamera() override;
    void CameraShake(float shakeInt, float decrease, bool constraintX, bool restore) override;
    void SetAvalancheGround() override;
    void CameraVictoryEnd() override;
    // The dig-room button after a won blast: the walk out.
    void Escape();
    void OnClickButtonRetry();
    void OnRetryAD(bool success);
    void OnClickButtonContinue();

private:
    static constexpr std::string_view kScreenRoutine = "SetGUIUpdate";

    static void SetActiveIf(const Handle<SceneObject>& object, bool state);
    void OpenTunnel(Rooms tunnel);
    void ReleaseEngine();
    void OpenTunnelByName(const std::string& name);
    CanvasGroup* RoomControls(Rooms room) const;
    // The tappable object under a screen point, through the main camera; null when none, and
    // when the point is on a part of the interface that takes touches.
    SceneObject* TappableAt(glm::vec2 screenPoint) const;
    void ShowWarning(const std::vector<Handle<UiImage>>& images, bool state);
    void ToolSwitch(bool state);
    float DigWalkBack() const;

    Routine SetGUIUpdate(bool state);
    Routine CrossFade(Handle<CanvasGroup> cg, float from, float to, float duration, bool active,
                      bool immediate, bool deactivateAtEnd);
    Routine EngineStart();
    Routine VentStartButtonPushReturn();
    Routine Overloaded();
    Routine ScareHands();
    Routine FaderOffDelay(bool fadeIn, float duration, float delay, glm::vec3 color);
    Routine FadeFuelHint();
    Routine FadeScareHint();
    Routine FadeDigHint();
    void HitBlock(SceneObject& hit);
    void HideDigHint();
    void SetEnd();
    Routine CameraShakeUpdate(float shakeInt, float decrease, bool constraintX, bool restore);
    Routine AvalancheEndUpdate(bool effectOnly);
    Routine DeathCameraUpdate(glm::vec3 p);
    Routine DebrisFall();
    // The end screens' opening runs, after their room routine's wait.
    Routine GameOverScreen();
    Routine VictoryScreen();
};

}  // namespace gk
