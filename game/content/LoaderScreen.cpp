// The loader's picture while the game makes itself ready: the game's name over a flame that
// wavers every frame, on the mine's blue-black.

#include "engine/ui/UiImage.h"
#include "game/content/MenuScene.h"
#include "game/content/MenuSceneTuning.h"
#include "game/content/UiBuilder.h"
#include "game/presentation/UIFlicker.h"

namespace gk::content {

void BuildLoaderScreen(Engine& engine) {
    const MenuSceneTuning tuning;
    UiBuilder ui(engine, UiInk{tuning.ink, tuning.dim, tuning.lit});
    SceneObject& canvas = ui.Canvas("LoaderCanvas");
    Transform* c = &canvas.GetTransform();
    UiImage& back = ui.Image("Back", c, {{0.5f, 0.5f}, {0, 0}, {4000, 4000}}, tuning.mine.fogColor);
    back.raycastTarget = false;
    UiImage& flame = ui.Image("Flame", c, {{0.5f, 0.5f}, {0, 70}, {96, 138}}, tuning.lit, "flame");
    flame.raycastTarget = false;
    flame.GetGameObject().AddComponent<UIFlicker>();
    ui.Label("Title", c, {{0.5f, 0.5f}, {0, -60}, {800, 110}}, "title", 84,
             TextAnchor::MiddleCenter, tuning.title);
}

}  // namespace gk::content
