#pragma once
// AdsController: the gate through which the night asks for a reward (the retry of a lost night,
// the vent engine's overcharge). Every request is granted at once, inside the call: the ended
// hook, the log line, the watched hook, then the caller's completion with true. Nothing is
// shown and nothing is waited for; OnVideoStarted is installed by the night but never run here.

#include <functional>

#include "game/progress/SingletonBehaviour.h"

namespace gk {

class AdsController : public SingletonBehaviour<AdsController> {
public:
    using Hook = std::function<void()>;

    static inline Hook OnVideoStarted;
    static inline Hook OnVideoWatched;
    static inline Hook OnVideoEnded;

    void Start() override;

    void ShowRewardedAd(bool skippable, std::function<void(bool)> onCompleted);
    [[nodiscard]] bool IsShowingAd() const { return isShowingAd; }

private:
    bool isShowingAd = false;
    std::function<void(bool)> _onCompleted;
};

}  // namespace gk
