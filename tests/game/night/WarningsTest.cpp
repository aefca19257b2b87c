// Fog by room, the oxygen warnings, the torch markers and the segment gauges.
#include <gtest/gtest.h>

#include "tests/game/night/NightFixture.h"

namespace gk::test {
namespace {

// Wires the look, both oxygen warnings, four torch markers and ten power segments. StartGame is
// not called here; tests set the room and levels directly and then run a frame.
class WarningsTest : public NightTest {
protected:
    SceneRenderSettings* look = nullptr;
    UiImage* yellow = nullptr;
    UiImage* red = nullptr;
    SmoothShake* redShake = nullptr;
    std::vector<SceneObject*> markers, powerSegments;

    void SetUp() override {
        NightTest::SetUp();
        BuildNight([this](Game& g) {
            look = &engine->CreateObject("Look").AddComponent<SceneRenderSettings>();
            // Puts the image, pulse and shake of one warning on a single object, all disabled, so
            // whatever a test later finds enabled was enabled by the game. The shake is handed
            // back through the reference, and only the red one is kept.
            auto warning = [this](const std::string& name, SmoothShake*& shake) -> UiImage& {
                SceneObject& object = engine->CreateObject(name);
                UiImage& image = object.AddComponent<UiImage>();
                image.SetEnabled(false);
                object.AddComponent<ScalePulseUIObject>().SetEnabled(false);
                shake = &object.AddComponent<SmoothShake>();
                shake->SetEnabled(false);
                return image;
            };
            SmoothShake* unused = nullptr;
            yellow = &warning("OxygenYellow", unused);
            red = &warning("OxygenRed", redShake);
            g.ventYellowWarning = {yellow};
            g.ventRedWarning = {red};
            for (int i = 0; i < 4; ++i) {
                markers.push_back(&engine->CreateObject("Marker" + std::to_string(i + 1)));
                g.tunnelYellowWarnings[static_cast<size_t>(i)] = markers.back();
            }
            for (int i = 0; i < 10; ++i) {
                powerSegments.push_back(&engine->CreateObject("Power" + std::to_string(i)));
                g.powerSegments.emplace_back(powerSegments.back());
            }
        });
        Frames(1);
    }
    void Oxygen(float value) {
        game->currentOxygen = value;  // the warnings look before the frame's breath is taken
        Frames(1);
    }
};

// A custom value of -1 means that the room's own distance or speed applies. The target and factor
// are the expected results, where the factor is the share of the remaining distance covered in one
// frame.
struct FogCase {
    Rooms room;
    float custom, customSpeed;
    float target, factor;
};

class FogTest : public WarningsTest, public ::testing::WithParamInterface<FogCase> {};

TEST_P(FogTest, TheFogEndApproachesTheRoomsDistanceByAFixedFractionEachFrame) {
    const FogCase& c = GetParam();
    game->currentRoom = c.room;
    game->customFogTarget = c.custom;
    game->customFogTargetSpeed = c.customSpeed;
    look->settings.fogEndDistance = 50;
    Frames(1);
    // For the hub, one frame from 50 towards 20 at 0.1 gives 47. For victory, 50 towards 35 at
    // 0.02 gives 49.7.
    EXPECT_NEAR(look->settings.fogEndDistance, 50 + (c.target - 50) * c.factor, 1e-3f)
        << RoomName(c.room);
    // Moving by a fraction never arrives by itself: once a step is too small to change the float,
    // the value stalls a little off the target. Matching it here therefore depends on the final
    // snap.
    Frames(2000);
    EXPECT_FLOAT_EQ(look->settings.fogEndDistance, c.target) << "snaps onto the target";
}

// The last two rows show the overrides working separately: a custom distance of 4 replaces the
// room's own but keeps the factor at 0.1, until a custom speed of 0.5 replaces that too.
INSTANTIATE_TEST_SUITE_P(Table, FogTest,
                         ::testing::Values(FogCase{Rooms::tunnels, -1, -1, 20, 0.1f},
                                           FogCase{Rooms::tunnel2, -1, -1, 10, 0.1f},
                                           FogCase{Rooms::vent, -1, -1, 20, 0.1f},
                                           FogCase{Rooms::dig, -1, -1, 20, 0.1f},
                                           FogCase{Rooms::victory, -1, -1, 35, 0.02f},
                                           FogCase{Rooms::none, -1, -1, 35, 0.02f},
                                           FogCase{Rooms::tunnel1, 4, -1, 4, 0.1f},
                                           FogCase{Rooms::tunnels, 4, 0.5f, 4, 0.5f}));

// The levels are applied in order, one frame each, so a case can describe how a level was reached
// and not just where it ended.
struct OxygenCase {
    const char* name;
    std::vector<float> levels;
    bool yellow, red;
};

class OxygenWarningTest : public WarningsTest, public ::testing::WithParamInterface<OxygenCase> {};

TEST_P(OxygenWarningTest, OxygenWarningsFollowTheBands) {
    const OxygenCase& c = GetParam();
    for (float level : c.levels) Oxygen(level);
    EXPECT_EQ(game->oxygenYellowWarningActive, c.yellow) << c.name;
    EXPECT_EQ(game->oxygenRedWarningActive, c.red) << c.name;
    EXPECT_EQ(yellow->IsEnabled(), c.yellow) << c.name;
    EXPECT_EQ(red->IsEnabled(), c.red) << c.name;
    EXPECT_EQ(redShake->IsEnabled(), c.red) << c.name;
}

// With yellow at 50 and red at 25, yellow needs a level strictly below 50, while red starts at
// exactly 25. The outcome depends on the path: falling from 60 to 20 shows red alone, but rising
// from 20 to 40 shows both, because red holds until the level is back above yellow.
INSTANTIATE_TEST_SUITE_P(
    Table, OxygenWarningTest,
    ::testing::Values(OxygenCase{"exactly at yellow", {50}, false, false},
                      OxygenCase{"between the bands", {40}, true, false},
                      OxygenCase{"exactly at red", {25}, false, true},
                      OxygenCase{"a fall straight into red", {60, 20}, false, true},
                      OxygenCase{"coming up from red", {20, 40}, true, true},
                      OxygenCase{"back above yellow", {20, 40, 55}, false, false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(WarningsTest, AWarningIgnoredForMoreThanSevenAndAHalfSecondsJoltsAtTheNextRoomChange) {
    Oxygen(20);
    game->currentOxygen = 20;
    // Without base usage the level isn't drained during the long wait, so the red warning stays on
    // for its whole length.
    game->oxygenBaseUsage = 0;
    // 210 frames after the warning's first one come to about 7 s, still under the limit of 7.5.
    // The further second below takes it to about 8.
    Seconds(7);
    // Cleared before each check, so a true value afterwards can only come from that call.
    redShake->insta = false;
    game->CheckStressWarning();
    EXPECT_FALSE(redShake->insta);
    Seconds(1);
    redShake->insta = false;
    game->CheckStressWarning();
    EXPECT_TRUE(redShake->insta);
}

TEST_F(WarningsTest, ATorchMarkerShowsForAnOutTorchOnlyOutsideItsTunnel) {
    // Torch 2 is out for lack of fuel and torch 4 because of the wind; either cause must bring up
    // a marker. Markers count from 0, so these are markers 1 and 3.
    torches[1]->fuel = 0;
    torches[1]->targetFuel = 0;
    torches[3]->isWinded = true;
    game->currentRoom = Rooms::tunnel2;
    Frames(1);
    EXPECT_FALSE(markers[0]->ActiveSelf());
    EXPECT_FALSE(markers[1]->ActiveSelf()) << "the player stands in that tunnel";
    EXPECT_FALSE(markers[2]->ActiveSelf());
    EXPECT_TRUE(markers[3]->ActiveSelf());
    // Only the room changes here, which shows that the marker was held back by where the player
    // stood and not by the state of the torch.
    game->currentRoom = Rooms::tunnels;
    Frames(1);
    EXPECT_TRUE(markers[1]->ActiveSelf());
}

TEST_F(WarningsTest, PowerSegmentsLightByTheirShareOfTheCapacity) {
    struct Case {
        float power;
        int lit;
    };
    // Each of the ten segments stands for 10 units, and segment i lights when the power is
    // strictly above 10 * i. So 10 lights one segment, 10.01 lights two, and 100 lights all ten,
    // as the last begins at 90.
    for (const Case& c : {Case{0, 0}, Case{0.5f, 1}, Case{10, 1}, Case{10.01f, 2}, Case{100, 10}}) {
        game->currentPower = c.power;
        game->UpdatePowerBarEffect();
        int lit = 0;
        for (SceneObject* segment : powerSegments) lit += segment->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(lit, c.lit) << c.power;
    }
}

TEST_F(WarningsTest, FuelSegmentsFadeOutAsTheStockFalls) {
    std::vector<UiImage*> segments;
    for (int i = 0; i < 4; ++i) {
        segments.push_back(
            &engine->CreateObject("Fuel" + std::to_string(i)).AddComponent<UiImage>());
        // Added after the build, which works because the gauge update goes through the list when
        // it is called.
        game->fuelSegments.emplace_back(segments.back());
    }
    game->currentFuel = 60;  // 0, 25 and 50 are below it: three lit
    game->UpdateFuelBarEffect();
    // The segments fade over time instead of switching, so 15 frames pass before the alphas are
    // compared.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(segments[2]->color.a, 1.0f);
    EXPECT_FLOAT_EQ(segments[3]->color.a, 0.0f);
    // At zero even the first segment goes dark, because its threshold is 0 and the stock must be
    // above it.
    game->currentFuel = 0;
    game->UpdateFuelBarEffect();
    Seconds(0.5f);
    for (UiImage* segment : segments) EXPECT_FLOAT_EQ(segment->color.a, 0.0f);
}

TEST_F(WarningsTest, TheDigReminderShowsAfterFifteenSecondsUnlessThePlayerWentToTheDigFace) {
    UiImage& reminder = engine->CreateObject("DigReminder").AddComponent<UiImage>();
    reminder.SetEnabled(false);
    game->digYellowWarning = {&reminder};
    game->oxygenBaseUsage = 0;
    // Together with the frame from SetUp this is about 14.53 s, and the next wait ends at about
    // 15.53 s, so the two checks lie on either side of 15 s.
    Seconds(14.5f);
    EXPECT_FALSE(reminder.IsEnabled());
    Seconds(1);
    EXPECT_TRUE(reminder.IsEnabled());
    // Cleared once the reminder has appeared, so the flag reads as a hint still to be given, not
    // one on display.
    EXPECT_FALSE(game->shouldShowDigHint);
    game->OnClickButtonDigRoom();
    EXPECT_FALSE(reminder.IsEnabled()) << "going to the dig face hides it";
}

TEST_F(WarningsTest, TheScareHintStaysThroughTheFirstPressAndFadesOnTheSecond) {
    SceneObject& control = engine->CreateObject("ButtonScare");
    CanvasGroup& group = control.AddComponent<CanvasGroup>();
    UiImage& picture = control.AddComponent<UiImage>();
    SceneObject& hintObject = engine->CreateObject("ScareHint", &control.GetTransform());
    Text& hint = hintObject.AddComponent<Text>();
    hint.text = "Scare them off";
    game->buttonScare = &control;
    game->buttonScareImages = {&picture};
    game->buttonScareText = &hint;
    game->currentRoom = Rooms::tunnel1;
    game->OnClickButtonScare();
    EXPECT_TRUE(game->isOnTransition) << "the gesture blocks input for a second";
    // 36 frames outlast the one-second block, so the second press is made with input free again.
    Seconds(1.2f);
    EXPECT_FALSE(game->isOnTransition);
    EXPECT_TRUE(picture.IsEnabled());
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    game->OnClickButtonScare();
    // The second press removes the hint in three ways: the picture is disabled, the text is
    // emptied and the group has faded to zero by the end of this wait.
    Seconds(0.5f);
    EXPECT_FALSE(picture.IsEnabled());
    EXPECT_EQ(hint.text, "");
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);
    EXPECT_EQ(game->tapScareHintShowState, 2);
}

class SceneryTest : public NightTest {};

TEST_F(SceneryTest, OneTemplateIsAlwaysUsedAndTwoAlternate) {
    int made = 0;
    // Counts its calls, so the test can tell that exactly one scenery was made and not merely
    // which index was chosen.
    Template scenery = [&made](Engine& e) -> SceneObject& {
        ++made;
        return e.CreateObject("Scenery");
    };
    BuildNight([&](Game& g) {
        // Index 0 was used last and is also the only one there is, so the choice has to repeat it
        // instead of insisting on a different one.
        prefs->SetLastSceneryIndex(0);
        g.sceneryTemplates = {scenery};
    });
    EXPECT_EQ(made, 1);
    EXPECT_EQ(game->roomIndex, 0);
    EXPECT_EQ(prefs->LastSceneryIndex(), 0);
    for (int night = 0; night < 5; ++night) {
        // Every pass gets a new engine, because the scenery is chosen while a night is being
        // built. The last index given is 0, 1, 0, 1, 0, so the expected choices are 1, 0, 1, 0, 1.
        MakeEngine({1280, 720}, DeviceType::Phone);
        BuildNight([&](Game& g) {
            prefs->SetLastSceneryIndex(night % 2);
            g.sceneryTemplates = {scenery, scenery};
        });
        EXPECT_EQ(game->roomIndex, 1 - night % 2);
    }
}

TEST_F(SceneryTest, TheCaptionsShowTheNightCountedFromOne) {
    LocalizedText* caption = nullptr;
    night = TestNight();
    BuildNight([&](Game& g) {
        // The stored night counts from 0, so 0 must appear as 1 in the caption. It is set during
        // configure, before the controller's creation step reads it.
        prefs->SetCurrentNight(0);
        SceneObject& label = engine->CreateObject("NightLabel");
        g.nightLabel = &label.AddComponent<Text>();
        caption = &label.AddComponent<LocalizedText>("night");
    });
    EXPECT_EQ(caption->GetParameterValue("NUMBER"), "1");
}

}  // namespace
}  // namespace gk::test
