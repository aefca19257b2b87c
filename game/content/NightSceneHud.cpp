// The night's interface: the HUD with its gauges and controls, the room controls, the pause,
// help, game-over and victory screens, the intro caption and the fader. Laid out for a
// 1280x720 reference screen; the canvas scales it to any other.

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/content/NightSceneBuild.h"
#include "game/machinery/FanMachine.h"
#include "game/machinery/Wind.h"
#include "game/night/Game.h"
#include "game/presentation/AlphaPulseUIObject.h"
#include "game/presentation/HoldOverRect.h"
#include "game/presentation/ScalePulseUIObject.h"
#include "game/threats/SmoothShake.h"
#include "game/threats/Torch.h"

namespace gk::content {
namespace {

struct Place {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f, 100.0f};
};

class Hud {
public:
    explicit Hud(NightBuilder& b) : b(b), t(b.t) {}

    SceneObject& Rect(std::string name, Transform* parent, Place place) {
        SceneObject& object = b.engine.CreateObject(std::move(name), parent);
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = place.anchor;
        rect.pivot = place.anchor;
        rect.anchoredPosition = place.position;
        rect.sizeDelta = place.size;
        return object;
    }
    SceneObject& Stretched(std::string name, Transform* parent) {
        SceneObject& object = b.engine.CreateObject(std::move(name), parent);
        object.AddComponent<RectTransform>().Stretch();
        return object;
    }
    UiImage& Image(std::string name, Transform* parent, Place place, Color color,
                   std::string sprite = {}) {
        SceneObject& object = Rect(std::move(name), parent, place);
        UiImage& image = object.AddComponent<UiImage>();
        image.color = color;
        image.sprite = std::move(sprite);
        return image;
    }
    Text& Label(std::string name, Transform* parent, Place place, std::string term, int fontSize,
                TextAnchor alignment = TextAnchor::MiddleCenter, Color color = Color::white) {
        SceneObject& object = Rect(std::move(name), parent, place);
        Text& text = object.AddComponent<Text>();
        text.fontSize = fontSize;
        text.alignment = alignment;
        text.color = color == Color::white ? t.hudInk : color;
        text.raycastTarget = false;
        text.text = term;
        if (!term.empty()) object.AddComponent<LocalizedText>(std::move(term));
        return text;
    }
    CanvasGroup& Group(SceneObject& object, float alpha, bool active) {
        CanvasGroup& group = object.AddComponent<CanvasGroup>();
        group.alpha = alpha;
        object.SetActive(active);
        return group;
    }
    // A control: a dark plate with a light rim and its caption.
    Button& Control(std::string name, Transform* parent, Place place, std::string term,
                    int fontSize = 26) {
        UiImage& plate = Image(name, parent, place, t.hudDim, "button");
        Transform* at = &plate.GetTransform();
        Image("Rim", at, {{0.5f, 0.0f}, {0, 0}, {place.size.x - 8.0f, 3.0f}},
              {t.hudInk.r, t.hudInk.g, t.hudInk.b, 0.35f})
            .raycastTarget = false;
        if (!term.empty()) {
            Label("Caption", at, {{0.5f, 0.5f}, {0, 0}, place.size}, std::move(term), fontSize);
        }
        return plate.GetGameObject().AddComponent<Button>();
    }
    // A row of segments, lowest first, from the anchor along x (or up along y).
    std::vector<UiImage*> Segments(std::string name, Transform* parent, Place place, int count,
                                   bool vertical, Color color) {
        SceneObject& row = Rect(name, parent, place);
        Image("Back", &row.GetTransform(), {{0.5f, 0.5f}, {0, 0}, place.size + glm::vec2(8.0f)},
              t.hudDim)
            .raycastTarget = false;
        std::vector<UiImage*> segments;
        const float length = vertical ? place.size.y : place.size.x;
        const float step = length / static_cast<float>(count);
        for (int i = 0; i < count; ++i) {
            const float along = -length * 0.5f + step * (i + 0.5f);
            Place cell{{0.5f, 0.5f},
                       vertical ? glm::vec2(0, along) : glm::vec2(along, 0),
                       vertical ? glm::vec2(place.size.x, step - 3.0f)
                                : glm::vec2(step - 3.0f, place.size.y)};
            UiImage& segment =
                Image(name + "Segment" + std::to_string(i), &row.GetTransform(), cell, color);
            segment.raycastTarget = false;
            segments.push_back(&segment);
        }
        return segments;
    }
    // A small bright mark, its object hidden until the night shows it.
    UiImage& Mark(std::string name, Transform* parent, Place place, Color color,
                  std::string sprite) {
        UiImage& image = Image(std::move(name), parent, place, color, std::move(sprite));
        image.raycastTarget = false;
        image.GetGameObject().SetActive(false);
        return image;
    }
    // A warning icon: the night shows it by switching on the image with its pulse and shake, so
    // all three start off on an object that stays active. Each warning has a sign of its own,
    // so that none is told from another by its colour alone.
    UiImage& Warning(std::string name, Transform* parent, Place place, Color color,
                     std::string sprite) {
        UiImage& image = Image(std::move(name), parent, place, color, std::move(sprite));
        image.raycastTarget = false;
        image.SetEnabled(false);
        ScalePulseUIObject& pulse = Pulse(image.GetGameObject());
        pulse.minScaleFactor = 1.0f;
        pulse.SetEnabled(false);
        SmoothShake& shake = image.GetGameObject().AddComponent<SmoothShake>();
        shake.scalePulse = &pulse;
        shake.minScaleFactor = 1.0f;
        shake.maxScaleFactor = t.warningPulseScale;
        shake.SetEnabled(false);
        return image;
    }
    ScalePulseUIObject& Pulse(SceneObject& object) {
        ScalePulseUIObject& pulse = object.AddComponent<ScalePulseUIObject>();
        pulse.pulseDuration = t.warningPulseDuration;
        pulse.maxScaleFactor = t.warningPulseScale;
        return pulse;
    }
    // A full-screen screen: a dark veil and a column in the middle.
    SceneObject& Screen(std::string name, Transform* parent, Handle<CanvasGroup>& group) {
        SceneObject& screen = Stretched(std::move(name), parent);
        UiImage& veil = screen.AddComponent<UiImage>();
        veil.color = {0.0f, 0.0f, 0.01f, 0.86f};
        group = &Group(screen, 0.0f, false);
        return screen;
    }
    // The hint that teaches a control: a bright frame round it and a line of text under its
    // icon. The night fades the hint once the player has learnt the control; the control itself
    // (its plate, which takes the touch, and its icon) stays.
    SceneObject& Hint(Button& control, std::string name, std::string textName, std::string term) {
        const glm::vec2 size = control.GetGameObject().GetComponent<RectTransform>()->sizeDelta;
        SceneObject& hint = Stretched(std::move(name), &control.GetTransform());
        hint.AddComponent<CanvasGroup>();
        UiImage& frame = Image("Frame", &hint.GetTransform(), {{0.5f, 0.5f}, {0, 0}, size + 14.0f},
                               t.hintGlow, "hintFrame");
        frame.raycastTarget = false;
        AlphaPulseUIObject& glow = frame.GetGameObject().AddComponent<AlphaPulseUIObject>();
        glow.alphaMin = 0.35f;
        glow.pulseDuration = t.warningPulseDuration;
        Label(std::move(textName), &hint.GetTransform(), {{0.5f, 0}, {0, 8}, {size.x, 40}},
              std::move(term), 18);
        return hint;
    }
    // Binds a control's click to one of the night's handlers.
    template <class Handler>
    static void OnClick(Button& button, Game& game, Handler handler) {
        button.onClick.AddListener([&game, handler] { (game.*handler)(); });
    }

