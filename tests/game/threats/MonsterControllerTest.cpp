// The monster meter and the scare director: how the meter rises with the torches, sinks in the
// hub and drops with the scare button; the kill-scare roll above the threshold; the ambient
// scares taken from the pool; the ambient sounds; and the draws that avoid the last pick.
#include <gtest/gtest.h>

#include "game/threats/Monster.h"
#include "game/threats/MonsterController.h"
#include "tests/game/threats/ThreatsFixture.h"

namespace gk::test {
namespace {

// Runs the scare director through real frames and reads back its meter, its timers and what it
// spawned. A night is built first, then torches where the test needs them, then the director,
// which AddDirector also links to the night. Where the director has to run, one frame passes
// before SetActive(true). From there the meter moves with the torches and the room, a roll above
// the threshold can spawn a kill scare and switch the director off, and ambient scares and sounds
// follow timers of their own. Tests write the meter and timers directly to skip long waits.
class MonsterControllerTest : public ThreatsTest {
protected:
    MonsterController& AddDirector() {
        SceneObject& object = engine->CreateObject("Director");
        director = &object.AddComponent<MonsterController>();
        night->director = director;
        director->myAudio = &object.AddComponent<AudioSource>();
        director->myAudio->playOnAwake = false;
        return *director;
    }
    // A template that only counts how often it is made.
    Template Counting(const std::string& name, int* made) {
        // The name is copied but the counter is held by pointer, so the counter must outlive every
        // frame in which the director may spawn.
        return [name, made](Engine& e) -> SceneObject& {
            ++*made;
            return e.CreateObject(name);
        };
    }
    // The meter's rise per meter second over ten ticks (fifty frames).
    float RiseRate() {
        const float before = director->monsterMeter;
        Frames(50);
        // Ten ticks take fifty frames, yet each tick moves the meter by only four frames' time, so
        // the divisor is 40 frames and not 50.
        return (director->monsterMeter - before) / (10.0f * 4.0f * kFrame);
    }

