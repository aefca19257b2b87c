#pragma once
// The menu scene's builders: the gallery (world), the screens, the settings screen and the story
// intro. Each sets the references of the components it makes where it makes them: the Menu's
// fields, the wind's. There is no other copy of the scene's references.

#include "game/content/MenuScene.h"
#include "game/content/NightSceneBuild.h"
#include "game/content/UiBuilder.h"

namespace gk {
class Menu;
class PlayerSettings;
class AudioMixer;
}  // namespace gk

namespace gk::content {

class MenuBuilder : public MineBuilder {
public:
    MenuBuilder(Engine& engine, const MenuSceneTuning& tuning, Menu& menu);

    const MenuSceneTuning& mt;
    Menu& menu;
    UiBuilder ui;
    // The menu's mix: the scene's group (its "volume", the player's master volume), and under it
    // the music and the effects.
    std::shared_ptr<AudioMixer> musicMix, effectsMix;
    // The canvas's root, and the settings that live for the run (null in a bare test scene).
    Transform* canvas = nullptr;
    // Laid in the canvas in draw order by the screens' builder, filled by their own builders.
    Transform* settingsScreen = nullptr;
    Transform* introLayer = nullptr;
    PlayerSettings* settings = nullptr;
};

void BuildGallery(MenuBuilder& b);
void BuildMenuScreens(MenuBuilder& b);
void BuildSettingsScreen(MenuBuilder& b);
void BuildStoryIntro(MenuBuilder& b);

}  // namespace gk::content
