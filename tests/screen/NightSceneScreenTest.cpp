// The night scene on a real screen, room by room: where a room's light burns the rock around it
// is warm and bright, and with that light out the same rock sinks into the blue-black.

#include <array>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/render/Png.h"
#include "game/content/NightScene.h"
#include "game/content/Scenes.h"
#include "game/night/Game.h"
#include "game/threats/Torch.h"
#include "tests/game/content/NightSceneParts.h"
#include "tests/screen/ScreenFixture.h"

namespace gk::test {
namespace {

Rgb MeanAround(const Image& image, glm::vec2 screen, int radius) {
    int r = 0, g = 0, b = 0, n = 0;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const Rgb c = ScreenTest::At(image, screen + glm::vec2(dx, dy));
            r += c.r;
            g += c.g;
            b += c.b;
            ++n;
        }
    }
    return {r / n, g / n, b / n};
}

class NightSceneScreenTest : public ScreenTest {
protected:
    void Build() {
        platform->SetWindowSize({640, 360});
        // A steady flame, so that two frames differ only by what the test changes.
        tuning.flickerAmplitude = 0.0f;
        // The night reads its record from the progress object, as when the loader made it.
        CreateAppLifetimeObjects(*engine);
        parts = std::make_unique<NightSceneParts>(*engine, tuning);
        // The intro's hands are lowered once the night runs; its camera hold is not wanted here.
        parts->Named("Intro").SetActive(false);
        parts->Named("IntroHands").SetActive(false);
        // The torches take their start fuel on the first frame and their lights come up with it.
        Settle();
    }
    void Settle() {
        for (int i = 0; i < 45; ++i) engine->RunFrame(1.0 / 30.0);
    }
    void View(const Transform& view) {
        Transform& camera = parts->MainCamera().GetTransform();
        camera.SetPosition(view.Position());
        camera.SetRotation(view.Rotation());
    }
    Image Shot(const std::string& name) {
        Frame();
        const Image frame = Frame();
        if (const char* keep = std::getenv("GLOAMKEEP_KEEP_NIGHT")) {
            WritePng(std::string(keep) + "/" + name + ".png", frame);
        }
        return frame;
    }
    glm::vec2 ScreenOf(glm::vec3 world) const {
        return glm::vec2(parts->MainCamera().WorldToScreenPoint(world));
    }
    // The light's colour and brightness on the rock around a point, with the light on and off.
    // Far away, through the fog, the contrast is smaller than close by.
    void ExpectLitOnlyByItsLight(const std::function<void(bool)>& burn, glm::vec3 wall,
                                 const std::string& name, int contrast = 45) {
        const glm::vec2 at = ScreenOf(wall);
        ASSERT_GT(parts->MainCamera().WorldToScreenPoint(wall).z, 0.0f)
            << name << ": the lit wall is behind the camera";
        ASSERT_TRUE(at.x >= 0 && at.y >= 0 && at.x < 640 && at.y < 360)
            << name << ": off screen at " << at.x << "," << at.y;
        Settle();
        const Rgb lit = MeanAround(Shot(name + "-lit"), at, 5);
        burn(false);
        Settle();
        const Rgb dark = MeanAround(Shot(name + "-dark"), at, 5);
        burn(true);
        EXPECT_GT(lit.r, lit.b + contrast / 4)
            << name << ": the light is warm: " << lit.r << "," << lit.g << "," << lit.b;
        EXPECT_GT(Brightness(lit), Brightness(dark) + contrast)
            << name << ": lit " << Brightness(lit) << " against dark " << Brightness(dark);
        EXPECT_LT(Brightness(dark), 60) << name << ": without its light the rock is near black";
    }

    // A torch put out and lit again the torch's own way (its light flickers with its fuel).
    std::function<void(bool)> Burning(int i) {
        Torch* torch = &parts->TorchOf(i + 1);
        return [torch](bool on) {
            if (on) {
                torch->TurnOn();
            } else {
                torch->TurnOff(false);
            }
        };
    }
    static std::function<void(bool)> Switch(Light& light) {
        return [&light](bool on) { light.SetEnabled(on); };
    }

    content::NightSceneTuning tuning;
    std::unique_ptr<NightSceneParts> parts;
};

TEST_F(NightSceneScreenTest, EachTunnelIsLitByItsTorchAndDarkWithoutIt) {
    Build();
    for (int i = 0; i < 4; ++i) {
        View(*parts->TunnelView(i + 1));
        // The wall of the tunnel a little in front of the torch, on its side.
        const float side = tuning.torchSide[i];
        const glm::vec3 wall =
            parts->Tunnel(i + 1).TransformPoint({-side * 1.15f, 1.2f, tuning.torchDepth - 0.7f});
        ExpectLitOnlyByItsLight(Burning(i), wall, "tunnel" + std::to_string(i + 1));
    }
}

