/*
 * Takes strikes on a rock block and turns them into cracks, sound and finally a break-up. Hit
 * lowers currentLives, calls CrackStep at set intervals, and at zero raises isBroken and starts
 * BrokenUpdate, which throws the pieces, shrinks them and destroys the object. A critical hit also
 * runs IE_CriticalHit alongside it. lives is the full count and currentLives what is left; the
 * crack depth comes from their ratio, and BlockController polls isBroken to put the next block in
 * the slot.
 */
#include "game/machinery/Block.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"

namespace gk {
namespace {

constexpr float kCritFlash = 2.0f;  // added to each colour channel of the pieces, then faded out
constexpr float kBreakSpeed = 10.0f;

}  // namespace

void Block::Awake() {
    currentLives = lives;
}

void Block::Start() {
    Engine& engine = GetEngine();
    game = NightLink::Find(engine.scene);
    playerPrefs = PlayerPreferences::Instance();
    if (playerPrefs) {
        // Clamped because the night number indexes NightsSettings. Without preferences critChance
        // keeps its default of 0, and Hit then never rolls a critical.
        const int night =
            std::clamp(playerPrefs->CurrentNight(), 0, PlayerPreferences::kNightCount - 1);
        critChance = playerPrefs->NightsSettings[static_cast<size_t>(night)].blockCritChance;
    }
    if (myAudio) myAudio->pitch = engine.random.Range(0.9f, 1.0f);
}

void Block::SetLives(int value) {
    lives = value;
    currentLives = value;
}

void Block::SetMeshColor() {
    if (blockFace) blockFace->GetMaterial().SetColor("_Color", darkColor);
}

const Transform* Block::BlockFace() const {
    return blockFace ? &blockFace->GetTransform() : nullptr;
}

int Block::CracksShown() const {
    if (!blockFaceCracks || lives <= 0) return 0;
    const Material* material = blockFaceCracks->DrawnMaterial();
    if (!material || !material->HasFloat("_Cutoff")) return 0;
    // Undoes CrackStep's formula to get back the lives at the last crack step. With lives 4 and
    // crackEffect 2, two plain strikes leave a cutoff of 0.8; (0.8 - 0.6) * 4 / 0.4 gives 2 lives,
    // and (4 - 2) / 2 is one step shown.
    const int shown = static_cast<int>(std::lround((material->Cutoff() - 0.6f) * lives / 0.4f));
    return std::max(0, lives - shown) / std::max(1, crackEffect);
}

void Block::Hit() {
    // Strikes that land while the pieces are still shrinking are ignored, so the break is counted
    // and started once.
    if (isBroken) return;
    Random& random = GetEngine().random;
    if (!isBreakable) {
        if (myAudio) {
            myAudio->clip = unbreakableHitClip;
            myAudio->Play();
        }
        return;
    }
    // The first strike mirrors the large cracks at random, so no two blocks crack alike.
    if (currentLives == lives && blockFaceCracks) {
        Transform& cracks = blockFaceCracks->GetTransform();
        glm::vec3 scale = cracks.LocalScale();
        if (random.Value() < 0.5f) scale.x = -scale.x;
        if (random.Value() < 0.5f) scale.z = -scale.z;
        cracks.SetLocalScale(scale);
    }
    bool critical = false;
    if (currentLives < 2) {
        currentLives -= 1;  // the last life is never taken by a critical hit
    } else if (critChance > random.Value() * 100.0f) {
        // critChance is a percentage: at 5, a roll of 0.03 gives 3 and breaks the block, while 0.2
        // gives 20 and takes one life.
        critical = true;
        currentLives = 0;
        StartRoutine("IE_CriticalHit", IE_CriticalHit());
    } else {
        currentLives -= 1;
    }
    // With lives 4 and crackEffect 2 the cracks deepen at 2 and 0 lives. The max keeps the modulo
    // from dividing by zero.
    if ((lives - currentLives) % std::max(1, crackEffect) == 0) CrackStep();
    if (currentLives <= 0) {
        isBroken = true;
        if (playerPrefs) playerPrefs->IncreaseBrokenBlock(false);
        StartRoutine("BrokenUpdate", BrokenUpdate());
    } else if (myAudio && !breakableHitClips.empty()) {
        myAudio->clip = breakableHitClips[static_cast<size_t>(
            random.Range(0, static_cast<int>(breakableHitClips.size())))];
    }
    if (!myAudio) return;
    // A plain last strike picks no new clip and plays the one already on the source; a critical
    // one takes this ring instead.
    if (critical) myAudio->clip = unbreakableHitClip;
    myAudio->pitch = random.Range(0.9f, 1.0f);
    myAudio->Play();
}

void Block::CrackStep() {
    // With 1 of 4 lives left this is 0.25, giving a cutoff of 0.7 for the large cracks and 0.475
    // for the small ones.
    const float left = static_cast<float>(currentLives) / static_cast<float>(lives);
    if (blockFaceCracks) blockFaceCracks->GetMaterial().SetFloat("_Cutoff", left * 0.4f + 0.6f);
    if (!blockFaceCracksSmall) return;
    blockFaceCracksSmall->GetMaterial().SetFloat("_Cutoff", left * 0.7f + 0.3f);
    // Integer half: at 5 lives the small cracks can first appear with 1 left, as 2 is not below 5
    // / 2.
    if (currentLives >= lives / 2) return;
    Random& random = GetEngine().random;
    Transform& small = blockFaceCracksSmall->GetTransform();
    if (blockFaceCracksSmall->IsEnabled()) {
        glm::vec3 scale = small.LocalScale();
        scale.x = Clamp(scale.x + random.Range(0.02f, 0.05f), 0.0f, 0.15f);
        scale.z = Clamp(scale.z + random.Range(0.02f, 0.05f), 0.0f, 0.15f);
        small.SetLocalScale(scale);
        return;
    }
    // Turned about the axis it faces out of the rock along, so each block's star of cracks lies
    // its own way.
    small.Rotate({0.0f, random.Range(0.0f, 360.0f), 0.0f}, Space::Self);
    const float x = random.Range(0.07f, 0.15f);
    const float z = random.Range(0.07f, 0.15f);
    small.SetLocalScale({x, 1.0f, z});
    blockFaceCracksSmall->SetEnabled(true);
}

Routine Block::IE_CriticalHit() {
    if (critCanvasGO) critCanvasGO->SetActive(true);
    Color bright;
    for (const Handle<MeshRenderer>& piece : myBoxesMeshRenderer) {
        if (!piece) continue;
        Material& material = piece->GetMaterial();
        const Color c = material.GetColor("_Color");
        bright = {c.r + kCritFlash, c.g + kCritFlash, c.b + kCritFlash, c.a};
        material.SetColor("_Color", bright);
    }
    float t = 0.0f;
    while (t < 1.0f) {
        // Dividing by 0.5 makes the fade last half a second. bright holds the last piece's flash
        // colour, so the pieces all fade through that one colour, each keeping its own alpha.
        t += GetEngine().time.DeltaTime() / 0.5f;
        for (const Handle<MeshRenderer>& piece : myBoxesMeshRenderer) {
            if (!piece) continue;
            Material& material = piece->GetMaterial();
            material.SetColor(
                "_Color",
                {Lerp(bright.r, bright.r - kCritFlash, t), Lerp(bright.g, bright.g - kCritFlash, t),
                 Lerp(bright.b, bright.b - kCritFlash, t), material.GetColor("_Color").a});
        }
        co_await NextFrame();
    }
}

Routine Block::BrokenUpdate() {
    Engine& engine = GetEngine();
    // Taps no longer find it.
    if (auto* collider = GetGameObject().GetComponentInChildren<BoxCollider>()) Destroy(*collider);
    // The break's own effect first: pieces that lie in it join the physics before they are thrown.
    if (brokenEffect) brokenEffect->SetActive(true);
    for (const Handle<Rigidbody>& body : myBoxesRigidbody) {
        if (!body) continue;
        body->isKinematic = false;
        body->SetVelocity(body->Velocity() + engine.random.OnUnitSphere() * kBreakSpeed);
    }
    for (const Handle<MeshRenderer>& face : {blockFace, blockFaceCracks, blockFaceCracksSmall}) {
        if (face) face->SetEnabled(false);
    }

    float t = 0.0f;
    const glm::vec3 start =
        !myBoxes.empty() && myBoxes[0] ? myBoxes[0]->LocalScale() : glm::vec3(1.0f);
    while (t < vanishSpeed) {
        // A pause holds the shrinking where it is, as t moves only on unpaused frames.
        if (game && game->IsPaused()) {
            co_await NextFrame();
            continue;
        }
        t += engine.time.DeltaTime();
        const glm::vec3 scale = Lerp(start, glm::vec3(0.01f), t / vanishSpeed);
        for (const Handle<Transform>& box : myBoxes) {
            if (box) box->SetLocalScale(scale);
        }
        // No wait after the last step, so the object is destroyed in that same frame; vanishSpeed
        // is the length of the shrinking in seconds.
        if (t < vanishSpeed) co_await NextFrame();
    }
    Destroy(GetGameObject());
}

}  // namespace gk
