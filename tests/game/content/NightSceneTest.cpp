// The night scene built headless: every part the night's components are wired to is there and
// is what it should be, the build repeats exactly, and it leaves the game's generator alone.

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/content/NightRecords.h"
#include "game/content/NightScene.h"
#include "game/content/Scenes.h"
#include "game/content/Texts.h"
#include "game/machinery/EngineSound.h"
#include "game/machinery/FanMachine.h"
#include "game/machinery/Wind.h"
#include "game/presentation/IntroAnimation.h"
#include "game/presentation/ScalePulseUIObject.h"
#include "game/threats/Eyes.h"
#include "game/threats/EyesController.h"
#include "game/threats/LightFlicker.h"
#include "game/threats/SmoothShake.h"
#include "game/threats/Torch.h"
#include "tests/game/content/NightSceneParts.h"

namespace gk::test {
namespace {

class NightSceneTest : public ::testing::Test {
protected:
    NightSceneTest() : engine(std::make_unique<HeadlessPlatform>(HeadlessOptions{})) {}
    Engine engine;
    content::NightSceneTuning tuning;
};

TEST_F(NightSceneTest, BuildsEveryRoomViewTorchAndGaugeTheNightIsWiredTo) {
    const NightSceneParts parts(engine, tuning);
    const Game& g = parts.game;

    ASSERT_NE(Camera::Main(engine), nullptr);
    EXPECT_EQ(engine.scene.FindWithTag("GameController"), &g.GetGameObject());
    ASSERT_NE(g.renderSettings, nullptr);
    EXPECT_TRUE(g.renderSettings->settings.fog);
    EXPECT_NE(g.audioMixer, nullptr);

    // Room views: the hub, four tunnels, the vent engine and the dig path under its parent.
    const CameraTransitions& mover = parts.Mover();
    EXPECT_EQ(g.cameraTransitions.Get(), &mover);
    EXPECT_EQ(mover.mainCamera.Get(), &parts.MainCamera().GetTransform());
    for (const Handle<Transform>& view : {mover.tunnels, mover.ventMachine, mover.dig})
        EXPECT_TRUE(view);
    for (int id = 1; id <= 4; ++id) EXPECT_NE(parts.TunnelView(id), nullptr);
    ASSERT_EQ(static_cast<int>(mover.digPoints.size()), tuning.digPointCount);
    for (size_t i = 0; i < mover.digPoints.size(); ++i) {
        EXPECT_EQ(mover.digPoints[i]->GetParent(), mover.dig.Get());
        EXPECT_EQ(mover.digPoints[i]->GetGameObject().name, std::to_string(i));
        if (i > 0) {
            EXPECT_NEAR(
                glm::distance(mover.digPoints[i]->Position(), mover.digPoints[i - 1]->Position()),
                tuning.digPointSpacing, 1e-4f);
        }
    }
    EXPECT_EQ(static_cast<int>(mover.digExplodedPoints.size()), tuning.digExplodedPointCount);

    // The torches: each with its light, three particle systems, a looping fire and a fuel bar.
    const Wind& wind = parts.Only<Wind>();
    std::set<const Light*> lights;
    for (int i = 0; i < 4; ++i) {
        const Torch& t = parts.TorchOf(i + 1);
        SCOPED_TRACE("torch " + std::to_string(i + 1));
        EXPECT_EQ(t.GetGameObject().name, "Torch" + std::to_string(i + 1));
        EXPECT_EQ(t.MyID(), i + 1);
        ASSERT_TRUE(t.myLight);
        const Light* light = t.myLight->GetGameObject().GetComponent<Light>();
        ASSERT_NE(light, nullptr);
        lights.insert(light);
        EXPECT_TRUE(t.myParticles && t.myParticlesSmoke && t.myParticlesIgnite);
        EXPECT_TRUE(t.myParticles->playOnAwake);
        EXPECT_FALSE(t.myParticlesSmoke->playOnAwake);
        EXPECT_FALSE(t.myParticlesIgnite->playOnAwake);
        ASSERT_TRUE(t.myAudio);
        EXPECT_TRUE(t.myAudio->loop);
        EXPECT_NE(t.myAudio->clip, nullptr);
        EXPECT_EQ(t.myAudio->mixer, g.audioMixer);
        ASSERT_TRUE(t._canvasBarGroup);
        EXPECT_EQ(static_cast<int>(t.fuelSegments.size()), tuning.torchFuelSegments);
        EXPECT_TRUE(t.uiPivot);
        // The gust in its tunnel stirs its flame, dims its light and blows it out.
        EXPECT_TRUE(wind.windPivots[i] && wind.emmiterPivots[i]);
        EXPECT_EQ(wind.affectedTorches[i].Get(), &t);
        EXPECT_EQ(wind.affectedLF[i].Get(), t.myLight.Get());
        EXPECT_EQ(wind.affectedPS[i].Get(), t.myParticles.Get());
    }
    EXPECT_EQ(lights.size(), 4u);

    // Tappable colliders on layer 8: the mouths "1".."4" and the engine's start button.
    ASSERT_TRUE(g.tunnelButtonColliders);
    for (int i = 1; i <= 4; ++i) {
        Transform* mouth = g.tunnelButtonColliders->GetTransform().Find(std::to_string(i));
        ASSERT_NE(mouth, nullptr) << i;
        EXPECT_EQ(mouth->GetGameObject().layer, SceneObject::kTappableLayer);
        EXPECT_NE(mouth->GetGameObject().GetComponent<BoxCollider>(), nullptr);
    }
    ASSERT_TRUE(g.ventButtonColliders);
    const auto ventColliders = g.ventButtonColliders->GetComponentsInChildren<BoxCollider>(true);
    ASSERT_EQ(ventColliders.size(), 1u);
    EXPECT_EQ(ventColliders[0]->GetGameObject().layer, SceneObject::kTappableLayer);
    ASSERT_TRUE(g.ventStartButton);
    EXPECT_LT(
        glm::distance(ventColliders[0]->GetTransform().Position(), g.ventStartButton->Position()),
        0.2f);

    // Fans, wind and the rest of the machinery.
    const FanMachine& fans = parts.Only<FanMachine>();
    EXPECT_EQ(g.fanMachine.Get(), &fans);
    EXPECT_TRUE(fans.fan1 && fans.fan2 && fans.fan1 != fans.fan2);
    EXPECT_TRUE(fans.myLoopAudio && fans.myClickAudio && fans.myLoopAudio != fans.myClickAudio &&
                fans.mySparkParticleSystem);
    EXPECT_EQ(g.wind.Get(), &wind);
    EXPECT_EQ(wind.windZones.size(), 4u);
    EXPECT_TRUE(wind.windEmmiter && wind.myAudio && wind.fader);
    EXPECT_TRUE(g.tunnelTransform && g.tunnelExplodedTransform && g.escapeTorch);
    EXPECT_NE(parts.Named("DigFace").GetTransform().GetParent(), nullptr);
    // The blown-open tunnel waits, whole, far out of sight until the blast swaps it in; its loose
    // rock goes with it.
    EXPECT_TRUE(g.tunnelExplodedTransform->GetGameObject().ActiveSelf());
    EXPECT_LT(g.tunnelExplodedTransform->Position().y, -100.0f);
    EXPECT_FALSE(g.escapeTorch->ActiveSelf());
    EXPECT_EQ(static_cast<int>(g.debris.size()), tuning.debrisCount);
    for (const Handle<Rigidbody>& rock : g.debris) {
        EXPECT_TRUE(rock->isKinematic);
        EXPECT_LT(rock->GetTransform().Position().y, -100.0f);
    }
    // The rubble a cave-in lays under the player rides with the camera, the floor piece first.
    ASSERT_EQ(g.avalancheGround.size(), 3u);
    EXPECT_EQ(g.avalancheGround[0]->name, "AvalancheGrounds");
    for (const Handle<SceneObject>& ground : g.avalancheGround) {
        EXPECT_EQ(ground->GetTransform().GetParent(), &parts.MainCamera().GetTransform());
        EXPECT_FALSE(ground->ActiveSelf());
        EXPECT_NE(ground->GetComponent<BoxCollider>(), nullptr);
    }
    EXPECT_TRUE(g.avalancheGroundUp);
    for (const Handle<Transform>& rock : g.avalancheBlocks) {
        ASSERT_NE(rock->GetGameObject().GetComponent<Rigidbody>(), nullptr);
        EXPECT_TRUE(rock->GetGameObject().GetComponent<Rigidbody>()->isKinematic);
    }
    EXPECT_EQ(static_cast<int>(g.avalancheBlocks.size()), tuning.avalancheBlockCount);
    EXPECT_TRUE(g.hands);
    EXPECT_NE(parts.Named("Intro").GetComponent<IntroAnimation>(), nullptr);
    EXPECT_GE(g.sceneryTemplates.size(), 2u);

    // The oxygen gauge's segments share one material, the gauge's own.
    ASSERT_EQ(static_cast<int>(g.oxygenSegments.size()), tuning.oxygenSegments);
    ASSERT_NE(g.oxygenSegmentMaterial, nullptr);
    for (const Handle<SceneObject>& segment : g.oxygenSegments) {
        const auto* renderer = segment->GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->SharedMaterial(), g.oxygenSegmentMaterial);
    }
    EXPECT_EQ(static_cast<int>(g.powerSegments.size()), tuning.powerSegments);
    EXPECT_EQ(static_cast<int>(g.fuelSegments.size()), tuning.fuelStockSegments);
    int fanPowerSegments = 0;
    for (const auto& object : engine.scene.Objects())
        fanPowerSegments += object->name.rfind("FanPowerSegment", 0) == 0 ? 1 : 0;
    EXPECT_EQ(fanPowerSegments, tuning.fanPowerSegments);

