// Whole nights through the headless game, driven by scripts as a tester would drive them: each
// night's record in play, every room walked, the engine cranked into overload, a torch let go out
// and lit again, a gust, pausing, and the camera's rest on screens of other shapes.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "game/night/CameraTransitions.h"
#include "game/night/Game.h"
#include "tests/app/AppFixture.h"

namespace gk {
namespace {

// Each test opens a night, sends script lines through Play, then reads the live Game and its
// CameraTransitions directly. Play gives 0 when the script ran and 2 when a command found nothing
// to act on, so scripted steps are asserted against 0 before the state they lead to is looked at.
class NightFlowTest : public test::AppTest {
protected:
    // The app as `--night N --seed 7` starts it, then the intro played out (the night runs).
    void Open(int night, DeviceType device = DeviceType::Phone, glm::ivec2 size = {1280, 720}) {
        Options options;
        options.night = night;
        options.seed = 7;
        options.size = size;
        HeadlessOptions headless;
        headless.device = device;
        headless.screenSize = size;
        // The same size goes to the options and to the headless screen. A fatal assertion below
        // returns from this helper only, not from the test that called it.
        OpenApp(options, headless);
        ASSERT_EQ(Play("wait 3.5\n"), 0);
        ASSERT_NE(Game::Instance(), nullptr);
        ASSERT_TRUE(TheGame().isGame) << "the intro should have started the night";
        // The camera glides from the intro's pose to the hub.
        for (int frame = 0; frame < 300 && TheGame().cameraTransitions->IsInTransition(); ++frame)
            app->GetEngine().RunFrame();
        // The loop above stops after 300 frames, ten seconds at the thirty a second the gust test
        // counts by, so a camera that never settles fails here instead of hanging the run.
        ASSERT_FALSE(TheGame().cameraTransitions->IsInTransition());
    }

    // Valid only once Open has brought up a night. Tests that open more than one night fetch the
    // game anew after each Open.
    static Game& TheGame() { return *Game::Instance(); }
    // CurrentNight counts from zero, so night 1 reads entry 0 and night 5 entry 4.
    static const NightSettings& Record() {
        return PlayerPreferences::Instance()
            ->NightsSettings[PlayerPreferences::Instance()->CurrentNight()];
    }
    // Torch ids run from 1 to 4, unlike the zero-based night index.
    static int TorchesOut() {
        int out = 0;
        for (int id = 1; id <= 4; ++id) out += TheGame().TorchOf(id)->IsWinded() ? 1 : 0;
        return out;
    }

