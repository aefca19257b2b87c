/*
 * Each click handler hands its own build-time address to Open, which asks the platform to show it
 * and logs a warning with the address when that reports failure.
 */
#include "game/shell/SocialButtons.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#if !defined(GLOAMKEEP_DISCORD_URL) || !defined(GLOAMKEEP_INSTAGRAM_URL) || \
    !defined(GLOAMKEEP_TWITTER_URL) || !defined(GLOAMKEEP_YOUTUBE_URL)
#error "The social links are build settings (see the root CMakeLists.txt)"
#endif

namespace gk {

const std::string_view SocialButtons::DISCORD_URL = GLOAMKEEP_DISCORD_URL;
const std::string_view SocialButtons::INSTAGRAM_URL = GLOAMKEEP_INSTAGRAM_URL;
const std::string_view SocialButtons::TWITTER_URL = GLOAMKEEP_TWITTER_URL;
const std::string_view SocialButtons::YOUTUBE_URL = GLOAMKEEP_YOUTUBE_URL;

void SocialButtons::OnDiscordClicked() {
    Open(DISCORD_URL);
}

void SocialButtons::OnInstagramClicked() {
    Open(INSTAGRAM_URL);
}

void SocialButtons::OnTwitterClicked() {
    Open(TWITTER_URL);
}

void SocialButtons::OnYoutubeClicked() {
    Open(YOUTUBE_URL);
}

void SocialButtons::Open(std::string_view url) {
    // A failed open is only logged, so the menu carries on. The view is copied into a string
    // because the message is joined with +.
    if (!GetEngine().GetPlatform().OpenURL(url)) Log::Warning("Could not open " + std::string(url));
}

}  // namespace gk
