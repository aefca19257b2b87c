#pragma once
// Captions for the sounds that carry meaning, for a player who cannot hear them: the night's parts
// name the sound as it plays, and the night's interface writes it at the foot of the screen
// while the player has captions on. Every caller goes through Show, which does nothing in a
// scene with nothing to write them.

#include <string_view>

#include "engine/core/Component.h"

namespace gk {

class Scene;

enum class Caption {
    MonsterNear,       // something moves close by in the dark
    TorchOut,          // a torch hisses out
    EngineOverloaded,  // the vent engine bangs and sparks
    BombLastSeconds,   // the bomb ticks off its last seconds
};

// The text term of a caption ("captionTorchOut").
[[nodiscard]] std::string_view CaptionTerm(Caption caption);

class CaptionLink : public Component {
public:
    virtual void ShowCaption(Caption caption) = 0;

    // Has the scene's caption line show the caption; nothing when it has none.
    static void Show(const Scene& scene, Caption caption);
};

}  // namespace gk
