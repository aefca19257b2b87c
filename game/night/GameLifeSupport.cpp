// The night's per-frame step and its life support: oxygen breathed and made, the vent engine
// cranked, drained and overloaded, the fuel stock poured into the torches.
#include "engine/math/Mathf.h"
#include "game/links/CaptionLink.h"
#include "game/night/Game.h"
#include "game/shell/AdsController.h"

namespace gk {

// The order matters: input is read before the engine step, so a press starts the crank in the same
// frame, and the gauges come last to show this frame's values. Fog still eases after the night has
// ended, because it is stepped before the isEnd test.
void Game::Update() {
    const float dt = GetEngine().time.DeltaTime();
    if (!isPaused) FogCheck();
    if (isEnd || isPaused) return;
    WarningCheck();

    if (currentOxygen > 0.0f) {
        currentOxygen -= oxygenBaseUsage * dt;
        // Dropping below 90 re-arms the full-air count, which is taken above 99. Air hovering
        // between the two is thus counted once, not on each frame.
        if (currentOxygen < 90.0f && maxOxygen) maxOxygen = false;
    } else if (!zeroOxygen) {
        // The flag limits the count to one per emptying. It is cleared further down once the air
        // is back above 15, so a flicker around zero adds nothing.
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
            // The clamp has to come before the test for exactly zero: a drain that overshoots to
            // -0.3 becomes 0 and triggers the overload.
            currentPower = Clamp(currentPower, 0.0f, powerCapacity);
            // The extra drain grows with every running frame, so a long crank costs more and more
            // until ReleaseEngine or EngineOverload sets it back to zero.
            currentPowerDrainIncrement += powerDrainIncrement;
            if (currentPower == 0.0f) EngineOverload();
        } else {
            const float d = GetEngine().random.Range(powerStartDrainMin, powerStartDrainMax);
            // The random part of the starting cost is remembered so that it can be given back on
            // release. With power 60, a draw of 12 and a powerDrain of 2, starting leaves 46.
            lastPowerStartDrain = d;
            currentPower -= d + powerDrain;
            if (currentPower <= 0.0f) {
                EngineOverload();
            } else {
                // This must be tested before the starting kick is added below, which would make
                // still fans look as if they were already turning.
                if (currentFanPower <= 0.0f) StartRoutine("EngineStart", EngineStart());
                isEngineRunning = true;
                currentFanPower += d / 100.0f * powerFanStartRatio;
            }
        }
    } else if (!isStartingEngine && !isEngineOverloaded) {
        // The first frame after a release returns the starting draw, 12 in the example above, and
        // clears it so it is paid back once. Later frames recharge at the normal rate.
        if (lastPowerStartDrain > 0.0f) {
            currentPower = Clamp(currentPower + lastPowerStartDrain, 0.0f, powerCapacity);
            lastPowerStartDrain = 0.0f;
        } else if (currentPower < powerCapacity) {
            currentPower += powerRecharge * dt;
        }
    }

    if (currentFanPower > 0.0f) {
        // Air made per second runs linearly with fan power: with a minimum of 1, a maximum of 5
        // and fans at 0.5 it is 3. Fans coasting after a release still make air until they have
        // drained to zero.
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
        UpdatePowerBarEffect();
    }
    // The air gauge rides with the camera into every room, so it follows the air in all of them.
    UpdateOxygenBarEffect();
}

// Runs beside the running branch of Update, so for twenty frames power drains and the fans speed
// up from both places.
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
        // Each call covers a fifth of the distance left, so over a push of 1 the button stands at
        // 0.2, then 0.36, then 0.488. It is called on each frame of the hold.
        ventStartButton->SetPosition(at +
                                     (ventStartButtonOrigPos + ventStartButtonPush - at) * 0.2f);
    }
    if (!isOnTransition) isStartingEngine = true;
}

void Game::OnReleaseStartEngineButton() {
    ReleaseEngine();
}

void Game::ReleaseEngine() {
    // Cleared before the return routine starts, because that routine takes a set flag for a new
    // press and ends at once. lastPowerStartDrain is left alone so that Update can refund it.
    isStartingEngine = false;
    isEngineRunning = false;
    currentPowerDrainIncrement = 0.0f;
    StartRoutine("VentStartButtonPushReturn", VentStartButtonPushReturn());
}

Routine Game::VentStartButtonPushReturn() {
    float t = 0.0f;
    while (true) {
        if (!ventStartButton) co_return;
        // After a second, or as soon as the engine is cranked again, the button is put exactly at
        // its rest position, which the easing alone would only approach.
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
    // Zeroed so that an overload gives no refund of the starting draw. While isEngineOverloaded is
    // set, presses are refused and Update neither drains nor recharges the power.
    lastPowerStartDrain = 0.0f;
    currentPower = 0.0f;
    currentPowerDrainIncrement = 0.0f;
    isEngineOverloaded = true;
    isStartingEngine = false;
    isEngineRunning = false;
    StartRoutine("VentStartButtonPushReturn", VentStartButtonPushReturn());
    UpdatePowerBarEffect();
    if (fanMachine) fanMachine->Overcharged();
    CaptionLink::Show(GetEngine().scene, Caption::EngineOverloaded);
    SetActiveIf(oxygenSegmentsParent, false);
    // These callbacks are static and can outlast the night, so each holds a Handle and tests it.
    // They are set before the routine that shows the ad.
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
    // Power is refilled by onVideoAdWatched, not here. If that was not called, the engine unlocks
    // empty and recharges in Update.
    co_await WaitForSeconds(0.1f);
    if (ventOverloaded) ventOverloaded->alpha = 0.0f;
    SetActiveIf(oxygenSegmentsParent, true);
    isEngineOverloaded = false;
}

// Stops the night through the flag that Update tests; the time scale is not touched here.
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
    TorchLink* torch = GetActiveTorch();
    if (!torch) return;
    const int night = playerPrefs ? playerPrefs->CurrentNight() : 0;
    // On night 0 the hint stays until the torch holds more than 95, while on later nights the
    // first press retires it. Torch ids run from 1 to 4 and the array from 0 to 3, so the range is
    // checked before indexing.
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
    // The same amount leaves the stock, enters the player's tally and goes into the torch. At 10
    // per second and a frame of 0.02 s that is 0.2.
    const float a = fuelAddIncrement * GetEngine().time.DeltaTime();
    currentFuel -= a;
    if (playerPrefs) playerPrefs->IncreaseFireman(a);
    if (TorchLink* torch = GetActiveTorch()) torch->AddFuel(a);
}

}  // namespace gk
