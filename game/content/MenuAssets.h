#pragma once
// The menu's sounds and pictures, made by code from fixed seeds, once in a run: its music, the
// story intro's rumble and groans, the typewriter's keys, and every sprite its screens draw,
// painted ahead so that no picture is painted on the frame it first shows.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Image.h"

namespace gk::content {

struct MenuAssets {
    std::shared_ptr<AudioClip> music, caveIn, groanFar, groanClose;
    std::vector<std::shared_ptr<AudioClip>> typing;
    std::vector<std::pair<std::string, Image>> sprites;

    static const MenuAssets& Get();
    // Everything the menu scene is built from (the mine's assets too), made now: the loader has
    // it done on a thread of its own while it waits.
    static void Prepare();
};

}  // namespace gk::content
