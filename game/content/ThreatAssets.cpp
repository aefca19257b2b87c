/*
 * Makes the ten monster sounds in parallel on the first call to Get and keeps them for the rest of
 * the run. Later calls only hand back the same object.
 */
#include "game/content/ThreatAssets.h"

#include "engine/core/Work.h"
#include "game/content/ThreatSounds.h"

namespace gk::content {

const ThreatAssets& ThreatAssets::Get() {
    // A function's static is initialised once even if several threads arrive together; the others
    // wait until it is ready.
    static const ThreatAssets made = [] {
        // Each is a pure function of its seed, so they are made side by side.
        auto make = [](auto function) { return StartWork(function); };
        // The lambda lets the default seed apply, since a default argument is lost when a function
        // is passed by pointer.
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
        a.moan = moan.Get();
        a.clawScrape = clawScrape.Get();
        a.whispers = whispers.Get();
        a.skitter = skitter.Get();
        a.breathing = breathing.Get();
        a.growl = growl.Get();
        a.rockBurst = rockBurst.Get();
        a.killStinger = killStinger.Get();
        a.flashStinger = flashStinger.Get();
        a.ambientStinger = ambientStinger.Get();
        return a;
    }();
    return made;
}

}  // namespace gk::content
