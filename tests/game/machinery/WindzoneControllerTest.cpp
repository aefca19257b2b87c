// The wind-zone adapter: the first-frame writes, the radius every frame, and a missing zone.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/machinery/WindzoneController.h"
#include "tests/game/NightPartsFixture.h"

namespace gk::test {
namespace {

// Attaches wind adapters to a scene object and checks what reaches the WindZone beside them.
// WindzoneController copies its own fields to the zone as frames run, while
// ScriptableWindzoneInterface, once Init has run, writes one parameter at a time, by setter or by
// name. Getters are compared as well as the zone's fields, which shows where a read value comes
// from. The last test leaves the zone out, so the controller has nothing to link to.
class WindzoneControllerTest : public NightPartsTest {};

TEST_F(WindzoneControllerTest, WritesAllFiveOnItsFirstFrameAndThenOnlyTheRadius) {
    SceneObject& object = engine->CreateObject("Zone");
    auto& zone = object.AddComponent<WindZone>();
    auto& controller = object.AddComponent<WindzoneController>();
    controller.windMain = 2.5f;
    controller.windTurbulence = 0.75f;
    controller.windPulseMagnitude = 1.25f;
    controller.windPulseFrequency = 0.4f;
    controller.radius = 7.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(zone.windMain, 2.5f);
    EXPECT_FLOAT_EQ(zone.windTurbulence, 0.75f);
    EXPECT_FLOAT_EQ(zone.windPulseMagnitude, 1.25f);
    EXPECT_FLOAT_EQ(zone.windPulseFrequency, 0.4f);
    EXPECT_FLOAT_EQ(zone.radius, 7.0f);
    EXPECT_EQ(controller.m_WindzoneComponent.Get(), &zone);
    EXPECT_EQ(*controller.m_WindzoneType, typeid(WindZone));

    controller.radius = 12.0f;
    // After the first frame this field no longer reaches the zone, which keeps 2.5. WindMain()
    // then answers 2.5 and not 9, because it reads the zone rather than the controller's field.
    controller.windMain = 9.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(zone.radius, 12.0f);
    EXPECT_FLOAT_EQ(zone.windMain, 2.5f);
    EXPECT_FLOAT_EQ(controller.Radius(), 12.0f);
    EXPECT_FLOAT_EQ(controller.WindMain(), 2.5f);
}

TEST_F(WindzoneControllerTest, ByNameAccessReachesEachParameterAndIgnoresUnknownOnes) {
    SceneObject& object = engine->CreateObject("Zone");
    auto& zone = object.AddComponent<WindZone>();
    auto& adapter = object.AddComponent<ScriptableWindzoneInterface>();
    adapter.Init();
    adapter.SetWindTurbulence(3.0f);
    EXPECT_FLOAT_EQ(zone.windTurbulence, 3.0f);
    EXPECT_FLOAT_EQ(std::any_cast<float>(adapter.m_WindZoneArgs[0]), 3.0f);
    adapter.SetWindZoneValue("windPulseFrequency", {std::any(0.2f)});
    EXPECT_FLOAT_EQ(adapter.WindPulseFrequency(), 0.2f);
    adapter.SetWindZoneValue("gustiness", {std::any(5.0f)});
    EXPECT_FALSE(adapter.GetWindZoneValue("gustiness").has_value());
    // A known name with a value of the wrong type is dropped without an exception leaving the
    // call: 20 is the radius the zone already held.
    adapter.SetWindZoneValue("radius", {std::any(std::string("far"))});
    EXPECT_FLOAT_EQ(zone.radius, 20.0f);
}

TEST_F(WindzoneControllerTest, WithoutAWindZoneItLogsDisablesItselfAndWritesNothing) {
    LogCapture log;
    SceneObject& object = engine->CreateObject("Zone North");
    auto& controller = object.AddComponent<WindzoneController>();
    controller.radius = 3.0f;
    // The second frame shows that the disabled controller does not log again, as the count below
    // stays at 1.
    Frames(2);
    EXPECT_TRUE(
        log.Contains("Could not find a wind zone to link to: Zone North (WindzoneController)"));
    EXPECT_EQ(log.Count("Could not find a wind zone to link to: "), 1);
    EXPECT_FALSE(controller.IsEnabled());
    EXPECT_FLOAT_EQ(controller.Radius(), 0.0f);
}

}  // namespace
}  // namespace gk::test
