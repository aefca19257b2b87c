/*
 * Closing only requests the object's destruction, and IsClosing reports that request, so a caller
 * can treat the screen as gone before the frame ends.
 */
#include "game/shell/GamesServiceScreen.h"

#include "engine/core/Engine.h"

namespace gk {

void GamesServiceScreen::Close() {
    GetEngine().Destroy(GetGameObject());
}

bool GamesServiceScreen::IsClosing() const {
    return GetGameObject().IsDestroyRequested();
}

void GamesServiceScreen::Update() {
    if (GetEngine().input.GetBackKeyDown()) Close();
}

std::string_view ScreenName(GamesServiceScreen::Kind kind) {
    return kind == GamesServiceScreen::Kind::Achievements ? "achievements" : "leaderboard";
}

}  // namespace gk
