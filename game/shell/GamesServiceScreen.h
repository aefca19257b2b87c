#pragma once
// One of the local games service's own screens over the game (its achievements, or a
// leaderboard): a canvas of its own, drawn above everything, that takes the touches under it and
// the back key while it is up. It goes on its close control or the back key.

#include <string>

#include "engine/core/Component.h"

namespace gk {

class GamesServiceScreen : public Component {
public:
    enum class Kind { Achievements, Leaderboard };

    Kind kind = Kind::Achievements;
    std::string leaderboardId;  // the board shown

    // Takes the screen away (at the end of the frame).
    void Close();
    [[nodiscard]] bool IsClosing() const;

    // The back key closes it.
    void Update() override;
};

[[nodiscard]] std::string_view ScreenName(GamesServiceScreen::Kind kind);  // "achievements"

}  // namespace gk
