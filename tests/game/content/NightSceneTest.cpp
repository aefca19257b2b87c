// The night scene built headless: every part the night's components are wired to is there and
// is what it should be, the build repeats exactly, and it leaves the game's generator alone.

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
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
#include "game/threats/Torch.h"

namespace gk::test {
namespace {

class NightSceneTest : public ::testing::Test {
protected:
    NightSceneTest() : engine(std::make_unique<HeadlessPlatform>(HeadlessOptions{})) {}
    Engine engine;
    content::NightSceneTuning tuning;
};

TEST_F(NightSceneTest, BuildsEveryRoomViewTorchAndGaugeTheNightIsWiredTo) {
    const content::NightSceneRefs r = content::BuildNightScene(engine, tuning);

    ASSERT_NE(r.camera, nullptr);
    EXPECT_EQ(Camera::Main(engine), r.camera);
    EXPECT_EQ(engine.scene.FindWithTag("GameController"), r.gameController);
    ASSERT_NE(r.renderSettings, nullptr);
    EXPECT_TRUE(r.renderSettings->settings.fog);
    EXPECT_NE(r.audioMixer, nullptr);

    // Room views: the hub, four tunnels, the vent engine and the dig path under its parent.
    for (const Transform* view : {r.viewTunnels, r.viewVentMachine, r.viewDig})
        EXPECT_NE(view, nullptr);
    for (const Transform* view : r.viewTunnel) EXPECT_NE(view, nullptr);
    ASSERT_EQ(static_cast<int>(r.digPoints.size()), tuning.digPointCount);
    for (size_t i = 0; i < r.digPoints.size(); ++i) {
        EXPECT_EQ(r.digPoints[i]->GetParent(), r.viewDig);
        EXPECT_EQ(r.digPoints[i]->GetGameObject().name, std::to_string(i));
        if (i > 0) {
            EXPECT_NEAR(glm::distance(r.digPoints[i]->Position(), r.digPoints[i - 1]->Position()),
                        tuning.digPointSpacing, 1e-4f);
        }
    }
    EXPECT_EQ(static_cast<int>(r.digExplodedPoints.size()), tuning.digExplodedPointCount);

    // The torches: each with its light, three particle systems, a looping fire and a fuel bar.
    std::set<const Light*> lights;
    for (int i = 0; i < 4; ++i) {
        const content::NightTorchParts& t = r.torches[i];
        SCOPED_TRACE("torch " + std::to_string(i + 1));
        ASSERT_NE(t.root, nullptr);
        EXPECT_EQ(t.root->name, "Torch" + std::to_string(i + 1));
        ASSERT_NE(t.light, nullptr);
        lights.insert(t.light);
        EXPECT_TRUE(t.flame && t.smoke && t.ignite);
        EXPECT_TRUE(t.flame->playOnAwake);
        EXPECT_FALSE(t.smoke->playOnAwake);
        EXPECT_FALSE(t.ignite->playOnAwake);
        ASSERT_NE(t.fireAudio, nullptr);
        EXPECT_TRUE(t.fireAudio->loop);
        EXPECT_NE(t.fireAudio->clip, nullptr);
        EXPECT_EQ(t.fireAudio->mixer, r.audioMixer);
        ASSERT_NE(t.canvasBarGroup, nullptr);
        EXPECT_EQ(static_cast<int>(t.fuelSegments.size()), tuning.torchFuelSegments);
        EXPECT_TRUE(t.uiPivot && t.windPivot && t.emmiterPivot);
    }
    EXPECT_EQ(lights.size(), 4u);

    // Tappable colliders on layer 8: the mouths "1".."4" and the engine's start button.
    ASSERT_NE(r.tunnelButtonColliders, nullptr);
    for (int i = 1; i <= 4; ++i) {
        Transform* mouth = r.tunnelButtonColliders->GetTransform().Find(std::to_string(i));
        ASSERT_NE(mouth, nullptr) << i;
        EXPECT_EQ(mouth->GetGameObject().layer, SceneObject::kTappableLayer);
        EXPECT_NE(mouth->GetGameObject().GetComponent<BoxCollider>(), nullptr);
    }
    ASSERT_NE(r.ventButtonColliders, nullptr);
    const auto ventColliders = r.ventButtonColliders->GetComponentsInChildren<BoxCollider>(true);
    ASSERT_EQ(ventColliders.size(), 1u);
    EXPECT_EQ(ventColliders[0]->GetGameObject().layer, SceneObject::kTappableLayer);
    EXPECT_LT(
        glm::distance(ventColliders[0]->GetTransform().Position(), r.ventStartButton->Position()),
        0.2f);

    // Fans, wind and the rest of the machinery.
    EXPECT_TRUE(r.fan1 && r.fan2 && r.fan1 != r.fan2);
    EXPECT_TRUE(r.fanLoopAudio && r.fanClickAudio && r.fanLoopAudio != r.fanClickAudio && r.sparks);
    EXPECT_EQ(r.windZones.size(), 4u);
    EXPECT_TRUE(r.windEmmiter && r.windAudio && r.windFader);
    EXPECT_TRUE(r.tunnelTransform && r.tunnelExplodedTransform && r.escapeTorch && r.digFace);
    EXPECT_FALSE(r.tunnelExplodedTransform->GetGameObject().ActiveSelf());
    EXPECT_EQ(static_cast<int>(r.debris.size()), tuning.debrisCount);
    EXPECT_EQ(r.avalancheGround.size(), 3u);
    EXPECT_NE(r.avalancheGroundUp, nullptr);
    EXPECT_EQ(static_cast<int>(r.avalancheBlocks.size()), tuning.avalancheBlockCount);
    EXPECT_TRUE(r.hands && r.intro);
    EXPECT_GE(r.sceneryTemplates.size(), 2u);

    // The oxygen gauge's segments share one material, the gauge's own.
    ASSERT_EQ(static_cast<int>(r.oxygenSegments.size()), tuning.oxygenSegments);
    for (const SceneObject* segment : r.oxygenSegments) {
        const auto* renderer = segment->GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->SharedMaterial(), r.oxygenSegmentMaterial);
    }
    EXPECT_EQ(static_cast<int>(r.powerSegments.size()), tuning.powerSegments);
    EXPECT_EQ(static_cast<int>(r.fuelSegments.size()), tuning.fuelStockSegments);
    EXPECT_EQ(static_cast<int>(r.fanPowerSegments.size()), tuning.fanPowerSegments);

