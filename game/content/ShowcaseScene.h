#pragma once
// The showcase: a stretch of mine tunnel by torchlight, the renderer's test bed until the night
// exists. Wet rock, timber frames, a rail track, a flickering wall torch with its fire and
// crackle, a draught, blue-black fog, words daubed on the rock, and a small UI panel over it.

namespace gk {

class Engine;

inline constexpr int kShowcaseSceneIndex = 10;

void BuildShowcaseScene(Engine& engine);

}  // namespace gk
