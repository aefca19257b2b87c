#include "game/content/ThreatAssets.h"

#include <future>

#include "engine/core/Work.h"
#include "game/content/ThreatSounds.h"

namespace gk::content {

const ThreatAssets& ThreatAssets::Get() {
    static const ThreatAssets made = [] {
        // Each is a pure function of its seed, so they are made side by side.
        auto make = [](auto function) { return StartWork(function); };
        auto moan = make([] { return MonsterMoan(); });
        auto clawScrape = make([] { return ClawScrape(); });
        auto whispers = make([] { return Whispers(); });
        auto skitter = make([] { return Skitter(); });
        auto breathing = make([] { return Breathing(); });
        auto growl = make([] { return Growl(); });
        auto rockBurst = make([] { return RockBurst(); });
        auto killStinger = make([] { return KillStinger(); });
        auto flashStinger = make([] { return FlashStinger(); });
        auto ambientStinger = make([] { return AmbientStinger(); });
        ThreatAssets a;
        a.moan = moan.get();
        a.clawScrape = clawScrape.get();
        a.whispers = whispers.get();
        a.skitter = skitter.get();
        a.breathing = breathing.get();
        a.growl = growl.get();
        a.rockBurst = rockBurst.get();
        a.killStinger = killStinger.get();
        a.flashStinger = flashStinger.get();
        a.ambientStinger = ambientStinger.get();
        return a;
    }();
    return made;
}

}  // namespace gk::content