    // Screens and their groups: all different, and the hint controls with their named texts.
    std::set<const CanvasGroup*> groups{
        r.fader,      r.mainGUI,     r.tunnelsRoomGUI, r.tunnelRoomGUI, r.ventRoomGUI,
        r.digRoomGUI, r.gameOverGUI, r.victoryGUI,     r.pauseGUI,      r.helpGUI,
        r.introGUI,   r.digHint,     r.ventOverloaded};
    EXPECT_EQ(groups.size(), 13u);
    EXPECT_EQ(groups.count(nullptr), 0u);
    ASSERT_TRUE(r.buttonAddFuel && r.buttonScare);
    Transform* fuelHint = r.buttonAddFuel->GetTransform().Find("FuelHint");
    Transform* scareHint = r.buttonScare->GetTransform().Find("ScareHint");
    ASSERT_TRUE(fuelHint && scareHint);
    EXPECT_NE(fuelHint->GetGameObject().GetComponent<Text>(), nullptr);
    EXPECT_NE(scareHint->GetGameObject().GetComponent<Text>(), nullptr);
    EXPECT_NE(r.buttonAddFuel->GetComponent<CanvasGroup>(), nullptr);
    EXPECT_TRUE(r.escape && r.escapeNumber && r.escapeNumberNext && r.nightLabel && r.scareLabel &&
                r.bombTimerLabel);
    EXPECT_TRUE(r.victoryImage && r.escapeNum1 && r.escapeNum2 && r.faderImage && r.bombImage &&
                r.addFuelHintCanvas);
    ASSERT_NE(r.victoryGUI, nullptr);
    EXPECT_NE(r.victoryGUI->GetTransform().Find("Escape"), nullptr);
    EXPECT_NE(r.victoryGUI->GetTransform().Find("Victory"), nullptr);
    for (const SceneObject* marker : r.tunnelYellowWarnings) EXPECT_NE(marker, nullptr);
    for (const UiImage* warning : r.digBackWarnings) EXPECT_NE(warning, nullptr);
    EXPECT_FALSE(r.ventYellowWarning.empty() || r.ventRedWarning.empty() ||
                 r.digYellowWarning.empty() || r.digRedWarning.empty());
}

TEST_F(NightSceneTest, EverySoundOfTheNightHasItsOwnSourceAndClip) {
    const content::NightSceneRefs r = content::BuildNightScene(engine, tuning);
    // The player hears from the camera, wherever it travels.
    ASSERT_NE(r.listener, nullptr);
    EXPECT_EQ(&r.listener->GetTransform(), r.mainCamera);
    // The torches burn the same fire, each from its own point in it, so they never play in step.
    std::set<const AudioClip*> fires;
    for (const content::NightTorchParts& torch : r.torches) {
        ASSERT_TRUE(torch.fireAudio && torch.fireAudio->clip);
        EXPECT_EQ(torch.fireAudio->clip->name.rfind("TorchFire", 0), 0u)
            << torch.fireAudio->clip->name;
        EXPECT_EQ(torch.fireAudio->spatialBlend, 1.0f);
        fires.insert(torch.fireAudio->clip.get());
    }
    EXPECT_EQ(fires.size(), r.torches.size());
    // They light together at the start of a night, each with its own catch and its own hiss.
    std::set<const AudioClip*> ignites, extinguishes;
    for (const content::NightTorchParts& torch : r.torches) {
        const auto* behaviour = torch.root->GetComponent<Torch>();
        ASSERT_TRUE(behaviour && behaviour->fireIgnite && behaviour->fireExtinguish);
        EXPECT_EQ(behaviour->fireIgnite->name, "FireIgnite");
        EXPECT_EQ(behaviour->fireExtinguish->name, "FireExtinguish");
        ignites.insert(behaviour->fireIgnite.get());
        extinguishes.insert(behaviour->fireExtinguish.get());
    }
    EXPECT_EQ(ignites.size(), r.torches.size());
    EXPECT_EQ(extinguishes.size(), r.torches.size());
    // The gust is the wind's own sound; the draught is a bed that never stops, all round the
    // listener and well under the fires.
    ASSERT_TRUE(r.windAudio && r.windAudio->clip && r.draughtAudio && r.draughtAudio->clip);
    EXPECT_EQ(r.windAudio->clip->name, "GustHowl");
    EXPECT_FALSE(r.windAudio->playOnAwake);
    EXPECT_EQ(r.draughtAudio->clip->name, "WindDraught");
    EXPECT_TRUE(r.draughtAudio->loop && r.draughtAudio->playOnAwake);
    EXPECT_EQ(r.draughtAudio->spatialBlend, 0.0f);
    EXPECT_GT(r.draughtAudio->volume, 0.0f);
    EXPECT_LT(r.draughtAudio->volume, tuning.fireVolume);
    EXPECT_EQ(r.draughtAudio->mixer, r.audioMixer);
    ASSERT_TRUE(r.fanLoopAudio && r.fanLoopAudio->clip);
    EXPECT_EQ(r.fanLoopAudio->clip->name, "FanHum");
    // The engine: its crank and its dynamo, looping, heard while it is cranked.
    ASSERT_TRUE(r.engineAudio && r.engineAudio->clip && r.engineWhineAudio &&
                r.engineWhineAudio->clip);
    EXPECT_EQ(r.engineAudio->clip->name, "EngineCrank");
    EXPECT_EQ(r.engineWhineAudio->clip->name, "EngineWhine");
    const auto* engineSound = r.engineAudio->GetGameObject().GetComponent<EngineSound>();
    ASSERT_NE(engineSound, nullptr);
    EXPECT_EQ(engineSound->crankAudio.Get(), r.engineAudio);
    EXPECT_EQ(engineSound->whineAudio.Get(), r.engineWhineAudio);
}

TEST_F(NightSceneTest, ControlsCarryTheNamesScriptsClick) {
    const content::NightSceneRefs r = content::BuildNightScene(engine, tuning);
    const std::pair<const Button*, const char*> named[] = {
        {r.buttonPause, "ButtonPause"},
        {r.buttonHelp, "ButtonHelp"},
        {r.buttonResume, "ButtonResume"},
        {r.buttonQuit, "ButtonQuit"},
        {r.buttonBackHelp, "ButtonBackHelp"},
        {r.buttonVentRoom, "ButtonVentRoom"},
        {r.buttonDigRoom, "ButtonDigRoom"},
        {r.buttonAddFuelControl, "ButtonAddFuel"},
        {r.buttonScareControl, "ButtonScare"},
        {r.buttonGameOverRetry, "ButtonRetry"},
        {r.buttonVictoryContinue, "ButtonContinue"},
    };
    for (const auto& [button, name] : named) {
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->GetGameObject().name, name);
    }
    // One back control in each of the tunnel, vent and dig controls.
    ASSERT_EQ(r.buttonTunnelsRoom.size(), 3u);
    const CanvasGroup* rooms[] = {r.tunnelRoomGUI, r.ventRoomGUI, r.digRoomGUI};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.buttonTunnelsRoom[i]->GetGameObject().name, "ButtonTunnelsRoom");
        EXPECT_TRUE(r.buttonTunnelsRoom[i]->GetTransform().IsChildOf(rooms[i]->GetTransform()));
    }
}