    // Screens and their groups: all different, and the hint controls with their named texts.
    std::set<const CanvasGroup*> groups{
        g.fader.Get(),         g.mainGUI.Get(),    g.tunnelsRoomGUI.Get(), g.tunnelRoomGUI.Get(),
        g.ventRoomGUI.Get(),   g.digRoomGUI.Get(), g.gameOverGUI.Get(),    g.victoryGUI.Get(),
        g.pauseGUI.Get(),      g.helpGUI.Get(),    g.introGUI.Get(),       g.digHint.Get(),
        g.ventOverloaded.Get()};
    EXPECT_EQ(groups.size(), 13u);
    EXPECT_EQ(groups.count(nullptr), 0u);
    ASSERT_TRUE(g.buttonAddFuel && g.buttonScare);
    Transform* fuelHint = g.buttonAddFuel->GetTransform().Find("FuelHint");
    Transform* scareHint = g.buttonScare->GetTransform().Find("ScareHint");
    ASSERT_TRUE(fuelHint && scareHint);
    EXPECT_NE(fuelHint->GetGameObject().GetComponent<Text>(), nullptr);
    EXPECT_NE(scareHint->GetGameObject().GetComponent<Text>(), nullptr);
    EXPECT_NE(g.buttonAddFuel->GetComponent<CanvasGroup>(), nullptr);
    // The control pulses while it is held; its hint is a part of it.
    EXPECT_TRUE(g.fuelScale && &g.fuelScale->GetGameObject() == &parts.Named("ButtonAddFuel"));
    EXPECT_TRUE(g.escape && g.escapeNumber && g.escapeNumberNext && g.nightLabel && g.scareLabel &&
                g.bombTimerLabel);
    EXPECT_TRUE(g.victoryImage && g.escapeNum1 && g.escapeNum2 && g.faderImage &&
                g.addFuelHintCanvas);
    ASSERT_TRUE(g.bombImageScale && g.bombImageShake);
    EXPECT_NE(g.bombImageScale->GetGameObject().GetComponent<UiImage>(), nullptr);
    EXPECT_EQ(&g.bombImageShake->GetGameObject(), &g.bombImageScale->GetGameObject());
    ASSERT_TRUE(g.victoryGUI);
    EXPECT_NE(g.victoryGUI->GetTransform().Find("Escape"), nullptr);
    EXPECT_NE(g.victoryGUI->GetTransform().Find("Victory"), nullptr);
    for (const Handle<SceneObject>& marker : g.tunnelYellowWarnings) EXPECT_TRUE(marker);
    for (const Handle<UiImage>& warning : g.digBackWarnings) EXPECT_TRUE(warning);
    EXPECT_FALSE(g.ventYellowWarning.empty() || g.ventRedWarning.empty() ||
                 g.digYellowWarning.empty() || g.digRedWarning.empty());
    // Each warning pulses and shakes while it shows.
    for (const auto* list :
         {&g.ventYellowWarning, &g.ventRedWarning, &g.digYellowWarning, &g.digRedWarning}) {
        for (const Handle<UiImage>& warning : *list) {
            EXPECT_NE(warning->GetGameObject().GetComponent<ScalePulseUIObject>(), nullptr);
            EXPECT_NE(warning->GetGameObject().GetComponent<SmoothShake>(), nullptr);
        }
    }
}

TEST_F(NightSceneTest, EverySoundOfTheNightHasItsOwnSourceAndClip) {
    const NightSceneParts parts(engine, tuning);
    const Game& g = parts.game;
    // The player hears from the camera, wherever it travels.
    EXPECT_EQ(&parts.Only<AudioListener>().GetTransform(), &parts.MainCamera().GetTransform());
    // The torches burn the same fire, each from its own point in it, so they never play in step.
    std::set<const AudioClip*> fires;
    for (int id = 1; id <= 4; ++id) {
        const Torch& torch = parts.TorchOf(id);
        ASSERT_TRUE(torch.myAudio && torch.myAudio->clip);
        EXPECT_EQ(torch.myAudio->clip->name.rfind("TorchFire", 0), 0u) << torch.myAudio->clip->name;
        EXPECT_EQ(torch.myAudio->spatialBlend, 1.0f);
        fires.insert(torch.myAudio->clip.get());
    }
    EXPECT_EQ(fires.size(), 4u);
    // They light together at the start of a night, each with its own catch and its own hiss.
    std::set<const AudioClip*> ignites, extinguishes;
    for (int id = 1; id <= 4; ++id) {
        const Torch& behaviour = parts.TorchOf(id);
        ASSERT_TRUE(behaviour.fireIgnite && behaviour.fireExtinguish);
        EXPECT_EQ(behaviour.fireIgnite->name, "FireIgnite");
        EXPECT_EQ(behaviour.fireExtinguish->name, "FireExtinguish");
        ignites.insert(behaviour.fireIgnite.get());
        extinguishes.insert(behaviour.fireExtinguish.get());
    }
    EXPECT_EQ(ignites.size(), 4u);
    EXPECT_EQ(extinguishes.size(), 4u);
    // The gust is the wind's own sound; the draught is a bed that never stops, all round the
    // listener and well under the fires.
    const Wind& wind = parts.Only<Wind>();
    const AudioSource* draught = parts.Named("Draught").GetComponent<AudioSource>();
    ASSERT_TRUE(wind.myAudio && wind.myAudio->clip && draught && draught->clip);
    EXPECT_EQ(wind.myAudio->clip->name, "GustHowl");
    EXPECT_FALSE(wind.myAudio->playOnAwake);
    EXPECT_EQ(draught->clip->name, "WindDraught");
    EXPECT_TRUE(draught->loop && draught->playOnAwake);
    EXPECT_EQ(draught->spatialBlend, 0.0f);
    EXPECT_GT(draught->volume, 0.0f);
    EXPECT_LT(draught->volume, tuning.fireVolume);
    EXPECT_EQ(draught->mixer, g.audioMixer);
    const FanMachine& fans = parts.Only<FanMachine>();
    ASSERT_TRUE(fans.myLoopAudio && fans.myLoopAudio->clip);
    EXPECT_EQ(fans.myLoopAudio->clip->name, "FanHum");
    // The engine: its crank and its dynamo, looping, heard while it is cranked.
    const EngineSound& engineSound = parts.Only<EngineSound>();
    ASSERT_TRUE(engineSound.crankAudio && engineSound.crankAudio->clip && engineSound.whineAudio &&
                engineSound.whineAudio->clip);
    EXPECT_EQ(engineSound.crankAudio->clip->name, "EngineCrank");
    EXPECT_EQ(engineSound.whineAudio->clip->name, "EngineWhine");
    EXPECT_TRUE(engineSound.crankAudio->loop && engineSound.whineAudio->loop);
    EXPECT_NE(engineSound.crankAudio.Get(), engineSound.whineAudio.Get());
    EXPECT_EQ(&engineSound.crankAudio->GetGameObject(), &engineSound.GetGameObject());
    EXPECT_EQ(fans.myAudio.Get(), engineSound.crankAudio.Get());
}

TEST_F(NightSceneTest, ControlsCarryTheNamesScriptsClick) {
    const NightSceneParts parts(engine, tuning);
    const Game& g = parts.game;
    for (const char* name : {"ButtonPause", "ButtonHelp", "ButtonResume", "ButtonQuit",
                             "ButtonBackHelp", "ButtonVentRoom", "ButtonDigRoom", "ButtonAddFuel",
                             "ButtonScare", "ButtonRetry", "ButtonContinue"}) {
        EXPECT_NE(parts.Named(name).GetComponent<Button>(), nullptr) << name;
    }
    // The hints the night fades lie on the controls, and take no touch themselves: the
    // control's own plate does, and it stays.
    for (const auto& [hint, control] :
         {std::pair{g.buttonAddFuel, "ButtonAddFuel"}, std::pair{g.buttonScare, "ButtonScare"}}) {
        ASSERT_TRUE(hint);
        EXPECT_EQ(hint->GetTransform().GetParent(), &parts.Named(control).GetTransform());
        for (const UiImage* image : hint->GetComponentsInChildren<UiImage>(true))
            EXPECT_FALSE(image->raycastTarget) << control;
        EXPECT_TRUE(parts.Named(control).GetComponent<UiImage>()->raycastTarget) << control;
    }
    // One back control in each of the tunnel, vent and dig controls.
    std::vector<const SceneObject*> backs;
    for (const auto& object : engine.scene.Objects()) {
        if (object->name == "ButtonTunnelsRoom" && object->GetComponent<Button>())
            backs.push_back(object.get());
    }
    ASSERT_EQ(backs.size(), 3u);
    const CanvasGroup* rooms[] = {g.tunnelRoomGUI.Get(), g.ventRoomGUI.Get(), g.digRoomGUI.Get()};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(backs[i]->GetTransform().IsChildOf(rooms[i]->GetTransform()));
}

TEST_F(NightSceneTest, NightCaptionReadsTheNightNumberInTheCurrentLanguage) {
    Localization& texts = Localization::Instance();
    texts.Clear();
    RegisterTexts(texts);
    const NightSceneParts parts(engine, tuning);
    const Game& g = parts.game;
    ASSERT_TRUE(g.nightLabel);
    auto* params = g.nightLabel->GetGameObject().GetComponent<LocalizedText>();
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->Term(), "night");
    params->SetParameterValue("NUMBER", "3");
    EXPECT_EQ(g.nightLabel->text, "Night 3");
    texts.SetLanguage("de");
    EXPECT_EQ(g.nightLabel->text, "Nacht 3");
    texts.Clear();
}

