/*
 * Stands in for a real device by recording instead of acting: polling adds no events, an opened
 * URL is kept, logged and reported as a success, while the wall clock still reads real time.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include <chrono>

#include "engine/core/Log.h"

namespace gk {

HeadlessPlatform::HeadlessPlatform(HeadlessOptions chosen) : options(std::move(chosen)) {}

void HeadlessPlatform::PollEvents(Input&, std::vector<AppEvent>&) {}

double HeadlessPlatform::WallClock() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

bool HeadlessPlatform::OpenURL(std::string_view url) {
    openedURLs.emplace_back(url);
    Log::Info("Open URL: " + std::string(url));
    return true;
}

}  // namespace gk