    MonsterController* director = nullptr;
};

struct RiseCase {
    const char* what;
    float fuel;   // of torch 1 (the others stay full)
    bool winded;  // torch 1
    Rooms room;
    float expected;  // per meter second, increment 0.5, min 0.1, max 1, threshold 80, hub 0.1
};

// The increment of 0.5 is the base, and a torch under the threshold adds between 0.1 and 1 by how
// far it has burnt down. At fuel 40 of 80 that is 0.1 + 0.9 * 0.5 = 0.55, giving 1.05; at 0 it is
// 1, giving 1.5. The hub takes 0.1 off the base, leaving 0.4.
TEST_F(MonsterControllerTest, MeterRisesByTheTorchesAndSinksInTheHub) {
    const RiseCase cases[] = {
        {"every torch at the threshold", 80.0f, false, Rooms::tunnel1, 0.5f},
        {"a blown-out torch counts as empty", 100.0f, true, Rooms::tunnel1, 1.5f},
        {"a torch just under the threshold adds the least", 79.999f, false, Rooms::tunnel1, 0.6f},
        {"an empty torch adds the most", 0.0f, false, Rooms::tunnel1, 1.5f},
        {"half way down adds half way", 40.0f, false, Rooms::tunnel1, 1.05f},
        {"in the hub the decrement comes off", 80.0f, false, Rooms::tunnels, 0.4f},
    };
    for (const RiseCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting over for each row keeps the torches and meter of the row before out of the
        // measured rate.
        Fresh();
        AddNight().room = c.room;
        const auto torches = AddTorches(100.0f);
        torches[0]->fuel = c.fuel;
        torches[0]->winded = c.winded;
        AddDirector();
        Frames(1);
        director->SetActive(true);
        EXPECT_NEAR(RiseRate(), c.expected, 1e-3f);
    }
}

TEST_F(MonsterControllerTest, AFullMeterStopsRisingButStillRollsAndCanBeLowered) {
    AddNight();
    AddTorches(0.0f);
    AddDirector();
    int kills = 0;
    director->killTemplates = {Counting("Kill", &kills)};
    director->monsterMeterScareChance = 0.0f;  // every roll fails, so the timer keeps running
    Frames(1);
    director->SetActive(true);
    director->monsterMeter = 100.5f;
    Frames(50);
    // Staying at exactly 100.5 shows that the meter is neither raised nor pulled back once it is
    // full.
    EXPECT_FLOAT_EQ(director->monsterMeter, 100.5f);
    EXPECT_GT(director->scareTimer, 0.0f) << "the kill-scare timer runs above the threshold";
    // A full recharge makes the press below worth its whole 2 points, from 100.5 to 98.5.
    director->curentScareOffDelay = director->monsterMeterScareOffDelay;
    director->LowerScare(false);
    EXPECT_FLOAT_EQ(director->monsterMeter, 98.5f);
    EXPECT_EQ(kills, 0);
}

struct PressCase {
    float rested;  // meter seconds since the last press
    bool bonus;
    float removed;
};

TEST_F(MonsterControllerTest, TheScareButtonRemovesWhatItHasRechargedAndTheBonus) {
    AddNight();
    AddDirector();
    director->monsterMeterScareOffBonus = 3.0f;
    // A press removes 2 points times the share of ten meter seconds rested, capped at the whole,
    // plus 3 with the bonus. Five seconds give 1, none with the bonus gives 3, and twenty still
    // count as ten, so 2 + 3 = 5.
    const PressCase presses[] = {
        {10.0f, false, 2.0f}, {5.0f, false, 1.0f}, {0.0f, true, 3.0f}, {20.0f, true, 5.0f}};
    for (const PressCase& press : presses) {
        director->monsterMeter = 1.0f;
        director->curentScareOffDelay = press.rested;
        director->LowerScare(press.bonus);
        EXPECT_FLOAT_EQ(director->monsterMeter, 1.0f - press.removed)
            << "no floor: it may go below 0";
        // Each press uses up the recharge, so another one straight after it would remove the bonus
        // at most.
        EXPECT_FLOAT_EQ(director->curentScareOffDelay, 0.0f);
    }
}

TEST_F(MonsterControllerTest, TheKillRollFollowsItsChanceAndNeverRepeatsTheLastKill) {
    struct RollCase {
        float chance;
        int templates;
        int lastKill;
    };
    // The second row has one template that is also the last kill, so the rule against repeats has
    // to give way. The third has two others to choose from, so there it must hold.
    for (const RollCase roll :
         {RollCase{0.0f, 2, 0}, RollCase{100.0f, 1, 0}, RollCase{100.0f, 3, 1}}) {
        SCOPED_TRACE(roll.chance);
        Fresh();
        AddNight();
        AddTorches(100.0f);
        AddDirector();
        AddPrefs();
        // Sized before the templates are made, because each of them keeps a pointer to its element
        // and a growing vector would move them.
        std::vector<int> made(static_cast<size_t>(roll.templates), 0);
        for (int i = 0; i < roll.templates; ++i)
            director->killTemplates.push_back(Counting("Kill" + std::to_string(i), &made[i]));
        director->monsterMeterScareChance = roll.chance;
        prefs->SetLastKillScareIndex(roll.lastKill);
        Frames(1);
        director->SetActive(true);
        director->monsterMeter = 95.0f;
        // Long enough for a roll to come due, and for a second kill to show up if the first did
        // not switch the director off.
        Seconds(30.0f);
        int total = 0;
        for (int m : made) total += m;
        if (roll.chance == 0.0f) {
            EXPECT_EQ(total, 0);
            EXPECT_TRUE(director->isActive) << "a failed roll leaves the director on";
        } else {
            EXPECT_EQ(total, 1) << "a kill leaves the director off for good";
            EXPECT_FALSE(director->isActive);
            if (roll.templates == 1) {
                EXPECT_EQ(made[0], 1) << "a single kill scare is chosen after its redraws";
            } else {
                EXPECT_EQ(made[static_cast<size_t>(roll.lastKill)], 0);
            }
        }
    }
}

TEST_F(MonsterControllerTest, AKillRollWaitsWhileAnAmbientMonsterIsScaring) {
    AddNight();
    AddTorches(100.0f);
    AddDirector();
    int kills = 0;
    director->killTemplates = {Counting("Kill", &kills)};
    director->monsterMeterScareChance = 100.0f;
    Frames(1);
    director->SetActive(true);
    // An ambient monster that has found its room (held still: it plays nothing here).
    Monster& ambient = engine->CreateObject("Ambient").AddComponent<Monster>();
    ambient.SetEnabled(false);
    ambient.isReadyToScare = true;
    director->activeMonster = &ambient;
    // The scare is set up by hand instead of being spawned: the flag, the active monster and its
    // readiness together describe one in progress.
    director->isScareActive = true;
    director->monsterMeter = 95.0f;
    director->scareTimer = 20.0f;
    // Six ticks pass with the roll already due, so it is the ambient scare that holds it back and
    // not the timer.
    Frames(30);
    EXPECT_EQ(kills, 0);
    EXPECT_TRUE(director->isActive);
    director->EndAmbientScare();
    Frames(10);
    EXPECT_EQ(kills, 1) << "the roll comes on the next tick once the ambient scare is over";
}

TEST_F(MonsterControllerTest, AmbientScaresComeFromThePoolEachOnceAndNeverTheLastTwiceRunning) {
    AddNight();
    AddTorches(100.0f);
    AddDirector();
    std::vector<std::string> order;
    for (const char* name : {"A", "B", "C"}) {
        // The template writes to order by reference, so order has to stay alive while the director
        // can still spawn.
        director->scareTemplates.push_back([name, &order](Engine& e) -> SceneObject& {
            order.push_back(name);
            return e.CreateObject(name);
        });
    }
    director->monsterMeterScareChance = 100.0f;
    Frames(1);
    director->SetActive(true);
    for (int scare = 0; scare < 9; ++scare) {
        // Setting the timer past the current delay makes a scare due in the next frame, whatever
        // delay was drawn.
        director->ambientScareTimer = director->ambientScareDelay + 1.0f;
        Frames(1);
        // The running scare has to be ended before the loop can bring on the next one.
        director->EndAmbientScare();
    }
    ASSERT_EQ(order.size(), 9u);
    for (size_t round = 0; round < 9; round += 3) {
        std::vector<std::string> three(order.begin() + round, order.begin() + round + 3);
        std::sort(three.begin(), three.end());
        EXPECT_EQ(three, (std::vector<std::string>{"A", "B", "C"})) << "each once per pool";
    }
    // Within a pool the names differ already, so a repeat could only happen where a new pool
    // begins, at the fourth and seventh scare.
    EXPECT_NE(order[3], order[2]);
    EXPECT_NE(order[6], order[5]);
}

// With a single entry each pick equals the last one, so a draw that insisted on a different entry
// would never finish.
TEST_F(MonsterControllerTest, ASingleAmbientTemplateOrClipStillWorks) {
    AddNight();
    AddTorches(100.0f);
    AddDirector();
    int made = 0;
    director->scareTemplates = {Counting("Only", &made)};
    director->ambientClips = {NamedClip("only")};
    // Equal limits leave nothing to chance: a sound comes about once a second, so three seconds
    // hold at least two.
    director->ambientDelayMin = director->ambientDelayMax = 1.0f;
    director->monsterMeterScareChance = 100.0f;
    Frames(1);
    director->SetActive(true);
    for (int scare = 0; scare < 3; ++scare) {
        director->ambientScareTimer = director->ambientScareDelay + 1.0f;
        Frames(1);
        director->EndAmbientScare();
    }
    Seconds(3.0f);
    EXPECT_EQ(made, 3);
    EXPECT_GE(Plays("only"), 2);
}

TEST_F(MonsterControllerTest, TheFirstAmbientSoundIsNeverTheFirstClip) {
    AddNight();
    AddTorches(100.0f);
    AddDirector();
    director->ambientClips = {NamedClip("first"), NamedClip("second"), NamedClip("third")};
    Frames(1);
    // Makes a sound due in the first active frame, which is why exactly one play is expected after
    // it.
    director->ambientTimer = 0.0f;
    director->SetActive(true);
    Frames(1);
    EXPECT_EQ(Plays("first"), 0);
    EXPECT_EQ(Plays("second") + Plays("third"), 1);
}

TEST_F(MonsterControllerTest, TheDirectorSeedsTheGameFromTheClockSoASeedReplays) {
    auto draws = [this](uint64_t seed) {
        Fresh();
        engine->SetSeedOverride(seed);
        // Puts the generator in a known state unrelated to the seed, so results that follow the
        // seed must come from the director seeding it again.
        engine->random.InitState(99);
        AddNight();
        AddDirector();
        Frames(1);
        // The last value is drawn from the engine's own generator, which shows that the seed
        // reaches the whole game and not just the director's timers.
        return std::vector<float>{director->ambientScareDelay, director->ambientTimer,
                                  engine->random.Value()};
    };
    EXPECT_EQ(draws(0x100000007ull), draws(7)) << "the low 32 bits of the seed";
    EXPECT_NE(draws(7), draws(8));
}

}  // namespace
}  // namespace gk::test