TEST_F(NightSceneTest, BuildRepeatsExactlyForTheSameSeed) {
    // The content draws from generators of its own; only the night's own choices (the scenery)
    // come from the game's generator, so the same seed builds the same night.
    engine.random.InitState(42);
    content::BuildNightScene(engine, tuning);
    const uint64_t after = engine.random.NextBits();

    Engine other(std::make_unique<HeadlessPlatform>(HeadlessOptions{}));
    other.random.InitState(42);
    content::BuildNightScene(other, tuning);
    EXPECT_EQ(other.random.NextBits(), after);
    ASSERT_EQ(engine.scene.ObjectCount(), other.scene.ObjectCount());
    for (int i = 0; i < engine.scene.ObjectCount(); ++i) {
        const SceneObject& a = *engine.scene.Objects()[i];
        const SceneObject& b = *other.scene.Objects()[i];
        ASSERT_EQ(a.name, b.name) << i;
        EXPECT_EQ(a.GetTransform().Position(), b.GetTransform().Position()) << a.name;
        const auto* meshA = a.GetComponent<MeshRenderer>();
        const auto* meshB = b.GetComponent<MeshRenderer>();
        ASSERT_EQ(meshA == nullptr, meshB == nullptr) << a.name;
        if (meshA) {
            EXPECT_EQ(meshA->mesh->vertices, meshB->mesh->vertices) << a.name;
        }
    }
}

