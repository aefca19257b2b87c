// The camera mover: glides between rooms, the walk into the dig and back, screen shapes.
#include <gtest/gtest.h>

#include "engine/math/Rotation.h"
#include "tests/game/night/NightFixture.h"

namespace gk::test {
namespace {

// Sends a camera between room views and along the dig path, and checks where it comes to rest.
// BuildCamera makes an engine for one screen size, wires the mover to its views and three dig
// points, and runs a frame, so it has to come before anything that uses mover or camera. A test
// then names a target with GoToTarget or extends the dig walk, and Arrive runs frames until
// isInTransition clears. Glides are checked within 0.011, the instant move within 0.0001.
class CameraTransitionsTest : public NightTest {
protected:
    CameraTransitions* mover = nullptr;
    Transform* camera = nullptr;

    Transform& View(const std::string& name, glm::vec3 position, glm::vec3 euler,
                    Transform* parent = nullptr) {
        Transform& view = engine->CreateObject(name, parent).GetTransform();
        view.SetPosition(position);
        view.SetEulerAngles(euler);
        return view;
    }

    void BuildCamera(glm::ivec2 screen) {
        MakeEngine(screen, DeviceType::Phone);
        BuildNight();
        camera = &engine->CreateObject("Main Camera").GetTransform();
        mover = &engine->CreateObject("Cameras").AddComponent<CameraTransitions>();
        mover->mainCamera = camera;
        mover->game = game;
        mover->tunnels = &View("Hub", {0, 1, 0}, {10, 0, 0});
        mover->tunnel1 = &View("Tunnel1", {-6, 1, 4}, {0, 300, 0});
        mover->tunnel2 = &View("Tunnel2", {-2, 1, 6}, {0, 350, 0});
        mover->tunnel3 = &View("Tunnel3", {2, 1, 6}, {0, 10, 0});
        mover->tunnel4 = &View("Tunnel4", {6, 1, 4}, {0, 60, 0});
        mover->ventMachine = &View("Vent", {0, 1, -6}, {0, 180, 0});
        Transform& dig = View("Dig", {0, 0, 10}, {0, 0, 0});
        mover->dig = &dig;
        for (int i = 0; i < 3; ++i) {
            Transform& point =
                engine->CreateObject("DigPoint" + std::to_string(i), &dig).GetTransform();
            // The points are children of Dig, which stands at z 10 unrotated, so their world z is
            // 10, 12.62867 and 15.25734. The dig test relies on this even spacing when it predicts
            // where an added point lands.
            point.SetLocalPosition({0, 1, 2.62867f * static_cast<float>(i)});
            mover->digPoints.emplace_back(&point);
        }
        // The views and points must be in place before this frame; the resolution offsets are
        // ready by its end, since tests read them straight after BuildCamera.
        Frames(1);
    }

