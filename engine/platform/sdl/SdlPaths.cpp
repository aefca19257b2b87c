/*
 * Asks SDL for the folder and copies the answer before freeing SDL's own string.
 */
#include "engine/platform/sdl/SdlPaths.h"

#include <SDL.h>

namespace gk {

std::filesystem::path SdlUserDataFolder() {
    char* path = SDL_GetPrefPath("Gloamkeep", "Gloamkeep");
    if (!path) return {};
    std::filesystem::path folder(path);
    SDL_free(path);
    return folder;
}

}  // namespace gk
