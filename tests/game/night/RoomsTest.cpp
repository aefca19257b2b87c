// Rooms, taps, the back key and the pause and help screens.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "tests/game/night/NightFixture.h"

namespace gk::test {
namespace {

// Each test begins in the hub with the opening transition already over, so its first tap or room
// button is accepted.
class RoomsTest : public NightTest {
protected:
    std::unique_ptr<PhysicsWorld> physics;
    Camera* camera = nullptr;
    CanvasGroup *hub = nullptr, *tunnel = nullptr, *vent = nullptr, *pause = nullptr,
                *help = nullptr;
    SceneObject* entrances = nullptr;
    SceneObject* ventButton = nullptr;
    SceneObject* startButton = nullptr;

    // SetUp reads this after construction is complete, so an override in a derived fixture takes
    // effect. A call from the constructor would get this version instead.
    [[nodiscard]] virtual DeviceType Device() const { return DeviceType::Phone; }

    void TearDown() override {
        physics.reset();  // the world goes before its engine
        NightTest::TearDown();
    }

    // Replaces the base SetUp instead of calling it, since the device comes from Device() and the
    // physics world needs the engine to exist before the colliders are added.
    void SetUp() override {
        MakeEngine({1280, 720}, Device());
        physics = std::make_unique<PhysicsWorld>(*engine);
        BuildNight([this](Game& g) {
            SceneObject& eye = engine->CreateObject("Main Camera");
            eye.tag = "MainCamera";
            camera = &eye.AddComponent<Camera>();
            // The four entrances in a row in front of the camera, the vent button in the middle.
            entrances = &engine->CreateObject("TunnelButtons");
            // Entrance n stands at x = 2n - 5, which gives -3, -1, 1 and 3, all at depth 10. Its
            // name is the bare digit, which ScreenOf later uses to find it in the scene.
            for (int id = 1; id <= 4; ++id) {
                SceneObject& entrance =
                    engine->CreateObject(std::to_string(id), &entrances->GetTransform());
                entrance.layer = SceneObject::kTappableLayer;
                entrance.GetTransform().SetPosition(
                    {-3.0f + 2.0f * static_cast<float>(id - 1), 0, 10});
                entrance.AddComponent<BoxCollider>();
            }
            ventButton = &engine->CreateObject("VentButtons");
            SceneObject& start = engine->CreateObject("StartButton", &ventButton->GetTransform());
            start.layer = SceneObject::kTappableLayer;
            start.GetTransform().SetPosition({0, 0, 10});
            // The box reaches from x = -1.5 to 1.5 at the entrances' own depth, so it overlaps the
            // centres of entrances 2 and 3. Taps stay unambiguous only because the entrances and
            // the vent button are not active together.
            start.AddComponent<BoxCollider>().size = {3, 3, 1};
            g.tunnelButtonColliders = entrances;
            g.ventButtonColliders = ventButton;
            g.ventStartButton = &start.GetTransform();
            startButton = &start;
            hub = &Group("HubControls");
            tunnel = &Group("TunnelControls");
            vent = &Group("VentControls");
            pause = &Group("PauseScreen");
            help = &Group("HelpScreen");
            g.tunnelsRoomGUI = hub;
            g.tunnelRoomGUI = tunnel;
            g.ventRoomGUI = vent;
            g.pauseGUI = pause;
            g.helpGUI = help;
        });
        Frames(1);
        game->StartGame();
        // 21 frames outlast the opening transition. The check after it is fatal, so a test body
        // never runs with its input still blocked.
        Seconds(0.7f);
        ASSERT_FALSE(game->isOnTransition);
    }

