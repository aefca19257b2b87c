// The night's life support: breathing and the fans' air, the vent engine's battery, the
// cranking drain, the overload and the spare fuel poured into a torch.
#include <gtest/gtest.h>

#include "tests/game/night/NightFixture.h"

namespace gk::test {
namespace {

// Sets oxygen, fuel, battery and fan power directly on the game, runs a few frames and compares
// the change with the expected rates. SetUp builds the night and runs one frame, so each of its
// tests starts from a night already under way. Rates are per second and get multiplied by kFrame,
// except for an engine start, which takes its cost at once. The two fixtures at the end build the
// night themselves, because they change its parameters first.
class LifeSupportTest : public NightTest {
protected:
    void SetUp() override {
        NightTest::SetUp();
        BuildNight();
        Frames(1);  // the first frame: torches refuelled, the step has run once
    }
};

TEST_F(LifeSupportTest, CreationHandsOutTheNightsParameters) {
    // The night starts at 80, and the frame run in SetUp has already breathed 0.5 a second,
    // leaving about 79.983.
    EXPECT_FLOAT_EQ(game->currentOxygen, 80.0f - 0.5f * kFrame);
    EXPECT_FLOAT_EQ(game->currentFuel, 100.0f);
    EXPECT_FLOAT_EQ(game->currentPower, 100.0f);
    EXPECT_FLOAT_EQ(game->oxygenYellowWarningTreshold, 50.0f);
    EXPECT_FLOAT_EQ(torches[0]->fuelCapacity, 100.0f);
}

struct AirCase {
    const char* name;
    float oxygen;
    float fanPower;
    float expected;  // oxygen after one frame
};

class AirTest : public LifeSupportTest, public ::testing::WithParamInterface<AirCase> {};

// The table fits 1 + 2.5 * fan power made per second, with nothing at all made at fan power 0.
// Power 1 gives 3.5 and power 2 gives 6, both less the 0.5 breathed. From 99.9 at power 2 the sum
// would be about 100.083, so the cap has to act.
TEST_P(AirTest, OxygenIsBreathedAndMadeByTheFans) {
    const AirCase& c = GetParam();
    game->currentOxygen = c.oxygen;
    game->currentFanPower = c.fanPower;
    Frames(1);
    EXPECT_NEAR(game->currentOxygen, c.expected, 1e-4f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AirTest,
    ::testing::Values(AirCase{"still fans only breathe", 50, 0, 50 - 0.5f / 30},
                      AirCase{"fan power 1 makes the full rate", 50, 1, 50 - 0.5f / 30 + 3.5f / 30},
                      AirCase{"fan power 2 makes twice the span above the least", 50, 2,
                              50 - 0.5f / 30 + 6.0f / 30},
                      AirCase{"the capacity caps the air", 99.9f, 2, 100},
                      AirCase{"no air left is not breathed below zero", 0, 0, 0}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(LifeSupportTest, OxygenAtZeroCountsOnceUntilTheFansLiftItAboveFifteen) {
    game->currentOxygen = 0;
    // Three frames at zero count as one event, because a latch closes on the first.
    Frames(3);
    EXPECT_EQ(prefs->GreenPeaceToUpdate(), 1);
    game->currentOxygen = 10;
    game->currentFanPower = 2;
    // The air climbs only from 10 to about 10.18, so returning to 0 in the next frame is still the
    // same event. The later start from 20 passes 15 and opens the latch.
    Frames(1);  // above 0 but not above 15: the latch holds
    game->currentOxygen = 0;
    game->currentFanPower = 0;
    Frames(1);
    EXPECT_EQ(prefs->GreenPeaceToUpdate(), 1);
    game->currentOxygen = 20;
    game->currentFanPower = 2;
    Frames(1);
    game->currentOxygen = 0;
    game->currentFanPower = 0;
    Frames(1);
    EXPECT_EQ(prefs->GreenPeaceToUpdate(), 2);
}

TEST_F(LifeSupportTest, FullAirCountsOnceAndIsReArmedBelowNinety) {
    game->currentOxygen = 99.5f;
    game->currentFanPower = 2;
    Frames(3);
    EXPECT_EQ(prefs->HospitalToUpdate(), 1);
    game->currentOxygen = 89;
    game->currentFanPower = 0;
    Frames(1);
    game->currentOxygen = 99.5f;
    game->currentFanPower = 2;
    // One frame at nearly 5.5 a second lifts the air to about 99.68, and that already counts as
    // full. The frame spent just below 89 before it is what re-arms the count.
    Frames(1);
    EXPECT_EQ(prefs->HospitalToUpdate(), 2);
}

TEST_F(LifeSupportTest, AShortTapCostsOnlyThePowerDrainTheStartIsLent) {
    game->currentFanPower = 0.5f;  // fans turning: no spin-up
    game->isStartingEngine = true;
    Frames(1);
    // The start takes 50 on loan and 1.25 for good, both in full and not scaled by the frame time,
    // which leaves 48.75.
    EXPECT_FLOAT_EQ(game->currentPower, 100 - 50 - 1.25f);
    EXPECT_TRUE(game->isEngineRunning);
    EXPECT_FLOAT_EQ(game->lastPowerStartDrain, 50);
    // The start also kicks the fans: half of the battery's 100 went in, so they gain half of 0.35,
    // from 0.5 to 0.675.
    EXPECT_NEAR(game->currentFanPower, 0.5f + 50.0f / 100 * 0.35f, 1e-5f);
    game->OnReleaseStartEngineButton();
    Frames(1);
    // Letting go gives the 50 back and keeps the 1.25. No recharge is added in this frame, or the
    // result would be about 0.067 higher.
    EXPECT_FLOAT_EQ(game->currentPower, 100 - 1.25f);
    EXPECT_FLOAT_EQ(game->lastPowerStartDrain, 0);
}

struct StartCase {
    float power;
    bool overloads;
};

class EngineStartTest : public LifeSupportTest, public ::testing::WithParamInterface<StartCase> {};

// A start needs more than 50 + 1.25. Exactly 51.25 overloads, while 52 leaves 0.75 and runs. An
// overload empties the battery and also drops the held button, so the press cannot carry on by
// itself.
TEST_P(EngineStartTest, APressThatFindsTooLittlePowerOverloadsAtOnce) {
    game->currentPower = GetParam().power;
    game->currentFanPower = 0.5f;
    game->isStartingEngine = true;
    Frames(1);
    EXPECT_EQ(game->isEngineOverloaded, GetParam().overloads) << GetParam().power;
    if (GetParam().overloads) {
        EXPECT_FLOAT_EQ(game->currentPower, 0);
        EXPECT_FALSE(game->isStartingEngine);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EngineStartTest,
                         ::testing::Values(StartCase{51.25f, true}, StartCase{30, true},
                                           StartCase{52, false}));

TEST_F(LifeSupportTest, CrankingDrainGrowsWithEveryFrameOfThePressAndAReleaseResetsIt) {
    game->currentFanPower = 0.5f;
    game->isStartingEngine = true;
    Frames(1);  // the start
    // Growth begins after the second frame: frame 2 drains at 1.25 a second, frame 3 at 1.30 and
    // frame 8 at 1.55. The start in frame 1 does not add to it.
    for (int k = 2; k <= 8; ++k) {
        const float before = game->currentPower;
        Frames(1);
        EXPECT_NEAR(before - game->currentPower,
                    (1.25f + static_cast<float>(k - 2) * 0.05f) * kFrame, 1e-4f)
            << "frame " << k;
    }
    game->OnReleaseStartEngineButton();
    EXPECT_FLOAT_EQ(game->currentPowerDrainIncrement, 0);
    // By the end of this idle frame the lent 50 is back and the battery stands near 98.4. With the
    // 48.4 left before the release, the next press would overload.
    Frames(1);
    game->isStartingEngine = true;
    Frames(1);
    const float before = game->currentPower;
    Frames(1);
    EXPECT_NEAR(before - game->currentPower, 1.25f * kFrame, 1e-4f);
}

TEST_F(LifeSupportTest, TheFirstPressWithStillFansSpinsUpForTwentyFrames) {
    ASSERT_FLOAT_EQ(game->currentFanPower, 0);
    game->isStartingEngine = true;
    Frames(1);
    // The start, plus the spin-up's first frame.
    EXPECT_NEAR(game->currentPower, 100 - 51.25f - 1.25f * kFrame, 1e-4f);
    const float before = game->currentPower;
    Frames(1);
    // The press's own drain at the base rate, then the spin-up's after the press grew it once.
    EXPECT_NEAR(before - game->currentPower, (1.25f + 1.25f + 0.05f) * kFrame, 1e-4f);
    // This makes 27 frames since the press began, well past the spin-up's twenty. The press alone
    // has by then grown to 1.25 + 26 * 0.05 = 2.55 a second, the same total as the two drains
    // together in frame 2.
    Frames(25);
    const float settled = game->currentPower;
    Frames(1);
    // The spin-up is over: only the press drains now.
    EXPECT_NEAR(settled - game->currentPower, (1.25f + 26 * 0.05f) * kFrame, 1e-4f);
}

TEST_F(LifeSupportTest, RunningTheBatteryFlatOverloadsAndTheLockEndsWithAFullBattery) {
    engine->CreateObject("AdsController").AddComponent<AdsController>();
    game->currentFanPower = 0.5f;
    game->isStartingEngine = true;
    game->isEngineRunning = true;
    // One frame of cranking costs 1.25 / 30, about 0.042, so 0.01 cannot last it. Marking the
    // engine as running beforehand avoids the cost of a start.
    game->currentPower = 0.01f;
    EXPECT_TRUE(game->IsCrankingEngine());
    Frames(1);
    ASSERT_TRUE(game->isEngineOverloaded);
    EXPECT_FLOAT_EQ(game->currentPower, 0);
    // While locked nothing recharges, and the held button does nothing, nor is it heard to crank.
    game->isStartingEngine = true;
    EXPECT_FALSE(game->IsCrankingEngine());
    Seconds(0.9f);
    EXPECT_FLOAT_EQ(game->currentPower, 0);
    game->isStartingEngine = false;
    Seconds(0.4f);
    EXPECT_FALSE(game->isEngineOverloaded);
    EXPECT_FALSE(game->isPaused);
    EXPECT_FLOAT_EQ(engine->time.TimeScale(), 1.0f);
    // The lock ends somewhere between 0.9 and 1.3 seconds. Recharging at 2 a second could not fill
    // an empty battery in that time, so the end of the lock must refill it. The value may be
    // slightly above 100 because of the recharge step.
    EXPECT_GE(game->currentPower, 100.0f);
}

TEST_F(LifeSupportTest, ABatteryRechargesWhileLeftAloneAndMayPassTheCapacityByLessThanAFrame) {
    game->currentPower = 50;
    Frames(3);
    EXPECT_NEAR(game->currentPower, 50 + 3 * 2 * kFrame, 1e-4f);
    // The capacity is compared before the recharge is added, and the sum is not clamped: 99.99
    // grows by a whole step to about 100.057, and the next frame adds nothing.
    game->currentPower = 99.99f;
    Frames(1);
    EXPECT_NEAR(game->currentPower, 99.99f + 2 * kFrame, 1e-4f);
    Frames(1);
    EXPECT_NEAR(game->currentPower, 99.99f + 2 * kFrame, 1e-4f);
}

TEST_F(LifeSupportTest, FanPowerFillsWhileCrankingAndRunsDownToAStopThatTheFansAreToldOnce) {
    game->currentFanPower = 1.99f;
    game->isStartingEngine = true;
    game->isEngineRunning = true;
    Frames(1);
    EXPECT_FLOAT_EQ(game->currentFanPower, 2.0f);  // capped at powerFanMax
    game->OnReleaseStartEngineButton();
    game->currentFanPower = 0.02f;
    Frames(1);
    EXPECT_NEAR(game->currentFanPower, 0.02f - 0.4f * kFrame, 1e-5f);
    EXPECT_TRUE(fans->isFansRunning);
    // After the first frame about 0.0067 is left, less than one frame's 0.0133, so the second
    // reaches 0 and the power is held there instead of going negative.
    Frames(3);
    EXPECT_FLOAT_EQ(game->currentFanPower, 0);
    EXPECT_FALSE(fans->isFansRunning) << "the frame that drains to 0 stops the fans";
}

TEST_F(LifeSupportTest, TheLastOfTheStockStillGivesAWholeStepThenNoMoreFlows) {
    game->currentRoom = Rooms::tunnel2;
    game->isAddingFuel = true;
    game->currentFuel = 0.1f;
    const float start = torches[1]->GetFuel();
    Frames(1);
    // Only a stock above 0 is asked for, not one that covers the step: 0.1 still pours 0.5 and
    // ends at -0.4. The two frames that follow find it below 0 and pour nothing.
    EXPECT_NEAR(torches[1]->GetFuel() - start, 0.5f, 1e-5f);
    EXPECT_NEAR(game->currentFuel, -0.4f, 1e-5f);
    EXPECT_EQ(static_cast<int32_t>(prefs->fireman), 1);  // counted in whole units, rounded up
    Frames(2);
    EXPECT_NEAR(torches[1]->GetFuel() - start, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(torches[0]->GetFuel(), 50);  // the other torches got only their start fuel
}

TEST_F(LifeSupportTest, FuelFlowsOnlyIntoTheTorchOfTheTunnelTheControlIsHeldIn) {
    game->currentRoom = Rooms::tunnel3;
    game->OnPressAddTorchFuel();
    Frames(30);
    // Thirty frames at 0.5 each move 15 units, and what leaves the stock arrives in full in the
    // third torch.
    EXPECT_NEAR(game->currentFuel, 100 - 15, 1e-3f);
    EXPECT_NEAR(torches[2]->GetFuel(), 50 + 15, 1e-3f);
    EXPECT_NEAR(torches[0]->GetFuel(), 50, 1e-5f);
    game->OnReleaseAddTorchFuel();
    Frames(5);
    EXPECT_NEAR(game->currentFuel, 85, 1e-3f);
}

TEST_F(LifeSupportTest, NothingChangesWhilePaused) {
    game->currentFanPower = 1;
    game->OnClickButtonPause();
    const float oxygen = game->currentOxygen, power = game->currentPower,
                fan = game->currentFanPower;
    // The press is made during the pause on purpose: if it were acted on, the start alone would
    // take 51.25 from the battery.
    game->isStartingEngine = true;
    Frames(20);
    EXPECT_FLOAT_EQ(game->currentOxygen, oxygen);
    EXPECT_FLOAT_EQ(game->currentPower, power);
    EXPECT_FLOAT_EQ(game->currentFanPower, fan);
}

// Derives from NightTest directly, since the record must be changed before BuildNight and
// LifeSupportTest has already built the night in its SetUp.
class HandOutTest : public NightTest {};

// Stands in for the monster director: SetActive only notes its argument, so the test can see when
// the game switches it on.
class ProbeMonster : public MonsterControllerLink {
public:
    void SetActive(bool state) override { active = state; }
    void LowerScare(bool) override {}
    void EndAmbientScare() override {}
    bool active = false;
};

TEST_F(HandOutTest, EachPartGetsItsShareOfTheNightsRecord) {
    night.torch3Capacity = 70;
    night.torch3Consumption = 0.8f;
    night.torchOffDelayMin = 5;
    night.torchOffChance = 40;
    night.fan2MaxSpeed = 900;
    night.monsterMeterScareTimer = 12;
    night.monsterMeterTorchTreshold = 33;
    ProbeMonster* monster = nullptr;
    Wind* wind = nullptr;
    // The callback adds a monster and a wind to the game while the night is being built, so that
    // both receive their values in the hand-out. The pointers captured by reference are used after
    // it returns.
    BuildNight([&](Game& g) {
        monster = &engine->CreateObject("Monster").AddComponent<ProbeMonster>();
        wind = &engine->CreateObject("Wind").AddComponent<Wind>();
        g.monsterController = monster;
        g.wind = wind;
    });
    EXPECT_FLOAT_EQ(torches[2]->fuelCapacity, 70);
    EXPECT_FLOAT_EQ(torches[2]->fuelConsumption, 0.8f);
    // The record and the part use different names here: torchOffDelayMin arrives as windTimeoutMin
    // and torchOffChance as windChance.
    EXPECT_FLOAT_EQ(wind->windTimeoutMin, 5);
    EXPECT_FLOAT_EQ(wind->windChance, 40);
    EXPECT_FLOAT_EQ(fans->fan2MaxSpeed, 900);
    EXPECT_FLOAT_EQ(monster->monsterMeterScareTimer, 12);
    EXPECT_FLOAT_EQ(monster->monsterMeterTorchTreshold, 33);
    EXPECT_FALSE(monster->active);
    game->StartGame();
    EXPECT_TRUE(monster->active) << "the start switches the monster director on";
    EXPECT_TRUE(game->isGame);
}

class StartFuelTest : public NightTest {};

TEST_F(StartFuelTest, TorchesStartWithTheCommonFuelUnlessTheNightVariesIt) {
    for (bool varied : {false, true}) {
        // Each round gets its own engine, so the second night is not built on top of the first.
        MakeEngine({1280, 720}, DeviceType::Phone);
        night.torchVariedCapacities = varied;
        BuildNight();
        Frames(1);
        for (int id = 1; id <= 4; ++id) {
            // With varied capacities the torches start at 10, 20, 30 and 40 by id; otherwise all
            // four hold 50.
            EXPECT_FLOAT_EQ(torches[static_cast<size_t>(id - 1)]->GetFuel(),
                            varied ? 10.0f * id : 50.0f)
                << "varied " << varied << " torch " << id;
        }
    }
}

}  // namespace
}  // namespace gk::test
