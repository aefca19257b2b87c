// The rock face at the end of the dig tunnel: six hewn blocks in two rows, each slot with a look
// of its own, their cracks, the pieces they fall apart into and the dust and sound of the break;
// the templates that lay the next layer one step deeper; and in each layer a knuckle of iron-hard
// stone in the wall that the pick only rings on.

#include <array>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/DigAssets.h"
#include "game/content/Materials.h"
#include "game/content/NightAssets.h"
#include "game/content/NightSceneBuild.h"
#include "game/machinery/BlockController.h"
#include "game/night/Game.h"
#include "game/presentation/SelfDestruct.h"

namespace gk::content {
namespace {

constexpr int kSlots = BlockControllerLink::kSlots;
constexpr int kPiecesAcross = 2, kPiecesUp = 3;
// The small cracks' plane is sized so that their largest scale (0.15) spans most of the face.
constexpr float kSmallCracksFullScale = 0.15f;

// What every block of one slot shares: its shapes, materials and sounds.
struct BlockLook {
    int slot = 0;
    glm::vec3 size{1.0f};
    std::shared_ptr<Mesh> face, cracks, cracksSmall;
    std::shared_ptr<Material> faceMaterial, cracksMaterial, cracksSmallMaterial, pieceMaterial;
    std::vector<std::shared_ptr<Mesh>> pieces;
    std::vector<glm::vec3> pieceCentres;
    glm::vec3 pieceSize{1.0f};
    std::vector<std::shared_ptr<const AudioClip>> blows;
    std::shared_ptr<const AudioClip> clang, crumble;
    std::shared_ptr<Material> dust;
    Color darkColor;
    Handle<Game> game;
};

// Blended, lit by the lamps: dust that shows only where light falls on it.
std::shared_ptr<Material> LitDust(Color tint) {
    auto material = std::make_shared<Material>("Dust", RenderQueue::Transparent);
    material->doubleSided = true;
    material->SetTexture("_MainTex", ParticleSystem::MakeMaterial()->MainTexture());
    material->SetColor("_Color", tint);
    return material;
}

// An overlay of cracks: cut out by its alpha, seen from both sides (its scale is mirrored).
std::shared_ptr<Material> CrackMaterial(std::shared_ptr<Texture> texture) {
    auto material = std::make_shared<Material>("Cracks", RenderQueue::Cutout);
    material->doubleSided = true;
    material->SetTexture("_MainTex", std::move(texture));
    material->SetFloat("_Cutoff", 1.0f);
    return material;
}

AudioSource& StoneSound(SceneObject& object, const BlockLook& look) {
    AudioSource& audio = object.AddComponent<AudioSource>();
    audio.playOnAwake = false;
    audio.spatialBlend = 1.0f;
    audio.minDistance = 1.5f;
    audio.maxDistance = 16.0f;
    if (look.game) audio.mixer = look.game->audioMixer;
    return audio;
}

ParticleSystem& Burst(SceneObject& object, uint64_t seed, int count) {
    ParticleSystem& burst = object.AddComponent<ParticleSystem>();
    burst.seed = seed;
    burst.loop = false;
    burst.emissionRate = 0.0f;
    burst.bursts = {{0.0f, count}};
    return burst;
}

// One block of a slot, its front face at the object's origin, reaching back along +z.
SceneObject& MakeBlock(Engine& engine, const BlockLook& look) {
    const glm::vec3 s = look.size;
    SceneObject& root = engine.CreateObject("Block" + std::to_string(look.slot));
    root.layer = SceneObject::kTappableLayer;
    BoxCollider& collider = root.AddComponent<BoxCollider>();
    collider.size = s;
    collider.center = {0, 0, s.z * 0.5f};
    Block& block = root.AddComponent<Block>();
    block.myID = look.slot;
    block.darkColor = look.darkColor;
    block.breakableHitClips = look.blows;
    block.unbreakableHitClip = look.clang;
    AudioSource& audio = StoneSound(root, look);
    audio.clip = look.blows.front();
    block.myAudio = &audio;

    auto child = [&](const char* name, glm::vec3 at,
                     glm::vec3 euler = glm::vec3(0.0f)) -> SceneObject& {
        SceneObject& object = engine.CreateObject(name, &root.GetTransform());
        object.GetTransform().SetLocalPosition(at);
        if (euler != glm::vec3(0.0f)) object.GetTransform().SetLocalEulerAngles(euler);
        return object;
    };
    auto draw = [](SceneObject& object, std::shared_ptr<Mesh> mesh,
                   std::shared_ptr<Material> material) -> MeshRenderer& {
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.mesh = std::move(mesh);
        renderer.SetSharedMaterial(std::move(material));
        return renderer;
    };
    // The block is drawn whole while it stands; its pieces are seen only once it breaks.
    block.blockFace = &draw(child("Face", {}), look.face, look.faceMaterial);
    // The overlays lie just in front of the face, their planes turned to face out of the rock.
    block.blockFaceCracks =
        &draw(child("Cracks", {0, 0, -0.05f}, {-90, 0, 0}), look.cracks, look.cracksMaterial);
    SceneObject& small = child("CracksSmall", {0, 0, -0.06f}, {-90, 0, 0});
    small.GetTransform().SetLocalScale({0.1f, 1.0f, 0.1f});
    MeshRenderer& smallRenderer = draw(small, look.cracksSmall, look.cracksSmallMaterial);
    smallRenderer.SetEnabled(false);
    block.blockFaceCracksSmall = &smallRenderer;

    // A critical hit: a flash of white-hot sparks off the face.
    SceneObject& crit = child("Crit", {0, 0, -0.1f}, {-90, 0, 0});
    ParticleSystem& sparks = Burst(crit, 0xC217u + look.slot, 70);
    sparks.startLifetime = 0.45f;
    sparks.startSpeed = 3.5f;
    sparks.startSize = 0.05f;
    sparks.coneAngle = 75.0f;
    sparks.gravityModifier = 0.6f;
    sparks.startColor = {1.0f, 0.95f, 0.8f, 1};
    sparks.endColor = {1.0f, 0.55f, 0.15f, 0};
    crit.SetActive(false);
    block.critCanvasGO = &crit;

    // The break: the pieces, a cloud of grit thrown out of the face and the stone crumbling.
    SceneObject& broken = child("Break", {});
    SceneObject& cloud = engine.CreateObject("Dust", &broken.GetTransform());
    cloud.GetTransform().SetLocalPosition({0, 0, 0.1f});
    cloud.GetTransform().SetLocalEulerAngles({-90, 0, 0});
    ParticleSystem& dust = Burst(cloud, 0xD057u + look.slot, 22);
    dust.SetSharedMaterial(look.dust);
    dust.startLifetime = 1.3f;
    dust.startSpeed = 1.1f;
    dust.startSize = 0.26f;
    dust.variation = 0.5f;
    dust.coneAngle = 80.0f;
    dust.shapeRadius = s.x * 0.45f;
    dust.gravityModifier = 0.05f;
    dust.drag = 1.5f;
    dust.startColor = {0.62f, 0.56f, 0.48f, 0.75f};
    dust.endColor = {0.5f, 0.46f, 0.4f, 0.0f};
    dust.sizeOverLifetime = AnimationCurve::Linear(0, 0.6f, 1, 1.5f);
    AudioSource& crumble = StoneSound(broken, look);
    crumble.clip = look.crumble;
    crumble.playOnAwake = true;
    block.brokenEffect = &broken;

    // The pieces it falls apart into, filling its shape, held still until the break.
    for (size_t i = 0; i < look.pieces.size(); ++i) {
        SceneObject& piece = engine.CreateObject("Piece", &broken.GetTransform());
        piece.GetTransform().SetLocalPosition(look.pieceCentres[i]);
        MeshRenderer& renderer = draw(piece, look.pieces[i], look.pieceMaterial);
        piece.AddComponent<BoxCollider>().size = look.pieceSize * 0.92f;
        Rigidbody& body = piece.AddComponent<Rigidbody>();
        body.isKinematic = true;
        body.mass = 6.0f;
        body.drag = 2.5f;
        body.angularDrag = 0.8f;
        block.myBoxes.emplace_back(&piece.GetTransform());
        block.myBoxesRigidbody.emplace_back(&body);
        block.myBoxesMeshRenderer.emplace_back(&renderer);
    }
    broken.SetActive(false);
    return root;
}

BlockLook MakeLook(NightBuilder& b, const DigAssets& assets, int slot) {
    const NightSceneTuning& t = b.t;
    BlockLook look;
    look.slot = slot;
    look.size = t.digBlockSize;
    look.game = &b.game;
    const auto seed = static_cast<uint32_t>(0xB10C + slot * 97);
    // The whole block, its faces pushed in and out a little (hewn, not cast), laid from its front
    // at the origin back along +z.
    look.face = MeshBuilder::RockBlock(
        {t.digBlockSize.x - 0.03f, t.digBlockSize.y - 0.03f, t.digBlockSize.z - 0.02f}, 0.035f,
        seed, 8);
    for (glm::vec3& v : look.face->vertices) v.z += t.digBlockSize.z * 0.5f;
    look.face->RecalculateBounds();
    // Each slot's stone has a tint of its own.
    Random tint(seed);
    const float warm = tint.Range(-0.06f, 0.06f), light = tint.Range(0.88f, 1.08f);
    look.faceMaterial = Textured("Hewn stone " + std::to_string(slot), assets.hewnStone[slot],
                                 {light * (1.0f + warm), light, light * (1.0f - warm), 1});
    look.darkColor = t.digDarkColor;
    look.cracks = MeshBuilder::Plane({t.digBlockSize.x * 0.96f, t.digBlockSize.y * 0.96f});
    const float smallSpan = std::min(t.digBlockSize.x, t.digBlockSize.y) * 0.95f;
    look.cracksSmall = MeshBuilder::Plane(glm::vec2(smallSpan / kSmallCracksFullScale));
    look.cracksMaterial = CrackMaterial(assets.cracks[slot]);
    look.cracksSmallMaterial = CrackMaterial(assets.cracksSmall[slot]);
    look.pieceMaterial = Textured("Block stone " + std::to_string(slot), NightAssets::Get(t).rock,
                                  {0.72f * (1.0f + warm), 0.68f, 0.64f * (1.0f - warm), 1});
    look.pieceSize = {t.digBlockSize.x / kPiecesAcross, t.digBlockSize.y / kPiecesUp,
                      t.digBlockSize.z - 0.1f};
    for (int y = 0; y < kPiecesUp; ++y) {
        for (int x = 0; x < kPiecesAcross; ++x) {
            look.pieces.push_back(MeshBuilder::RockBlock(look.pieceSize * 0.96f, 0.05f,
                                                         seed + 1u + y * kPiecesAcross + x, 3));
            look.pieceCentres.push_back({(x + 0.5f) * look.pieceSize.x - t.digBlockSize.x * 0.5f,
                                         (y + 0.5f) * look.pieceSize.y - t.digBlockSize.y * 0.5f,
                                         0.1f + look.pieceSize.z * 0.5f});
        }
    }
    look.blows = {assets.ironOnStone.begin(), assets.ironOnStone.end()};
    look.clang = assets.clang;
    look.crumble = assets.crumble;
    look.dust = LitDust({0.9f, 0.85f, 0.78f, 1});
    return look;
}

// A knuckle of iron-hard stone standing out of the wall by a lower corner of the face: a block
// that counts for no slot's layer and that no strike breaks.
void Knuckle(NightBuilder& b, const DigAssets& assets, Transform* parent, glm::vec3 at, int slot,
             int layer) {
    SceneObject& root = b.Node("IronStone" + std::to_string(layer), parent, at,
                               {0, b.random.Range(0.0f, 360.0f), b.random.Range(-20.0f, 20.0f)});
    root.layer = SceneObject::kTappableLayer;
    const glm::vec3 size{0.62f, 0.56f, 0.62f};
    root.AddComponent<BoxCollider>().size = size;
    Block& block = root.AddComponent<Block>();
    block.myID = slot;
    block.isBreakable = false;
    block.unbreakableHitClip = assets.clang;
    auto iron = Textured("Iron stone", assets.ironStone, {1.0f, 1.0f, 1.05f, 1});
    SceneObject& body = b.Shape("Boulder", &root.GetTransform(),
                                MeshBuilder::RockBlock(size, 0.1f, b.NextSeed(), 5), iron, {});
    block.blockFace = body.GetComponent<MeshRenderer>();
    AudioSource& audio = root.AddComponent<AudioSource>();
    audio.playOnAwake = false;
    audio.spatialBlend = 1.0f;
    audio.minDistance = 1.5f;
    audio.maxDistance = 16.0f;
    audio.clip = assets.clang;
    block.myAudio = &audio;
}

}  // namespace

void BuildRockFace(NightBuilder& b) {
    const NightSceneTuning& t = b.t;
    const DigAssets& assets = DigAssets::Get();
    const glm::vec3 faceAt = b.digFace->Position();
    SceneObject& face = b.Node("RockFace", b.digTunnel);
    face.GetTransform().SetPosition(faceAt);
    BlockController& controller = face.AddComponent<BlockController>();
    b.game.blockController = &controller;
    // Every layer lies one step of the camera's walk behind the one before.
    controller.blockOffsetUp = {0, 0, t.digPointSpacing};
    controller.blockOffsetDown = {0, 0, t.digPointSpacing};

    const glm::vec3 s = t.digBlockSize;
    const float floorTop = 0.02f;
    for (int slot = 0; slot < kSlots; ++slot) {
        const int column = slot % 3;
        const bool upper = slot < 3;
        const glm::vec3 at{(column - 1) * s.x, floorTop + (upper ? 1.5f : 0.5f) * s.y, faceAt.z};
        const BlockLook look = MakeLook(b, assets, slot);
        controller.blockTemplates[static_cast<size_t>(slot)] =
            [look](Engine& engine) -> SceneObject& { return MakeBlock(engine, look); };
        SceneObject& first =
            b.engine.Instantiate(controller.blockTemplates[static_cast<size_t>(slot)], at,
                                 glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        controller.activeBlocks[static_cast<size_t>(slot)] = first.GetComponent<Block>();
    }
    // The knuckles, one by each layer, on alternate sides.
    for (int layer = 0; layer < t.digLayers; ++layer) {
        const float side = layer % 2 == 0 ? -1.0f : 1.0f;
        Knuckle(b, assets, b.digTunnel,
                b.digTunnel->InverseTransformPoint({side * (s.x * 1.2f), floorTop + 0.43f,
                                                    faceAt.z + layer * t.digPointSpacing - 0.22f}),
                side < 0 ? 3 : 5, layer);
    }
}

}  // namespace gk::content