    // How far the main camera stands from where the camera mover means it to rest.
    float CameraMiss() {
        // The result is a distance, never negative, so callers need only an upper bound. The
        // resting place is worked out from the mover's target and its offset for the screen's
        // shape, not read from the camera.
        const CameraTransitions& mover = *TheGame().cameraTransitions;
        const Transform& camera = Camera::Main(app->GetEngine())->GetTransform();
        const Rooms room = mover.GetTargetRoom();
        // The dig face is a walk along its path, resting on the point the digging has reached.
        if (room == Rooms::dig) {
            // On the dig path the offset is taken away from the point, while in the other rooms it
            // is added to the target. Swapping the sign would misplace the expected rest by twice
            // the offset.
            const Transform& point = *mover.digPoints[static_cast<size_t>(mover.targetDigPoint)];
            return glm::length(camera.Position() -
                               (point.Position() - mover.resolutionOffsetCurrent));
        }
        // The hub and the vent room have offsets of their own; the last branch serves the four
        // tunnels, which share one.
        glm::vec3 rest = mover.target->Position();
        if (room == Rooms::tunnels)
            rest += mover.resolutionOffsetTunnels;
        else if (room == Rooms::vent)
            rest += mover.resolutionOffsetVent;
        else
            rest += mover.resolutionOffsetTunnel;
        return glm::length(camera.Position() - rest);
    }
};

TEST_F(NightFlowTest, EachNightPlaysItsOwnRecord) {
    for (int night = 1; night <= 5; ++night) {
        SCOPED_TRACE("night " + std::to_string(night));
        Open(night);
        const NightSettings& record = Record();
        Game& game = TheGame();
        // The preferences must hold the night just opened, or the record compared below would
        // belong to another night.
        EXPECT_EQ(PlayerPreferences::Instance()->CurrentNight(), night - 1);
        EXPECT_FLOAT_EQ(game.currentFuel, record.fuelAmount);
        EXPECT_FLOAT_EQ(game.TorchOf(1)->fuelCapacity, record.torch1Capacity);
        EXPECT_FLOAT_EQ(game.TorchOf(4)->fuelCapacity, record.torch4Capacity);
        // With the fans still, the air only goes, at the night's own rate.
        const float before = game.currentOxygen;
        ASSERT_EQ(Play("wait 2\n"), 0);
        EXPECT_NEAR(before - game.currentOxygen, record.oxygenBaseUsage * 2.0f, 1e-3f);
    }
}

TEST_F(NightFlowTest, ThePlayerWalksEveryRoomAndBackAndTheCameraRestsOnEachView) {
    Open(1);
    struct Step {
        const char* script;
        Rooms room;
    };
    // The rows form one continuous walk: each starts in the room the row before ended in, and the
    // tunnel mouths are tapped only from the hub. Reordering or dropping a row breaks those after
    // it. Tunnel 2 is left by the back key, so that way out is covered as well.
    const Step steps[] = {
        {"tapobject 1", Rooms::tunnel1},       {"click ButtonTunnelsRoom", Rooms::tunnels},
        {"tapobject 2", Rooms::tunnel2},       {"back", Rooms::tunnels},
        {"tapobject 3", Rooms::tunnel3},       {"click ButtonTunnelsRoom", Rooms::tunnels},
        {"tapobject 4", Rooms::tunnel4},       {"click ButtonTunnelsRoom", Rooms::tunnels},
        {"click ButtonVentRoom", Rooms::vent}, {"click ButtonTunnelsRoom", Rooms::tunnels},
        {"click ButtonDigRoom", Rooms::dig},   {"click ButtonTunnelsRoom", Rooms::tunnels},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.script);
        // Four seconds leave time for the glide to finish, which the checks on the transition and
        // the resting place rely on.
        ASSERT_EQ(Play(std::string(step.script) + "\nwait 4\n"), 0);
        EXPECT_EQ(TheGame().currentRoom, step.room);
        EXPECT_FALSE(TheGame().cameraTransitions->IsInTransition());
        EXPECT_LT(CameraMiss(), 0.05f);
    }
}

TEST_F(NightFlowTest, CrankingMakesAirForBatteryAndCrankingOnOverloadsUntilTheBatteryIsFull) {
    Open(2);
    Game& game = TheGame();
    ASSERT_EQ(Play("click ButtonVentRoom\nwait 3\n"), 0);
    ASSERT_EQ(game.currentRoom, Rooms::vent);
    const float fullBattery = game.currentPower;
    EXPECT_FLOAT_EQ(fullBattery, game.powerCapacity);

    ASSERT_EQ(Play("hold VentStartCollider 1\n"), 0);
    EXPECT_LT(game.currentPower, fullBattery);
    EXPECT_GT(game.currentFanPower, 0.0f);
    EXPECT_FALSE(game.isEngineOverloaded);
    // Read after the crank is released, so the rise over the next second comes from fans still
    // turning on their own.
    const float air = game.currentOxygen;
    ASSERT_EQ(Play("wait 1\n"), 0);
    EXPECT_GT(game.currentOxygen, air) << "spinning fans make more air than is breathed";

    // Held on and on, the drain grows until the battery is flat and the engine locks.
    bool overloaded = false;
    // The flag is looked at only between one-second holds, and sixty of them are the limit, so an
    // engine that never overloads fails the assertion after the loop.
    for (int second = 0; second < 60 && !overloaded; ++second) {
        ASSERT_EQ(Play("hold VentStartCollider 1\n"), 0);
        overloaded = game.isEngineOverloaded;
    }
    ASSERT_TRUE(overloaded);
    // With the crank left alone, two seconds must be enough both to refill the battery and to lift
    // the lock.
    ASSERT_EQ(Play("wait 2\n"), 0);
    EXPECT_FALSE(game.isEngineOverloaded);
    EXPECT_FLOAT_EQ(game.currentPower, game.powerCapacity);
}

TEST_F(NightFlowTest, ADesktopCranksWithTheMouse) {
    Open(1, DeviceType::Desktop);
    Game& game = TheGame();
    ASSERT_TRUE(game.isMouse);
    ASSERT_EQ(Play("click ButtonVentRoom\nwait 3\nhold VentStartCollider 1\n"), 0);
    EXPECT_LT(game.currentPower, game.powerCapacity);
    EXPECT_GT(game.currentFanPower, 0.0f);
    EXPECT_FALSE(game.isStartingEngine) << "the release lands within the hold";
}

TEST_F(NightFlowTest, ATorchLeftToBurnOutIsLitAgainFromTheStock) {
    Open(1);
    Game& game = TheGame();
    TorchLink& torch = *game.TorchOf(3);
    torch.fuel = 1.0f;  // the last of it, so the test need not wait out a whole torch
    ASSERT_EQ(Play("wait 5\n"), 0);
    // Exact equality holds the burning to a stop at zero: a fuel value slightly below it would
    // fail here.
    ASSERT_EQ(torch.fuel, 0.0f);
    // The search covers the whole state line, so after the refuelling the same text must be
    // missing for every torch it reports, not just the third.
    EXPECT_NE(app->StateLine().find("\"lit\":false"), std::string::npos);
    // Taken once the torch is out and before any pouring, so the drop measures the pour alone. The
    // margin of a fifteenth of a second's pour is two frames at thirty a second: at a rate of 30
    // the drop must be 60, give or take 2.
    const float stock = game.currentFuel;
    ASSERT_EQ(Play("tapobject 3\nwait 3\nhold ButtonAddFuel 2\nwait 1\n"), 0);
    EXPECT_EQ(game.currentRoom, Rooms::tunnel3);
    EXPECT_GT(torch.GetFuel(), 0.0f);
    EXPECT_GT(torch.fuel, 0.0f);
    EXPECT_EQ(app->StateLine().find("\"lit\":false"), std::string::npos);
    // Two seconds of pouring at the night's rate, give or take the frame the press lands on.
    EXPECT_NEAR(stock - game.currentFuel, Record().fuelAddIncrement * 2.0f,
                Record().fuelAddIncrement / 15.0f);
}

TEST_F(NightFlowTest, GustsBlowTorchesOutButNeverMoreThanTwo) {
    Open(5);
    Engine& engine = app->GetEngine();
    int most = 0;
    // Three minutes of the hardest night, the player standing in the hub.
    for (int frame = 0; frame < 30 * 180; ++frame) {
        engine.RunFrame();
        most = std::max(most, TorchesOut());
    }
    EXPECT_GE(most, 1) << "in three minutes of night 5 a gust should have blown a torch out";
    EXPECT_LE(most, 2);
}

TEST_F(NightFlowTest, TheBackKeyAndTheBackgroundPauseTheNightAndNothingIsBreathedWhilePaused) {
    struct Case {
        const char* pause;
        const char* resume;
    };
    for (const Case& c : {Case{"back", "click ButtonResume"},
                          Case{"background", "foreground\nclick ButtonResume"}}) {
        SCOPED_TRACE(c.pause);
        Open(1);
        Game& game = TheGame();
        ASSERT_EQ(Play(std::string(c.pause) + "\nframes 2\n"), 0);
        EXPECT_TRUE(game.isPaused);
        EXPECT_EQ(game.extraRoom, Rooms::pause);
        // Read after the two frames that follow the pause, so air used before it took hold does
        // not count. The later comparison is exact: not even one frame of breathing may slip
        // through.
        const float air = game.currentOxygen;
        // Both cases get the foreground command, so it must leave the pause standing whether the
        // app was sent to the background or merely paused by the back key.
        ASSERT_EQ(Play("wait 3\nforeground\nframes 2\n"), 0);
        EXPECT_EQ(game.currentOxygen, air);
        EXPECT_TRUE(game.isPaused) << "coming back shows the pause screen, not the night";
        ASSERT_EQ(Play(std::string(c.resume) + "\nwait 1\n"), 0);
        EXPECT_FALSE(game.isPaused);
        EXPECT_LT(game.currentOxygen, air);
    }
}

TEST_F(NightFlowTest, HelpIsReadFromThePauseScreenAndLeadsBackToIt) {
    Open(1);
    Game& game = TheGame();
    // The refusal is the expected result here, so the night must still be running when the next
    // script presses pause.
    EXPECT_EQ(Play("click ButtonHelp\n"), 2) << "no help over a running night";
    ASSERT_EQ(Play("click ButtonPause\nframes 1\nclick ButtonHelp\nframes 1\n"), 0);
    EXPECT_EQ(game.extraRoom, Rooms::help);
    EXPECT_TRUE(game.isPaused);
    ASSERT_EQ(Play("click ButtonBackHelp\nframes 1\n"), 0);
    // The extra room goes from pause to help, back to pause and then to none, while isPaused stays
    // true until the resume.
    EXPECT_EQ(game.extraRoom, Rooms::pause);
    EXPECT_TRUE(game.isPaused);
    ASSERT_EQ(Play("click ButtonResume\nframes 1\n"), 0);
    EXPECT_EQ(game.extraRoom, Rooms::none);
    EXPECT_FALSE(game.isPaused);
}

TEST_F(NightFlowTest, TheCameraRestsInATunnelOnNarrowAndWideScreens) {
    struct Case {
        const char* name;
        glm::ivec2 size;
        bool pulledBack;
    };
    for (const Case& c : {Case{"4:3", {1024, 768}, true}, Case{"21:9", {2520, 1080}, false}}) {
        SCOPED_TRACE(c.name);
        Open(1, DeviceType::Phone, c.size);
        ASSERT_EQ(Play("tapobject 2\nwait 4\n"), 0);
        const CameraTransitions& mover = *TheGame().cameraTransitions;
        EXPECT_EQ(mover.GetTargetRoom(), Rooms::tunnel2);
        // Compared as two booleans, so the wide case also fails if the camera is pulled back. The
        // shapes lie either side of the usual 1280 by 720, about 1.78 wide to 1 high: 1024 by 768
        // is 1.33 and 2520 by 1080 is 2.33.
        EXPECT_EQ(mover.resolutionOffsetTunnel.z > 0.0f, c.pulledBack);
        EXPECT_LT(CameraMiss(), 0.05f);
    }
}

TEST_F(NightFlowTest, TheNightsLabelsShowTheirTextsNotTheirTerms) {
    Open(1);
    const auto labels = app->GetEngine().scene.FindObjectsOfType<LocalizedText>();
    ASSERT_FALSE(labels.empty());
    for (const LocalizedText* label : labels) {
        // The label and the text it fills must sit on the same object.
        const Text* text = label->GetGameObject().GetComponent<Text>();
        ASSERT_NE(text, nullptr) << label->Term();
        EXPECT_NE(text->text, label->Term()) << "the term is not among the game's texts";
        EXPECT_FALSE(text->text.empty()) << label->Term();
    }
}

TEST_F(NightFlowTest, HoldNamesAButtonOrAnObjectAndSaysWhenThereIsNeither) {
    Open(1);
    struct Case {
        const char* script;
        const char* error;
    };
    // The two cases fail for different reasons, a name that is not found and an object outside the
    // hub's view, yet both give 2, so only the message tells them apart.
    for (const Case& c :
         {Case{"hold NoSuchThing 1\n", "no active button or object named \"NoSuchThing\""},
          Case{"hold VentEngine 1\n", "object \"VentEngine\" is off screen"}}) {
        SCOPED_TRACE(c.script);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Play(c.script), 2);
        // Fetching the captured text also ends the capture, so it can be done once per case and
        // each pass starts its own.
        EXPECT_NE(::testing::internal::GetCapturedStderr().find(c.error), std::string::npos);
    }
}

}  // namespace
}  // namespace gk
