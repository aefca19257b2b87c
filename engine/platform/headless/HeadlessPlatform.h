#pragma once
// The platform without a window, GPU or audio device: a fixed frame time, no sleeping, a set
// screen size. Input comes only from the queue (the automation script feeds it).

#include "engine/platform/Platform.h"

namespace gk {

struct HeadlessOptions {
    glm::ivec2 screenSize{1280, 720};
    double frameTime = 1.0 / 30.0;
    DeviceType device = DeviceType::Phone;
    std::filesystem::path dataFolder;
};

class HeadlessPlatform final : public Platform {
public:
    explicit HeadlessPlatform(HeadlessOptions options);

    void PollEvents(Input& input, std::vector<AppEvent>& events) override;
    double FrameDelta() override { return options.frameTime; }
    void EndFrame(int) override {}
    // A size taller than 4:3 keeps its 4:3 band, as a window would.
    [[nodiscard]] glm::ivec2 ScreenSize() const override {
        const glm::ivec4 area = ScreenArea(options.screenSize);
        return {area.z, area.w};
    }
    [[nodiscard]] DeviceType GetDeviceType() const override { return options.device; }
    [[nodiscard]] bool IsHeadless() const override { return true; }
    [[nodiscard]] const std::filesystem::path& DataFolder() const override {
        return options.dataFolder;
    }
    [[nodiscard]] double WallClock() const override;
    bool OpenURL(std::string_view url) override;
    void Vibrate(float seconds) override { vibrations.push_back(seconds); }
    [[nodiscard]] Image CaptureScreen() override {
        const glm::ivec2 size = ScreenSize();
        return Image(size.x, size.y);
    }

    void SetScreenSize(glm::ivec2 size) { options.screenSize = size; }
    // The URLs the game asked to open, in order (nothing opens in a headless run).
    [[nodiscard]] const std::vector<std::string>& OpenedURLs() const { return openedURLs; }
    // How long each buzz the game asked for lasted, in order (nothing buzzes in a headless run).
    [[nodiscard]] const std::vector<float>& Vibrations() const { return vibrations; }

private:
    HeadlessOptions options;
    std::vector<std::string> openedURLs;
    std::vector<float> vibrations;
};

}  // namespace gk
