#pragma once
// One block of the rock face: the strikes it takes (its lives), the cracks that deepen as it
// weakens, the critical hit that breaks it at once, and its break-up into pieces that fly apart
// and shrink away. An unbreakable block only rings under the pickaxe.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/links/BlockLink.h"
#include "game/links/NightLink.h"
#include "game/progress/PlayerPreferences.h"

namespace gk {

// myID (the slot) and isBreakable come with the link the pickaxe strikes through.
class Block : public BlockLink {
public:
    std::vector<std::shared_ptr<const AudioClip>> breakableHitClips;
    std::shared_ptr<const AudioClip> unbreakableHitClip;
    Handle<AudioSource> myAudio;
    int lives = 4;
    int crackEffect = 2;
    float vanishSpeed = 2.0f;
    Handle<MeshRenderer> blockFace;
    Handle<MeshRenderer> blockFaceCracks;
    Handle<MeshRenderer> blockFaceCracksSmall;
    bool isBroken = false;
    Color darkColor{0.5f, 0.5f, 0.5f, 1.0f};
    Handle<SceneObject> critCanvasGO;
    std::vector<Handle<Transform>> myBoxes;
    std::vector<Handle<Rigidbody>> myBoxesRigidbody;
    std::vector<Handle<MeshRenderer>> myBoxesMeshRenderer;
    int currentLives = 0;
    float critChance = 0.0f;
    Handle<NightLink> game;
    Handle<PlayerPreferences> playerPrefs;

    // Not the game's own state: what the break shows as it begins (the dust and the crumbling
    // sound start as it is activated; the pieces may lie in it, unseen until then). May be null.
    Handle<SceneObject> brokenEffect;

    void Hit() override;
    void SetLives(int value);
    // The face takes the colour of the rock behind the first layer.
    void SetMeshColor();
    [[nodiscard]] const Transform* BlockFace() const override;
    // How many crack steps the large overlay shows (0 at full lives).
    [[nodiscard]] int CracksShown() const;

    void Awake() override;
    void Start() override;

private:
    Routine IE_CriticalHit();
    Routine BrokenUpdate();
    void CrackStep();
};

}  // namespace gk