TEST_F(NightSceneTest, NightCaptionReadsTheNightNumberInTheCurrentLanguage) {
    Localization& texts = Localization::Instance();
    texts.Clear();
    RegisterTexts(texts);
    const content::NightSceneRefs r = content::BuildNightScene(engine, tuning);
    ASSERT_NE(r.nightLabelParams, nullptr);
    EXPECT_EQ(r.nightLabelParams->Term(), "night");
    r.nightLabelParams->SetParameterValue("NUMBER", "3");
    EXPECT_EQ(r.nightLabel->text, "Night 3");
    texts.SetLanguage("de");
    EXPECT_EQ(r.nightLabel->text, "Nacht 3");
    texts.Clear();
}

TEST_F(NightSceneTest, BuildRepeatsExactlyForTheSameSeed) {
    // The content draws from generators of its own; only the night's own choices (the scenery)
    // come from the game's generator, so the same seed builds the same night.
    engine.random.InitState(42);
    const content::NightSceneRefs first = content::BuildNightScene(engine, tuning);
    const uint64_t after = engine.random.NextBits();

    Engine other(std::make_unique<HeadlessPlatform>(HeadlessOptions{}));
    other.random.InitState(42);
    const content::NightSceneRefs second = content::BuildNightScene(other, tuning);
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
    const content::NightSceneRefs r = content::BuildNightScene(engine, tuning);
    std::set<std::string> names;
    for (const Template& scenery : r.sceneryTemplates) {
        SceneObject& root = engine.Instantiate(scenery);
        EXPECT_EQ(root.GetTransform().GetParent(), nullptr);
        EXPECT_GT(root.GetComponentsInChildren<MeshRenderer>().size(), 5u) << root.name;
        names.insert(root.name);
    }
    EXPECT_EQ(names.size(), r.sceneryTemplates.size());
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