TEST_F(NightSceneTest, EverySceneryTemplateDressesTheHub) {
    const Game& g = content::BuildNightScene(engine, tuning);
    std::set<std::string> names;
    for (const Template& scenery : g.sceneryTemplates) {
        SceneObject& root = engine.Instantiate(scenery);
        EXPECT_EQ(root.GetTransform().GetParent(), nullptr);
        EXPECT_GT(root.GetComponentsInChildren<MeshRenderer>().size(), 5u) << root.name;
        names.insert(root.name);
    }
    EXPECT_EQ(names.size(), g.sceneryTemplates.size());
}

// Mid-blink the lids are shut over both eyes of every pair, and the glow round each eye has
// closed with them; once the blink is over the lids are open and the glow is back as it was.
TEST_F(NightSceneTest, ABlinkShutsTheLidsAndTheGlowRoundTheEyesAlike) {
    const AnimatorSystem animators(engine);  // what the game runs the lids with
    const NightSceneParts parts(engine, tuning);
    const auto* spawner = engine.scene.FindObjectOfType<EyesController>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_EQ(spawner->eyesTemplates.size(), 2u);
    // The height across the eye of each part of the pair named `part`, in the world.
    auto heights = [](const SceneObject& pair, std::string_view part) {
        std::vector<float> found;
        for (const MeshRenderer* shape : pair.GetComponentsInChildren<MeshRenderer>()) {
            if (shape->GetGameObject().name != part) continue;
            found.push_back(glm::length(glm::vec3(shape->GetTransform().LocalToWorld()[1])));
        }
        return found;
    };
    for (const Template& made : spawner->eyesTemplates) {
        SceneObject& pair = engine.Instantiate(made, {0.0f, 1.0f, -3.0f}, glm::quat(1, 0, 0, 0));
        SCOPED_TRACE(pair.name);
        engine.RunFrame(1.0 / 30.0);
        const std::vector<float> glowOpen = heights(pair, "Halo");
        ASSERT_EQ(glowOpen.size(), 4u) << "two rings round each eye";
        // Shown, and a blink due on the next frame.
        Eyes& eyes = *pair.GetComponent<Eyes>();
        eyes.isShowing = true;
        eyes.timerShow = eyes.targetShow + 0.5f;
        eyes.targetDuration = 100.0f;
        eyes.timerBlink = eyes.targetBlink + 0.01f;
        engine.RunFrame(1.0 / 30.0);
        // Past 0.1 s into the blink (the frame that began it counted), at the pair's own speed.
        for (float t = 0.0f; t < 0.1f; t += eyes.blinkSpeed / 30.0f) engine.RunFrame(1.0 / 30.0);
        for (const float lid : heights(pair, "Skin")) EXPECT_GT(lid, 0.0f) << "shut";
        const std::vector<float> glowShut = heights(pair, "Halo");
        for (size_t ring = 0; ring < glowShut.size(); ++ring)
            EXPECT_LT(glowShut[ring], 0.05f * glowOpen[ring]) << "ring " << ring;
        eyes.blinkTimeoutMin = eyes.blinkTimeoutMax = 100.0f;
        eyes.targetBlink = 100.0f;
        for (int frame = 0; frame < 20; ++frame) engine.RunFrame(1.0 / 30.0);
        for (const float lid : heights(pair, "Skin")) EXPECT_LT(lid, 1e-4f) << "open";
        const std::vector<float> glowBack = heights(pair, "Halo");
        for (size_t ring = 0; ring < glowBack.size(); ++ring)
            EXPECT_NEAR(glowBack[ring], glowOpen[ring], 1e-4f) << "ring " << ring;
    }
}

