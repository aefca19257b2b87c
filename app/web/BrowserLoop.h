#pragma once
// The game in a browser, where the page owns the frame loop: one frame per animation frame,
// each a step of the script when one runs. When the game ends the page is told its status.

#include <memory>
#include <optional>

#include "app/App.h"
#include "app/Script.h"

namespace gk {

// Takes over the started app; returns at once, and the frames follow in the page's callbacks.
void PlayInBrowser(std::unique_ptr<App> app, std::optional<Script> script, bool keepRunning);
[[nodiscard]] bool PlayingInBrowser();
// Tells the page that the game has ended with this exit status, and stops the runtime.
void EndInBrowser(int status);

}  // namespace gk
