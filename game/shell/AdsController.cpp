/*
 * Answers a reward request synchronously from an object kept across scene loads; isShowingAd goes
 * up before the hooks and down after the completion, so code run from either sees it true.
 */
#include "game/shell/AdsController.h"

#include "engine/core/Log.h"

namespace gk {

void AdsController::Start() {
    GetEngine().DontDestroyOnLoad(GetGameObject());
    isShowingAd = false;
}

void AdsController::ShowRewardedAd(bool skippable, std::function<void(bool)> onCompleted) {
    (void)skippable;  // the result is the same either way
    isShowingAd = true;
    _onCompleted = std::move(onCompleted);
    if (OnVideoEnded) OnVideoEnded();
    Log::Info("The ad was successfully shown.");
    if (OnVideoWatched) OnVideoWatched();
    if (_onCompleted) _onCompleted(true);
    isShowingAd = false;
}

}  // namespace gk
