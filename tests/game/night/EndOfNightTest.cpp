// The end of the night in the scene the game builds, through its real bomb: the blast judged by
// where the player stands and whether the bomb was set, the effect-only blast of a kill scare,
// the victory screen's numbers after each night and where continue leads, and every result
// recorded once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/AnimatorSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/content/Scenes.h"
#include "game/links/BlockControllerLink.h"
#include "game/links/BombControllerLink.h"
#include "game/threats/EyesController.h"
#include "tests/game/content/NightSceneParts.h"

namespace gk::test {
namespace {

// Plays the last minutes of a night in the full scene and checks the verdict, the saved counts and
// the scene that follows. Build prepares the preferences and the scene and starts the game;
// SetTheBomb then breaks the quota so that the bomb gets set. From there Explode(false) decides
// between escape and death, and CameraVictoryEnd, after an escape, records the win and leads to
// the victory screen. Game holds the end state and PlayerPreferences the counts, so tests compare
// both to catch a result recorded twice.
class EndOfNightTest : public ::testing::Test {
protected:
    EndOfNightTest() {
        // Where continue and quit lead, noted rather than built.
        engine->scenes.Register(1, "Menu", [](Engine&) {});
        engine->scenes.Register(2, "Night", [](Engine&) {});
    }
    // The resets follow the reverse of the declaration order, as the members' own destruction
    // would, but run inside the body so that the singleton lookup can be cleared after the engine
    // is gone. Without that last call the lookup would keep a pointer to a destroyed engine into
    // the next test.
    ~EndOfNightTest() override {
        parts.reset();
        particles.reset();
        animators.reset();
        physics.reset();
        renderer.reset();
        engine.reset();
        SingletonSearch::SetEngine(nullptr);
    }

    // The night (index 0..4) built and begun, the player in the hub.
    void Build(int night = 0) {
        CreateAppLifetimeObjects(*engine);
        prefs = PlayerPreferences::Instance();
        // The night has to be chosen before the scene parts are built, and the preferences exist
        // only once the app-lifetime objects do.
        prefs->SetCurrentNight(night);
        parts = std::make_unique<NightSceneParts>(*engine, content::NightSceneTuning{});
        parts->Named("Intro").SetActive(false);
        parts->Named("IntroHands").SetActive(false);
        // The intro and the eyes are switched off before any frame runs, so neither takes part in
        // the tests below.
        parts->Only<EyesController>().Deactivate();
        Frames(2);
        Game().StartGame();
        Seconds(2.0f);
    }
    gk::Game& Game() const { return parts->game; }
    BombControllerLink& Bomb() const { return *Game().bombController; }
    Transform& Camera() const { return *Game().mainCamera; }
    // The quota broken: the bomb goes to the face.
    void SetTheBomb() {
        BlockControllerLink& face = *Game().blockController;
        face.currentBlockProgress = face.targetBlockProgress;
        Game().DestroyedBlocks();
        Seconds(3.5f);
        ASSERT_TRUE(Bomb().isSet);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->RunFrame();
    }
    // Thirty frames count as a second. Adding 0.5 before the cast rounds to the nearest frame, so
    // a product a hair below a whole number does not lose one: 2 seconds become 60.5 and then 60.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 30.0f + 0.5f)); }

