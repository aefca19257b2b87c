#include "game/content/Scenes.h"

#include <array>
#include <utility>

#include "engine/core/Engine.h"
#include "game/content/ShowcaseScene.h"

namespace gk {
namespace {

constexpr std::array<std::pair<std::string_view, int>, 1> kStartable{
    {{"showcase", kShowcaseSceneIndex}}};

}  // namespace

void RegisterScenes(SceneManager& scenes) {
    // The loader is empty until the app-lifetime objects exist.
    scenes.Register(0, "Loader", [](Engine&) {});
    scenes.Register(kShowcaseSceneIndex, "Showcase", BuildShowcaseScene);
}

std::optional<int> StartableSceneIndex(std::string_view name) {
    for (const auto& [known, index] : kStartable) {
        if (known == name) return index;
    }
    return std::nullopt;
}

std::string StartableSceneNames() {
    std::string names;
    for (const auto& [known, index] : kStartable)
        names += (names.empty() ? "" : ", ") + std::string(known);
    return names;
}

}  // namespace gk
