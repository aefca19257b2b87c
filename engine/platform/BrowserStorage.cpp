/*
 * In an Emscripten build, asks the page through its Module object to persist the saves folder and
 * whether another tab holds it; elsewhere there is no folder and any path may be opened.
 */
#include "engine/platform/BrowserStorage.h"

#include <algorithm>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's side (app/web/page.js): Module.persistSaves and Module.savesClaimedElsewhere.
EM_JS(void, gloamkeep_persist_saves, (), {
    if (Module["persistSaves"]) Module["persistSaves"]();
});
EM_JS(int, gloamkeep_saves_claimed_elsewhere, (),
      { return Module["savesClaimedElsewhere"] ? 1 : 0; });
#endif

namespace gk::browser {

#ifdef __EMSCRIPTEN__
std::filesystem::path KeptFolder() {
    return "/saves";  // where the page mounts it
}

void PersistKeptFolder() {
    gloamkeep_persist_saves();
}

bool MayOpen(std::string_view path) {
    const std::filesystem::path folder = KeptFolder();
    std::error_code error;
    // Resolved by its words alone, so "/saves/../tmp/x" counts as outside.
    const std::filesystem::path file =
        std::filesystem::absolute(std::filesystem::path(path), error).lexically_normal();
    // Compared part by part: "/saves/a" uses up the whole folder path and is inside, while
    // "/savesold/a" differs at the second part.
    const bool inside =
        std::mismatch(folder.begin(), folder.end(), file.begin(), file.end()).first == folder.end();
    return !inside || gloamkeep_saves_claimed_elsewhere() == 0;
}
#else
std::filesystem::path KeptFolder() {
    return {};
}

void PersistKeptFolder() {}

bool MayOpen(std::string_view) {
    return true;
}
#endif

}  // namespace gk::browser
