// Warnings, hints and gauges: the fog, the oxygen and dig warnings, the torch markers, the
// stress shake, the tap hints, the fuel, oxygen and power gauges and the monster meter's label.
#include <algorithm>
#include <cstdio>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "game/night/Game.h"

namespace gk {
namespace {

template <class T>
void EnableAll(SceneObject& object, bool state) {
    for (T* component : object.GetComponents<T>()) component->SetEnabled(state);
}

}  // namespace

// Picks a target distance for the room and eases the fog towards it by a fixed share per call:
// from 20 towards 10 it goes to 19, 18.1, 17.29. A custom target above -1 overrides the room's,
// and a custom speed overrides the factor independently of it.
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
    // Easing by a share never quite arrives, so the last 0.1 is snapped. The equality test above
    // then holds and further calls return early.
    if (std::abs(fogEnd - target) < 0.1f) fogEnd = target;
}

void Game::ShowWarning(const std::vector<Handle<UiImage>>& images, bool state) {
    for (const Handle<UiImage>& image : images) {
        if (!image) continue;
        image->SetEnabled(state);
        EnableAll<ScalePulseUIObject>(image->GetGameObject(), state);
        for (SmoothShake* shake : image->GetGameObject().GetComponents<SmoothShake>()) {
            // A shake that is already enabled is not enabled again; switching off is applied to
            // each one.
            if (!state || !shake->IsEnabled()) shake->SetEnabled(state);
        }
    }
}

// Turns levels and timers into warnings. The active flags make ShowWarning run on a change of
// state instead of on each frame, and the timers record how long a warning has stood, for
// CheckStressWarning.
void Game::WarningCheck() {
    const float dt = GetEngine().time.DeltaTime();
    if (shouldShowDigHint) {
        digHintTimer += dt;
        // The hint has to go unanswered for 15 seconds before the yellow mark appears, and
        // clearing the flag makes it appear once.
        if (digHintTimer >= 15.0f) {
            shouldShowDigHint = false;
            SetDigYellowWarning(true);
        }
    }
    if (digYellowWarningActive) digYWTimer += dt;
    if (digRedWarningActive) digRWTimer += dt;
    // Fires once, when the bomb's timer is down to 20 or less and the bomb is not set. The yellow
    // mark is taken down before the red one goes up.
    if (shouldShowDigWarning && bombController && bombController->bombTimer <= 20 &&
        !bombController->isSet) {
        shouldShowDigWarning = false;
        SetDigYellowWarning(false);
        SetDigRedWarning(true, true);
    }
    const float o = currentOxygen;
    // The yellow threshold itself still counts as enough air, while the red threshold itself
    // already counts as red. With thresholds of 50 and 25, air at 50 shows nothing new and air at
    // 25 raises red.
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
            // Resetting the timer here means a later yellow warning starts its count from zero,
            // not from this one's time.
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
    // Callers may ask for the same state repeatedly; without this test each call would run through
    // the images and their effects again.
    if (digYellowWarningActive == state) return;
    digYellowWarningActive = state;
    ShowWarning(digYellowWarning, state);
}

void Game::SetDigRedWarning(bool state, bool shakeBomb) {
    if (digRedWarningActive == state) return;
    digRedWarningActive = state;
    ShowWarning(digRedWarning, state);
    // The bomb shakes only while the warning is being raised, so a call with false and true, as
    // when the dig is finished, stops both bomb effects.
    const bool bomb = state && shakeBomb;
    if (bombImageShake) bombImageShake->SetEnabled(bomb);
    if (bombImageScale) bombImageScale->SetEnabled(bomb);
}

