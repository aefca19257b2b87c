/*
 * Prepares a night and gets it running. Awake finds the camera, progress object and materials,
 * places one scenery and calls InitData, which gathers the night's numbers into one settings value
 * and spreads them over this object's fields and the torches, wind, fans, bomb, blocks, pickaxe
 * and monster. Start then fuels the torches from the amounts InitData stored, so it has to come
 * after Awake. StartGame launches a routine that moves the camera, sets isGame and swaps the intro
 * interface for the main one. Those screen changes, like the first fade from black, go through the
 * same CrossFade coroutine. Unwired handles are checked and their step is skipped.
 */
#include "game/night/Game.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/night/CameraTransitions.h"
#include "game/shell/GamePreferences.h"

// The night's start: the scenery, the night's parameters handed to the parts that own them, the
// torches' start fuel, the start routine that opens the hub once the intro has played, and the
// canvas-group fade every screen change uses. The rest of the night controller: GameLifeSupport,
// GameRooms, GameWarnings and GameEnd.

namespace gk {

// Calls SetActive only when the state really changes, so an object already in the wanted state is
// left alone. A null handle is ignored.
void Game::SetActiveIf(const Handle<SceneObject>& object, bool state) {
    if (object && object->ActiveSelf() != state) object->SetActive(state);
}

// Torch ids run from 1 to 4, not from 0, so code that pairs them with an array uses id - 1. The
// result can be null for a valid id too, when that torch is not wired, so callers test it.
TorchLink* Game::TorchOf(int id) const {
    switch (id) {
        case 1:
            return torch1.Get();
        case 2:
            return torch2.Get();
        case 3:
            return torch3.Get();
        case 4:
            return torch4.Get();
        default:
            return nullptr;
    }
}

// The room's enum value doubles as the torch id, which holds only while tunnel1 to tunnel4 have
// the values 1 to 4. Outside the four tunnels there is no active torch and the result is null.
TorchLink* Game::GetActiveTorch() const {
    return IsInTunnels() ? TorchOf(static_cast<int>(currentRoom)) : nullptr;
}

CameraLink* Game::GetCameraTransitions() const {
    return cameraTransitions.Get();
}

void Game::Awake() {
    SingletonBehaviour<Game, NightLink>::Awake();
    Engine& engine = GetEngine();
    GetGameObject().tag = std::string(kTag);
    if (audioMixer) audioMixer->SetFloat("volume", 0.0f);
    if (Camera* camera = Camera::Main(engine)) mainCamera = &camera->GetTransform();
    if (ventStartButton) ventStartButtonOrigPos = ventStartButton->Position();
    isMouse = engine.GetPlatform().GetDeviceType() == DeviceType::Desktop;
    playerPrefs = PlayerPreferences::Instance();
    if (!renderSettings) renderSettings = engine.scene.FindObjectOfType<SceneRenderSettings>();

    // A scenery other than last night's when the draws allow it.
    if (!sceneryTemplates.empty()) {
        const int count = static_cast<int>(sceneryTemplates.size());
        // Without a progress object the last index is -1, which matches no scenery, so the first
        // draw stands.
        const int last = playerPrefs ? playerPrefs->LastSceneryIndex() : -1;
        roomIndex = engine.random.Range(0, count);
        // The cap of 30 redraws keeps this loop finite. With a single template, count is 1 and
        // each draw gives 0 again; if last night's index was also 0, the loop gives up after 30
        // tries and the same scenery is used.
        for (int redraw = 0; redraw < 30 && roomIndex == last; ++redraw)
            roomIndex = engine.random.Range(0, count);
        // Stored straight away, so the next night compares its draws with this one.
        if (playerPrefs) playerPrefs->SetLastSceneryIndex(roomIndex);
        SceneObject& scenery = engine.Instantiate(sceneryTemplates[static_cast<size_t>(roomIndex)]);
        scenery.GetTransform().SetParent(nullptr);
    }

    // Only the first segment is asked for its material. It is the renderer's shared material, so a
    // colour set on it reaches whatever else uses it; OnDestroy therefore sets the colour back.
    if (!oxygenSegments.empty() && oxygenSegments[0]) {
        if (auto* renderer = oxygenSegments[0]->GetComponent<MeshRenderer>()) {
            oxygenSegmentMaterial = renderer->SharedMaterial();
        }
    }
    // Gathers a button's images and its hint text. An unwired button leaves both outputs
    // untouched, while a wired one empties the list first so that no image is entered twice.
    auto collect = [](const Handle<SceneObject>& control, std::string_view hint,
                      std::vector<Handle<UiImage>>& images, Handle<Text>& text) {
        if (!control) return;
        images.clear();
        for (UiImage* image : control->GetComponentsInChildren<UiImage>(true))
            images.emplace_back(image);
        if (Transform* child = control->GetTransform().Find(hint))
            text = child->GetGameObject().GetComponent<Text>();
    };
    collect(buttonAddFuel, "FuelHint", buttonAddFuelImages, buttonAddFuelText);
    collect(buttonScare, "ScareHint", buttonScareImages, buttonScareText);

    // Needs playerPrefs, which was looked up above; with it null, InitData would fall back to the
    // built-in values.
    InitData();
    SetActiveIf(tunnelButtonColliders, false);
    SetActiveIf(ventButtonColliders, false);
    // The last three arguments are active, immediate and deactivateAtEnd. The fader goes from
    // opaque to clear in one second and is then switched off, while the intro appears in half a
    // second and stays on.
    CrossFadeAlphaCanvasGroup(fader.Get(), 1.0f, 0.0f, 1.0f, true, true, true);
    CrossFadeAlphaCanvasGroup(introGUI.Get(), 0.0f, 1.0f, 0.5f, true, true, false);
}

// Both sources, the stored night and this object's own fields, are first brought into one
// NightSettings value, so a single block of assignments below serves both. Without a progress
// object the fields are simply written back with what they held.
void Game::InitData() {
    NightSettings night;
    int nightNumber = 0;
    if (playerPrefs) {
        // Keeps the index within 0 to 4, so NightsSettings must have at least five entries. A
        // stored night of 7 becomes 4.
        nightNumber = std::clamp(playerPrefs->CurrentNight(), 0, 4);
        night = playerPrefs->NightsSettings[static_cast<size_t>(nightNumber)];
    } else {
        // No progress object (a bare test scene): the night keeps the values it was built with.
        night.fuelAmount = fuelAmount;
        night.fuelAddIncrement = fuelAddIncrement;
        night.fuelExtraConsumptionMin = fuelExtraConsumptionMin;
        night.fuelExtraConsumptionMax = fuelExtraConsumptionMax;
        night.fuelExtraTreshold = fuelExtraTreshold;
        night.oxygenStartValue = oxygenCapacity;
        night.oxygenCapacity = oxygenCapacity;
        night.oxygenBaseUsage = oxygenBaseUsage;
        night.oxygenGeneratedMin = oxygenGeneratedMin;
        night.oxygenGeneratedMax = oxygenGeneratedMax;
        night.oxygenYellowWarningTreshold = oxygenYellowWarningTreshold;
        night.oxygenRedWarningTreshold = oxygenRedWarningTreshold;
        night.powerCapacity = powerCapacity;
        night.powerStartDrainMin = powerStartDrainMin;
        night.powerStartDrainMax = powerStartDrainMax;
        night.powerRecharge = powerRecharge;
        night.powerDrain = powerDrain;
        night.powerDrainIncrement = powerDrainIncrement;
        night.powerFanDrain = powerFanDrain;
        night.powerFanStartRatio = powerFanStartRatio;
        night.powerFanRatio = powerFanRatio;
        night.powerFanMax = powerFanMax;
        night.torchVariedCapacities = variedStartFuel;
        night.torchStartFuel = torchStartFuel;
        night.torchStartFuel1 = torchStartFuel1;
        night.torchStartFuel2 = torchStartFuel2;
        night.torchStartFuel3 = torchStartFuel3;
        night.torchStartFuel4 = torchStartFuel4;
    }
    // Nights are counted from 0 inside and from 1 on screen: index 4 is shown as "5".
    const std::string number = std::to_string(nightNumber + 1);
    if (nightLabel) {
        if (auto* label = nightLabel->GetComponent<LocalizedText>())
            label->SetParameterValue("NUMBER", number);
    }
    if (introEscapeParams) introEscapeParams->SetParameterValue("NUMBER", number);

    fuelAmount = night.fuelAmount;
    fuelAddIncrement = night.fuelAddIncrement;
    fuelExtraConsumptionMin = night.fuelExtraConsumptionMin;
    fuelExtraConsumptionMax = night.fuelExtraConsumptionMax;
    fuelExtraTreshold = night.fuelExtraTreshold;
    variedStartFuel = night.torchVariedCapacities;
    torchStartFuel = night.torchStartFuel;
    torchStartFuel1 = night.torchStartFuel1;
    torchStartFuel2 = night.torchStartFuel2;
    torchStartFuel3 = night.torchStartFuel3;
    torchStartFuel4 = night.torchStartFuel4;
    // Capacity and consumption per torch, in id order: torch 1 is at index 0, torch 4 at index 3.
    const std::array<std::pair<float, float>, 4> torchFuel{
        {{night.torch1Capacity, night.torch1Consumption},
         {night.torch2Capacity, night.torch2Consumption},
         {night.torch3Capacity, night.torch3Consumption},
         {night.torch4Capacity, night.torch4Consumption}}};
    // The fallback above does not fill in the torch and wind values, so without a progress object
    // they hold only NightSettings defaults. The guard keeps those from overwriting what the
    // components were set up with.
    if (playerPrefs) {
        for (int id = 1; id <= 4; ++id) {
            if (TorchLink* torch = TorchOf(id)) {
                torch->fuelCapacity = torchFuel[static_cast<size_t>(id - 1)].first;
                torch->fuelConsumption = torchFuel[static_cast<size_t>(id - 1)].second;
            }
        }
        if (wind) {
            wind->windTimeoutMin = night.torchOffDelayMin;
            wind->windTimeoutMax = night.torchOffDelayMax;
            wind->windChance = night.torchOffChance;
        }
    }
    // Oxygen has a start value of its own, so a night can begin with less than the full capacity,
    // whereas fuel and power below start full.
    currentOxygen = night.oxygenStartValue;
    oxygenCapacity = night.oxygenCapacity;
    oxygenBaseUsage = night.oxygenBaseUsage;
    oxygenGeneratedMin = night.oxygenGeneratedMin;
    oxygenGeneratedMax = night.oxygenGeneratedMax;
    oxygenYellowWarningTreshold = night.oxygenYellowWarningTreshold;
    oxygenRedWarningTreshold = night.oxygenRedWarningTreshold;
    powerCapacity = night.powerCapacity;
    powerStartDrainMin = night.powerStartDrainMin;
    powerStartDrainMax = night.powerStartDrainMax;
    powerRecharge = night.powerRecharge;
    powerDrain = night.powerDrain;
    powerDrainIncrement = night.powerDrainIncrement;
    powerFanDrain = night.powerFanDrain;
    powerFanStartRatio = night.powerFanStartRatio;
    powerFanRatio = night.powerFanRatio;
    powerFanMax = night.powerFanMax;
    // Same guard as for the torches: these settings come only from a stored night, and otherwise
    // each component keeps its own.
    if (playerPrefs) {
        if (fanMachine) {
            fanMachine->fan1MaxSpeed = night.fan1MaxSpeed;
            fanMachine->fan2MaxSpeed = night.fan2MaxSpeed;
        }
        if (bombController) bombController->bombTimer = night.bombTimer;
        if (blockController) {
            blockController->targetBlockProgress = night.totalBlocks;
            blockController->blockLives = night.blockLives;
            blockController->blockCrackEffect = night.blockCrackEffect;
        }
        if (pickAxe) {
            pickAxe->hitSpeed = night.pickAxeHitSpeed;
            pickAxe->afterHitDelay = night.pickAxeAfterHitDelay;
        }
        if (monsterController) {
            MonsterControllerLink& monster = *monsterController;
            monster.monsterMeterIncrement = night.monsterMeterIncrement;
            monster.monsterMeterTunnelsDecrement = night.monsterMeterTunnelsDecrement;
            monster.monsterMeterTorchMinIncrement = night.monsterMeterTorchMinIncrement;
            monster.monsterMeterTorchMaxIncrement = night.monsterMeterTorchMaxIncrement;
            monster.monsterMeterTorchTreshold = night.monsterMeterTorchTreshold;
            monster.monsterMeterScareOff = night.monsterMeterScareOff;
            monster.monsterMeterScareOffBonus = night.monsterMeterScareOffBonus;
            monster.monsterMeterScareOffDelay = night.monsterMeterScareOffDelay;
            monster.monsterMeterScareTreshold = night.monsterMeterScareTreshold;
            monster.monsterMeterScareChance = night.monsterMeterScareChance;
            monster.monsterMeterScareTimer = night.monsterMeterScareTimer;
        }
    }
    // These copy the fields assigned above, so they must stay after those assignments or the night
    // would start with the old amounts.
    currentFuel = fuelAmount;
    currentPower = powerCapacity;
    if (scareLabel) scareLabel->SetEnabled(false);
}

void Game::Start() {
    RefillTorches();
}

// Adds to whatever a torch already holds instead of setting it. With variedStartFuel, torch 3 gets
// torchStartFuel3 from index 2; without it, all four get torchStartFuel.
void Game::RefillTorches() {
    const std::array<float, 4> varied{torchStartFuel1, torchStartFuel2, torchStartFuel3,
                                      torchStartFuel4};
    for (int id = 1; id <= 4; ++id) {
        if (TorchLink* torch = TorchOf(id))
            torch->AddFuel(variedStartFuel ? varied[static_cast<size_t>(id - 1)] : torchStartFuel);
    }
}

void Game::StartGame() {
    StartRoutine("IE_StartGame", IE_StartGame());
}

// Contains no wait, so the whole body runs in one go. The two fades it starts are separate
// routines that carry on after it has returned.
Routine Game::IE_StartGame() {
    if (ventOverloaded) ventOverloaded->alpha = 0.0f;
    if (cameraTransitions) cameraTransitions->GoToTarget(Rooms::tunnels, false);
    UpdateFuelBarEffect();
    UpdateOxygenBarEffect();
    isGame = true;
    if (GamePreferences* preferences = GamePreferences::Instance())
        preferences->didPressRetry = false;
    // The intro and main interfaces cross over in the same half second. The intro is deactivated
    // once clear; the main one is activated at once, since it has to be active to be seen fading
    // in.
    CrossFadeAlphaCanvasGroup(introGUI.Get(), 1.0f, 0.0f, 0.5f, true, true, true);
    CrossFadeAlphaCanvasGroup(mainGUI.Get(), 0.0f, 1.0f, 0.5f, true, true, false);
    SetGUI(Rooms::tunnels, true);
    if (monsterController) monsterController->SetActive(true);
    co_return;
}

// Accepts null and answers with an empty routine handle, which lets callers pass the Get() of an
// unwired group without a check.
RoutineHandle Game::CrossFadeAlphaCanvasGroup(CanvasGroup* cg, float from, float to, float duration,
                                              bool active, bool immediate, bool deactivateAtEnd) {
    if (!cg) return {};
    return StartRoutine(CrossFade(cg, from, to, duration, active, immediate, deactivateAtEnd));
}

// With immediate set, the object takes the active state before the fade, otherwise only after it.
// deactivateAtEnd is applied last and so wins over active.
Routine Game::CrossFade(Handle<CanvasGroup> cg, float from, float to, float duration, bool active,
                        bool immediate, bool deactivateAtEnd) {
    cg->alpha = from;
    if (immediate) cg->GetGameObject().SetActive(active);
    // Handled apart because the loop divides by duration. The target alpha is set without waiting
    // for a frame.
    if (duration == 0.0f) {
        cg->alpha = to;
    } else {
        float t = 0.0f;
        while (t < 1.0f) {
            co_await NextFrame();
            // The group may be destroyed while the routine waits, so the handle is tested again
            // after each frame before it is used.
            if (!cg) co_return;
            // t is the share of the fade that is done. For a fade from 1 to 0 over 0.5 seconds, a
            // frame of 0.1 seconds adds 0.2 and brings alpha to 0.8. A long last frame may push t
            // to 1.1, which Clamp01 cuts to 1 so that alpha does not overshoot.
            t += GetEngine().time.DeltaTime() / duration;
            cg->alpha = Lerp(from, to, Clamp01(t));
        }
    }
    if (!immediate) cg->GetGameObject().SetActive(active);
    if (deactivateAtEnd) cg->GetGameObject().SetActive(false);
}

// Resets the shared oxygen material to a fixed colour, so that a tint left on it does not outlast
// this object.
void Game::OnDestroy() {
    SingletonBehaviour<Game, NightLink>::OnDestroy();
    if (oxygenSegmentMaterial)
        oxygenSegmentMaterial->SetColor("_Color", Color{2.0f, 2.0f, 2.0f, 0.0f});
}

}  // namespace gk
