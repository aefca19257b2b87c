// Rooms, input and screens: the room routine that opens and closes each room's controls, the
// room buttons, taps and clicks on the world, the scare gesture, pause, help and quit.
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "game/night/CameraTransitions.h"
#include "game/night/Game.h"

namespace gk {

// The four tunnels share one set of controls. Rooms without a case, such as the end screens, give
// null, which pause and resume pass straight to the fade.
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
    // Once the dig is done the bomb takes the place of the pickaxe. The early return keeps the
    // pickaxe and the blocks from being switched on again behind it.
    if (blockController &&
        blockController->currentBlockProgress >= blockController->targetBlockProgress) {
        if (bombController) bombController->SetActive(state);
        return;
    }
    if (pickAxe) pickAxe->SetActive(state);
    if (blockController) blockController->isActive = state;
}

// Opens a room when state is true and closes it when false. The room reaches the routine through
// targetRoom, which the next call overwrites.
void Game::SetGUI(Rooms room, bool state) {
    targetRoom = room;
    StartRoutine(kScreenRoutine, SetGUIUpdate(state));
}

// A room change is two overlapping runs: the opening run sets isOnTransition, moves currentRoom on
// and starts a closing run for the room left behind. It is the closing run that clears
// isOnTransition, so a new branch here needs both halves or input stays locked.
Routine Game::SetGUIUpdate(bool state) {
    if (state) {
        isOnTransition = true;
        lastRoom = currentRoom;
        currentRoom = targetRoom;
    }
    // Copied before the nested SetGUI below and before any wait, as both members can change while
    // this run is suspended.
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
            if (TorchLink* torch = TorchOf(id)) action(*torch);
        }
    };

    if (r == Rooms::tunnels) {
        if (state) {
            SetGUI(previous, false);
            allTorches([](TorchLink& torch) { torch.TurnOn(); });
            // Coming back from the dig takes longer the deeper it goes: 0.75 s in all at progress
            // 6, against 0.5 s from elsewhere.
            co_await WaitForSeconds(previous == Rooms::dig ? 0.5f + DigWalkBack() : 0.5f);
            SetActiveIf(tunnelButtonColliders, true);
            fadeIn(tunnelsRoomGUI);
        } else {
            fadeOut(tunnelsRoomGUI);
            SetActiveIf(tunnelButtonColliders, false);
            co_await WaitForSeconds(0.2f);
            // currentRoom is already the room being entered, since the opening run moved it on
            // before starting this one. For a tunnel the torches are left to that tunnel's own
            // opening run, which spares the one it needs.
            if (currentRoom == Rooms::vent || currentRoom == Rooms::dig) {
                allTorches([](TorchLink& torch) { torch.TurnOff(false); });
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
            // Relies on the tunnel values of Rooms being equal to the torch ids 1 to 4.
            TorchLink* torch = TorchOf(static_cast<int>(r));
            if (addFuelHintCanvas) {
                addFuelHintCanvas->GetGameObject().SetActive(true);
                if (torch && torch->UiPivot()) {
                    Transform& hint = addFuelHintCanvas->GetTransform();
                    // One hint canvas serves all four tunnels, so it is moved to the torch of the
                    // room being entered and its local position and rotation are reset.
                    hint.SetParent(torch->UiPivot(), false);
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
            allTorches([](TorchLink& torch) { torch.SetActive(false); });
            // Leaving with the fuel button still held would otherwise keep isAddingFuel set and go
            // on pouring in the next tunnel.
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
            // Stops the crank on the way out, as input is not read during the transition and could
            // not release it.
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
            // The tool goes first, so nothing can be struck while the controls fade.
            ToolSwitch(false);
            fadeOut(digRoomGUI);
            co_await WaitForSeconds(0.5f);
            CheckForWarningsWhenDigging(true);
            // The lock is held for the same extra walking time that the opening run of the tunnels
            // waits.
            co_await WaitForSeconds(DigWalkBack());
            isOnTransition = false;
        }
    } else if (r == Rooms::gameover || r == Rooms::victory) {
        if (state) {
            SetGUI(previous, false);
            co_await WaitForSeconds(0.5f);
            // The screen's content runs as part of this run (stopped with it).
            const RoutineHandle content = StartRoutine(
                kScreenRoutine, r == Rooms::gameover ? GameOverScreen() : VictoryScreen());
            // Waiting on the content keeps this run alive until the end screen has played through.
            co_await WaitFor(content);
        } else {
            fadeOut(r == Rooms::gameover ? gameOverGUI : victoryGUI);
            co_await WaitForSeconds(0.5f);
            isOnTransition = false;
        }
    } else if (r == Rooms::none) {
        if (state) {
            // Nothing here relies on knowing which room was open: each room gets its closing run,
            // with the side effects of leaving it, such as stopping the engine and the pouring of
            // fuel.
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
    // Reached by opening and closing runs alike, so warnings that have stood for long are jolted
    // on each change of room.
    CheckStressWarning();
}

void Game::OpenTunnel(Rooms tunnel) {
    // Refuses a second tap while the first change is under way; SetGUI comes before the camera
    // move.
    if (isOnTransition) return;
    SetGUI(tunnel, true);
    if (cameraTransitions) cameraTransitions->GoToTarget(tunnel, false);
}

void Game::OnClickButtonTunnelsRoom() {
    if (isOnTransition) return;
    // Brings the fuel gauge up to date, since Update refreshes it only while fuel is being poured.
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
    // After the blast the way out is through the dig; a lost night has no way out.
    if (isEnd && !isWin) return;
    // After a won blast this button leads out: Escape replaces the normal room change, but the
    // camera still heads for the dig.
    if (isEnd) {
        Escape();
    } else {
        SetGUI(Rooms::dig, true);
    }
    // Going to the dig answers the hint, so its timer in WarningCheck is stopped as well as the
    // yellow mark.
    shouldShowDigHint = false;
    SetDigYellowWarning(false);
    if (cameraTransitions) cameraTransitions->GoToTarget(Rooms::dig, false);
}

void Game::OnClickButtonScare() {
    if (isOnTransition) return;
    TorchLink* torch = GetActiveTorch();
    if (!torch) return;
    // Torch ids start at 1 and the eyes are indexed from 0, so torch 3 asks for index 2. The
    // result decides whether the scare is lowered with the bonus.
    const bool bonus = eyesController && eyesController->VanishEyes(torch->MyID() - 1);
    if (monsterController) monsterController->LowerScare(bonus);
    StartRoutine("ScareHands", ScareHands());
    StartRoutine("FadeScareHint", FadeScareHint());
}

Routine Game::ScareHands() {
    // Borrows the transition flag as a lock: for one second the room buttons, world input and
    // another scare are all refused.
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
    // The overlay is kept in extraRoom and currentRoom stays as it was, so resuming can bring back
    // the controls of the same room.
    extraRoom = Rooms::pause;
    isPaused = true;
    GetEngine().time.SetTimeScale(0.0f);
}

// Also called when the overload's ad ends, with no pause screen open, so it must work from either
// state.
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
    // Help closes back to the pause screen; the night stays paused until resume is pressed.
    extraRoom = Rooms::pause;
    CrossFadeAlphaCanvasGroup(helpGUI.Get(), 1, 0, 0, false, true, false);
}

void Game::OnClickButtonQuit() {
    // Pause leaves the time scale at 0, and it belongs to the engine, not to this scene. It is
    // restored before the menu loads.
    GetEngine().time.SetTimeScale(1.0f);
    GetEngine().scenes.LoadScene(1);
}

void Game::PauseAudio() {
    heldSounds.Hold(GetEngine(), audioMixer.get());
}

void Game::ResumeAudio() {
    heldSounds.Release(audioMixer.get());
}

void Game::TurnOffTorchesForTunnel(Rooms tunnel) {
    // For a room that is not a tunnel no torch is touched. For tunnel2, torches 1, 3 and 4 go out.
    if (!IsTunnelRoom(tunnel)) return;
    for (int id = 1; id <= 4; ++id) {
        if (id == static_cast<int>(tunnel)) continue;
        if (TorchLink* torch = TorchOf(id)) torch->TurnOff(false);
    }
}

void Game::SetFader(bool fadeIn, float duration, float delay, glm::vec3 color) {
    StartRoutine("FaderOffDelay", FaderOffDelay(fadeIn, duration, delay, color));
}

Routine Game::FaderOffDelay(bool fadeIn, float duration, float delay, glm::vec3 color) {
    if (!fader) co_return;
    fader->GetGameObject().SetActive(true);
    // Only the colour is replaced: the image keeps its own alpha, and the fade works on the group.
    if (faderImage) faderImage->color = Color{color.x, color.y, color.z, faderImage->color.a};
    co_await WaitForSeconds(delay);
    CrossFadeAlphaCanvasGroup(fader.Get(), fadeIn ? 0.0f : 1.0f, fadeIn ? 1.0f : 0.0f, duration,
                              true, true, false);
    co_await WaitForSeconds(delay);
    // The handle is tested again because the fader may have gone during the waits.
    if (!fadeIn && fader) fader->GetGameObject().SetActive(false);
}

void Game::OnApplicationPause(bool paused) {
    // Coming back to the application does not resume by itself; the pause screen waits for the
    // player.
    if (paused) OnClickButtonPause();
}

}  // namespace gk
