#pragma once
// The platform with a real window: SDL2 for the window, input and the app's lifecycle, an
// OpenGL 3.3 core context for the renderer, the frame limiter, fullscreen (F11) and
// screenshots (F12, into the data folder).

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

#include "engine/platform/Platform.h"
#include "engine/render/RenderDevice.h"

struct SDL_Window;
union SDL_Event;

namespace gk {

struct SdlOptions {
    glm::ivec2 size{1280, 720};
    bool fullscreen = false;
    // None: a desktop, or in a browser a phone when the screen takes touches.
    std::optional<DeviceType> device;
    std::filesystem::path dataFolder;
    std::string title = "Gloamkeep";
    // Losing the focus pauses the game as minimising does (off for test windows that share a
    // display, where the focus wanders between them, and in a browser, where hiding the page
    // is what pauses).
    bool pauseOnFocusLoss = true;
    // Seconds each frame stands for, in place of the real time between frames (a script that
    // replays as in a headless run); none: real time.
    std::optional<double> fixedFrameTime;
};

class SdlPlatform final : public Platform {
public:
    // The open window, or the one line saying why none could be opened (no display, no GL 3.3).
    [[nodiscard]] static std::variant<std::unique_ptr<SdlPlatform>, std::string> Open(
        SdlOptions options);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    void PollEvents(Input& input, std::vector<AppEvent>& events) override;
    double FrameDelta() override;
    void EndFrame(int targetFrameRate) override;
    [[nodiscard]] double LastFrameWorkTime() const override { return lastWorkTime; }
    // The game's screen: the window, or its 4:3 band when the window is taller (ScreenArea).
    [[nodiscard]] glm::ivec2 ScreenSize() const override { return {screenArea.z, screenArea.w}; }
    [[nodiscard]] DeviceType GetDeviceType() const override { return deviceType; }
    [[nodiscard]] bool IsHeadless() const override { return false; }
    [[nodiscard]] const std::filesystem::path& DataFolder() const override {
        return options.dataFolder;
    }
    [[nodiscard]] double WallClock() const override;
    bool OpenURL(std::string_view url) override;
    void Vibrate(float seconds) override;
    [[nodiscard]] Image CaptureScreen() override;
    [[nodiscard]] Image CaptureFrame() override;
    [[nodiscard]] RenderDevice* GetRenderDevice() override { return device.get(); }

    void SetFullscreen(bool on);
    [[nodiscard]] bool IsFullscreen() const { return fullscreen; }
    // Resizes the window (as a player dragging its border would); the screen size follows at once.
    void SetWindowSize(glm::ivec2 size);
    // Writes a PNG of the last frame into the data folder; the path written, or empty.
    std::filesystem::path SaveScreenshot();

private:
    using Clock = std::chrono::steady_clock;
    explicit SdlPlatform(SdlOptions chosen);
    void RefreshSize();
    void HandleEvent(const SDL_Event& event, Input& input, std::vector<AppEvent>& events);
    [[nodiscard]] glm::vec2 ToScreen(float windowX, float windowY) const;
    [[nodiscard]] bool OnScreen(glm::vec2 screen) const;
    int FingerIndex(long long sdlFinger, bool release);
    [[nodiscard]] Image Capture(FrameStage stage);

    SdlOptions options;
    DeviceType deviceType;
    SDL_Window* window = nullptr;
    void* context = nullptr;
    std::unique_ptr<RenderDevice> device;
    glm::ivec2 drawableSize{1, 1};
    glm::ivec4 screenArea{0, 0, 1, 1};  // in drawable pixels
    glm::ivec2 windowSize{1, 1};
    bool fullscreen = false;
    bool paused = false;
    std::unordered_map<long long, int> fingers;
    Clock::time_point lastFrameStart{};
    Clock::time_point lastFrameEnd{};
    // When the frame being made began: the end of the last one's wait.
    Clock::time_point workStart{};
    double lastWorkTime = 0.0;
    bool firstFrame = true;
    // The first vibration motor SDL knows, opened at the first buzz; none where there is none.
    void* haptic = nullptr;
    bool hapticLooked = false;
};

}  // namespace gk
