/*
 * Appends one randomly drawn tip to the label's existing text; without tips or a label nothing is
 * drawn.
 */
#include "game/shell/GameTips.h"

#include "engine/core/Engine.h"

namespace gk {

void GameTips::Start() {
    if (!myText || tips.empty()) return;
    const int index = GetEngine().random.Range(0, static_cast<int>(tips.size()));
    myText->text += tips[static_cast<size_t>(index)];
}

}  // namespace gk
