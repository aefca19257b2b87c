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
    // A warning icon: a small bright mark that pulses and shakes when shown.
    UiImage& Warning(std::string name, Transform* parent, Place place, Color color) {
        UiImage& image = Image(std::move(name), parent, place, color, "warning");
        image.raycastTarget = false;
        image.GetGameObject().SetActive(false);
        return image;
    }
    // A full-screen screen: a dark veil and a column in the middle.
    SceneObject& Screen(std::string name, Transform* parent, CanvasGroup*& group) {
        SceneObject& screen = Stretched(std::move(name), parent);
        UiImage& veil = screen.AddComponent<UiImage>();
        veil.color = {0.0f, 0.0f, 0.01f, 0.86f};
        group = &Group(screen, 0.0f, false);
        return screen;
    }

    NightBuilder& b;
    const NightSceneTuning& t;
};

}  // namespace

void BuildHud(NightBuilder& b) {
    Hud ui(b);
    const NightSceneTuning& t = b.t;
    NightSceneRefs& r = b.refs;
    SceneObject& canvasObject = ui.Stretched("NightCanvas", nullptr);
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvas.referenceResolution = {1280, 720};
    canvas.matchWidthOrHeight = 0.5f;
    r.canvas = &canvas;
    Transform* root = &canvasObject.GetTransform();

    // The in-night interface.
    SceneObject& main = ui.Stretched("MainGUI", root);
    r.mainGUI = &ui.Group(main, 0.0f, false);
    Transform* m = &main.GetTransform();
    ui.Label("OxygenLabel", m, {{0, 1}, {34, -18}, {160, 30}}, "oxygen", 20,
             TextAnchor::MiddleLeft);
    r.buttonPause = &ui.Control("ButtonPause", m, {{1, 1}, {-24, -20}, {84, 84}}, "pause", 18);
    r.scareLabel = &ui.Label("ScareLabel", m, {{0.5f, 1}, {0, -20}, {420, 34}}, "", 24);
    r.bombTimerLabel = &ui.Label("BombTimerLabel", m, {{0.5f, 1}, {40, -58}, {200, 44}}, "", 34);
    r.bombImage = &ui.Image("BombImage", m, {{0.5f, 1}, {-70, -58}, {44, 44}}, t.hudInk, "bomb");
    r.bombImage->raycastTarget = false;
    ui.Label("FuelLabel", m, {{0, 0}, {30, 74}, {200, 28}}, "fuel", 20, TextAnchor::MiddleLeft);
    r.fuelSegments = ui.Segments("FuelStock", m, {{0, 0}, {34, 34}, {260, 26}}, t.fuelStockSegments,
                                 false, {0.95f, 0.62f, 0.22f, 0.95f});
    // Each torch's own fuel bar, shown while the player stands in its tunnel.
    for (int i = 0; i < 4; ++i) {
        SceneObject& bar = ui.Rect("Torch" + std::to_string(i + 1) + "FuelBar", m,
                                   {{1, 0.5f}, {-40, 30}, {34, 250}});
        r.torches[i].canvasBarGroup = &ui.Group(bar, 1.0f, false);
        r.torches[i].fuelSegments =
            ui.Segments("TorchFuel", &bar.GetTransform(), {{0.5f, 0.5f}, {0, 0}, {30, 240}},
                        t.torchFuelSegments, true, {1.0f, 0.58f, 0.18f, 0.95f});
    }

    // The hub: a turn to the vent room, a turn back to the dig, a marker over each tunnel whose
    // torch is out (tunnels are entered by tapping their mouths).
    SceneObject& hub = ui.Stretched("TunnelsRoomGUI", m);
    r.tunnelsRoomGUI = &ui.Group(hub, 0.0f, false);
    r.buttonVentRoom =
        &ui.Control("ButtonVentRoom", &hub.GetTransform(), {{0, 0.5f}, {24, 0}, {120, 120}}, "", 0);
    ui.Image("Arrow", &r.buttonVentRoom->GetTransform(), {{0.5f, 0.5f}, {0, 0}, {60, 60}}, t.hudInk,
             "arrowLeft")
        .raycastTarget = false;
    r.buttonDigRoom =
        &ui.Control("ButtonDigRoom", &hub.GetTransform(), {{0.5f, 0}, {0, 24}, {220, 90}}, "", 0);
    ui.Image("Arrow", &r.buttonDigRoom->GetTransform(), {{0.5f, 0.5f}, {0, 0}, {60, 60}}, t.hudInk,
             "arrowDown")
        .raycastTarget = false;
    const float markerX[4] = {-256, -85, 85, 256};
    for (int i = 0; i < 4; ++i) {
        UiImage& marker = ui.Warning("TorchOutMarker" + std::to_string(i + 1), &hub.GetTransform(),
                                     {{0.5f, 0.5f}, {markerX[i], 90}, {46, 46}}, t.warningYellow);
        r.tunnelYellowWarnings[i] = &marker.GetGameObject();
    }

    // A torch tunnel: back to the hub, pour fuel (held), hold your ground against the dark.
    SceneObject& tunnel = ui.Stretched("TunnelRoomGUI", m);
    r.tunnelRoomGUI = &ui.Group(tunnel, 0.0f, false);
    Transform* tu = &tunnel.GetTransform();
    r.buttonTunnelsRoom.push_back(
        &ui.Control("ButtonTunnelsRoom", tu, {{0, 0}, {24, 110}, {160, 80}}, "back"));
    r.buttonAddFuelControl =
        &ui.Control("ButtonAddFuel", tu, {{1, 0}, {-24, 24}, {220, 150}}, "", 0);
    r.buttonAddFuel = &r.buttonAddFuelControl->GetGameObject();
    r.buttonAddFuel->AddComponent<CanvasGroup>();
    ui.Image("Can", &r.buttonAddFuel->GetTransform(), {{0.5f, 0.6f}, {0, 0}, {70, 70}},
             {0.95f, 0.62f, 0.22f, 1}, "fuelCan")
        .raycastTarget = false;
    ui.Label("FuelHint", &r.buttonAddFuel->GetTransform(), {{0.5f, 0}, {0, 8}, {220, 40}},
             "addFuel", 18);
    r.buttonScareControl = &ui.Control("ButtonScare", tu, {{0, 0}, {330, 24}, {170, 150}}, "", 0);
    r.buttonScare = &r.buttonScareControl->GetGameObject();
    r.buttonScare->AddComponent<CanvasGroup>();
    ui.Image("Eye", &r.buttonScare->GetTransform(), {{0.5f, 0.6f}, {0, 0}, {70, 70}}, t.hudInk,
             "scare")
        .raycastTarget = false;
    ui.Label("ScareHint", &r.buttonScare->GetTransform(), {{0.5f, 0}, {0, 8}, {170, 40}}, "scare",
             18);

    // The vent room: back, the battery and fan power gauges, the overload panel, air warnings.
    SceneObject& vent = ui.Stretched("VentRoomGUI", m);
    r.ventRoomGUI = &ui.Group(vent, 0.0f, false);
    Transform* ve = &vent.GetTransform();
    r.buttonTunnelsRoom.push_back(
        &ui.Control("ButtonTunnelsRoom", ve, {{0, 0}, {24, 110}, {160, 80}}, "back"));
    ui.Label("BatteryLabel", ve, {{1, 0.5f}, {-20, 170}, {160, 30}}, "battery", 20,
             TextAnchor::MiddleRight);
    for (UiImage* segment : ui.Segments("Power", ve, {{1, 0.5f}, {-40, 0}, {40, 300}},
                                        t.powerSegments, true, {0.55f, 0.9f, 0.45f, 0.95f})) {
        r.powerSegments.push_back(&segment->GetGameObject());
    }
    ui.Label("FansLabel", ve, {{1, 0.5f}, {-110, 170}, {120, 30}}, "fans", 20,
             TextAnchor::MiddleRight);
    r.fanPowerSegments = ui.Segments("FanPower", ve, {{1, 0.5f}, {-110, 0}, {24, 300}},
                                     t.fanPowerSegments, true, {0.45f, 0.8f, 1.0f, 0.95f});
    SceneObject& overload = ui.Rect("VentOverloaded", ve, {{0.5f, 0.5f}, {0, 200}, {520, 80}});
    overload.AddComponent<UiImage>().color = {0.35f, 0.04f, 0.02f, 0.8f};
    ui.Label("Caption", &overload.GetTransform(), {{0.5f, 0.5f}, {0, 0}, {520, 80}}, "overloaded",
             34);
    r.ventOverloaded = &ui.Group(overload, 0.0f, true);
    for (int i = 0; i < 2; ++i) {
        r.ventYellowWarning.push_back(&ui.Warning(
            "VentYellowWarning", ve, {{0, 1}, {200.0f + 50 * i, -16}, {36, 36}}, t.warningYellow));
        r.ventRedWarning.push_back(&ui.Warning(
            "VentRedWarning", ve, {{0, 1}, {200.0f + 50 * i, -16}, {36, 36}}, t.warningRed));
    }

    // The dig face: back (with its warnings), the tap-to-dig hint, the bomb-clock warnings.
    SceneObject& dig = ui.Stretched("DigRoomGUI", m);
    r.digRoomGUI = &ui.Group(dig, 0.0f, false);
    Transform* di = &dig.GetTransform();
    Button& digBack = ui.Control("ButtonTunnelsRoom", di, {{0, 0}, {24, 110}, {160, 80}}, "back");
    r.buttonTunnelsRoom.push_back(&digBack);
    r.digBackWarnings[0] = &ui.Warning("DigBackYellowWarning", &digBack.GetTransform(),
                                       {{1, 1}, {10, 10}, {32, 32}}, t.warningYellow);
    r.digBackWarnings[1] = &ui.Warning("DigBackRedWarning", &digBack.GetTransform(),
                                       {{1, 1}, {10, 10}, {32, 32}}, t.warningRed);
    SceneObject& hint = ui.Rect("DigHint", di, {{0.5f, 0.5f}, {0, -140}, {520, 60}});
    ui.Label("Caption", &hint.GetTransform(), {{0.5f, 0.5f}, {0, 0}, {520, 60}}, "tapToDig", 30);
    r.digHint = &ui.Group(hint, 0.0f, true);
    r.digYellowWarning.push_back(
        &ui.Warning("DigYellowWarning", m, {{0.5f, 1}, {-120, -58}, {36, 36}}, t.warningYellow));
    r.digRedWarning.push_back(
        &ui.Warning("DigRedWarning", m, {{0.5f, 1}, {-120, -58}, {36, 36}}, t.warningRed));

    // The add-fuel hint that the night places beside the current tunnel's torch.
    SceneObject& hintCanvasObject = ui.Stretched("AddFuelHintCanvas", nullptr);
    r.addFuelHintCanvas = &hintCanvasObject.AddComponent<Canvas>();
    r.addFuelHintCanvas->sortingOrder = 1;
    r.addFuelHintCanvas->matchWidthOrHeight = 0.5f;
    ui.Image("Pointer", &hintCanvasObject.GetTransform(), {{0.5f, 0.5f}, {160, 20}, {60, 60}},
             t.hudInk, "pointer")
        .raycastTarget = false;
    hintCanvasObject.SetActive(false);

    // The screens over the night.
    SceneObject& pause = ui.Screen("PauseGUI", root, r.pauseGUI);
    // Help is read from the pause screen: its back button returns there, the night still held.
    ui.Label("Title", &pause.GetTransform(), {{0.5f, 0.5f}, {0, 190}, {600, 80}}, "pause", 56);
    r.buttonResume = &ui.Control("ButtonResume", &pause.GetTransform(),
                                 {{0.5f, 0.5f}, {0, 60}, {320, 90}}, "resume", 32);
    r.buttonHelp = &ui.Control("ButtonHelp", &pause.GetTransform(),
                               {{0.5f, 0.5f}, {0, -50}, {320, 90}}, "help", 32);
    r.buttonQuit = &ui.Control("ButtonQuit", &pause.GetTransform(),
                               {{0.5f, 0.5f}, {0, -160}, {320, 90}}, "quit", 32);

    SceneObject& help = ui.Screen("HelpGUI", root, r.helpGUI);
    help.GetComponent<UiImage>()->color.a = 0.97f;  // it lies over the pause screen: hide it
    ui.Label("Title", &help.GetTransform(), {{0.5f, 0.5f}, {0, 250}, {600, 70}}, "help", 48);
    ui.Label("Body", &help.GetTransform(), {{0.5f, 0.5f}, {0, 40}, {900, 320}}, "helpText", 26,
             TextAnchor::UpperCenter);
    r.buttonBackHelp = &ui.Control("ButtonBackHelp", &help.GetTransform(),
                                   {{0.5f, 0}, {0, 40}, {280, 86}}, "back", 30);

    SceneObject& over = ui.Screen("GameOverGUI", root, r.gameOverGUI);
    r.escape = &ui.Label("Escape", &over.GetTransform(), {{0.5f, 0.5f}, {0, 120}, {1000, 90}},
                         "gameOver", 48, TextAnchor::MiddleCenter, t.warningRed);
    r.buttonGameOverRetry = &ui.Control("ButtonRetry", &over.GetTransform(),
                                        {{0.5f, 0.5f}, {-180, -80}, {300, 90}}, "retry");
    r.buttonGameOverQuit = &ui.Control("ButtonGameOverQuit", &over.GetTransform(),
                                       {{0.5f, 0.5f}, {180, -80}, {300, 90}}, "quit");

    SceneObject& victory = ui.Screen("VictoryGUI", root, r.victoryGUI);
    SceneObject& escape = ui.Stretched("Escape", &victory.GetTransform());
    ui.Label("Caption", &escape.GetTransform(), {{0.5f, 0.5f}, {0, 170}, {1000, 80}}, "victory",
             44);
    SceneObject& roll =
        ui.Rect("NumberRoll", &escape.GetTransform(), {{0.5f, 0.5f}, {0, 40}, {160, 120}});
    r.escapeNum1 = &ui.Image("EscapeNum1", &roll.GetTransform(), {{0.5f, 0.5f}, {0, 0}, {140, 120}},
                             {1, 1, 1, 0});
    r.escapeNumber = &ui.Label("EscapeNumber", &r.escapeNum1->GetTransform(),
                               {{0.5f, 0.5f}, {0, 0}, {140, 120}}, "", 96);
    r.escapeNum2 = &ui.Image("EscapeNum2", &roll.GetTransform(),
                             {{0.5f, 0.5f}, {0, -120}, {140, 120}}, {1, 1, 1, 0});
    r.escapeNumberNext = &ui.Label("EscapeNumberNext", &r.escapeNum2->GetTransform(),
                                   {{0.5f, 0.5f}, {0, 0}, {140, 120}}, "", 96);
    SceneObject& won = ui.Stretched("Victory", &victory.GetTransform());
    r.victoryImage = &ui.Image("VictoryImage", &won.GetTransform(),
                               {{0.5f, 0.5f}, {0, 60}, {520, 300}}, t.hudInk, "victory");
    r.victoryImage->GetGameObject().AddComponent<CanvasGroup>();
    won.SetActive(false);
    r.buttonVictoryContinue = &ui.Control("ButtonContinue", &victory.GetTransform(),
                                          {{0.5f, 0.5f}, {-180, -160}, {300, 90}}, "continue");
    r.buttonVictoryQuit = &ui.Control("ButtonVictoryQuit", &victory.GetTransform(),
                                      {{0.5f, 0.5f}, {180, -160}, {300, 90}}, "quit");

    // The intro caption: "Night N" and the line under it.
    SceneObject& intro = ui.Stretched("IntroGUI", root);
    r.introGUI = &ui.Group(intro, 0.0f, true);
    r.nightLabel = &ui.Label("NightLabel", &intro.GetTransform(),
                             {{0.5f, 0.5f}, {0, 40}, {900, 120}}, "night", 84);
    r.nightLabelParams = r.nightLabel->GetGameObject().GetComponent<LocalizedText>();
    r.nightLabelParams->SetParameterValue("NUMBER", "1", false);
    Text& line = ui.Label("IntroEscape", &intro.GetTransform(), {{0.5f, 0.5f}, {0, -50}, {900, 50}},
                          "introEscape", 28);
    r.introEscapeParams = line.GetGameObject().GetComponent<LocalizedText>();
    r.introEscapeParams->SetParameterValue("NUMBER", "1", false);

    // The fader over everything; the night fades it out from black as it starts.
    SceneObject& fader = ui.Stretched("Fader", root);
    r.faderImage = &fader.AddComponent<UiImage>();
    r.faderImage->color = Color::black;
    r.faderImage->raycastTarget = false;
    r.fader = &ui.Group(fader, 0.0f, false);
    r.fader->blocksRaycasts = false;
    // The gust's darkening of the view: a raw image the wind eases towards dark.
    SceneObject& gust = ui.Stretched("WindFader", root);
    r.windFader = &gust.AddComponent<RawImage>();
    r.windFader->color = {0, 0, 0, 0};
    r.windFader->raycastTarget = false;
}

}  // namespace gk::content
