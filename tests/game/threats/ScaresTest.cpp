// The monster scare, the flash scare and the eyes in the dark: when each strikes, what it tells
// the night and when, and how the eyes come, blink and are chased away.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/RectTransform.h"
#include "game/threats/Eyes.h"
#include "game/threats/EyesController.h"
#include "game/threats/Monster.h"
#include "game/threats/Scare.h"
#include "tests/game/threats/ThreatsFixture.h"

namespace gk::test {
namespace {

// Places one scare or one eyes spawner in a small scene, runs frames and judges it by the calls
// the night recorded, their times, and which objects are left. A monster waits for the player to
// turn to one of its rooms, then for its start delay, and lasts as long as the clip on its spawn
// point. A kill scare reports to the night, an ambient one to the director. The flash scare has
// the same room condition but shows a picture on the screen. Eyes are spawned into zones by a
// controller that counts them per zone and lowers the count when they go.
class ScaresTest : public ThreatsTest {
protected:
    // A monster with a spawn point whose "main" clip lasts that long.
    Monster& AddMonster(float clipSeconds) {
        SceneObject& object = engine->CreateObject("Monster");
        SceneObject& spawn = engine->CreateObject("Spawn", &object.GetTransform());
        auto clip = std::make_shared<AnimationClip>();
        // The clip animates nothing; its length alone matters, as it sets how long the scare runs.
        clip->length = clipSeconds;
        spawn.AddComponent<Animator>().AddState("main", clip);
        SceneObject& graphics = engine->CreateObject("Graphics", &object.GetTransform());
        Monster& monster = object.AddComponent<Monster>();
        monster.spawnPosition = &spawn.GetTransform();
        monster.myGraphics = &graphics.GetTransform();
        return monster;
    }
};

TEST_F(ScaresTest, AKillMonsterStrikesInItsRoomAndOpensTheGameOverWhenItsAnimationEnds) {
    AddNight().mover->target = Rooms::tunnel2;
    Monster& monster = AddMonster(2.0f);
    monster.isKillScare = true;
    monster.keepCamera = true;
    monster.availableRooms = {Rooms::tunnel3};
    monster.startDelay = 0.5f;
    monster.freezeCamera = true;
    monster.fogTarget = 6.0f;
    // The handle turns false once the object is destroyed, so it can still be asked after the
    // monster has removed itself, when the reference no longer may be used.
    Handle<SceneObject> object(monster.GetGameObject());
    // Twice the start delay passes in the wrong room, so a delay counted from creation would have
    // run out by now.
    Seconds(1.0f);
    EXPECT_TRUE(night->calls.empty()) << "it waits while the player looks elsewhere";
    night->mover->target = Rooms::tunnel3;
    const double triggered = Now();
    Seconds(1.0f);
    EXPECT_EQ(night->Count("Scared(true)"), 1);
    // The delay counts from the moment the room matches, plus one frame to start: about 0.53
    // seconds.
    EXPECT_NEAR(night->TimeOf("Scared(true)") - triggered, 0.5 + 1.0 / 30, 0.05);
    EXPECT_EQ(night->Count("Fog(6)"), 1);
    EXPECT_EQ(night->Count("FreezeCamera"), 1);
    // The graphics hang from the spawn point during the scare, so the animation there carries them
    // along.
    EXPECT_EQ(monster.myGraphics->GetParent(), monster.spawnPosition.Get());
    Seconds(2.5f);
    EXPECT_EQ(night->Count("KillScareEnded"), 1);
    // The end is reported about 0.1 seconds before the two-second clip runs out, so near 1.9.
    EXPECT_NEAR(night->TimeOf("KillScareEnded") - night->TimeOf("Scared(true)"), 2.0 - 0.1, 0.1);
    EXPECT_EQ(night->Count("Fader(0.35)"), 1);
    Seconds(2.5f);
    EXPECT_FALSE(object) << "once its sound is over it removes itself";
}

TEST_F(ScaresTest, AMonsterWithNoStartDelayStartsTheFrameAfterItsTrigger) {
    AddNight().mover->target = Rooms::tunnel1;
    Monster& monster = AddMonster(1.0f);
    monster.isKillScare = true;
    monster.availableRooms = {Rooms::tunnel1};
    // The first frame only finds the room and marks the monster ready; the night is told in the
    // second.
    Frames(1);
    EXPECT_TRUE(monster.IsReadyToScare());
    EXPECT_EQ(night->Count("Scared(false)"), 0);
    Frames(1);
    EXPECT_EQ(night->Count("Scared(false)"), 1);
}

TEST_F(ScaresTest, AMonsterAfterTheNightEndedRemovesItselfWithoutEffect) {
    AddNight().isEnd = true;
    Monster& monster = AddMonster(1.0f);
    monster.isKillScare = true;
    monster.availableRooms = {Rooms::tunnels};
    Handle<SceneObject> object(monster.GetGameObject());
    Frames(3);
    EXPECT_FALSE(object);
    EXPECT_TRUE(night->calls.empty());
}

TEST_F(ScaresTest, AnAmbientMonsterHidesAndGivesTheDirectorAFreshPause) {
    AddNight();
    // Counts the ended scares and ignores everything else, so no director starts scares of its own
    // during the test.
    class Director : public MonsterControllerLink {
    public:
        int ended = 0;
        void SetActive(bool) override {}
        void LowerScare(bool) override {}
        void EndAmbientScare() override { ++ended; }
    };
    Director& director = engine->CreateObject("Director").AddComponent<Director>();
    night->director = &director;
    Monster& monster = AddMonster(1.0f);
    monster.availableRooms = {Rooms::tunnels};
    // Covers the one-second clip with time to spare, so the scare has ended and reported once.
    Seconds(2.0f);
    EXPECT_EQ(director.ended, 1);
    EXPECT_FALSE(monster.myGraphics->GetGameObject().ActiveSelf());
    EXPECT_TRUE(night->calls.empty()) << "an ambient scare tells the night nothing";
}

TEST_F(ScaresTest, AnExplosionThrowsTheDebrisAndBlowsTheBombAsAnEffect) {
    AddNight();
    Monster& monster = AddMonster(1.0f);
    monster.availableRooms = {Rooms::tunnels};
    monster.explodeBomb = true;
    monster.explosionDelay = 0.2f;
    int blasts = 0;
    monster.explosionTemplate = [&blasts](Engine& e) -> SceneObject& {
        ++blasts;
        return e.CreateObject("Blast");
    };
    SceneObject& rock = engine->CreateObject("Rock");
    // Set off from the monster at the origin, so that the blast has a direction to push it in.
    rock.GetTransform().SetPosition({0, 1, 1});
    rock.AddComponent<BoxCollider>();
    Rigidbody& body = rock.AddComponent<Rigidbody>();
    // A kinematic body does not answer to forces, so the scare has to release it before the blast
    // can move it.
    body.isKinematic = true;
    // Without gravity the speed measured at the end can only come from the blast.
    body.useGravity = false;
    monster.rigidbodies = {&body};
    monster.explosionStrength = 500.0f;
    Seconds(1.0f);
    EXPECT_EQ(blasts, 1);
    // One entry means the bomb went off once, and its true marks the blast as a mere effect.
    EXPECT_EQ(night->bomb->explosions, std::vector<bool>{true});
    EXPECT_FALSE(body.isKinematic);
    EXPECT_GT(glm::length(body.Velocity()), 0.5f) << "thrown away from the blast";
}

TEST_F(ScaresTest, OnlyANarrowScreenShiftsTheMonster) {
    // The sizes are 1.6 and about 1.33 times as wide as high, so the limit for a narrow screen
    // lies between them.
    for (const auto& [size, shifted] :
         {std::pair{glm::ivec2{1600, 1000}, false}, std::pair{glm::ivec2{1024, 768}, true}}) {
        Fresh();
        static_cast<HeadlessPlatform&>(engine->GetPlatform()).SetScreenSize(size);
        AddNight();
        Monster& monster = AddMonster(1.0f);
        monster.availableRooms = {Rooms::tunnels};
        monster.shouldFixForNotWideScreen = true;
        monster.fixOffset = {0, 0, 2};
        Frames(3);
        // Three frames have run, so a shift of exactly 2 also shows that the offset is applied
        // once and not in each frame.
        EXPECT_FLOAT_EQ(monster.GetTransform().Position().z, shifted ? 2.0f : 0.0f);
    }
}

class FlashTest : public ScaresTest {
protected:
    Scare& AddScare() {
        SceneObject& object = engine->CreateObject("Flash");
        Scare& scare = object.AddComponent<Scare>();
        SceneObject& fader = engine->CreateObject("Fader", &object.GetTransform());
        scare.fader = &fader.AddComponent<UiImage>();
        // Starting from white lets the darkening be read from the red channel alone.
        scare.fader->color = {1, 1, 1, 1};
        scare.fader->SetEnabled(false);
        SceneObject& picture = engine->CreateObject("Picture", &object.GetTransform());
        scare.monster = &picture.AddComponent<RectTransform>();
        scare.monsterImage = &picture.AddComponent<UiImage>();
        scare.monsterImage->SetEnabled(false);
        return scare;
    }
};

TEST_F(FlashTest, WithoutRoomsOrDelayItFlashesInItsFirstFrameAndEndsTheNightLater) {
    AddNight();
    Scare& scare = AddScare();
    scare.isKillScare = true;
    scare.scareTime = 2.0f;
    // Unlike the monster, which needs a second frame, the flash finds nothing to wait for and
    // strikes in the frame it starts.
    Frames(1);
    EXPECT_TRUE(scare.monsterImage->IsEnabled());
    EXPECT_EQ(night->Count("Scared(false)"), 1);
    EXPECT_GT(scare.monster->GetTransform().LocalScale().x, 1.0f) << "the picture grows at once";
    Seconds(2.1f);
    EXPECT_EQ(night->Count("KillScareEnded"), 1);
    EXPECT_NEAR(night->TimeOf("KillScareEnded") - night->TimeOf("Scared(false)"), 2.0, 0.05);
    EXPECT_FALSE(scare.monsterImage->IsEnabled());
    EXPECT_TRUE(scare.fader->IsEnabled()) << "the fader keeps its colour";
}

TEST_F(FlashTest, TheFaderDarkensOnlyAfterItsDelay) {
    // With 0.5 the fader has 1.5 seconds to darken before the flash ends at 2; with 3 the flash is
    // over before the delay is.
    for (float fadeDelay : {0.5f, 3.0f}) {
        Fresh();
        AddNight();
        Scare& scare = AddScare();
        scare.scareTime = 2.0f;
        scare.fadeDelay = fadeDelay;
        Seconds(2.5f);
        if (fadeDelay >= scare.scareTime) {
            EXPECT_FLOAT_EQ(scare.fader->color.r, 1.0f) << "never darkens";
        } else {
            EXPECT_LT(scare.fader->color.r, 0.3f);
        }
    }
}

TEST_F(FlashTest, AFlashWaitsForItsRoomAndHoldsBackInABlockedOne) {
    AddNight().mover->target = Rooms::tunnel1;
    Scare& scare = AddScare();
    scare.blockedRooms = {Rooms::tunnel1};
    // The first room is on both lists, and the block wins; the second is only on this one, so
    // turning to it sets the flash off.
    scare.availableRooms = {Rooms::tunnel1, Rooms::tunnel2};
    scare.fogTarget = 4.0f;
    Seconds(1.0f);
    EXPECT_FALSE(scare.monsterImage->IsEnabled());
    night->mover->target = Rooms::tunnel2;
    Frames(2);
    EXPECT_EQ(night->Count("Fog(4)"), 1);
    EXPECT_TRUE(scare.monsterImage->IsEnabled());
}

class EyesTest : public ScaresTest {
protected:
    // A spawner with one zone per tunnel (boxes of that size) and a pair that shows at once.
    EyesController& AddSpawner(glm::vec3 zoneSize) {
        SceneObject& object = engine->CreateObject("Spawner");
        EyesController& spawner = object.AddComponent<EyesController>();
        for (int i = 0; i < 4; ++i) {
            SceneObject& zone = engine->CreateObject("Zone");
            zone.GetTransform().SetPosition({i * 10.0f, 1, 0});
            BoxCollider& box = zone.AddComponent<BoxCollider>();
            box.isTrigger = true;
            // The size bounds where a pair may appear, so a zero size leaves the zone a single
            // point.
            box.size = zoneSize;
            spawner.eyesSpawn.emplace_back(&zone.GetTransform());
        }
        spawner.eyesTemplates = {[](Engine& e) -> SceneObject& {
            SceneObject& pair = e.CreateObject("Pair");
            pair.AddComponent<Eyes>();
            return pair;
        }};
        // A try every 0.1 seconds that always succeeds fills the zones quickly, which leaves the
        // limits as what stops the spawning.
        spawner.spawnTimeoutMin = spawner.spawnTimeoutMax = 0.1f;
        spawner.chanceToSpawn = 100.0f;
        return spawner;
    }
    // Looked up afresh at each call, because pairs can be destroyed in any frame and pointers kept
    // across one may dangle.
    std::vector<Eyes*> Pairs() { return engine->scene.FindObjectsOfType<Eyes>(); }
};

TEST_F(EyesTest, NoMoreThanFiveInAllAndTwoPerZone) {
    EyesController& spawner = AddSpawner({1, 1, 1});
    Seconds(10.0f);
    // Four zones of two could hold eight, so the limit of five has to be enforced on its own.
    EXPECT_LE(spawner.activeCount, 5);
    // The running count must match the pairs really in the scene, or the spawner would stop too
    // early or too late.
    EXPECT_EQ(spawner.activeCount, static_cast<int>(Pairs().size()));
    for (int count : spawner.activeCountPerSpawn) EXPECT_LE(count, 2);
    for (Eyes* eyes : Pairs()) {
        for (Eyes* other : Pairs()) {
            if (other == eyes) continue;
            EXPECT_GE(
                glm::distance(eyes->GetTransform().Position(), other->GetTransform().Position()),
                spawner.safeDistance);
        }
    }
}

TEST_F(EyesTest, APointZoneHoldsOnePairForNoSpotIsClearOfIt) {
    EyesController& spawner = AddSpawner({0, 0, 0});
    Seconds(3.0f);
    // A second pair would stand on the very same point, at distance 0 from the first, so the
    // spacing rule alone keeps it out.
    for (int count : spawner.activeCountPerSpawn) EXPECT_LE(count, 1);
}

TEST_F(EyesTest, TheScareButtonChasesWaitingEyesAwayAndEarnsTheBonus) {
    EyesController& spawner = AddSpawner({1, 1, 1});
    Seconds(1.0f);
    // Stops new pairs from coming, which could otherwise refill the zone in the frame before its
    // count is checked.
    spawner.Deactivate();
    int zone = -1;
    for (size_t i = 0; i < 4; ++i) {
        if (spawner.activeCountPerSpawn[i] > 0) zone = static_cast<int>(i);
    }
    // The loop leaves -1 if no zone is occupied, and that would be no valid index below.
    ASSERT_GE(zone, 0);
    EXPECT_FALSE(Pairs().front()->IsShowing()) << "still waiting, unseen";
    // The result tells whether there was a pair to chase away, so the second call on the emptied
    // zone gives false.
    EXPECT_TRUE(spawner.VanishEyes(zone));
    Frames(1);
    EXPECT_EQ(spawner.activeCountPerSpawn[static_cast<size_t>(zone)], 0) << "removed at once";
    EXPECT_FALSE(spawner.VanishEyes(zone)) << "nothing left to chase";
}

TEST_F(EyesTest, APairShowsOnceNeverBlinksAsItAppearsAndIsGoneASecondAfterItsShow) {
    AddNight();
    Eyes& eyes = engine->CreateObject("Pair").AddComponent<Eyes>();
    eyes.showTimeoutMin = eyes.showTimeoutMax = 1.0f;
    eyes.showDurationMin = eyes.showDurationMax = 2.0f;
    // A timeout of 0 makes a blink due at once, so only a rule for the first shown frame can hold
    // it back.
    eyes.blinkTimeoutMin = eyes.blinkTimeoutMax = 0.0f;
    Handle<SceneObject> pair(eyes.GetGameObject());
    while (!eyes.IsShowing()) Frames(1);
    EXPECT_FLOAT_EQ(eyes.timerBlink, 0.0f) << "no blink on the frame it starts to show";
    // Just past the two-second show: the pair no longer counts as showing, but its object lives on
    // for the fade.
    Seconds(2.1f);
    EXPECT_FALSE(eyes.IsShowing());
    EXPECT_TRUE(pair) << "fading out";
    Seconds(1.0f);
    EXPECT_FALSE(pair);
}

TEST_F(EyesTest, EyesOutlivingTheirSpawnerGoQuietly) {
    EyesController& spawner = AddSpawner({1, 1, 1});
    Seconds(1.0f);
    ASSERT_FALSE(Pairs().empty());
    // Destroying the spawner leaves its pairs in the scene with nobody to report their going to.
    engine->Destroy(spawner.GetGameObject());
    Frames(1);
    // Hiding is what would normally lower the spawner's count, so this is where a pair must cope
    // with having none.
    for (Eyes* eyes : Pairs()) eyes->Hide(true);
    Frames(2);
    EXPECT_TRUE(Pairs().empty());
}

}  // namespace
}  // namespace gk::test
