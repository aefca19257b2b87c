#include "game/night/Game.h"

#include <algorithm>
#include <charconv>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/night/CameraTransitions.h"

namespace gk {
namespace {

void SetActiveIf(const Handle<SceneObject>& object, bool state) {
    if (object && object->ActiveSelf() != state) object->SetActive(state);
}

template <class T>
void EnableAll(SceneObject& object, bool state) {
    for (T* component : object.GetComponents<T>()) component->SetEnabled(state);
}

}  // namespace

Torch* Game::TorchOf(int id) const {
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

Torch* Game::GetActiveTorch() const {
    return IsInTunnels() ? TorchOf(static_cast<int>(currentRoom)) : nullptr;
}

// --- Night start ---------------------------------------------------------------------------------

void Game::Awake() {
    SingletonBehaviour<Game>::Awake();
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
        const int last = playerPrefs ? playerPrefs->LastSceneryIndex() : -1;
        roomIndex = engine.random.Range(0, count);
        for (int redraw = 0; redraw < 30 && roomIndex == last; ++redraw)
            roomIndex = engine.random.Range(0, count);
        if (playerPrefs) playerPrefs->SetLastSceneryIndex(roomIndex);
        SceneObject& scenery = engine.Instantiate(sceneryTemplates[static_cast<size_t>(roomIndex)]);
        scenery.GetTransform().SetParent(nullptr);
    }

    if (!oxygenSegments.empty() && oxygenSegments[0]) {
        if (auto* renderer = oxygenSegments[0]->GetComponent<MeshRenderer>()) {
            oxygenSegmentMaterial = renderer->SharedMaterial();
        }
    }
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

    InitData();
    SetActiveIf(tunnelButtonColliders, false);
    SetActiveIf(ventButtonColliders, false);
    CrossFadeAlphaCanvasGroup(fader.Get(), 1.0f, 0.0f, 1.0f, true, true, true);
    CrossFadeAlphaCanvasGroup(introGUI.Get(), 0.0f, 1.0f, 0.5f, true, true, false);
}

void Game::InitData() {
    NightSettings night;
    int nightNumber = 0;
    if (playerPrefs) {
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
    const std::array<std::pair<float, float>, 4> torchFuel{
        {{night.torch1Capacity, night.torch1Consumption},
         {night.torch2Capacity, night.torch2Consumption},
         {night.torch3Capacity, night.torch3Consumption},
         {night.torch4Capacity, night.torch4Consumption}}};
    if (playerPrefs) {
        for (int id = 1; id <= 4; ++id) {
            if (Torch* torch = TorchOf(id)) {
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
    currentFuel = fuelAmount;
    currentPower = powerCapacity;
    if (scareLabel) scareLabel->SetEnabled(false);
}

void Game::Start() {
    RefillTorches();
}

void Game::RefillTorches() {
    const std::array<float, 4> varied{torchStartFuel1, torchStartFuel2, torchStartFuel3,
                                      torchStartFuel4};
    for (int id = 1; id <= 4; ++id) {
        if (Torch* torch = TorchOf(id))
            torch->AddFuel(variedStartFuel ? varied[static_cast<size_t>(id - 1)] : torchStartFuel);
    }
}

void Game::StartGame() {
    StartRoutine("IE_StartGame", IE_StartGame());
}

Routine Game::IE_StartGame() {
    if (ventOverloaded) ventOverloaded->alpha = 0.0f;
    if (cameraTransitions) cameraTransitions->GoToTarget(Rooms::tunnels, false);
    UpdateFuelBarEffect();
    UpdateOxygenBarEffect();
    isGame = true;
    if (GamePreferences* preferences = GamePreferences::Instance())
        preferences->didPressRetry = false;
    CrossFadeAlphaCanvasGroup(introGUI.Get(), 1.0f, 0.0f, 0.5f, true, true, true);
    CrossFadeAlphaCanvasGroup(mainGUI.Get(), 0.0f, 1.0f, 0.5f, true, true, false);
    SetGUI(Rooms::tunnels, true);
    if (monsterController) monsterController->SetActive(true);
    co_return;
}

RoutineHandle Game::CrossFadeAlphaCanvasGroup(CanvasGroup* cg, float from, float to, float duration,
                                              bool active, bool immediate, bool deactivateAtEnd) {
    if (!cg) return {};
    return StartRoutine(CrossFade(cg, from, to, duration, active, immediate, deactivateAtEnd));
}

Routine Game::CrossFade(Handle<CanvasGroup> cg, float from, float to, float duration, bool active,
                        bool immediate, bool deactivateAtEnd) {
    cg->alpha = from;
    if (immediate) cg->GetGameObject().SetActive(active);
    if (duration == 0.0f) {
        cg->alpha = to;
    } else {
        float t = 0.0f;
        while (t < 1.0f) {
            co_await NextFrame();
            if (!cg) co_return;
            t += GetEngine().time.DeltaTime() / duration;
            cg->alpha = Lerp(from, to, Clamp01(t));
        }
    }
    if (!immediate) cg->GetGameObject().SetActive(active);
    if (deactivateAtEnd) cg->GetGameObject().SetActive(false);
}

void Game::OnDestroy() {
    SingletonBehaviour<Game>::OnDestroy();
    if (oxygenSegmentMaterial)
        oxygenSegmentMaterial->SetColor("_Color", Color{2.0f, 2.0f, 2.0f, 0.0f});
}

// --- Life support --------------------------------------------------------------------------------

void Game::Update() {
    const float dt = GetEngine().time.DeltaTime();
    if (!isPaused) FogCheck();
    if (isEnd || isPaused) return;
    WarningCheck();

    if (currentOxygen > 0.0f) {
        currentOxygen -= oxygenBaseUsage * dt;
        if (currentOxygen < 90.0f && maxOxygen) maxOxygen = false;
    } else if (!zeroOxygen) {
        zeroOxygen = true;
        if (playerPrefs) playerPrefs->IncreaseOxygenAtZero();
    }

    if (!isOnTransition) {
        if (isMouse)
            MouseManager();
        else
            TouchManager();
    }

    if (isStartingEngine && !isEngineOverloaded) {
        if (isEngineRunning) {
            currentPower -= (powerDrain + currentPowerDrainIncrement) * dt;
            currentFanPower =
                Clamp(currentFanPower + powerDrain * dt * powerFanRatio, 0.0f, powerFanMax);
            currentPower = Clamp(currentPower, 0.0f, powerCapacity);
            currentPowerDrainIncrement += powerDrainIncrement;
            if (currentPower == 0.0f) EngineOverload();
        } else {
            const float d = GetEngine().random.Range(powerStartDrainMin, powerStartDrainMax);
            lastPowerStartDrain = d;
            currentPower -= d + powerDrain;
            if (currentPower <= 0.0f) {
                EngineOverload();
            } else {
                if (currentFanPower <= 0.0f) StartRoutine("EngineStart", EngineStart());
                isEngineRunning = true;
                currentFanPower += d / 100.0f * powerFanStartRatio;
            }
        }
    } else if (!isStartingEngine && !isEngineOverloaded) {
        if (lastPowerStartDrain > 0.0f) {
            currentPower = Clamp(currentPower + lastPowerStartDrain, 0.0f, powerCapacity);
            lastPowerStartDrain = 0.0f;
        } else if (currentPower < powerCapacity) {
            currentPower += powerRecharge * dt;
        }
    }

    if (currentFanPower > 0.0f) {
        currentOxygen = Clamp(
            currentOxygen + dt * (oxygenGeneratedMin +
                                  currentFanPower * (oxygenGeneratedMax - oxygenGeneratedMin)),
            0.0f, oxygenCapacity);
        if (currentOxygen > 99.0f && !maxOxygen) {
            maxOxygen = true;
            if (playerPrefs) playerPrefs->IncreaseOxygenAtMax();
        }
        if (currentOxygen > 15.0f) zeroOxygen = false;
        if (!isStartingEngine)
            currentFanPower = Clamp(currentFanPower - powerFanDrain * dt, 0.0f, powerFanMax);
        if (fanMachine) fanMachine->UpdateFans(currentFanPower);
    }

    CheckTorchesWarning();

    if (IsTunnelRoom(currentRoom) && isAddingFuel) {
        AddFuel();
        UpdateFuelBarEffect();
    } else if (currentRoom == Rooms::dig) {
        CheckForWarningsWhenDigging(false);
    } else if (currentRoom == Rooms::vent) {
        UpdateOxygenBarEffect();
        UpdatePowerBarEffect();
    }
}

Routine Game::EngineStart() {
    for (int frame = 0; frame < 20; ++frame) {
        const float dt = GetEngine().time.DeltaTime();
        currentPower -= (powerDrain + currentPowerDrainIncrement) * dt;
        currentFanPower += powerDrain * dt * powerFanRatio;
        co_await NextFrame();
    }
}

void Game::OnPressStartEngineButton() {
    if (isEngineOverloaded) return;
    if (ventStartButton) {
        const glm::vec3 at = ventStartButton->Position();
        ventStartButton->SetPosition(at +
                                     (ventStartButtonOrigPos + ventStartButtonPush - at) * 0.2f);
    }
    if (!isOnTransition) isStartingEngine = true;
}

void Game::OnReleaseStartEngineButton() {
    ReleaseEngine();
}

void Game::ReleaseEngine() {
    isStartingEngine = false;
    isEngineRunning = false;
    currentPowerDrainIncrement = 0.0f;
    StartRoutine("VentStartButtonPushReturn", VentStartButtonPushReturn());
}

Routine Game::VentStartButtonPushReturn() {
    float t = 0.0f;
    while (true) {
        if (!ventStartButton) co_return;
        if (t >= 1.0f || isStartingEngine) {
            ventStartButton->SetPosition(ventStartButtonOrigPos);
            co_return;
        }
        const glm::vec3 at = ventStartButton->Position();
        ventStartButton->SetPosition(at + (ventStartButtonOrigPos - at) * 0.2f);
        t += GetEngine().time.DeltaTime();
        co_await NextFrame();
    }
}

void Game::EngineOverload() {
    lastPowerStartDrain = 0.0f;
    currentPower = 0.0f;
    currentPowerDrainIncrement = 0.0f;
    isEngineOverloaded = true;
    isStartingEngine = false;
    isEngineRunning = false;
    StartRoutine("VentStartButtonPushReturn", VentStartButtonPushReturn());
    UpdatePowerBarEffect();
    if (fanMachine) fanMachine->Overcharged();
    SetActiveIf(oxygenSegmentsParent, false);
    AdsController::OnVideoStarted = [self = Handle<Game>(this)] {
        if (self) self->onVideoAdStarted();
    };
    AdsController::OnVideoWatched = [self = Handle<Game>(this)] {
        if (self) self->onVideoAdWatched();
    };
    AdsController::OnVideoEnded = [self = Handle<Game>(this)] {
        if (self) self->onVideoAdEndedOvercharge();
    };
    StartRoutine("Overloaded", Overloaded());
}

Routine Game::Overloaded() {
    if (ventOverloaded) ventOverloaded->alpha = 1.0f;
    co_await WaitForSeconds(1.0f);
    if (AdsController* ads = AdsController::Instance()) {
        ads->ShowRewardedAd(true, nullptr);
    } else {
        // No reward gate in this scene: the reward is granted at once, as the gate would.
        onVideoAdEndedOvercharge();
        onVideoAdWatched();
    }
    co_await WaitForSeconds(0.1f);
    if (ventOverloaded) ventOverloaded->alpha = 0.0f;
    SetActiveIf(oxygenSegmentsParent, true);
    isEngineOverloaded = false;
}

void Game::onVideoAdStarted() {
    isPaused = true;
    PauseAudio();
}

void Game::onVideoAdWatched() {
    currentPower = powerCapacity;
}

void Game::onVideoAdEndedOvercharge() {
    isPaused = false;
    OnClickButtonResume();
}

void Game::OnPressAddTorchFuel() {
    if (isOnTransition) return;
    isAddingFuel = true;
    if (fuelScale) fuelScale->SetEnabled(true);
    Torch* torch = GetActiveTorch();
    if (!torch) return;
    const int night = playerPrefs ? playerPrefs->CurrentNight() : 0;
    if ((night != 0 || torch->GetFuel() > 95.0f) && torch->MyID() >= 1 && torch->MyID() <= 4) {
        tapFuelHintShowed[static_cast<size_t>(torch->MyID() - 1)] = true;
        StartRoutine("FadeFuelHint", FadeFuelHint());
    }
}

void Game::OnReleaseAddTorchFuel() {
    isAddingFuel = false;
    if (fuelScale) fuelScale->SetEnabled(false);
}

void Game::AddFuel() {
    if (currentFuel <= 0.0f) return;
    const float a = fuelAddIncrement * GetEngine().time.DeltaTime();
    currentFuel -= a;
    if (playerPrefs) playerPrefs->IncreaseFireman(a);
    if (Torch* torch = GetActiveTorch()) torch->AddFuel(a);
}

// --- Rooms, input and screens --------------------------------------------------------------------

CanvasGroup* Game::RoomControls(Rooms room) const {
    switch (room) {
        case Rooms::tunnels:
            return tunnelsRoomGUI.Get();
        case Rooms::tunnel1:
        case Rooms::tunnel2:
        case Rooms::tunnel3:
        case Rooms::tunnel4:
            return tunnelRoomGUI.Get();
        case Rooms::vent:
            return ventRoomGUI.Get();
        case Rooms::dig:
            return digRoomGUI.Get();
        default:
            return nullptr;
    }
}

float Game::DigWalkBack() const {
    const int progress = blockController ? blockController->currentBlockProgress : 0;
    return static_cast<float>(progress) / 6.0f * 0.25f;
}

void Game::ToolSwitch(bool state) {
    if (blockController &&
        blockController->currentBlockProgress >= blockController->targetBlockProgress) {
        if (bombController) bombController->SetActive(state);
        return;
    }
    if (pickAxe) pickAxe->SetActive(state);
    if (blockController) blockController->isActive = state;
}

void Game::SetGUI(Rooms room, bool state) {
    targetRoom = room;
    StartRoutine(kScreenRoutine, SetGUIUpdate(state));
}

Routine Game::SetGUIUpdate(bool state) {
    if (state) {
        isOnTransition = true;
        lastRoom = currentRoom;
        currentRoom = targetRoom;
    }
    const Rooms r = targetRoom;
    const Rooms previous = lastRoom;
    auto fadeIn = [this](const Handle<CanvasGroup>& cg) {
        CrossFadeAlphaCanvasGroup(cg.Get(), 0, 1, 0.1f, true, true, false);
    };
    auto fadeOut = [this](const Handle<CanvasGroup>& cg) {
        CrossFadeAlphaCanvasGroup(cg.Get(), 1, 0, 0.1f, false, false, true);
    };
    auto allTorches = [this](auto&& action) {
        for (int id = 1; id <= 4; ++id) {
            if (Torch* torch = TorchOf(id)) action(*torch);
        }
    };

    if (r == Rooms::tunnels) {
        if (state) {
            SetGUI(previous, false);
            allTorches([](Torch& torch) { torch.TurnOn(); });
            co_await WaitForSeconds(previous == Rooms::dig ? 0.5f + DigWalkBack() : 0.5f);
            SetActiveIf(tunnelButtonColliders, true);
            fadeIn(tunnelsRoomGUI);
        } else {
            fadeOut(tunnelsRoomGUI);
            SetActiveIf(tunnelButtonColliders, false);
            co_await WaitForSeconds(0.2f);
            if (currentRoom == Rooms::vent || currentRoom == Rooms::dig) {
                allTorches([](Torch& torch) { torch.TurnOff(false); });
            }
            co_await WaitForSeconds(0.3f);
            isOnTransition = false;
        }
    } else if (IsTunnelRoom(r)) {
        if (state) {
            SetGUI(previous, false);
            co_await WaitForSeconds(0.25f);
            TurnOffTorchesForTunnel(currentRoom);
            co_await WaitForSeconds(0.25f);
            Torch* torch = TorchOf(static_cast<int>(r));
            if (addFuelHintCanvas) {
                addFuelHintCanvas->GetGameObject().SetActive(true);
                if (torch && torch->uiPivot) {
                    Transform& hint = addFuelHintCanvas->GetTransform();
                    hint.SetParent(torch->uiPivot.Get(), false);
                    hint.SetLocalPosition(glm::vec3(0.0f));
                    hint.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                }
            }
            CheckFuelHint();
            if (torch) torch->SetActive(true);
            co_await NextFrame();
            fadeIn(tunnelRoomGUI);
        } else {
            fadeOut(tunnelRoomGUI);
            if (addFuelHintCanvas) addFuelHintCanvas->GetGameObject().SetActive(false);
            allTorches([](Torch& torch) { torch.SetActive(false); });
            if (isAddingFuel) OnReleaseAddTorchFuel();
            co_await WaitForSeconds(0.5f);
            isOnTransition = false;
        }
    } else if (r == Rooms::vent) {
        if (state) {
            SetGUI(previous, false);
            co_await WaitForSeconds(0.5f);
            SetActiveIf(ventButtonColliders, true);
            fadeIn(ventRoomGUI);
        } else {
            if (isEngineRunning) ReleaseEngine();
            fadeOut(ventRoomGUI);
            SetActiveIf(ventButtonColliders, false);
            co_await WaitForSeconds(0.5f);
            isOnTransition = false;
        }
    } else if (r == Rooms::dig) {
        if (state) {
            SetGUI(previous, false);
            co_await WaitForSeconds(0.5f + DigWalkBack());
            fadeIn(digRoomGUI);
            ToolSwitch(true);
        } else {
            ToolSwitch(false);
            fadeOut(digRoomGUI);
            co_await WaitForSeconds(0.5f);
            CheckForWarningsWhenDigging(true);
            co_await WaitForSeconds(DigWalkBack());
            isOnTransition = false;
        }
    } else if (r == Rooms::gameover || r == Rooms::victory) {
        if (state) {
            SetGUI(previous, false);
            co_await WaitForSeconds(0.5f);
            // The end screens' content joins with the end of the night.
        } else {
            fadeOut(r == Rooms::gameover ? gameOverGUI : victoryGUI);
            co_await WaitForSeconds(0.5f);
            isOnTransition = false;
        }
    } else if (r == Rooms::none) {
        if (state) {
            for (Rooms room :
                 {Rooms::tunnels, Rooms::tunnel1, Rooms::tunnel2, Rooms::tunnel3, Rooms::tunnel4,
                  Rooms::dig, Rooms::vent, Rooms::gameover, Rooms::victory}) {
                SetGUI(room, false);
            }
            CrossFadeAlphaCanvasGroup(mainGUI.Get(), 1, 0, 0.25f, true, true, true);
            co_await WaitForSeconds(0.5f);
        } else {
            co_await WaitForSeconds(0.5f);
            isOnTransition = false;
        }
    }
    CheckStressWarning();
}

void Game::OpenTunnel(Rooms tunnel) {
    if (isOnTransition) return;
    SetGUI(tunnel, true);
    if (cameraTransitions) cameraTransitions->GoToTarget(tunnel, false);
}

void Game::OnClickButtonTunnelsRoom() {
    if (isOnTransition) return;
    UpdateFuelBarEffect();
    SetGUI(Rooms::tunnels, true);
    if (cameraTransitions) cameraTransitions->GoToTarget(Rooms::tunnels, false);
}

void Game::OnClickButtonVentRoom() {
    if (isOnTransition) return;
    UpdateOxygenBarEffect();
    SetGUI(Rooms::vent, true);
    if (cameraTransitions) cameraTransitions->GoToTarget(Rooms::vent, false);
}

void Game::OnClickButtonDigRoom() {
    if (isOnTransition) return;
    // After the blast the end of the night walks the escape instead; that joins with it.
    if (!isEnd) SetGUI(Rooms::dig, true);
    shouldShowDigHint = false;
    SetDigYellowWarning(false);
    if (cameraTransitions) cameraTransitions->GoToTarget(Rooms::dig, false);
}

void Game::OnClickButtonScare() {
    if (isOnTransition) return;
    Torch* torch = GetActiveTorch();
    if (!torch) return;
    const bool bonus = eyesController && eyesController->VanishEyes(torch->MyID() - 1);
    if (monsterController) monsterController->LowerScare(bonus);
    StartRoutine("ScareHands", ScareHands());
    StartRoutine("FadeScareHint", FadeScareHint());
}

Routine Game::ScareHands() {
    isOnTransition = true;
    SetActiveIf(hands, true);
    co_await WaitForSeconds(1.0f);
    isOnTransition = false;
    SetActiveIf(hands, false);
}

void Game::OnClickButtonPause() {
    if (currentRoom == Rooms::gameover || currentRoom == Rooms::victory || isEnd) return;
    PauseAudio();
    CrossFadeAlphaCanvasGroup(pauseGUI.Get(), 0, 1, 0, true, true, false);
    CrossFadeAlphaCanvasGroup(RoomControls(currentRoom), 1, 0, 0, false, true, false);
    extraRoom = Rooms::pause;
    isPaused = true;
    GetEngine().time.SetTimeScale(0.0f);
}

void Game::OnClickButtonResume() {
    isPaused = false;
    extraRoom = Rooms::none;
    GetEngine().time.SetTimeScale(1.0f);
    ResumeAudio();
    CrossFadeAlphaCanvasGroup(pauseGUI.Get(), 1, 0, 0, false, true, false);
    CrossFadeAlphaCanvasGroup(RoomControls(currentRoom), 0, 1, 0, true, true, false);
}

void Game::OnClickButtonHelp() {
    CrossFadeAlphaCanvasGroup(helpGUI.Get(), 0, 1, 0, true, true, false);
    extraRoom = Rooms::help;
}

void Game::OnClickButtonBackHelp() {
    extraRoom = Rooms::pause;
    CrossFadeAlphaCanvasGroup(helpGUI.Get(), 1, 0, 0, false, true, false);
}

void Game::OnClickButtonQuit() {
    GetEngine().time.SetTimeScale(1.0f);
    GetEngine().scenes.LoadScene(1);
}

void Game::PauseAudio() {
    if (audioMixer) audioMixer->SetFloat("volume", AudioMixer::kSilentDecibels);
    for (AudioSource* source : GetEngine().scene.FindObjectsOfType<AudioSource>()) {
        if (!source->IsActiveAndEnabled() || !source->IsPlaying()) continue;
        audioSources.emplace_back(source);
        audioSourcesTimes.push_back(source->GetTime());
        source->Pause();
    }
}

void Game::ResumeAudio() {
    if (audioMixer) audioMixer->SetFloat("volume", 0.0f);
    for (size_t i = 0; i < audioSources.size(); ++i) {
        if (!audioSources[i]) continue;
        audioSources[i]->Play();
        audioSources[i]->SetTime(audioSourcesTimes[i]);
    }
    audioSources.clear();
    audioSourcesTimes.clear();
}

void Game::TurnOffTorchesForTunnel(Rooms tunnel) {
    if (!IsTunnelRoom(tunnel)) return;
    for (int id = 1; id <= 4; ++id) {
        if (id == static_cast<int>(tunnel)) continue;
        if (Torch* torch = TorchOf(id)) torch->TurnOff(false);
    }
}

void Game::SetFader(bool fadeIn, float duration, float delay, glm::vec3 color) {
    StartRoutine("FaderOffDelay", FaderOffDelay(fadeIn, duration, delay, color));
}

Routine Game::FaderOffDelay(bool fadeIn, float duration, float delay, glm::vec3 color) {
    if (!fader) co_return;
    fader->GetGameObject().SetActive(true);
    if (faderImage) faderImage->color = Color{color.x, color.y, color.z, faderImage->color.a};
    co_await WaitForSeconds(delay);
    CrossFadeAlphaCanvasGroup(fader.Get(), fadeIn ? 0.0f : 1.0f, fadeIn ? 1.0f : 0.0f, duration,
                              true, true, false);
    co_await WaitForSeconds(delay);
    if (!fadeIn && fader) fader->GetGameObject().SetActive(false);
}

SceneObject* Game::TappableAt(glm::vec2 screenPoint) const {
    Camera* camera = Camera::Main(GetEngine());
    PhysicsWorld* physics = PhysicsWorld::Find(GetEngine());
    if (!camera || !physics) return nullptr;
    auto hit = physics->Raycast(camera->ScreenPointToRay(screenPoint), 1000.0f,
                                LayerMask(SceneObject::kTappableLayer));
    return hit ? hit->object : nullptr;
}

void Game::OpenTunnelByName(const std::string& name) {
    int number = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error != std::errc() || end != name.data() + name.size()) number = 0;
    switch (number) {
        case 1:
            OnClickButtonTunnel1();
            break;
        case 2:
            OnClickButtonTunnel2();
            break;
        case 3:
            OnClickButtonTunnel3();
            break;
        case 4:
            OnClickButtonTunnel4();
            break;
        default:
            break;
    }
}

void Game::TouchManager() {
    const Input& input = GetEngine().input;
    const bool camera = Camera::Main(GetEngine()) != nullptr;
    if (camera && currentRoom == Rooms::dig && pickAxe && pickAxe->IsReadyToHit()) {
        for (const Touch& touch : input.Touches()) {
            SceneObject* hit = TappableAt(touch.position);
            if (!hit) continue;
            BlockLink* block = hit->GetComponentInParent<BlockLink>();
            if (block && blockController && blockController->IsBlockActive(*block)) {
                pickAxe->HitBlock(*block);
                if (!tapDigHintShowed && blockController->currentBlockProgress == 7) {
                    tapDigHintShowed = true;
                    StartRoutine("FadeDigHint", FadeDigHint());
                }
            }
            break;
        }
    }
    if (currentRoom == Rooms::vent && !isEnd) {
        for (const Touch& touch : input.Touches()) {
            const bool down = touch.phase == TouchPhase::Began ||
                              touch.phase == TouchPhase::Moved ||
                              touch.phase == TouchPhase::Stationary;
            if (down && camera && TappableAt(touch.position)) {
                OnPressStartEngineButton();
                break;
            }
        }
        if (input.TouchCount() == 0 && isStartingEngine) ReleaseEngine();
    }
    if (camera && currentRoom == Rooms::tunnels && !isEnd) {
        for (const Touch& touch : input.Touches()) {
            if (touch.phase != TouchPhase::Began) continue;
            if (SceneObject* hit = TappableAt(touch.position)) {
                OpenTunnelByName(hit->name);
                break;
            }
        }
    }
    if (input.GetBackKey()) {
        if (currentRoom == Rooms::tunnels)
            OnClickButtonPause();
        else if (IsTunnelRoom(currentRoom) || currentRoom == Rooms::vent ||
                 currentRoom == Rooms::dig)
            OnClickButtonTunnelsRoom();
        if (extraRoom == Rooms::help) OnClickButtonBackHelp();
    }
}

void Game::MouseManager() {
    const Input& input = GetEngine().input;
    const glm::vec2 at = input.MousePosition();
    if (currentRoom == Rooms::dig && input.GetMouseButton() && pickAxe && pickAxe->IsReadyToHit()) {
        if (SceneObject* hit = TappableAt(at)) {
            BlockLink* block = hit->GetComponentInParent<BlockLink>();
            if (block && blockController && blockController->IsBlockActive(*block)) {
                pickAxe->HitBlock(*block);
                if (!tapDigHintShowed && blockController->currentBlockProgress == 7) {
                    tapDigHintShowed = true;
                    StartRoutine("FadeDigHint", FadeDigHint());
                }
            }
        }
    }
    if (currentRoom == Rooms::vent && !isEnd) {
        if (input.GetMouseButton()) {
            if (TappableAt(at)) OnPressStartEngineButton();
        } else if (isStartingEngine) {
            ReleaseEngine();
        }
    }
    if (currentRoom == Rooms::tunnels && !isEnd && input.GetMouseButtonDown()) {
        if (SceneObject* hit = TappableAt(at)) OpenTunnelByName(hit->name);
    }
}

void Game::OnApplicationPause(bool paused) {
    if (paused) OnClickButtonPause();
}

// --- Warnings, hints and gauges ------------------------------------------------------------------

void Game::FogCheck() {
    if (!renderSettings) return;
    float target = 20.0f;
    float factor = 0.1f;
    if (customFogTarget > -1.0f) {
        target = customFogTarget;
    } else if (IsTunnelRoom(currentRoom)) {
        target = 10.0f;
    } else if (currentRoom == Rooms::victory || currentRoom == Rooms::none) {
        target = 35.0f;
        factor = 0.02f;
    }
    if (customFogTargetSpeed > -1.0f) factor = customFogTargetSpeed;
    float& fogEnd = renderSettings->settings.fogEndDistance;
    if (fogEnd == target) return;
    fogEnd = LerpUnclamped(fogEnd, target, factor);
    if (std::abs(fogEnd - target) < 0.1f) fogEnd = target;
}

void Game::ShowWarning(const std::vector<Handle<UiImage>>& images, bool state) {
    for (const Handle<UiImage>& image : images) {
        if (!image) continue;
        image->SetEnabled(state);
        EnableAll<ScalePulseUIObject>(image->GetGameObject(), state);
        for (SmoothShake* shake : image->GetGameObject().GetComponents<SmoothShake>()) {
            if (!state || !shake->IsEnabled()) shake->SetEnabled(state);
        }
    }
}

void Game::WarningCheck() {
    const float dt = GetEngine().time.DeltaTime();
    if (shouldShowDigHint) {
        digHintTimer += dt;
        if (digHintTimer >= 15.0f) {
            shouldShowDigHint = false;
            SetDigYellowWarning(true);
        }
    }
    if (digYellowWarningActive) digYWTimer += dt;
    if (digRedWarningActive) digRWTimer += dt;
    if (shouldShowDigWarning && bombController && bombController->bombTimer <= 20 &&
        !bombController->isSet) {
        shouldShowDigWarning = false;
        SetDigYellowWarning(false);
        SetDigRedWarning(true, true);
    }
    const float o = currentOxygen;
    if (o >= oxygenYellowWarningTreshold) {
        if (oxygenYellowWarningActive) {
            oxyYWTimer = 0.0f;
            ShowWarning(ventYellowWarning, false);
            oxygenYellowWarningActive = false;
        }
        if (oxygenRedWarningActive) {
            oxyRWTimer = 0.0f;
            ShowWarning(ventRedWarning, false);
            oxygenRedWarningActive = false;
        }
    } else if (o > oxygenRedWarningTreshold) {
        if (!oxygenYellowWarningActive) {
            ShowWarning(ventYellowWarning, true);
            oxygenYellowWarningActive = true;
        }
        oxyYWTimer += dt;
    } else {
        if (oxygenYellowWarningActive) {
            oxyYWTimer = 0.0f;
            ShowWarning(ventYellowWarning, false);
            oxygenYellowWarningActive = false;
        }
        if (!oxygenRedWarningActive) {
            ShowWarning(ventRedWarning, true);
            oxygenRedWarningActive = true;
        }
        oxyRWTimer += dt;
    }
}

void Game::SetDigYellowWarning(bool state) {
    if (digYellowWarningActive == state) return;
    digYellowWarningActive = state;
    ShowWarning(digYellowWarning, state);
}

void Game::SetDigRedWarning(bool state, bool shakeBomb) {
    if (digRedWarningActive == state) return;
    digRedWarningActive = state;
    ShowWarning(digRedWarning, state);
    const bool bomb = state && shakeBomb;
    if (bombImageShake) bombImageShake->SetEnabled(bomb);
    if (bombImageScale) bombImageScale->SetEnabled(bomb);
}

void Game::CheckStressWarning() {
    auto jolt = [](const std::vector<Handle<UiImage>>& images) {
        for (const Handle<UiImage>& image : images) {
            if (!image) continue;
            for (SmoothShake* shake : image->GetGameObject().GetComponents<SmoothShake>()) {
                if (shake->IsEnabled()) shake->InstantActive();
            }
        }
    };
    if (oxygenYellowWarningActive && oxyYWTimer > 7.5f) jolt(ventYellowWarning);
    if (oxygenRedWarningActive && oxyRWTimer > 7.5f) jolt(ventRedWarning);
    if (digYellowWarningActive && digYWTimer > 7.5f) jolt(digYellowWarning);
    if (digRedWarningActive && digRWTimer > 7.5f) jolt(digRedWarning);
}

void Game::CheckTorchesWarning() {
    for (int id = 1; id <= 4; ++id) {
        const Handle<SceneObject>& marker = tunnelYellowWarnings[static_cast<size_t>(id - 1)];
        if (!marker) continue;
        Torch* torch = TorchOf(id);
        const bool out = torch && (torch->GetFuel() == 0.0f || torch->IsWinded());
        SetActiveIf(marker, static_cast<int>(currentRoom) != id && out);
    }
}

void Game::CheckForWarningsWhenDigging(bool reset) {
    bool markers = false;
    for (const Handle<SceneObject>& marker : tunnelYellowWarnings)
        markers = markers || (marker && marker->ActiveSelf());
    if (markers || oxygenYellowWarningActive) {
        if (digBackWarnings[0]) digBackWarnings[0]->SetEnabled(true);
    }
    if (oxygenRedWarningActive) {
        if (digBackWarnings[0]) digBackWarnings[0]->SetEnabled(false);
        if (digBackWarnings[1]) digBackWarnings[1]->SetEnabled(true);
    }
    if (reset) {
        for (const Handle<UiImage>& image : digBackWarnings) {
            if (image) image->SetEnabled(false);
        }
    }
}

void Game::CheckFuelHint() {
    Torch* torch = GetActiveTorch();
    if (!torch) return;
    const int id = std::clamp(torch->MyID(), 1, 4);
    const bool state =
        !tapFuelHintShowed[static_cast<size_t>(id - 1)] || torch->fuel < fuelHintShowLimit;
    SetAddFuelButtonState(state);
}

void Game::SetAddFuelButtonState(bool state) {
    if (buttonAddFuel) {
        if (state) {
            if (auto* group = buttonAddFuel->GetComponent<CanvasGroup>()) group->alpha = 1.0f;
        }
    }
    for (const Handle<UiImage>& image : buttonAddFuelImages) {
        if (image) image->SetEnabled(state);
    }
    if (!state && buttonAddFuelText) buttonAddFuelText->SetEnabled(false);
}

Routine Game::FadeFuelHint() {
    if (buttonAddFuelImages.empty() || !buttonAddFuelImages[0] ||
        !buttonAddFuelImages[0]->IsEnabled())
        co_return;
    if (buttonAddFuel)
        CrossFadeAlphaCanvasGroup(buttonAddFuel->GetComponent<CanvasGroup>(), 1, 0, 0.35f, true,
                                  true, false);
    co_await WaitForSeconds(0.35f);
    for (const Handle<UiImage>& image : buttonAddFuelImages) {
        if (image) image->SetEnabled(false);
    }
    if (buttonAddFuelText) buttonAddFuelText->text.clear();
}

Routine Game::FadeScareHint() {
    tapScareHintShowState += 1;
    if (tapScareHintShowState != 2) co_return;
    if (buttonScare)
        CrossFadeAlphaCanvasGroup(buttonScare->GetComponent<CanvasGroup>(), 1, 0, 0.35f, true, true,
                                  false);
    co_await WaitForSeconds(0.35f);
    for (const Handle<UiImage>& image : buttonScareImages) {
        if (image) image->SetEnabled(false);
    }
    if (buttonScareText) buttonScareText->text.clear();
}

Routine Game::FadeDigHint() {
    CrossFadeAlphaCanvasGroup(digHint.Get(), 1, 0, 0.35f, true, true, false);
    co_await WaitForSeconds(0.35f);
    if (digHint) digHint->GetGameObject().SetActive(false);
}

void Game::UpdatePowerBarEffect() {
    const float n = static_cast<float>(powerSegments.size());
    for (size_t i = 0; i < powerSegments.size(); ++i) {
        SetActiveIf(powerSegments[i], currentPower > static_cast<float>(i) * powerCapacity / n);
    }
}

void Game::UpdateFuelBarEffect() {
    const float n = static_cast<float>(fuelSegments.size());
    for (size_t i = 0; i < fuelSegments.size(); ++i) {
        const Handle<UiImage>& segment = fuelSegments[i];
        if (!segment) continue;
        const bool lit = static_cast<float>(i) * fuelAmount / n < currentFuel;
        const float alpha = segment->color.a;
        float to = -1.0f;
        if (lit && std::abs(alpha) < 1e-3f) to = 1.0f;
        if (!lit && std::abs(alpha - 1.0f) < 1e-3f) to = 0.0f;
        if (to < 0.0f) continue;
        StartRoutine([](Game& game, Handle<UiImage> image, float from, float target) -> Routine {
            float t = 0.0f;
            while (t < 1.0f) {
                co_await NextFrame();
                if (!image) co_return;
                t += game.GetEngine().time.DeltaTime() / 0.25f;
                image->color.a = Lerp(from, target, Clamp01(t));
            }
        }(*this, segment, alpha, to));
    }
}

void Game::UpdateOxygenBarEffect() {
    const float n = static_cast<float>(oxygenSegments.size());
    for (size_t i = 0; i < oxygenSegments.size(); ++i) {
        const Handle<SceneObject>& segment = oxygenSegments[i];
        if (!segment) continue;
        if (!(static_cast<float>(i) * oxygenCapacity / n < currentOxygen)) {
            SetActiveIf(segment, false);
            continue;
        }
        SetActiveIf(segment, true);
        Color c;
        if (currentOxygen < oxygenRedWarningTreshold) {
            oxygenSegmentMaterialT = PingPong(GetEngine().time.GameTime(), 0.4f) / 0.4f;
            c = Lerp(Color::white, Color::red, oxygenSegmentMaterialT);
        } else if (oxygenSegmentMaterialT < 1.0f) {
            oxygenSegmentMaterialT += GetEngine().time.DeltaTime();
            c = Lerp(Color::red, Color::white, oxygenSegmentMaterialT);
        } else {
            continue;
        }
        if (oxygenSegmentMaterial)
            oxygenSegmentMaterial->SetColor("_Color", Color{2 * c.r, 2 * c.g, 2 * c.b, 0.0f});
    }
}

void Game::UpdateBombTimerLabel(const std::string& time) {
    if (bombTimerLabel) bombTimerLabel->text = time;
}

}  // namespace gk