    std::unique_ptr<Engine> engine =
        std::make_unique<Engine>(std::make_unique<HeadlessPlatform>(HeadlessOptions{}));
    std::unique_ptr<Renderer> renderer = std::make_unique<Renderer>(*engine);
    std::unique_ptr<PhysicsWorld> physics = std::make_unique<PhysicsWorld>(*engine);
    std::unique_ptr<AnimatorSystem> animators = std::make_unique<AnimatorSystem>(*engine);
    std::unique_ptr<ParticleWorld> particles = std::make_unique<ParticleWorld>(*engine);
    std::unique_ptr<NightSceneParts> parts;
    PlayerPreferences* prefs = nullptr;
};

struct BlastCase {
    const char* name;
    bool bombSet;
    Rooms room;
    float distance;  // from the camera to the bomb, in kill distances
    bool escaped;
    EndReason reason;
};

// Distance matters only at the face with a set bomb, and the comparison is strict: 0.999 kills
// while exactly 1 escapes. In the hub or a tunnel even 0.1 escapes. A bomb that was not set loses
// the night at 2 kill distances as well as at 0.1.
const BlastCase kBlasts[] = {
    {"AtTheFaceJustInside", true, Rooms::dig, 0.999f, false, EndReason::bomb},
    {"AtTheFaceRightAtTheKillDistance", true, Rooms::dig, 1.0f, true, EndReason::escaped},
    {"AtTheFaceBeyondIt", true, Rooms::dig, 1.5f, true, EndReason::escaped},
    {"InTheHubCloseBy", true, Rooms::tunnels, 0.1f, true, EndReason::escaped},
    {"InATunnelCloseBy", true, Rooms::tunnel2, 0.1f, true, EndReason::escaped},
    {"InTheVentRoom", true, Rooms::vent, 0.5f, true, EndReason::escaped},
    {"NotSetInTheHub", false, Rooms::tunnels, 2.0f, false, EndReason::bombNotSet},
    {"NotSetAtTheFace", false, Rooms::dig, 0.1f, false, EndReason::bombNotSet},
};

class TheBlast : public EndOfNightTest, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(TheBlast, IsJudgedByWhereThePlayerStandsAndWhetherTheBombWasSet) {
    const BlastCase& blast = GetParam();
    Build();
    if (blast.bombSet) SetTheBomb();
    // The player where the case puts them, that far from the bomb.
    Game().currentRoom = blast.room;
    const glm::vec3 bomb = Bomb().GetTransform().Position();
    // The camera is placed first and the kill distance then recalculated from the measured gap, so
    // rounding in the position cannot tip a case. For 0.999 the gap divided by 0.999 is slightly
    // more than the gap, which keeps the player inside.
    Camera().SetPosition(bomb + glm::vec3(0.0f, 0.0f, -Bomb().bombKillDistance * blast.distance));
    // The kill distance as the night measures it, so that "at" is exactly at.
    Bomb().bombKillDistance = glm::length(Camera().Position() - bomb) / blast.distance;
    // The counts are noted beforehand and compared as differences. The bomb's death count rises
    // for both losing reasons, a blast too close and a bomb not set.
    const int deaths = prefs->DeathCountBomb(), wins = prefs->WinCount();
    Bomb().Explode(false);
    EXPECT_TRUE(Game().isEnd);
    EXPECT_EQ(Game().isWin, blast.escaped);
    EXPECT_EQ(Game().endReason, blast.reason);
    EXPECT_EQ(prefs->DeathCountBomb(), deaths + (blast.escaped ? 0 : 1));
    EXPECT_EQ(prefs->WinCount(), wins) << "a win counts when the walk out ends";
    Seconds(3.0f);
    if (blast.escaped) {
        EXPECT_TRUE(Game().escapeTorch->ActiveSelf());
        EXPECT_NEAR(glm::length(Game().tunnelExplodedTransform->Position()), 0.0f, 1e-4f);
        EXPECT_FALSE(Game().avalancheGround[0]->ActiveSelf()) << "no cave-in";
    } else {
        // Three seconds are enough for a lost night to empty the list of roof rocks and change the
        // room to gameover.
        EXPECT_TRUE(Game().avalancheBlocks.empty()) << "every rock of the roof came down";
        EXPECT_EQ(Game().currentRoom, Rooms::gameover);
    }
    // The blast again changes nothing.
    Game().BombExploded(false);
    EXPECT_EQ(prefs->DeathCountBomb(), deaths + (blast.escaped ? 0 : 1));
    EXPECT_EQ(Game().endReason, blast.reason);
}

INSTANTIATE_TEST_SUITE_P(End, TheBlast, ::testing::ValuesIn(kBlasts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndOfNightTest, AKillScaresEffectOnlyBlastBringsDownTheRoofButEndsNothing) {
    Build();
    Seconds(1.0f);
    const glm::vec3 before = Camera().Position();
    const int deaths = prefs->TotalDeaths();
    Bomb().Explode(true);
    // The true passed to Explode keeps the effects apart from the verdict: neither the end state
    // nor a death is recorded, though the roof still falls.
    EXPECT_FALSE(Game().isEnd);
    EXPECT_EQ(Game().endReason, EndReason::none);
    Seconds(3.0f);
    EXPECT_EQ(prefs->TotalDeaths(), deaths);
    EXPECT_NE(Game().currentRoom, Rooms::gameover);
    EXPECT_TRUE(Game().avalancheBlocks.empty());
    EXPECT_TRUE(Game().avalancheGround[0]->ActiveSelf());
    EXPECT_LT(Camera().Position().y, before.y - 0.3f) << "the view goes down";
    // The camera mover is inactive by now, so the lowered view is not being steered towards a
    // room.
    EXPECT_FALSE(Game().cameraTransitions->isActive);
}

TEST_F(EndOfNightTest, AStrikeAfterTheEndDoesNothing) {
    Build();
    SetTheBomb();
    Bomb().Explode(false);
    ASSERT_TRUE(Game().isWin);
    // The first end stands: a scare that comes after the escape neither replaces the reason nor
    // adds a death.
    Game().Scared(true);
    EXPECT_EQ(Game().endReason, EndReason::escaped);
    EXPECT_EQ(prefs->TotalDeaths(), 0);
    EXPECT_TRUE(Game().isWin);
}

TEST_F(EndOfNightTest, ALostNightHasNoWayOutThroughTheDig) {
    Build();
    Game().Scared(true);
    Seconds(1.0f);
    // Ruling out a move in progress first means that the refused click below is due to the lost
    // night.
    ASSERT_FALSE(Game().isOnTransition);
    Game().OnClickButtonDigRoom();
    Seconds(1.0f);
    EXPECT_NE(Game().cameraTransitions->GetTargetRoom(), Rooms::dig);
    EXPECT_EQ(prefs->WinCount(), 0);
}

// The index counts from 0 and the labels from 1, so index 3 shows "4" survived and "5" next. Index
// 4 is the last night: it has no numbers to show, and continue leads to scene 1, the menu, instead
// of scene 2.
struct VictoryCase {
    int night;  // index
    const char* shown;
    const char* next;
    int continuesTo;  // scene
};

class TheVictoryScreen : public EndOfNightTest,
                         public ::testing::WithParamInterface<VictoryCase> {};

TEST_P(TheVictoryScreen, ShowsTheNightSurvivedAndContinueGoesOn) {
    const VictoryCase& night = GetParam();
    Build(night.night);
    SetTheBomb();
    Bomb().Explode(false);
    ASSERT_TRUE(Game().isWin);
    // The walk out's end, reported twice.
    Game().CameraVictoryEnd();
    // The second report must add nothing: one win, and the night moves on by a single step, so
    // index 4 becomes 5 and not 6.
    Game().CameraVictoryEnd();
    EXPECT_EQ(prefs->WinCount(), 1);
    EXPECT_EQ(prefs->CurrentNight(), night.night + 1);
    Seconds(8.0f);
    ASSERT_EQ(Game().currentRoom, Rooms::victory);
    const Transform& screen = Game().victoryGUI->GetTransform();
    // The last night swaps the numbered Escape panel for the Victory one, so the number texts are
    // left unchecked there.
    if (night.night < 4) {
        EXPECT_EQ(Game().escapeNumber->text, night.shown);
        EXPECT_EQ(Game().escapeNumberNext->text, night.next);
        EXPECT_TRUE(Game().escapeNum1->GetGameObject().ActiveSelf());
        EXPECT_TRUE(Game().escapeNum2->GetGameObject().ActiveSelf());
        EXPECT_TRUE(screen.Find("Escape")->GetGameObject().ActiveSelf());
    } else {
        EXPECT_FALSE(screen.Find("Escape")->GetGameObject().ActiveSelf());
        EXPECT_TRUE(screen.Find("Victory")->GetGameObject().ActiveSelf());
    }
    Game().OnClickButtonContinue();
    // The scene change is read after a frame has run, not straight after the click.
    Frames(1);
    EXPECT_EQ(engine->scenes.ActiveBuildIndex(), night.continuesTo);
}

INSTANTIATE_TEST_SUITE_P(End, TheVictoryScreen,
                         ::testing::Values(VictoryCase{0, "1", "2", 2}, VictoryCase{3, "4", "5", 2},
                                           VictoryCase{4, "", "", 1}),
                         [](const auto& info) {
                             return "Night" + std::to_string(info.param.night + 1);
                         });

TEST_F(EndOfNightTest, ARetryKeepsTheNightLost) {
    Build(2);
    Game().Scared(false);
    Seconds(1.0f);
    Game().OnClickButtonRetry();
    Frames(1);
    // The two 2s are unrelated: this one is the night scene's build index, the next the night
    // index given to Build, which a loss leaves where it was.
    EXPECT_EQ(engine->scenes.ActiveBuildIndex(), 2);
    EXPECT_EQ(prefs->CurrentNight(), 2);
    EXPECT_EQ(prefs->DeathCount(), 1);
}

}  // namespace
}  // namespace gk::test
