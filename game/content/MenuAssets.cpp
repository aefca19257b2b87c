/*
 * Makes the menu's sounds and pictures as parallel jobs, then gathers them into one set kept for
 * the run. Get starts the jobs before it collects from the first, so they can overlap.
 */
#include "game/content/MenuAssets.h"

#include <mutex>

#include "engine/core/Work.h"
#include "game/content/Icons.h"
#include "game/content/MenuIcons.h"
#include "game/content/MenuSounds.h"
#include "game/content/NightAssets.h"
#include "game/content/Sounds.h"

namespace gk::content {
namespace {

// The HUD's icons the menu's screens draw as well.
constexpr const char* kSharedIcons[] = {"button", "scare"};

}  // namespace

// The lock is held until the set is complete, so other callers wait for it; a job started here
// must not call Get, or both would wait forever.
const MenuAssets& MenuAssets::Get() {
    static std::mutex making;
    static std::unique_ptr<MenuAssets> made;
    const std::lock_guard<std::mutex> lock(making);
    if (made) return *made;
    auto assets = std::make_unique<MenuAssets>();
    auto make = [](auto function) { return StartWork(function); };
    auto music = make([] { return MenuMusicLoop(); });
    auto caveIn = make([] { return CaveInRumble(); });
    auto groanFar = make([] { return CreatureGroan(false); });
    auto groanClose = make([] { return CreatureGroan(true); });
    auto typing = make([] {
        std::vector<std::shared_ptr<AudioClip>> keys;
        for (uint64_t key = 0; key < 4; ++key) keys.push_back(TypingClick(0x7E7 + key));
        return keys;
    });
    std::vector<std::pair<std::string, Work<Image>>> painting;
    for (const char* name : kSharedIcons)
        painting.emplace_back(name, make([name] { return Icons::Paint(name); }));
    // The job captures its own copy of the name, as the loop's variable may be gone when it runs.
    for (const std::string& name : MenuIcons::Names())
        painting.emplace_back(name, make([name] { return MenuIcons::Paint(name); }));
    assets->music = music.Get();
    assets->caveIn = caveIn.Get();
    assets->groanFar = groanFar.Get();
    assets->groanClose = groanClose.Get();
    assets->typing = typing.Get();
    for (auto& [name, image] : painting) assets->sprites.emplace_back(name, image.Get());
    // Stored only when complete: after an exception the next call starts over.
    made = std::move(assets);
    return *made;
}

void MenuAssets::Prepare() {
    auto mine = StartWork([] { NightAssets::Get(NightSceneTuning{}); });
    Get();
    mine.Wait();
}

}  // namespace gk::content