    // Projects the object's current position and drops the depth. Any name other than StartButton
    // must exist in the scene, as the result of the search is used directly.
    glm::vec2 ScreenOf(const std::string& name) {
        SceneObject* object = name == "StartButton" ? startButton : engine->scene.Find(name);
        const glm::vec3 point = camera->WorldToScreenPoint(object->GetTransform().Position());
        return {point.x, point.y};
    }
    // Only queues the two events. Nothing reacts until the test runs a frame, and the same holds
    // for Back.
    void Tap(glm::vec2 at) {
        engine->input.Enqueue({InputEventType::TouchDown, at, 0});
        engine->input.Enqueue({InputEventType::TouchUp, at, 0});
    }
    void Back() {
        engine->input.Enqueue({InputEventType::BackDown, {}, 0});
        engine->input.Enqueue({InputEventType::BackUp, {}, 0});
    }
};

TEST_F(RoomsTest, TheNightOpensOnTheHubWithItsEntrancesTappable) {
    EXPECT_TRUE(game->isGame);
    EXPECT_EQ(game->currentRoom, Rooms::tunnels);
    EXPECT_TRUE(entrances->ActiveSelf());
    EXPECT_FALSE(ventButton->ActiveSelf());
    EXPECT_TRUE(hub->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(hub->alpha, 1.0f);
}

struct EntranceCase {
    const char* entrance;
    Rooms room;
};

class EntranceTest : public RoomsTest, public ::testing::WithParamInterface<EntranceCase> {};

TEST_P(EntranceTest, TappingAnEntranceOpensItsTunnelAndDarkensTheOtherTorches) {
    const EntranceCase& c = GetParam();
    Tap(ScreenOf(c.entrance));
    Frames(1);
    EXPECT_EQ(game->currentRoom, c.room);
    EXPECT_TRUE(game->isOnTransition);
    // Six frames after the tap's own frame make 7, about 0.23 s, just short of the moment the
    // torches change. The next wait adds 12 and ends at about 0.63 s, when the whole transition is
    // over.
    Seconds(0.2f);
    for (Torch* torch : torches) EXPECT_TRUE(Lit(*torch));  // not yet: 0.25 s after the tap
    Seconds(0.4f);
    EXPECT_FALSE(game->isOnTransition);
    for (Torch* torch : torches) {
        // Compares a torch id with the room's enum value, so it relies on tunnel1 to tunnel4
        // having the same numbers as their torches.
        EXPECT_EQ(Lit(*torch), torch->MyID() == static_cast<int>(c.room)) << torch->MyID();
        EXPECT_EQ(torch->isActive, torch->MyID() == static_cast<int>(c.room)) << torch->MyID();
    }
    EXPECT_FALSE(entrances->ActiveSelf());
    EXPECT_FALSE(hub->GetGameObject().ActiveSelf());
    EXPECT_TRUE(tunnel->GetGameObject().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Table, EntranceTest,
                         ::testing::Values(EntranceCase{"1", Rooms::tunnel1},
                                           EntranceCase{"2", Rooms::tunnel2},
                                           EntranceCase{"3", Rooms::tunnel3},
                                           EntranceCase{"4", Rooms::tunnel4}));

// No frame runs between the two calls. The first one has already begun a transition, so the second
// is refused outright: lastRoom still names the hub, not tunnel 2.
TEST_F(RoomsTest, ASecondRoomButtonInTheSameFrameIsIgnored) {
    game->OnClickButtonTunnel2();
    game->OnClickButtonVentRoom();
    EXPECT_EQ(game->currentRoom, Rooms::tunnel2);
    EXPECT_EQ(game->lastRoom, Rooms::tunnels);
}

TEST_F(RoomsTest, GoingToTheVentPutsEveryTorchOutAfterAFifthOfASecond) {
    game->OnClickButtonVentRoom();
    // The checks fall at 3 frames (0.1 s) and 9 frames (0.3 s), on either side of the change at
    // 0.2 s. The last wait brings the total to 18 frames, by which time the vent's button is
    // active.
    Seconds(0.1f);
    for (Torch* torch : torches) EXPECT_TRUE(Lit(*torch));
    Seconds(0.2f);
    for (Torch* torch : torches) EXPECT_FALSE(Lit(*torch));
    Seconds(0.3f);
    EXPECT_TRUE(ventButton->ActiveSelf());
}

TEST_F(RoomsTest, TheBackKeyReturnsToTheHubFromAnyRoomAndPausesInTheHub) {
    for (Rooms room : {Rooms::tunnel3, Rooms::vent}) {
        if (room == Rooms::vent)
            game->OnClickButtonVentRoom();
        else
            game->OnClickButtonTunnel3();
        // The transition has to finish before the back key is sent, because a room change is
        // refused while another is under way. The same wait after the return lets the torches that
        // were put out burn again.
        Seconds(0.7f);
        Back();
        Frames(1);
        EXPECT_EQ(game->currentRoom, Rooms::tunnels) << RoomName(room);
        Seconds(0.7f);
        for (Torch* torch : torches) EXPECT_TRUE(Lit(*torch));
    }
    // The loop leaves the player in the hub, where the same key pauses instead of changing room.
    Back();
    Frames(1);
    EXPECT_TRUE(game->isPaused);
    EXPECT_EQ(game->extraRoom, Rooms::pause);
    EXPECT_FLOAT_EQ(engine->time.TimeScale(), 0.0f);
    EXPECT_TRUE(pause->GetGameObject().ActiveSelf());
    EXPECT_FALSE(hub->GetGameObject().ActiveSelf());
}

TEST_F(RoomsTest, HoldingTheStartButtonCranksAndLeavingTheVentReleasesItAndReturnsTheStartDrain) {
    game->OnClickButtonVentRoom();
    Seconds(0.7f);
    // Only the press is queued, so the finger stays down through the ten frames and the room
    // change that follows.
    engine->input.Enqueue({InputEventType::TouchDown, ScreenOf("StartButton"), 0});
    Frames(10);
    EXPECT_TRUE(game->isEngineRunning);
    EXPECT_LT(game->currentPower, 50.0f);
    EXPECT_LT(startButton->GetTransform().Position().z, 10.0f);  // pushed in
    // The finger has not been lifted yet, so the room change alone must release the engine. The
    // lift queued further down arrives when the player is already back in the hub.
    game->OnClickButtonTunnelsRoom();
    EXPECT_FALSE(game->isStartingEngine);
    EXPECT_FALSE(game->isEngineRunning);
    Frames(1);
    EXPECT_GT(game->currentPower, 50.0f);  // the start's 50 came back
    engine->input.Enqueue({InputEventType::TouchUp, ScreenOf("StartButton"), 0});
    // The button travels back over several frames, so 45 are allowed before its depth is compared
    // with the starting 10.
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(startButton->GetTransform().Position().z, 10.0f);
}

TEST_F(RoomsTest, LiftingTheLastFingerInTheVentReleasesTheEngine) {
    game->OnClickButtonVentRoom();
    Seconds(0.7f);
    // Press and lift are both queued before the first frame, yet the start is still visible after
    // it. The lift shows within the next two frames and also brings the drain increment back to
    // zero.
    Tap(ScreenOf("StartButton"));
    Frames(1);
    EXPECT_TRUE(game->isStartingEngine);
    Frames(2);
    EXPECT_FALSE(game->isStartingEngine);
    EXPECT_FLOAT_EQ(game->currentPowerDrainIncrement, 0.0f);
}

TEST_F(RoomsTest, LeavingATunnelWhileAddingFuelStopsTheFlow) {
    game->OnClickButtonTunnel1();
    Seconds(0.7f);
    // No matching release is ever sent, so leaving the tunnel is the only thing that can stop the
    // flow.
    game->OnPressAddTorchFuel();
    Frames(3);
    EXPECT_TRUE(game->isAddingFuel);
    game->OnClickButtonTunnelsRoom();
    EXPECT_FALSE(game->isAddingFuel);
    // Read after the flow has stopped. Five more frames must leave the stock exactly as it was,
    // since any fuel still flowing would lower it.
    const float stock = game->currentFuel;
    Frames(5);
    EXPECT_FLOAT_EQ(game->currentFuel, stock);
}

TEST_F(RoomsTest, PauseFreezesTimeAndTheCameraAndResumeRestoresThem) {
    game->OnClickButtonVentRoom();
    // One frame is enough to be inside the room change, so the pause catches it half done and the
    // test can see it wait and then finish.
    Frames(1);
    game->OnClickButtonPause();
    const float time = engine->time.GameTime();
    const float oxygen = game->currentOxygen;
    // Thirty frames would be a full second of play, longer than a room change takes, but at time
    // scale zero neither the clock nor the oxygen moves.
    Frames(30);
    EXPECT_FLOAT_EQ(engine->time.GameTime(), time);
    EXPECT_FLOAT_EQ(game->currentOxygen, oxygen);
    EXPECT_TRUE(game->isOnTransition);  // the room change waits in scaled time
    // Help takes the place of pause in extraRoom, and going back restores it. The game stays
    // paused throughout, until Resume.
    game->OnClickButtonHelp();
    EXPECT_EQ(game->extraRoom, Rooms::help);
    EXPECT_TRUE(help->GetGameObject().ActiveSelf());
    game->OnClickButtonBackHelp();
    EXPECT_EQ(game->extraRoom, Rooms::pause);
    EXPECT_FALSE(help->GetGameObject().ActiveSelf());
    game->OnClickButtonResume();
    EXPECT_FALSE(game->isPaused);
    EXPECT_FLOAT_EQ(engine->time.TimeScale(), 1.0f);
    EXPECT_FALSE(pause->GetGameObject().ActiveSelf());
    Seconds(0.7f);
    EXPECT_FALSE(game->isOnTransition);
    EXPECT_LT(game->currentOxygen, oxygen);
}

TEST_F(RoomsTest, SendingTheAppToTheBackgroundPausesTheNightButNotTheEndScreens) {
    engine->SendApplicationPause(true);
    Frames(1);
    EXPECT_TRUE(game->isPaused);
    game->OnClickButtonResume();
    // Set after resuming, so the second trip to the background differs from the first only in
    // isEnd, and that alone must keep the pause away.
    game->isEnd = true;
    engine->SendApplicationPause(true);
    Frames(1);
    EXPECT_FALSE(game->isPaused);
}

TEST_F(RoomsTest, PausingSilencesTheMixAndResumingPlaysTheSameSourcesOn) {
    auto mixer = std::make_shared<AudioMixer>();
    game->audioMixer = mixer;
    game->OnClickButtonPause();
    float volume = 0;
    ASSERT_TRUE(mixer->GetFloat("volume", volume));
    EXPECT_FLOAT_EQ(volume, AudioMixer::kSilentDecibels);
    game->OnClickButtonResume();
    ASSERT_TRUE(mixer->GetFloat("volume", volume));
    EXPECT_FLOAT_EQ(volume, 0.0f);
    // The sources stopped by the pause are held in this list, and resuming must empty it, or they
    // would still count as held at the next pause.
    EXPECT_TRUE(game->heldSounds.IsEmpty());
}

TEST_F(RoomsTest, ACrossFadeWithoutDurationCompletesWithinTheCall) {
    CanvasGroup& group = Group("Panel");
    game->CrossFadeAlphaCanvasGroup(&group, 0, 1, 0, true, false, true);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    EXPECT_FALSE(group.GetGameObject().ActiveSelf());  // activated, then deactivated at the end
    game->CrossFadeAlphaCanvasGroup(&group, 1, 0, 0.5f, true, true, false);
    EXPECT_TRUE(group.GetGameObject().ActiveSelf());
    // The half-second fade takes 15 frames, so after 8 the alpha is 1 - 8/15, about 0.467. Eight
    // more frames make 16, one past the end, and the alpha must stop at exactly 0 without
    // overshooting.
    Frames(8);
    EXPECT_NEAR(group.alpha, 1 - 8 / 15.0f, 1e-4f);
    Frames(8);
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);
}

// Runs the same set-up as a desktop and sends mouse events in place of touches.
class MouseRoomsTest : public RoomsTest {
protected:
    [[nodiscard]] DeviceType Device() const override { return DeviceType::Desktop; }
    void Click(glm::vec2 at) {
        engine->input.Enqueue({InputEventType::MouseDown, at, 0});
        engine->input.Enqueue({InputEventType::MouseUp, at, 0});
    }
};

TEST_F(MouseRoomsTest, ADesktopOpensTunnelsAndCranksWithTheMouse) {
    EXPECT_TRUE(game->isMouse);
    Click(ScreenOf("4"));
    Frames(1);
    EXPECT_EQ(game->currentRoom, Rooms::tunnel4);
    Seconds(0.7f);
    game->OnClickButtonTunnelsRoom();
    Seconds(0.7f);
    game->OnClickButtonVentRoom();
    Seconds(0.7f);
    // Queued without its release, unlike Click, so the button stays held for the three frames the
    // crank is observed.
    engine->input.Enqueue({InputEventType::MouseDown, ScreenOf("StartButton"), 0});
    Frames(3);
    EXPECT_TRUE(game->isEngineRunning);
    engine->input.Enqueue({InputEventType::MouseUp, ScreenOf("StartButton"), 0});
    Frames(2);
    EXPECT_FALSE(game->isStartingEngine);
}

}  // namespace
}  // namespace gk::test