// Pixels in a square around a screen point that the second frame shows warmer and brighter
// than the first.
int WarmerPixels(const Image& dark, const Image& lit, glm::vec2 centre, int half, int step) {
    int count = 0;
    for (int dy = -half; dy <= half; ++dy) {
        for (int dx = -half; dx <= half; ++dx) {
            const glm::vec2 at = centre + glm::vec2(dx, dy);
            const Rgb a = ScreenTest::At(dark, at), b = ScreenTest::At(lit, at);
            if (ScreenTest::Brightness(b) - ScreenTest::Brightness(a) > step &&
                b.r - a.r > b.b - a.b)
                ++count;
        }
    }
    return count;
}

TEST_F(NightSceneScreenTest, HubSeesEachTorchLightingItsOwnTunnelOnly) {
    Build();
    View(*parts->Mover().tunnels);
    std::array<glm::vec2, 4> mouths;
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 mouth = parts->Tunnel(i + 1).TransformPoint({0, 1.2f, 1.0f});
        ASSERT_GT(parts->MainCamera().WorldToScreenPoint(mouth).z, 0.0f);
        mouths[i] = glm::vec2(parts->MainCamera().WorldToScreenPoint(mouth));
    }
    for (int i = 0; i < 4; ++i) {
        // The bore down the tunnel glows with its torch and goes dark without it; the other
        // tunnels do not change. Each light is given time to come back up or die away.
        Settle();
        const Image allLit = Shot("hub");
        Burning(i)(false);
        Settle();
        const Image out = Shot("hub-torch" + std::to_string(i + 1) + "-out");
        Burning(i)(true);
        for (int j = 0; j < 4; ++j) {
            const int warmer = WarmerPixels(out, allLit, mouths[j], 30, 20);
            if (j == i) {
                EXPECT_GT(warmer, 120) << "torch " << i + 1 << " lights its tunnel";
            } else {
                EXPECT_LT(warmer, 5) << "torch " << i + 1 << " reaches into tunnel " << j + 1;
            }
        }
    }
}

TEST_F(NightSceneScreenTest, TheAirGaugeShowsWholeInEveryTunnelNoWallCuttingIt) {
    Build();
    const Game& game = parts->game;
    for (int id = 1; id <= 4; ++id) {
        SCOPED_TRACE("tunnel " + std::to_string(id));
        View(*parts->TunnelView(id));
        Settle();
        const Image frame = Shot("air-tunnel" + std::to_string(id));
        // Each lit segment shows the gauge's own cold blue, whatever rock lies behind it.
        for (const Handle<SceneObject>& segment : game.oxygenSegments) {
            const glm::vec3 at =
                parts->MainCamera().WorldToScreenPoint(segment->GetTransform().Position());
            ASSERT_GT(at.z, 0.0f);
            const Rgb c = At(frame, glm::vec2(at));
            EXPECT_GT(c.b, 150) << segment->name << ": " << c.r << "," << c.g << "," << c.b;
            EXPECT_GT(c.b, c.r + 60) << segment->name;
        }
    }
}

TEST_F(NightSceneScreenTest, VentRoomIsLitByItsLampAroundTheEngine) {
    Build();
    View(*parts->Mover().ventMachine);
    Light* lamp = parts->Named("VentRoom")
                      .GetTransform()
                      .Find("VentLamp")
                      ->GetGameObject()
                      .GetComponent<Light>();
    ASSERT_NE(lamp, nullptr);
    // The floor in front of the engine.
    const glm::vec3 engine = parts->game.ventStartButton->Position();
    ExpectLitOnlyByItsLight(Switch(*lamp), {engine.x + 0.9f, 0.05f, engine.z + 1.0f}, "vent");
}

TEST_F(NightSceneScreenTest, DigFaceIsLitByItsLantern) {
    Build();
    View(*parts->Mover().digPoints[1]);
    Light* lantern = parts->Named("DigRoom")
                         .GetTransform()
                         .Find("DigTunnel/DigLantern")
                         ->GetGameObject()
                         .GetComponent<Light>();
    ASSERT_NE(lantern, nullptr);
    ExpectLitOnlyByItsLight(
        Switch(*lantern),
        parts->Named("DigFace").GetTransform().Position() + glm::vec3(-0.5f, 0.2f, 0.3f), "dig");
}

}  // namespace
}  // namespace gk::test
