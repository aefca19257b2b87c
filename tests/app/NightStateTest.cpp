// The night on the automation interface: --night, the state fields and tapobject.
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/NightState.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/night/Game.h"
#include "game/shell/AdsController.h"
#include "game/shell/GamePreferences.h"
#include "game/threats/Torch.h"
#include "tests/app/AppFixture.h"

namespace gk {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Runs the app headlessly and checks how a night is started, reported and tapped: the night option
// that skips the loader, the fields of the state line, and the lookup behind the tapobject
// command. A test opens the app with Open, adds objects to its engine where it needs them, moves
// time on with RunFrame or a script given to Play, and then reads the engine, the singletons or
// the returned text. Open has to come before anything that touches the app, and a second Open in
// the same test starts a run with new options.
class NightStateTest : public test::AppTest {
protected:
    void Open(Options options, DeviceType device = DeviceType::Phone) {
        HeadlessOptions headless;
        headless.device = device;
        OpenApp(options, headless);
    }
    // The tag is what makes this the main camera: until it has been called, ObjectScreenPoint
    // answers "no main camera". The camera stays at its default place, so the positions in the
    // tests are chosen relative to that.
    Camera& AddCamera() {
        SceneObject& eye = app->GetEngine().CreateObject("Main Camera");
        eye.tag = "MainCamera";
        return eye.AddComponent<Camera>();
    }
};

TEST_F(NightStateTest, NightFlagStartsStraightInTheNightSceneWithTheRunsObjects) {
    for (int night : {1, 4}) {
        Options options;
        options.night = night;
        Open(options);
        app->GetEngine().RunFrame();  // the run's objects start, then the night is loaded
        EXPECT_EQ(app->GetEngine().scenes.ActiveBuildIndex(), 2);
        ASSERT_NE(PlayerPreferences::Instance(), nullptr);
        // The option counts nights from 1 and CurrentNight from 0, so --night 4 has to read back
        // as 3.
        EXPECT_EQ(PlayerPreferences::Instance()->CurrentNight(), night - 1);
        EXPECT_NE(GamePreferences::Instance(), nullptr);
        EXPECT_NE(AdsController::Instance(), nullptr);
        // Ends this run before the next pass of the loop opens another with a different night.
        app.reset();
    }
}

// Straight into the night, the run starts as the loader starts it: the reminders of the last
// run are cancelled and the sign-in is asked for without waiting.
TEST_F(NightStateTest, NightFlagSignsInAndCancelsTheRemindersAsTheLoaderDoes) {
    Open(Options{});
    // Going to the background is what schedules the three reminders. Asserting them here gives the
    // later check for an empty list something to prove.
    ASSERT_EQ(Play("frames 2\nbackground\n"), 0);
    ASSERT_THAT(app->GetNotifications()->ScheduledIds(), ElementsAre(1, 2, 3));

    Options options;
    options.night = 2;
    Open(options);
    // One frame is enough for the reminders to go but too short for the sign-in reply, so the flag
    // must still be false here.
    ASSERT_EQ(Play("frames 1\n"), 0);
    EXPECT_THAT(app->GetNotifications()->ScheduledIds(), IsEmpty());
    EXPECT_FALSE(PlayerPreferences::Instance()->isAutenthicated) << "the sign-in is not awaited";
    // The reply takes kReplyFrames frames; one more lets the game act on it. The scene must still
    // be the night afterwards.
    ASSERT_EQ(Play("frames " + std::to_string(LocalGamesService::kReplyFrames + 1) + "\n"), 0);
    EXPECT_EQ(app->GetEngine().scenes.ActiveBuildIndex(), 2);
    EXPECT_TRUE(PlayerPreferences::Instance()->isAutenthicated);
    EXPECT_FALSE(PlayerPreferences::Instance()->startCheck) << "the catch-up reports ran";
}

TEST_F(NightStateTest, AStateLineCarriesTheNightsFields) {
    Open(Options{});
    Engine& engine = app->GetEngine();
    engine.BeginBuild();
    Game& game = engine.CreateObject("Game").AddComponent<Game>();
    SceneObject& torchObject = engine.CreateObject("Torch2");
    Torch& torch = torchObject.AddComponent<Torch>();
    // The torch is attached while the build is still open. The values the line is checked for are
    // set after EndBuild, and no frame runs before StateLine, so no update can change them.
    game.torch2 = &torch;
    engine.EndBuild();
    torch.fuelCapacity = 80;
    game.currentRoom = Rooms::vent;
    game.extraRoom = Rooms::pause;
    game.currentPower = 42.5f;
    torch.fuel = 12;
    const std::string line = app->StateLine();
    // Each field is looked for by itself, so their order is free. Oxygen and fuelStock are checked
    // by key only. The torch list has four places and just torch2 is set, so the second entry is
    // filled and the others are empty objects.
    for (const char* field :
         {"\"room\":\"vent\"", "\"extraRoom\":\"pause\"", "\"isGame\":false", "\"isPaused\":false",
          "\"isEnd\":false", "\"isWin\":false", "\"oxygen\":", "\"power\":42.5", "\"fanPower\":0",
          "\"isEngineOverloaded\":false", "\"fuelStock\":", "\"scenery\":0",
          "\"torches\":[{},{\"fuel\":12,\"capacity\":80,\"lit\":true},{},{}]"}) {
        EXPECT_THAT(line, HasSubstr(field));
    }
}

TEST_F(NightStateTest, TapObjectTapsTheTappableObjectOfThatNameWhereItStands) {
    Open(Options{});
    Engine& engine = app->GetEngine();
    Camera& camera = AddCamera();
    SceneObject& decoy = engine.CreateObject("3");  // same name, not tappable: passed over
    // Placed away from the real entrance, so choosing the wrong "3" would give a different x and
    // fail the comparison.
    decoy.GetTransform().SetPosition({-4, 0, 10});
    SceneObject& entrance = engine.CreateObject("3");
    entrance.layer = SceneObject::kTappableLayer;
    entrance.GetTransform().SetPosition({2, 1, 10});
    // The collider's centre is half a unit above the object: 1 + 0.5 gives the y of 1.5 expected
    // below. The tap therefore aims at the collider and not at the object's origin.
    entrance.AddComponent<BoxCollider>().center = {0, 0.5f, 0};
    auto point = ObjectScreenPoint(engine, "3");
    ASSERT_TRUE(std::holds_alternative<glm::vec2>(point));
    const glm::vec3 expected = camera.WorldToScreenPoint({2, 1.5f, 10});
    EXPECT_NEAR(std::get<glm::vec2>(point).x, expected.x, 1e-3f);
    EXPECT_NEAR(std::get<glm::vec2>(point).y, expected.y, 1e-3f);
    EXPECT_EQ(Play("tapobject 3\nframes 2\n"), 0);
}

TEST_F(NightStateTest, TapObjectFailsLikeClickWhenThereIsNothingToTap) {
    Open(Options{});
    Engine& engine = app->GetEngine();
    struct Case {
        const char* name;
        const char* message;
    };
    // The failures are met in the order they are checked: first no such object, then an object but
    // no camera, then a camera that cannot see it. Adding the camera earlier would hide the second
    // message.
    EXPECT_EQ(std::get<std::string>(ObjectScreenPoint(engine, "Crank")),
              "no active object named \"Crank\"");
    engine.CreateObject("Crank");
    EXPECT_EQ(std::get<std::string>(ObjectScreenPoint(engine, "Crank")),
              "no main camera to see \"Crank\" through");
    AddCamera();
    // One object is behind the camera and the other in front but far to the side; both count as
    // off screen.
    engine.CreateObject("Behind").GetTransform().SetPosition({0, 0, -5});
    engine.CreateObject("Aside").GetTransform().SetPosition({500, 0, 5});
    SceneObject& hidden = engine.CreateObject("Hidden");
    // In plain view of the camera, so being inactive is the sole reason it is refused, with the
    // same message as a name that does not exist.
    hidden.GetTransform().SetPosition({0, 0, 5});
    hidden.SetActive(false);
    for (const Case& c : {Case{"Behind", "object \"Behind\" is off screen"},
                          Case{"Aside", "object \"Aside\" is off screen"},
                          Case{"Hidden", "no active object named \"Hidden\""}}) {
        auto point = ObjectScreenPoint(engine, c.name);
        ASSERT_TRUE(std::holds_alternative<std::string>(point)) << c.name;
        EXPECT_EQ(std::get<std::string>(point), c.message);
    }
    // The script ends with 2 when a command fails, against 0 for the successful tap in the test
    // before.
    EXPECT_EQ(Play("tapobject Hidden\n"), 2);
}

}  // namespace
}  // namespace gk
