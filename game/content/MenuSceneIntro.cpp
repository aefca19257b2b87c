// The story intro over the darkened menu: seven lines typed out one after another, the closing
// picture of the fallen mine growing out of the dark with a voice's bubble over it, and the
// prompt to go down.

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "game/content/MenuAssets.h"
#include "game/content/MenuSceneBuild.h"
#include "game/presentation/AlphaPulseUIObject.h"
#include "game/presentation/TypeWriter.h"
#include "game/shell/Menu.h"

namespace gk::content {

// Needs the layer that BuildMenuScreens puts in b.introLayer, so it runs after it. Everything it
// lays there starts inactive, and the Menu receives pointers to the parts.
void BuildStoryIntro(MenuBuilder& b) {
    UiBuilder& ui = b.ui;
    Menu& menu = b.menu;
    const MenuAssets& assets = MenuAssets::Get();
    Transform* layer = b.introLayer;
    // The Menu's own array sets how many lines are made. Names and terms count from 1, so slot 0
    // holds IntroText1 with the term intro1.
    for (size_t i = 0; i < menu.introText.size(); ++i) {
        // Lines are 64 apart and 54 high, which leaves 10 between them: slot 0 sits at 206, slot 1
        // at 142 and slot 6 at -178.
        const float y = 206.0f - static_cast<float>(i) * 64.0f;
        Text& line =
            ui.Label("IntroText" + std::to_string(i + 1), layer, {{0.5f, 0.5f}, {0, y}, {1100, 54}},
                     "intro" + std::to_string(i + 1), 31);
        SceneObject& object = line.GetGameObject();
        AudioSource& keys = object.AddComponent<AudioSource>();
        keys.playOnAwake = false;
        keys.volume = b.mt.typingVolume;
        TypeWriter& writer = object.AddComponent<TypeWriter>();
        writer.letterPause = b.mt.letterPause;
        writer.typeClips.assign(assets.typing.begin(), assets.typing.end());
        object.SetActive(false);
        menu.introText[i] = &line;
    }

    // The closing picture in its frame, grown from a little smaller.
    UiImage& frame = ui.Image("IntroImage", layer, {{0.5f, 0.5f}, {0, 20}, {780, 452}},
                              {0.05f, 0.04f, 0.035f, 1.0f}, "button");
    frame.raycastTarget = false;
    // The picture and the bubble are children of the frame, so they shrink with it: the frame's
    // 780 by 452 shows at about 671 by 389 until the scale is raised.
    frame.GetTransform().SetLocalScale({0.86f, 0.86f, 1.0f});
    // The black tint hides the picture even when the frame is active; its colours appear only as
    // the tint is raised towards white.
    UiImage& picture = ui.Image("IntroImageSplash", &frame.GetTransform(),
                                {{0.5f, 0.5f}, {0, 0}, {736, 414}}, Color::black, "introPicture");
    picture.raycastTarget = false;
    menu.introImage = &frame;
    menu.introImageSplash = &picture;
    UiImage& bubble = ui.Image("IntroBubble", &frame.GetTransform(),
                               {{0.5f, 0.5f}, {200, 150}, {320, 150}}, b.mt.ink, "bubble");
    bubble.raycastTarget = false;
    ui.Label("Words", &bubble.GetTransform(), {{0.5f, 0.5f}, {12, 12}, {270, 80}}, "introBubble",
             28, TextAnchor::MiddleCenter, {0.1f, 0.07f, 0.05f, 1.0f});
    // Hidden twice, by the group's alpha and by the inactive object. Showing the bubble takes both
    // activating it and raising the alpha, which fades the words along with it.
    bubble.GetGameObject().AddComponent<CanvasGroup>().alpha = 0.0f;
    bubble.GetGameObject().SetActive(false);
    menu.introBubble = &bubble;
    frame.GetGameObject().SetActive(false);

    Text& tap = ui.Label("TapText", layer, {{0.5f, 0}, {0, 36}, {800, 50}}, "tapToStart", 30);
    AlphaPulseUIObject& pulse = tap.GetGameObject().AddComponent<AlphaPulseUIObject>();
    pulse.alphaMin = 0.35f;
    pulse.pulseDuration = 0.9f;
    tap.GetGameObject().SetActive(false);
    menu.tapText = &tap;

    menu.introAmbience = assets.caveIn;
    menu.introZombie1 = assets.groanFar;
    menu.introZombie2 = assets.groanClose;
}

}  // namespace gk::content