    // Runs frames until the camera has arrived (or the limit is reached); the frames it took.
    int Arrive(int limit = 600) {
        // The flag is read only after a frame has run, so the smallest result is 1, and a mover
        // that was never sent anywhere gives 1 too. Running out of frames gives -1, which is why
        // callers ask for more than 0.
        for (int frame = 1; frame <= limit; ++frame) {
            Frames(1);
            if (!mover->isInTransition) return frame;
        }
        return -1;
    }
};

struct ScreenCase {
    const char* name;
    glm::ivec2 size;
    float hubOffset;  // z of resolutionOffsetTunnels
};

class ScreenShapeTest : public CameraTransitionsTest,
                        public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenShapeTest, TheCameraEndsInTheRoomsViewPulledBackOnNarrowScreens) {
    const ScreenCase& c = GetParam();
    BuildCamera(c.size);
    // One screen shape yields three offsets in the ratio 1 : 1/2 : 1/5. At 4:3 the hub gets 5 *
    // (1.6 - 1.3333) = 1.3333, a tunnel 0.6667 and the vent room 0.2667; from 16:10 upwards all
    // three are 0.
    EXPECT_NEAR(mover->resolutionOffsetTunnels.z, c.hubOffset, 1e-4f) << c.name;
    EXPECT_NEAR(mover->resolutionOffsetTunnel.z, c.hubOffset / 2, 1e-4f) << c.name;
    EXPECT_NEAR(mover->resolutionOffsetVent.z, c.hubOffset / 5, 1e-4f) << c.name;
    for (Rooms room : {Rooms::tunnels, Rooms::tunnel3, Rooms::vent}) {
        mover->GoToTarget(room, false);
        ASSERT_GT(Arrive(), 0) << c.name << " " << RoomName(room);
        const float offset = room == Rooms::tunnels ? c.hubOffset
                             : room == Rooms::vent  ? c.hubOffset / 5
                                                    : c.hubOffset / 2;
        // The offset is added along world z, whichever way the view faces: the vent view at yaw
        // 180 is shifted in the same direction as the hub.
        const glm::vec3 expected = mover->target->Position() + glm::vec3(0, 0, offset);
        EXPECT_LT(glm::length(camera->Position() - expected), 0.011f)
            << c.name << " " << RoomName(room);
        EXPECT_LT(Angle(camera->Rotation(), mover->target->Rotation()), 0.011f)
            << c.name << " " << RoomName(room);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScreenShapeTest,
    ::testing::Values(ScreenCase{"4:3", {1024, 768}, 5.0f * (1.6f - 4.0f / 3.0f)},
                      ScreenCase{"16:10", {1280, 800}, 0.0f},
                      ScreenCase{"21:9", {2520, 1080}, 0.0f}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(CameraTransitionsTest, AnInstantMoveArrivesInItsFirstFrame) {
    BuildCamera({1280, 720});
    mover->GoToTarget(Rooms::tunnel4, true);
    // The call itself does not finish the move; the next frame does, hence exactly 1.
    EXPECT_EQ(Arrive(), 1);
    EXPECT_LT(glm::length(camera->Position() - mover->tunnel4->Position()), 1e-4f);
}

TEST_F(CameraTransitionsTest, AViewAtYawZeroIsReachedFromEitherSideOfTheWrap) {
    // The hub view faces yaw 0 and pitch 10; arriving from yaw 350 the camera's Euler triple reads
    // near (10, 359.99, 0) while the view's reads (10, 0, 0): compared as vectors they never meet.
    BuildCamera({1280, 720});
    // With the position already matching, only the 10 degrees from yaw 350 to 0 are left, so
    // arrival depends on the rotation check alone.
    camera->SetPosition(mover->tunnels->Position());
    camera->SetEulerAngles({10, 350, 0});
    mover->GoToTarget(Rooms::tunnels, false);
    EXPECT_GT(Arrive(), 0);
}

TEST_F(CameraTransitionsTest, AlignmentIsJudgedOnTheRotationsTheTriplesStandFor) {
    struct Case {
        glm::vec3 a, b;
        bool aligned;
    };
    // The first two pairs lie 0.005 and 0.009 degrees apart across the wrap and count as aligned.
    // The last pair differs by 0.02 in yaw, just under that as a rotation at pitch 10, and already
    // fails.
    for (const Case& c :
         {Case{{0, 359.995f, 0}, {0, 0, 0}, true}, Case{{0, 0.005f, 0}, {0, 359.996f, 0}, true},
          Case{{0, 1, 0}, {0, 0, 0}, false}, Case{{10, 90, 0}, {10, 90.02f, 0}, false}}) {
        EXPECT_EQ(CameraTransitions::IsAligned(Euler(c.a), Euler(c.b)), c.aligned)
            << c.a.y << " " << c.b.y;
    }
}

TEST_F(CameraTransitionsTest, TheFirstWalkIntoTheDigPassesPointZeroAndRestsAtPointOne) {
    BuildCamera({1280, 720});
    mover->GoToTarget(Rooms::dig, false);
    ASSERT_GT(Arrive(), 0);
    EXPECT_EQ(mover->currentDigPoint, 1);
    EXPECT_LT(glm::length(camera->Position() - mover->digPoints[1]->Position()), 0.011f);
    // Two more broken sections: the path runs out and grows by one point along the last one.
    mover->AdvanceDigPosition();
    // From point 1 the two calls lead to 2 and then 3. Index 3 does not exist among the three
    // points built, so a fourth is made at z 10 + 3 * 2.62867 = 17.886.
    mover->AdvanceDigPosition();
    ASSERT_GT(Arrive(), 0);
    ASSERT_EQ(mover->digPoints.size(), 4u);
    EXPECT_EQ(mover->digPoints[3]->GetGameObject().name, "3");
    EXPECT_NEAR(mover->digPoints[3]->Position().z, 10 + 3 * 2.62867f, 1e-3f);
    EXPECT_LT(glm::length(camera->Position() - mover->digPoints[3]->Position()), 0.011f);
    // Back out: the walk retraces the path facing the way back and ends in the hub view.
    mover->GoToTarget(Rooms::tunnels, false);
    // Asking for the hub does not reset the path index: the walk starts at 3 and counts down to 0
    // before the last leg to the hub view.
    EXPECT_EQ(mover->currentDigPoint, 3);
    ASSERT_GT(Arrive(), 0);
    EXPECT_EQ(mover->currentDigPoint, 0);
    EXPECT_LT(glm::length(camera->Position() - mover->tunnels->Position()), 0.011f);
}

TEST_F(CameraTransitionsTest, TheCameraStandsStillWhileTheNightIsPaused) {
    BuildCamera({1280, 720});
    mover->GoToTarget(Rooms::vent, false);
    Frames(5);
    game->OnClickButtonPause();
    // Five frames leave the camera in mid-glide, so an exact match 30 frames later means the pause
    // stopped it.
    const glm::vec3 held = camera->Position();
    Frames(30);
    EXPECT_EQ(camera->Position(), held);
    game->OnClickButtonResume();
    EXPECT_GT(Arrive(), 0);
}

TEST_F(CameraTransitionsTest, TheBlownOpenPathIsAppendedAndBecomesTheTarget) {
    BuildCamera({1280, 720});
    Transform& outside = View("Outside", {0, 1, 30}, {0, 0, 0});
    mover->digExplodedPoints.emplace_back(&outside);
    mover->SetEndDigPoints();
    EXPECT_EQ(mover->digPoints.size(), 4u);
    EXPECT_EQ(mover->targetDigPoint, 4);
}

}  // namespace
}  // namespace gk::test
