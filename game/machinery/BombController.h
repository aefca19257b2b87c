#pragma once
// The bomb and the night's clock it carries: whole seconds counted down from the night's
// bombTimer, shown on its own digits and on the night's timer label as minutes and seconds with
// a blinking separator. Carried at the dig face once the quota is broken, set in front of the
// rock, and at zero it goes off and tells the night.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/links/BlockControllerLink.h"
#include "game/links/BombControllerLink.h"
#include "game/links/NightLink.h"

namespace gk {

// bombTimer, bombKillDistance (30) and isSet come with the night's view of the bomb.
class BombController : public BombControllerLink {
public:
    Handle<Transform> cameraPivot;
    Handle<TextMesh> myTextMinF;
    Handle<TextMesh> myTextMinS;
    Handle<TextMesh> myTextSecF;
    Handle<TextMesh> myTextSecS;
    Handle<TextMesh> myTextSeparator;
    glm::vec3 bombSetRotation{0.0f};
    std::vector<Handle<MeshRenderer>> myRenderers;
    Template bombExplosion;
    Handle<AudioSource> myAudio;
    std::string zero = "0";
    std::string comma = ":";
    std::string space = " ";
    bool isShowingComma = true;
    bool isActive = false;
    Handle<Transform> myTransform;
    glm::vec3 originalPosition{0.0f};
    glm::quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 bombSetPosition{0.0f};
    Handle<NightLink> game;
    float lerpTimer = 0.0f;

    // Not the game's own state: the clock's tick, played with each second it counts. May be
    // null.
    Handle<AudioSource> tickAudio;
    // With this many seconds left the clock's ticks are written for those who cannot hear them.
    static constexpr int kLastSecondsCaption = 10;

    [[nodiscard]] bool IsSet() const { return isSet; }
    void SetBomb() override;
    void SetActive(bool state) override;
    void Explode(bool effectOnly) override;
    void Stop() override;
    // Shows or hides the five digit texts.
    void SetDisplayRenderer(bool state);

    void Start() override;
    void Update() override;

private:
    [[nodiscard]] bool IsHeld() const;
    Routine UpdateTime();
    Routine UpdateTimeText();
    Routine SetBombUpdate();
};

}  // namespace gk
