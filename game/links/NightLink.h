#pragma once
// The night as its parts see it: what the torches, the wind, the fans, the camera mover, the
// intro, the rock face, the bomb, the monster and the scares read from the night controller each
// frame and the calls they make back. The night scene's controller (the component on the object
// tagged "GameController") answers these; the menu scene has none, and every caller skips what it
// would ask when there is no night.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/links/Rooms.h"

namespace gk {

class BlockControllerLink;
class BombControllerLink;
class CameraLink;
class MonsterControllerLink;
class Scene;
class TorchLink;

class NightLink : public Component {
public:
    static constexpr std::string_view kTag = "GameController";

    // --- What the night's parts read ----------------------------------------------------------
    [[nodiscard]] virtual bool IsPaused() const = 0;
    // The night is running (after the intro, before its end).
    [[nodiscard]] virtual bool IsGame() const = 0;
    [[nodiscard]] virtual bool IsEnd() const = 0;
    [[nodiscard]] virtual bool IsWin() const = 0;
    [[nodiscard]] virtual Rooms CurrentRoom() const = 0;
    // The player is in the hub or one of the four torch tunnels.
    [[nodiscard]] virtual bool IsInTunnelOrTunnels() const = 0;
    [[nodiscard]] virtual float CurrentOxygen() const = 0;
    // Below this much oxygen the torches burn faster, from the minimum extra burn at the
    // threshold to the maximum at no oxygen.
    [[nodiscard]] virtual float FuelExtraTreshold() const = 0;
    [[nodiscard]] virtual float FuelExtraConsumptionMin() const = 0;
    [[nodiscard]] virtual float FuelExtraConsumptionMax() const = 0;
    // The fan power at which the fans run at full speed.
    [[nodiscard]] virtual float PowerFanMax() const = 0;
    // The vent engine's start button is held and the engine is not locked by an overload.
    [[nodiscard]] virtual bool IsCrankingEngine() const = 0;
    // The torch of tunnel 1..4 (torch1..torch4); null for another number or a missing torch.
    [[nodiscard]] virtual TorchLink* TorchOf(int id) const = 0;
    // The camera mover, the bomb, the rock face and the monster director; null when the scene
    // has none.
    [[nodiscard]] virtual CameraLink* GetCameraTransitions() const = 0;
    [[nodiscard]] virtual BombControllerLink* GetBombController() const = 0;
    [[nodiscard]] virtual BlockControllerLink* GetBlockController() const = 0;
    [[nodiscard]] virtual MonsterControllerLink* GetMonsterController() const = 0;

    // --- What they tell the night -------------------------------------------------------------
    // Ends the intro: the hub opens and the night begins.
    virtual void StartGame() = 0;
    // The rock face's current layer is cleared.
    virtual void DestroyedBlocks() = 0;
    // The bomb went off: at the end of its clock (effectOnly false), or blown by a kill scare.
    virtual void BombExploded(bool effectOnly) = 0;
    // A kill scare strikes; keepCameraTransitions leaves the camera mover running.
    virtual void Scared(bool keepCameraTransitions) = 0;
    virtual void KillScareEnded() = 0;
    virtual void FreezeCamera() = 0;
    virtual void CameraShake(float shakeInt, float decrease, bool constraintX, bool restore) = 0;
    virtual void SetAvalancheGround() = 0;
    // The camera has walked out through the blown-open tunnel.
    virtual void CameraVictoryEnd() = 0;
    // A fog end distance and approach factor a scare imposes; -1 gives them back to the rooms.
    virtual void SetCustomFogTarget(float target) = 0;
    virtual void SetCustomFogTargetSpeed(float speed) = 0;
    virtual void SetFader(bool fadeIn, float duration, float delay, glm::vec3 color) = 0;
    virtual void SetGUI(Rooms room, bool state) = 0;
    virtual void UpdateBombTimerLabel(const std::string& time) = 0;

    // The night of this scene: the link on the object tagged "GameController", else the first
    // one anywhere in it; empty when the scene has no night.
    [[nodiscard]] static Handle<NightLink> Find(const Scene& scene);
};

}  // namespace gk
