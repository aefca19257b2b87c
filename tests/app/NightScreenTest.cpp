// The night the game builds, met through its screen on every shape of screen: every control takes
// a touch at its centre (also once its hint has faded), every control and gauge lies on the
// screen, every gauge shows what its value gives, every warning the night switches on is drawn,
// the fans spin about their axles. Rooms are reached as a player reaches them: by touching.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/machinery/FanMachine.h"
#include "game/night/CameraTransitions.h"
#include "game/night/Game.h"
#include "game/threats/Torch.h"
#include "tests/app/AppFixture.h"
#include "tests/app/ScreenProbe.h"

namespace gk {
namespace {

class NightScreen : public test::AppTest {
protected:
    // `--night N --seed 7` on a screen of that size, the intro played out and the hub open.
    void Open(int night, glm::ivec2 size) {
        Options options;
        options.night = night;
        options.seed = 7;
        options.size = size;
        HeadlessOptions headless;
        headless.screenSize = size;
        OpenApp(options, headless);
        ASSERT_EQ(Play("wait 5\n"), 0);
        ASSERT_NE(Game::Instance(), nullptr);
        ASSERT_EQ(TheGame().currentRoom, Rooms::tunnels);
    }
    static Game& TheGame() { return *Game::Instance(); }
    static Torch& TorchOf(int id) { return *static_cast<Torch*>(TheGame().TorchOf(id)); }
    test::ScreenProbe Probe() { return test::ScreenProbe(app->GetEngine()); }