TEST_F(NightSceneTest, SceneTwoIsTheNight) {
    RegisterScenes(engine.scenes);
    EXPECT_EQ(engine.scenes.FindIndex("Night"), 2);
    engine.scenes.LoadNow(2);
    EXPECT_EQ(engine.scenes.ActiveBuildIndex(), 2);
    EXPECT_NE(engine.scene.FindWithTag("GameController"), nullptr);
    EXPECT_NE(engine.scene.Find("Torch4"), nullptr);
}

// The five records: each is sound, and the campaign only gets harder from night to night.
TEST(NightRecordsTest, EachRecordIsSound) {
    for (const NightSettings& n : content::NightRecords()) {
        EXPECT_LE(n.fuelExtraConsumptionMin, n.fuelExtraConsumptionMax);
        EXPECT_LE(n.torchOffDelayMin, n.torchOffDelayMax);
        EXPECT_LE(n.powerStartDrainMin, n.powerStartDrainMax);
        EXPECT_LE(n.oxygenGeneratedMin, n.oxygenGeneratedMax);
        EXPECT_LT(n.oxygenRedWarningTreshold, n.oxygenYellowWarningTreshold);
        EXPECT_LE(n.oxygenStartValue, n.oxygenCapacity);
        EXPECT_LE(n.powerStartDrainMax, n.powerCapacity);
        const float capacities[] = {n.torch1Capacity, n.torch2Capacity, n.torch3Capacity,
                                    n.torch4Capacity};
        const float starts[] = {n.torchStartFuel1, n.torchStartFuel2, n.torchStartFuel3,
                                n.torchStartFuel4};
        for (int i = 0; i < 4; ++i) {
            EXPECT_LE(n.torchVariedCapacities ? starts[i] : n.torchStartFuel, capacities[i]) << i;
        }
        EXPECT_GT(n.totalBlocks, 0);
        EXPECT_GT(n.blockLives, 0);
        EXPECT_GT(n.bombTimer, 0);
        EXPECT_LE(n.monsterMeterScareChance, 100.0f);
    }
}

TEST(NightRecordsTest, EachNightIsHarderThanTheOneBefore) {
    const auto& nights = content::NightRecords();
    for (size_t i = 1; i < nights.size(); ++i) {
        const NightSettings& easier = nights[i - 1];
        const NightSettings& harder = nights[i];
        SCOPED_TRACE("night " + std::to_string(i + 1));
        EXPECT_LT(harder.fuelAmount, easier.fuelAmount);
        EXPECT_GT(harder.torch1Consumption, easier.torch1Consumption);
        EXPECT_GT(harder.torchOffChance, easier.torchOffChance);
        EXPECT_LT(harder.torchOffDelayMax, easier.torchOffDelayMax);
        EXPECT_GT(harder.oxygenBaseUsage, easier.oxygenBaseUsage);
        EXPECT_LT(harder.powerRecharge, easier.powerRecharge);
        EXPECT_GT(harder.totalBlocks, easier.totalBlocks);
        EXPECT_GE(harder.blockLives, easier.blockLives);
        EXPECT_GT(harder.monsterMeterIncrement, easier.monsterMeterIncrement);
    }
}

}  // namespace
}  // namespace gk::test