// Gives an extra jolt to the marks that have been up for more than 7.5 seconds. SetGUIUpdate calls
// it as its last step, so the jolt comes with a change of room.
void Game::CheckStressWarning() {
    auto jolt = [](const std::vector<Handle<UiImage>>& images) {
        for (const Handle<UiImage>& image : images) {
            if (!image) continue;
            for (SmoothShake* shake : image->GetGameObject().GetComponents<SmoothShake>()) {
                // Shakes that are switched off are passed over, so the jolt does not wake them.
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
        TorchLink* torch = TorchOf(id);
        const bool out = torch && (torch->GetFuel() == 0.0f || torch->IsWinded());
        // The marker points at a torch that needs a visit, so it is hidden for the tunnel the
        // player is in. A tunnel without a torch shows none.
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
    // Tested after the yellow case so that red wins: it switches off the first image, which the
    // lines above may have just enabled.
    if (oxygenRedWarningActive) {
        if (digBackWarnings[0]) digBackWarnings[0]->SetEnabled(false);
        if (digBackWarnings[1]) digBackWarnings[1]->SetEnabled(true);
    }
    // Must stay last, since the tests above can switch an image on in the same call when the
    // player is leaving the dig.
    if (reset) {
        for (const Handle<UiImage>& image : digBackWarnings) {
            if (image) image->SetEnabled(false);
        }
    }
}

void Game::CheckFuelHint() {
    TorchLink* torch = GetActiveTorch();
    if (!torch) return;
    // The clamp keeps the index into the four flags valid whatever id the torch reports.
    const int id = std::clamp(torch->MyID(), 1, 4);
    // The hint shows until it has been dismissed for this torch, and comes back when fuel runs
    // low: with a limit of 30, a torch at 20 shows it again.
    const bool state =
        !tapFuelHintShowed[static_cast<size_t>(id - 1)] || torch->fuel < fuelHintShowLimit;
    SetAddFuelButtonState(state);
}

void Game::SetAddFuelButtonState(bool state) {
    if (buttonAddFuel) {
        if (state) {
            // FadeFuelHint leaves the group faded to 0, so enabling the images alone would bring
            // back an invisible button.
            if (auto* group = buttonAddFuel->GetComponent<CanvasGroup>()) group->alpha = 1.0f;
        }
    }
    for (const Handle<UiImage>& image : buttonAddFuelImages) {
        if (image) image->SetEnabled(state);
    }
    if (!state && buttonAddFuelText) buttonAddFuelText->SetEnabled(false);
}

Routine Game::FadeFuelHint() {
    // The first image stands for the whole hint: if it is already off, the hint is gone and
    // repeated presses start no new fade.
    if (buttonAddFuelImages.empty() || !buttonAddFuelImages[0] ||
        !buttonAddFuelImages[0]->IsEnabled())
        co_return;
    if (buttonAddFuel)
        CrossFadeAlphaCanvasGroup(buttonAddFuel->GetComponent<CanvasGroup>(), 1, 0, 0.35f, true,
                                  true, false);
    // Waits exactly as long as the fade, so the images are not switched off while still visible.
    co_await WaitForSeconds(0.35f);
    for (const Handle<UiImage>& image : buttonAddFuelImages) {
        if (image) image->SetEnabled(false);
    }
    if (buttonAddFuelText) buttonAddFuelText->text.clear();
}

Routine Game::FadeScareHint() {
    tapScareHintShowState += 1;
    // The first scare leaves the hint up, the second fades it, and from the third on the count has
    // passed 2 and nothing more happens.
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

// The tap hint goes once the player has clearly learnt to dig, and at the latest when the dig is
// done (night 1's is shorter than that), so it never stands over the set bomb.
void Game::HideDigHint() {
    // Called both from a block hit and at the end of the dig; whichever comes first starts the
    // fade and the other does nothing.
    if (tapDigHintShowed) return;
    tapDigHintShowed = true;
    StartRoutine("FadeDigHint", FadeDigHint());
}

Routine Game::FadeDigHint() {
    CrossFadeAlphaCanvasGroup(digHint.Get(), 1, 0, 0.35f, true, true, false);
    co_await WaitForSeconds(0.35f);
    if (digHint) digHint->GetGameObject().SetActive(false);
}

void Game::UpdatePowerBarEffect() {
    const float n = static_cast<float>(powerSegments.size());
    for (size_t i = 0; i < powerSegments.size(); ++i) {
        // Segment i lights when power is above its lower edge. With a capacity of 100, ten
        // segments and power 35, segments 0 to 3 light, as the edge of segment 4 is 40. At zero
        // power the strict comparison leaves all of them dark.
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
        // -1 means no fade is due. A fade starts only from fully hidden or fully shown, so a
        // segment caught halfway is left to the fade already running on it.
        float to = -1.0f;
        if (lit && std::abs(alpha) < 1e-3f) to = 1.0f;
        if (!lit && std::abs(alpha - 1.0f) < 1e-3f) to = 0.0f;
        if (to < 0.0f) continue;
        // The values go in as parameters, not captures: a coroutine keeps copies of its
        // parameters, but the lambda object is gone after this statement, and captures would be
        // read from it after the first wait.
        StartRoutine([](Game& game, Handle<UiImage> image, float from, float target) -> Routine {
            float t = 0.0f;
            while (t < 1.0f) {
                co_await NextFrame();
                // The gauge image may be destroyed between frames, so it is tested after each wait
                // before its colour is written.
                if (!image) co_return;
                t += game.GetEngine().time.DeltaTime() / 0.25f;
                // The last step usually carries t past 1; the clamp makes the alpha land exactly
                // on the target, which the tests for 0 and 1 above depend on.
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
        // A segment is dark when its lower edge is not below the current air, so with no air left
        // even the first one goes out.
        if (!(static_cast<float>(i) * oxygenCapacity / n < currentOxygen)) {
            SetActiveIf(segment, false);
            continue;
        }
        SetActiveIf(segment, true);
        Color c;
        if (currentOxygen < oxygenRedWarningTreshold) {
            // Below the red threshold the colour swings between white and red, 0.4 s each way: at
            // 0.1 s the blend is 0.25, and at 0.6 s, on the way back, it is 0.5.
            oxygenSegmentMaterialT = PingPong(GetEngine().time.GameTime(), 0.4f) / 0.4f;
            c = Lerp(Color::white, Color::red, oxygenSegmentMaterialT);
        } else if (oxygenSegmentMaterialT < 1.0f) {
            oxygenSegmentMaterialT += GetEngine().time.DeltaTime();
            c = Lerp(Color::red, Color::white, oxygenSegmentMaterialT);
        } else {
            // The blend has reached 1, so the fade back is over and the material keeps the last
            // colour written.
            continue;
        }
        if (oxygenSegmentMaterial)
            oxygenSegmentMaterial->SetColor("_Color", Color{2 * c.r, 2 * c.g, 2 * c.b, 0.0f});
    }
}

void Game::UpdateScareLabel() {
    if (!scareLabel) return;
    if (!playerPrefs || !playerPrefs->scareInfo) {
        scareLabel->SetEnabled(false);
        return;
    }
    // Without a monster controller the label reads 0.00%.
    const float meter = monsterController ? monsterController->monsterMeter : 0.0f;
    char text[32];
    // The doubled percent sign prints a single one, so 12.5 becomes "12.50%". The size passed
    // keeps the text within the buffer.
    std::snprintf(text, sizeof text, "%.2f%%", static_cast<double>(meter));
    scareLabel->text = text;
}

void Game::UpdateBombTimerLabel(const std::string& time) {
    if (bombTimerLabel) bombTimerLabel->text = time;
}

}  // namespace gk