    // From the hub, the way a player goes there: a tunnel by its mouth, the rest by its control.
    void GoTo(Rooms room) {
        std::string script;
        if (IsTunnelRoom(room)) script = "tapobject " + std::to_string(static_cast<int>(room));
        if (room == Rooms::vent) script = "click ButtonVentRoom";
        if (room == Rooms::dig) script = "click ButtonDigRoom";
        if (room != Rooms::tunnels) {
            ASSERT_EQ(Play(script + "\nwait 2\n"), 0);
        }
        ASSERT_EQ(TheGame().currentRoom, room);
        ASSERT_FALSE(TheGame().isOnTransition);
    }
    void BackToHub() {
        ASSERT_EQ(Play("click ButtonTunnelsRoom\nwait 2\n"), 0);
        ASSERT_EQ(TheGame().currentRoom, Rooms::tunnels);
    }
};

// Every shape a player's screen may have: 16:9, 4:3, 21:9 and a phone held upright.
class EveryScreenShape : public NightScreen, public ::testing::WithParamInterface<glm::ivec2> {};

std::string ShapeName(const ::testing::TestParamInfo<glm::ivec2>& info) {
    return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
}

INSTANTIATE_TEST_SUITE_P(Shapes, EveryScreenShape,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(1024, 768),
                                           glm::ivec2(1680, 720), glm::ivec2(720, 1280)),
                         ShapeName);

constexpr float kMargin = 8.0f;

TEST_P(EveryScreenShape, EveryControlAndGaugeLiesOnTheScreenAndTakesATouchAtItsCentre) {
    Open(1, GetParam());
    for (Rooms room : {Rooms::tunnels, Rooms::tunnel1, Rooms::tunnel2, Rooms::tunnel3,
                       Rooms::tunnel4, Rooms::vent, Rooms::dig}) {
        SCOPED_TRACE(std::string(RoomName(room)));
        GoTo(room);
        test::ScreenProbe probe = Probe();
        const auto buttons = probe.DrawnButtons();
        EXPECT_GE(buttons.size(), room == Rooms::tunnels ? 3u : 2u);
        for (const Button* button : buttons) {
            const Rect rect = test::ScreenProbe::ScreenRectOf(*button);
            const std::string name = button->GetGameObject().name;
            EXPECT_TRUE(probe.Inside(rect, kMargin)) << name << " runs off the screen";
            EXPECT_EQ(probe.ButtonReached(rect.Center()), button)
                << name << " does not take a touch at its centre";
        }
        // Gauges and warnings of the interface: wholly on the screen.
        for (const DrawEntry& entry : probe.Drawn()) {
            const std::string name = entry.graphic->GetGameObject().name;
            if (name.find("Segment") == std::string::npos &&
                name.find("Warning") == std::string::npos)
                continue;
            EXPECT_TRUE(probe.Inside(entry.rect, kMargin)) << name << " runs off the screen";
        }
        // The air gauge the camera carries: both its ends on the screen, in front of the camera.
        const auto& air = TheGame().oxygenSegments;
        for (const Handle<SceneObject>& end : {air.front(), air.back()}) {
            const glm::vec3 at = probe.OnScreen(end->GetTransform().Position());
            EXPECT_GT(at.z, 0.0f);
            EXPECT_TRUE(probe.Inside({at.x, at.y, 0, 0}, kMargin))
                << "the air gauge at " << at.x << "," << at.y;
        }
        if (room != Rooms::tunnels) BackToHub();
    }
}

TEST_P(EveryScreenShape, EveryTunnelMouthOfTheHubCanBeTouched) {
    Open(1, GetParam());
    for (int id = 1; id <= 4; ++id) {
        SCOPED_TRACE("tunnel " + std::to_string(id));
        const Transform* mouth =
            TheGame().tunnelButtonColliders->GetTransform().Find(std::to_string(id));
        ASSERT_NE(mouth, nullptr);
        const glm::vec3 at = Probe().OnScreen(mouth->Position());
        ASSERT_GT(at.z, 0.0f);
        EXPECT_TRUE(Probe().Inside({at.x, at.y, 0, 0}, kMargin)) << at.x << "," << at.y;
        EXPECT_EQ(Probe().TouchReaches(glm::vec2(at)), nullptr) << "the interface covers the mouth";
        GoTo(static_cast<Rooms>(id));
        BackToHub();
    }
}

TEST_F(NightScreen, TheAddFuelAndScareControlsTakeTouchesAfterTheirHintsFade) {
    Open(1, {1280, 720});
    GoTo(Rooms::tunnel2);
    Game& game = TheGame();
    const Handle<UiImage> fuelHint = game.buttonAddFuelImages.front();
    ASSERT_TRUE(fuelHint && fuelHint->IsEnabled()) << "a new torch shows its hint";
    // A full torch on the first night: the press uses the hint up and it fades.
    ASSERT_EQ(Play("hold ButtonAddFuel 0.5\nwait 1\n"), 0);
    EXPECT_TRUE(game.tapFuelHintShowed[1]);
    EXPECT_FALSE(fuelHint->IsEnabled());
    // The control pours on as before.
    Torch& torch = TorchOf(2);
    torch.fuel = 50.0f;
    const float stock = game.currentFuel;
    ASSERT_EQ(Play("hold ButtonAddFuel 1\n"), 0);
    EXPECT_LT(game.currentFuel, stock);
    EXPECT_GT(torch.GetFuel(), 50.0f);

    const Handle<UiImage> scareHint = game.buttonScareImages.front();
    ASSERT_TRUE(scareHint && scareHint->IsEnabled());
    ASSERT_EQ(Play("click ButtonScare\nwait 1.5\nclick ButtonScare\nwait 1.5\n"), 0);
    EXPECT_FALSE(scareHint->IsEnabled()) << "the second press fades the scare hint";
    ASSERT_EQ(Play("click ButtonScare\nframes 1\n"), 0);
    EXPECT_TRUE(game.hands->ActiveSelf()) << "the third press still makes the gesture";
    EXPECT_EQ(game.tapScareHintShowState, 3);
}

TEST_F(NightScreen, EveryGaugeShowsTheSegmentsItsValueGives) {
    Open(1, {1280, 720});
    Game& game = TheGame();
    auto lit = [](const auto& segments, auto isLit) {
        int count = 0;
        for (const auto& segment : segments) count += isLit(*segment) ? 1 : 0;
        return count;
    };
    auto expected = [](float value, float most, int n) {
        int count = 0;
        for (int i = 0; i < n; ++i) count += static_cast<float>(i) * most / n < value ? 1 : 0;
        return count;
    };
    // The air, in the hub: the gauge rides with the camera everywhere and follows the air.
    game.currentOxygen = 21.0f;
    ASSERT_EQ(Play("wait 1\n"), 0);
    const int airN = static_cast<int>(game.oxygenSegments.size());
    EXPECT_EQ(lit(game.oxygenSegments, [](const SceneObject& s) { return s.ActiveSelf(); }),
              expected(game.currentOxygen, game.oxygenCapacity, airN));
    game.currentOxygen = 100.0f;
    ASSERT_EQ(Play("wait 2\n"), 0);
    const Color tint = game.oxygenSegmentMaterial->GetColor("_Color");
    EXPECT_NEAR(tint.g, 2.0f, 1e-3f) << "at rest the gauge is its own colour, not tinted red";
    EXPECT_NEAR(tint.b, 2.0f, 1e-3f);

    // The fuel stock and the torch's bar, poured from in a tunnel.
    GoTo(Rooms::tunnel3);
    TorchOf(3).fuel = 10.0f;
    game.currentFuel = 430.0f;
    ASSERT_EQ(Play("hold ButtonAddFuel 2\nwait 1\n"), 0);
    auto bright = [](const UiImage& s) { return s.color.a > 0.5f; };
    EXPECT_EQ(lit(game.fuelSegments, bright), expected(game.currentFuel, game.fuelAmount,
                                                       static_cast<int>(game.fuelSegments.size())));
    Torch& torch = TorchOf(3);
    const int barN = static_cast<int>(torch.fuelSegments.size());
    int barLit = 0;
    for (int i = 0; i < barN; ++i)
        barLit += torch.fuel > static_cast<float>(i) * torch.fuelCapacity / barN ? 1 : 0;
    EXPECT_EQ(lit(torch.fuelSegments, bright), barLit);
    BackToHub();

    // The battery and the fans, cranked in the vent room.
    GoTo(Rooms::vent);
    ASSERT_EQ(Play("hold VentStartCollider 1.5\n"), 0);
    const int powerN = static_cast<int>(game.powerSegments.size());
    int powerLit = 0;
    for (int i = 0; i < powerN; ++i)
        powerLit += game.currentPower > static_cast<float>(i) * game.powerCapacity / powerN;
    EXPECT_EQ(lit(game.powerSegments, [](const SceneObject& s) { return s.ActiveSelf(); }),
              powerLit);
    const FanMachine& fans = *static_cast<FanMachine*>(game.fanMachine.Get());
    const int fanN = static_cast<int>(fans.powerSegments.size());
    int fanLit = 0;
    for (int i = 0; i < fanN; ++i)
        fanLit += game.currentFanPower > static_cast<float>(i) * game.powerFanMax / fanN;
    EXPECT_GT(fanLit, 0);
    EXPECT_EQ(lit(fans.powerSegments, [](const UiImage& s) { return s.IsEnabled(); }), fanLit);
}

TEST_F(NightScreen, EveryWarningTheNightSwitchesOnIsDrawn) {
    Open(1, {1280, 720});
    Game& game = TheGame();
    test::ScreenProbe probe = Probe();
    auto drawn = [&](const std::vector<Handle<UiImage>>& images) {
        for (const Handle<UiImage>& image : images) {
            if (!probe.IsDrawn(*image)) return false;
        }
        return !images.empty();
    };
    // The dig reminder: the dig face not visited in the first 15 seconds.
    ASSERT_EQ(Play("wait 11\n"), 0);
    EXPECT_TRUE(game.digYellowWarningActive);
    EXPECT_TRUE(drawn(game.digYellowWarning));
    // The air low, then nearly gone.
    game.currentOxygen = 40.0f;
    ASSERT_EQ(Play("frames 2\n"), 0);
    EXPECT_TRUE(drawn(game.ventYellowWarning));
    EXPECT_FALSE(drawn(game.ventRedWarning));
    game.currentOxygen = 20.0f;
    ASSERT_EQ(Play("frames 2\n"), 0);
    EXPECT_TRUE(drawn(game.ventRedWarning));
    EXPECT_FALSE(drawn(game.ventYellowWarning));
    // A torch out: its marker over its mouth in the hub.
    TorchOf(2).fuel = 0.0f;
    TorchOf(2).targetFuel = 0.0f;
    ASSERT_EQ(Play("frames 2\n"), 0);
    const Handle<SceneObject>& marker = game.tunnelYellowWarnings[1];
    ASSERT_TRUE(marker->ActiveSelf());
    EXPECT_TRUE(probe.IsDrawn(*marker->GetComponent<UiImage>()));
    // At the dig face, the back control warns of the trouble behind: red for the air.
    GoTo(Rooms::dig);
    EXPECT_TRUE(probe.IsDrawn(*game.digBackWarnings[1]));
    // The warnings are told apart by their signs, not their colours alone.
    EXPECT_NE(game.ventYellowWarning[0]->sprite, game.ventRedWarning[0]->sprite);
    EXPECT_NE(game.digYellowWarning[0]->sprite, game.digRedWarning[0]->sprite);
    EXPECT_NE(game.digBackWarnings[0]->sprite, game.digBackWarnings[1]->sprite);
    EXPECT_NE(marker->GetComponent<UiImage>()->sprite, game.ventYellowWarning[0]->sprite);
}

TEST_F(NightScreen, TheDigHintShowsWhenTheDigFaceOpens) {
    Open(1, {1280, 720});
    GoTo(Rooms::dig);
    const Game& game = TheGame();
    ASSERT_TRUE(game.digHint);
    EXPECT_FLOAT_EQ(game.digHint->alpha, 1.0f);
    const Text* caption = game.digHint->GetGameObject().GetComponentInChildren<Text>();
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(Probe().IsDrawn(*caption));
}

TEST_F(NightScreen, TheFansSpinAboutTheirAxles) {
    Open(1, {1280, 720});
    GoTo(Rooms::vent);
    const FanMachine& fans = *static_cast<FanMachine*>(TheGame().fanMachine.Get());
    const glm::vec3 axle = fans.fan1->Up();
    const glm::vec3 blade = fans.fan1->Right();
    ASSERT_EQ(Play("hold VentStartCollider 1\nwait 1\n"), 0);
    EXPECT_GT(glm::dot(fans.fan1->Up(), axle), 0.9999f) << "the axle keeps its direction";
    EXPECT_LT(glm::dot(fans.fan1->Right(), blade), 0.99f) << "the blades turned";
    // The axle runs down the shaft, not across the room.
    EXPECT_GT(std::abs(axle.z), 0.99f);
}

TEST_F(NightScreen, ABurntOutTorchLeavesNoFlameAtItsHead) {
    Open(1, {1280, 720});
    Torch& torch = TorchOf(1);
    ASSERT_TRUE(torch.myFlameCore->ActiveSelf());
    torch.fuel = 0.0f;
    torch.targetFuel = 0.0f;
    ASSERT_EQ(Play("frames 2\n"), 0);
    EXPECT_FALSE(torch.myFlameCore->ActiveSelf());
    torch.AddFuel(30.0f);
    ASSERT_EQ(Play("frames 30\n"), 0);
    EXPECT_TRUE(torch.myFlameCore->ActiveSelf());
}

TEST_F(NightScreen, HelpHidesThePauseScreenAndItsControls) {
    Open(1, {1280, 720});
    ASSERT_EQ(Play("click ButtonPause\nclick ButtonHelp\n"), 0);
    ASSERT_EQ(TheGame().extraRoom, Rooms::help);
    // Under help the pause screen's controls are covered: a touch there does not reach them.
    const Button* resume = app->GetUi().FindButton("ButtonResume");
    ASSERT_NE(resume, nullptr);
    EXPECT_NE(Probe().ButtonReached(test::ScreenProbe::ScreenRectOf(*resume).Center()), resume);
    EXPECT_FLOAT_EQ(TheGame().helpGUI->GetGameObject().GetComponent<UiImage>()->color.a, 1.0f);
    EXPECT_EQ(Play("click ButtonResume\n"), 2) << "a script cannot press through help either";
    ASSERT_EQ(Play("click ButtonBackHelp\nclick ButtonResume\n"), 0);
    EXPECT_FALSE(TheGame().isPaused);
}

TEST_F(NightScreen, TheAirGaugeIsDrawnOverTheMineSoNoWallCutsIt) {
    Open(1, {1280, 720});
    for (const Handle<SceneObject>& segment : TheGame().oxygenSegments)
        EXPECT_EQ(segment->GetComponent<MeshRenderer>()->layer, DrawLayer::OverWorld);
}

TEST_F(NightScreen, TheWalkOutOfABlownOpenTunnelEndsOneStepBeyondItsLastPoint) {
    Open(1, {1280, 720});
    CameraTransitions& mover = *TheGame().cameraTransitions;
    const Transform& last = *mover.digExplodedPoints.back();
    const glm::vec3 expected = last.Position() + last.Forward() * CameraTransitions::kDigPointStep;
    mover.SetEndDigPoints();
    mover.GoToTarget(Rooms::dig, false);
    for (int frame = 0; frame < 3000 && mover.IsInTransition(); ++frame)
        app->GetEngine().RunFrame();
    ASSERT_FALSE(mover.IsInTransition());
    const glm::vec3 rest =
        Camera::Main(app->GetEngine())->GetTransform().Position() + mover.resolutionOffsetCurrent;
    EXPECT_LT(glm::distance(rest, expected), 0.02f)
        << rest.x << "," << rest.y << "," << rest.z << " against " << expected.x << ","
        << expected.y << "," << expected.z;
}

}  // namespace
}  // namespace gk
