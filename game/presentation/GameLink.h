#pragma once
// The night controller as the torches, the wind, the fans and the intro see it: what they read
// from it each frame and the one call they make. The night scene's controller (on the object
// tagged "GameController") answers these; the menu scene has none, and every reader skips what
// it would ask when there is no controller.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace gk {

class Scene;
class TorchLink;

class GameLink {
public:
    virtual ~GameLink() = default;

    [[nodiscard]] virtual bool IsPaused() const = 0;
    // The night is running (after the intro, before its end).
    [[nodiscard]] virtual bool IsGame() const = 0;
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
    // The player is in the hub or one of the four torch tunnels.
    [[nodiscard]] virtual bool IsInTunnelOrTunnels() const = 0;
    // The torch of tunnel 1..4 (torch1..torch4); null for another number or a missing torch.
    [[nodiscard]] virtual TorchLink* TorchOf(int id) const = 0;
    // Ends the intro: the hub opens and the night begins.
    virtual void StartGame() = 0;

    // The controller on the object tagged "GameController", as a handle to its component;
    // empty when there is none.
    [[nodiscard]] static Handle<Component> FindTagged(const Scene& scene);
    // The one controller of the scene wherever it sits; empty when there is none.
    [[nodiscard]] static Handle<Component> Instance(const Scene& scene);
    // The controller behind a handle that FindTagged or Instance gave; null once it is gone.
    [[nodiscard]] static GameLink* Of(const Handle<Component>& game);
};

}  // namespace gk
