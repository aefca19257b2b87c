#pragma once
// Appends one tip, drawn from the game's shared generator, to a label on its first frame.
#include <string>
#include <vector>
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace gk {

class GameTips : public Component {
public:
    std::vector<std::string> tips;
    Handle<Text> myText;

    void Start() override;
};

}  // namespace gk
