// The caption line at the foot of the night's screen, for a player with sound captions on.

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiImage.h"
#include "game/content/NightSceneBuild.h"
#include "game/content/UiBuilder.h"
#include "game/presentation/CaptionLine.h"
#include "game/progress/PlayerSettings.h"

namespace gk::content {

void BuildCaptions(NightBuilder& b) {
    UiBuilder ui(b.engine, UiInk{b.t.hudInk, b.t.hudDim, b.t.hintGlow});
    // A canvas of its own over the HUD's: a caption is read over every room and screen.
    SceneObject& canvas = ui.Canvas("CaptionCanvas", 2);
    CaptionLine& line = canvas.AddComponent<CaptionLine>();
    const PlayerSettings* settings = PlayerSettings::Instance();
    line.isOn = settings && settings->captions;
    SceneObject& plate =
        ui.Rect("Caption", &canvas.GetTransform(), {{0.5f, 0}, {0, 150}, {900, 52}});
    UiImage& back = plate.AddComponent<UiImage>();
    back.color = {0.0f, 0.0f, 0.0f, 0.7f};
    back.raycastTarget = false;
    Text& text = ui.Label("CaptionText", &plate.GetTransform(), {{0.5f, 0.5f}, {0, 0}, {880, 48}},
                          "captionTorchOut", 26);
    line.label = text.GetGameObject().GetComponent<LocalizedText>();
    CanvasGroup& group = ui.Group(plate, 0.0f, false);
    group.blocksRaycasts = false;
    line.group = &group;
}

}  // namespace gk::content
