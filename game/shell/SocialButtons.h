#pragma once
// The menu's four social buttons, each opening its configured page in the browser. The
// addresses are build settings; nothing else is ever opened from here.
#include <string_view>
#include "engine/core/Component.h"

namespace gk {

class SocialButtons : public Component {
public:
    static const std::string_view DISCORD_URL;
    static const std::string_view INSTAGRAM_URL;
    static const std::string_view TWITTER_URL;
    static const std::string_view YOUTUBE_URL;

    void OnDiscordClicked();
    void OnInstagramClicked();
    void OnTwitterClicked();
    void OnYoutubeClicked();

private:
    void Open(std::string_view url);
};

}  // namespace gk