    NightBuilder& b;
    const NightSceneTuning& t;
};

}  // namespace

void BuildHud(NightBuilder& b) {
    Hud ui(b);
    const NightSceneTuning& t = b.t;
    Game& g = b.game;
    SceneObject& canvasObject = ui.Stretched("NightCanvas", nullptr);
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvas.referenceResolution = {1280, 720};
    canvas.matchWidthOrHeight = 0.5f;
    Transform* root = &canvasObject.GetTransform();

    // The in-night interface.
    SceneObject& main = ui.Stretched("MainGUI", root);
    g.mainGUI = &ui.Group(main, 0.0f, false);
    Transform* m = &main.GetTransform();
    ui.Label("OxygenLabel", m, {{0, 1}, {34, -18}, {160, 30}}, "oxygen", 20,
             TextAnchor::MiddleLeft);
    // The air gauge's place: the camera carries the gauge's segments and holds them over it.
    SceneObject& airGauge = ui.Rect("AirGauge", m, {{0, 1}, {34, -44}, {250, 22}});
    g.oxygenSegmentsParent->GetComponent<HoldOverRect>()->rect =
        airGauge.GetComponent<RectTransform>();
    // The air warnings sit by the air gauge, which the camera carries into every room.
    g.ventYellowWarning.emplace_back(&ui.Warning(
        "VentYellowWarning", m, {{0, 1}, {96, -12}, {34, 34}}, t.warningYellow, "warning"));
    g.ventRedWarning.emplace_back(
        &ui.Warning("VentRedWarning", m, {{0, 1}, {136, -12}, {34, 34}}, t.warningRed, "danger"));
    Hud::OnClick(ui.Control("ButtonPause", m, {{1, 1}, {-24, -20}, {84, 84}}, "pause", 18), g,
                 &Game::OnClickButtonPause);
    g.scareLabel = &ui.Label("ScareLabel", m, {{0.5f, 1}, {0, -20}, {420, 34}}, "", 24);
    g.bombTimerLabel = &ui.Label("BombTimerLabel", m, {{0.5f, 1}, {40, -58}, {200, 44}}, "", 34);
    UiImage& bomb = ui.Image("BombImage", m, {{0.5f, 1}, {-70, -58}, {44, 44}}, t.hudInk, "bomb");
    bomb.raycastTarget = false;
    g.bombImageScale = &ui.Pulse(bomb.GetGameObject());
    g.bombImageShake = &bomb.GetGameObject().AddComponent<SmoothShake>();
    g.bombImageShake->scalePulse = g.bombImageScale;
    ui.Label("FuelLabel", m, {{0, 0}, {30, 74}, {200, 28}}, "fuel", 20, TextAnchor::MiddleLeft);
    for (UiImage* segment : ui.Segments("FuelStock", m, {{0, 0}, {34, 34}, {260, 26}},
                                        t.fuelStockSegments, false, {0.95f, 0.62f, 0.22f, 1.0f}))
        g.fuelSegments.emplace_back(segment);
    // Each torch's own fuel bar, shown while the player stands in its tunnel.
    for (int i = 0; i < 4; ++i) {
        Torch& torch = *b.torches[i];
        SceneObject& bar = ui.Rect("Torch" + std::to_string(i + 1) + "FuelBar", m,
                                   {{1, 0.5f}, {-40, 30}, {34, 250}});
        torch._canvasBarGroup = &ui.Group(bar, 1.0f, false);
        for (UiImage* segment :
             ui.Segments("TorchFuel", &bar.GetTransform(), {{0.5f, 0.5f}, {0, 0}, {30, 240}},
                         t.torchFuelSegments, true, {1.0f, 0.58f, 0.18f, 1.0f}))
            torch.fuelSegments.emplace_back(segment);
    }

    // The hub: a turn to the vent room, a turn back to the dig, a marker over each tunnel whose
    // torch is out (tunnels are entered by tapping their mouths).
    SceneObject& hub = ui.Stretched("TunnelsRoomGUI", m);
    g.tunnelsRoomGUI = &ui.Group(hub, 0.0f, false);
    Button& ventRoom =
        ui.Control("ButtonVentRoom", &hub.GetTransform(), {{0, 0.5f}, {24, 0}, {120, 120}}, "", 0);
    ui.Image("Arrow", &ventRoom.GetTransform(), {{0.5f, 0.5f}, {0, 0}, {60, 60}}, t.hudInk,
             "arrowLeft")
        .raycastTarget = false;
    Hud::OnClick(ventRoom, g, &Game::OnClickButtonVentRoom);
    Button& digRoom =
        ui.Control("ButtonDigRoom", &hub.GetTransform(), {{0.5f, 0}, {0, 24}, {220, 90}}, "", 0);
    ui.Image("Arrow", &digRoom.GetTransform(), {{0.5f, 0.5f}, {0, 0}, {60, 60}}, t.hudInk,
             "arrowDown")
        .raycastTarget = false;
    Hud::OnClick(digRoom, g, &Game::OnClickButtonDigRoom);
    const float markerX[4] = {-256, -85, 85, 256};
    for (int i = 0; i < 4; ++i) {
        UiImage& marker =
            ui.Mark("TorchOutMarker" + std::to_string(i + 1), &hub.GetTransform(),
                    {{0.5f, 0.5f}, {markerX[i], 90}, {46, 46}}, t.warningYellow, "torchOut");
        g.tunnelYellowWarnings[i] = &marker.GetGameObject();
    }

    // A torch tunnel: back to the hub, pour fuel (held), hold your ground against the dark.
    SceneObject& tunnel = ui.Stretched("TunnelRoomGUI", m);
    g.tunnelRoomGUI = &ui.Group(tunnel, 0.0f, false);
    Transform* tu = &tunnel.GetTransform();
    Hud::OnClick(ui.Control("ButtonTunnelsRoom", tu, {{0, 0}, {24, 110}, {160, 80}}, "back"), g,
                 &Game::OnClickButtonTunnelsRoom);
    Button& addFuel = ui.Control("ButtonAddFuel", tu, {{1, 0}, {-24, 24}, {220, 150}}, "", 0);
    g.fuelScale = &ui.Pulse(addFuel.GetGameObject());
    ui.Image("Can", &addFuel.GetTransform(), {{0.5f, 0.6f}, {0, 0}, {70, 70}},
             {0.95f, 0.62f, 0.22f, 1}, "fuelCan")
        .raycastTarget = false;
    g.buttonAddFuel = &ui.Hint(addFuel, "AddFuelHint", "FuelHint", "addFuel");
    addFuel.onPress.AddListener([&g] { g.OnPressAddTorchFuel(); });
    addFuel.onRelease.AddListener([&g] { g.OnReleaseAddTorchFuel(); });
    Button& scare = ui.Control("ButtonScare", tu, {{0, 0}, {330, 24}, {170, 150}}, "", 0);
    ui.Image("Eye", &scare.GetTransform(), {{0.5f, 0.6f}, {0, 0}, {70, 70}}, t.hudInk, "scare")
        .raycastTarget = false;
    g.buttonScare = &ui.Hint(scare, "ScareHintGraphics", "ScareHint", "scare");
    Hud::OnClick(scare, g, &Game::OnClickButtonScare);

    // The vent room: back, the battery and fan power gauges, the overload panel, air warnings.
    SceneObject& vent = ui.Stretched("VentRoomGUI", m);
    g.ventRoomGUI = &ui.Group(vent, 0.0f, false);
    Transform* ve = &vent.GetTransform();
    Hud::OnClick(ui.Control("ButtonTunnelsRoom", ve, {{0, 0}, {24, 110}, {160, 80}}, "back"), g,
                 &Game::OnClickButtonTunnelsRoom);
    ui.Label("BatteryLabel", ve, {{1, 0.5f}, {-20, 170}, {160, 30}}, "battery", 20,
             TextAnchor::MiddleRight);
    for (UiImage* segment : ui.Segments("Power", ve, {{1, 0.5f}, {-40, 0}, {40, 300}},
                                        t.powerSegments, true, {0.55f, 0.9f, 0.45f, 0.95f})) {
        g.powerSegments.emplace_back(&segment->GetGameObject());
    }
    ui.Label("FansLabel", ve, {{1, 0.5f}, {-110, 170}, {120, 30}}, "fans", 20,
             TextAnchor::MiddleRight);
    FanMachine& fans = *b.fanMachine;
    for (UiImage* segment : ui.Segments("FanPower", ve, {{1, 0.5f}, {-110, 0}, {24, 300}},
                                        t.fanPowerSegments, true, {0.45f, 0.8f, 1.0f, 0.95f}))
        fans.powerSegments.emplace_back(segment);
    SceneObject& overload = ui.Rect("VentOverloaded", ve, {{0.5f, 0.5f}, {0, 200}, {520, 80}});
    UiImage& overloadPanel = overload.AddComponent<UiImage>();
    overloadPanel.color = {0.35f, 0.04f, 0.02f, 0.8f};
    overloadPanel.raycastTarget = false;  // a notice: the engine below it still takes the hand
    ui.Label("Caption", &overload.GetTransform(), {{0.5f, 0.5f}, {0, 0}, {520, 80}}, "overloaded",
             34);
    g.ventOverloaded = &ui.Group(overload, 0.0f, true);

    // The dig face: back (with its warnings), the tap-to-dig hint, the bomb-clock warnings.
    SceneObject& dig = ui.Stretched("DigRoomGUI", m);
    g.digRoomGUI = &ui.Group(dig, 0.0f, false);
    Transform* di = &dig.GetTransform();
    Button& digBack = ui.Control("ButtonTunnelsRoom", di, {{0, 0}, {24, 110}, {160, 80}}, "back");
    Hud::OnClick(digBack, g, &Game::OnClickButtonTunnelsRoom);
    // Trouble back in the hub: a torch out or the air low (yellow), the air nearly gone (red).
    g.digBackWarnings[0] = &ui.Warning("DigBackYellowWarning", &digBack.GetTransform(),
                                       {{1, 1}, {10, 10}, {32, 32}}, t.warningYellow, "warning");
    g.digBackWarnings[1] = &ui.Warning("DigBackRedWarning", &digBack.GetTransform(),
                                       {{1, 1}, {10, 10}, {32, 32}}, t.warningRed, "danger");
    SceneObject& hint = ui.Rect("DigHint", di, {{0.5f, 0.5f}, {0, -140}, {520, 60}});
    ui.Label("Caption", &hint.GetTransform(), {{0.5f, 0.5f}, {0, 0}, {520, 60}}, "tapToDig", 30);
    g.digHint = &ui.Group(hint, 1.0f, true);
    // Beside the bomb: go and dig (a pick), and the bomb's clock nearly out (an hourglass).
    g.digYellowWarning.emplace_back(&ui.Warning(
        "DigYellowWarning", m, {{0.5f, 1}, {-120, -58}, {40, 40}}, t.warningYellow, "pickaxe"));
    g.digRedWarning.emplace_back(&ui.Warning("DigRedWarning", m, {{0.5f, 1}, {-120, -58}, {40, 40}},
                                             t.warningRed, "hourglass"));

    // The add-fuel hint that the night places beside the current tunnel's torch.
    SceneObject& hintCanvasObject = ui.Stretched("AddFuelHintCanvas", nullptr);
    Canvas& hintCanvas = hintCanvasObject.AddComponent<Canvas>();
    hintCanvas.sortingOrder = 1;
    hintCanvas.matchWidthOrHeight = 0.5f;
    g.addFuelHintCanvas = &hintCanvas;
    ui.Image("Pointer", &hintCanvasObject.GetTransform(), {{0.5f, 0.5f}, {160, 20}, {60, 60}},
             t.hudInk, "pointer")
        .raycastTarget = false;
    hintCanvasObject.SetActive(false);

    // The screens over the night.
    SceneObject& pause = ui.Screen("PauseGUI", root, g.pauseGUI);
    // Help is read from the pause screen: its back button returns there, the night still held.
    ui.Label("Title", &pause.GetTransform(), {{0.5f, 0.5f}, {0, 190}, {600, 80}}, "pause", 56);
    Hud::OnClick(ui.Control("ButtonResume", &pause.GetTransform(),
                            {{0.5f, 0.5f}, {0, 60}, {320, 90}}, "resume", 32),
                 g, &Game::OnClickButtonResume);
    Hud::OnClick(ui.Control("ButtonHelp", &pause.GetTransform(),
                            {{0.5f, 0.5f}, {0, -50}, {320, 90}}, "help", 32),
                 g, &Game::OnClickButtonHelp);
    Hud::OnClick(ui.Control("ButtonQuit", &pause.GetTransform(),
                            {{0.5f, 0.5f}, {0, -160}, {320, 90}}, "quit", 32),
                 g, &Game::OnClickButtonQuit);

    SceneObject& help = ui.Screen("HelpGUI", root, g.helpGUI);
    help.GetComponent<UiImage>()->color.a = 1.0f;  // it lies over the pause screen: hide it
    ui.Label("Title", &help.GetTransform(), {{0.5f, 0.5f}, {0, 250}, {600, 70}}, "help", 48);
    ui.Label("Body", &help.GetTransform(), {{0.5f, 0.5f}, {0, 40}, {900, 320}}, "helpText", 26,
             TextAnchor::UpperCenter);
    Hud::OnClick(ui.Control("ButtonBackHelp", &help.GetTransform(), {{0.5f, 0}, {0, 40}, {280, 86}},
                            "back", 30),
                 g, &Game::OnClickButtonBackHelp);

    SceneObject& over = ui.Screen("GameOverGUI", root, g.gameOverGUI);
    g.escape = &ui.Label("Escape", &over.GetTransform(), {{0.5f, 0.5f}, {0, 120}, {1000, 90}},
                         "gameOver", 48, TextAnchor::MiddleCenter, t.warningRed);
    ui.Control("ButtonRetry", &over.GetTransform(), {{0.5f, 0.5f}, {-180, -80}, {300, 90}},
               "retry");
    ui.Control("ButtonGameOverQuit", &over.GetTransform(), {{0.5f, 0.5f}, {180, -80}, {300, 90}},
               "quit");

    SceneObject& victory = ui.Screen("VictoryGUI", root, g.victoryGUI);
    SceneObject& escape = ui.Stretched("Escape", &victory.GetTransform());
    ui.Label("Caption", &escape.GetTransform(), {{0.5f, 0.5f}, {0, 170}, {1000, 80}}, "victory",
             44);
    SceneObject& roll =
        ui.Rect("NumberRoll", &escape.GetTransform(), {{0.5f, 0.5f}, {0, 40}, {160, 120}});
    UiImage& num1 = ui.Image("EscapeNum1", &roll.GetTransform(), {{0.5f, 0.5f}, {0, 0}, {140, 120}},
                             {1, 1, 1, 0});
    g.escapeNum1 = &num1;
    g.escapeNumber =
        &ui.Label("EscapeNumber", &num1.GetTransform(), {{0.5f, 0.5f}, {0, 0}, {140, 120}}, "", 96);
    UiImage& num2 = ui.Image("EscapeNum2", &roll.GetTransform(),
                             {{0.5f, 0.5f}, {0, -120}, {140, 120}}, {1, 1, 1, 0});
    g.escapeNum2 = &num2;
    g.escapeNumberNext = &ui.Label("EscapeNumberNext", &num2.GetTransform(),
                                   {{0.5f, 0.5f}, {0, 0}, {140, 120}}, "", 96);
    SceneObject& won = ui.Stretched("Victory", &victory.GetTransform());
    UiImage& picture = ui.Image("VictoryImage", &won.GetTransform(),
                                {{0.5f, 0.5f}, {0, 60}, {520, 300}}, t.hudInk, "victory");
    picture.GetGameObject().AddComponent<CanvasGroup>();
    g.victoryImage = &picture;
    won.SetActive(false);
    ui.Control("ButtonContinue", &victory.GetTransform(), {{0.5f, 0.5f}, {-180, -160}, {300, 90}},
               "continue");
    ui.Control("ButtonVictoryQuit", &victory.GetTransform(), {{0.5f, 0.5f}, {180, -160}, {300, 90}},
               "quit");

    // The intro caption: "Night N" and the line under it.
    SceneObject& intro = ui.Stretched("IntroGUI", root);
    g.introGUI = &ui.Group(intro, 0.0f, true);
    Text& nightLabel = ui.Label("NightLabel", &intro.GetTransform(),
                                {{0.5f, 0.5f}, {0, 40}, {900, 120}}, "night", 84);
    nightLabel.GetGameObject().GetComponent<LocalizedText>()->SetParameterValue("NUMBER", "1",
                                                                                false);
    g.nightLabel = &nightLabel;
    Text& line = ui.Label("IntroEscape", &intro.GetTransform(), {{0.5f, 0.5f}, {0, -50}, {900, 50}},
                          "introEscape", 28);
    g.introEscapeParams = line.GetGameObject().GetComponent<LocalizedText>();
    g.introEscapeParams->SetParameterValue("NUMBER", "1", false);

    // The fader over everything; the night fades it out from black as it starts.
    SceneObject& fader = ui.Stretched("Fader", root);
    UiImage& faderImage = fader.AddComponent<UiImage>();
    faderImage.color = Color::black;
    faderImage.raycastTarget = false;
    g.faderImage = &faderImage;
    CanvasGroup& faderGroup = ui.Group(fader, 0.0f, false);
    faderGroup.blocksRaycasts = false;
    g.fader = &faderGroup;
    // The gust's darkening of the view: a raw image the wind eases towards dark.
    SceneObject& gust = ui.Stretched("WindFader", root);
    RawImage& windFader = gust.AddComponent<RawImage>();
    windFader.color = {0, 0, 0, 0};
    windFader.raycastTarget = false;
    b.wind->fader = &windFader;
}

}  // namespace gk::content
