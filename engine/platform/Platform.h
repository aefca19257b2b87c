#pragma once
// What the engine needs from the machine it runs on. Backends: platform/sdl (a real window,
// GPU, sound and input) and platform/headless (no window, fixed frame time, for tests,
// automation and benchmarks). Game code reaches the machine only through this.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Image.h"
#include "engine/platform/DataFolder.h"

namespace gk {

class Input;
class RenderDevice;

enum class DeviceType { Phone, Desktop };

// The app's lifecycle notices.
enum class AppEvent { Pause, Resume, Quit };

class Platform {
public:
    virtual ~Platform() = default;

    // Feeds pending input into the queue and reports lifecycle notices.
    virtual void PollEvents(Input& input, std::vector<AppEvent>& events) = 0;
    // Real seconds the coming frame stands for (fixed in headless runs).
    virtual double FrameDelta() = 0;
    // Shows the frame and, on a real device, waits to keep to the target frame rate.
    virtual void EndFrame(int targetFrameRate) = 0;
    // Real seconds the last frame took from its start until it was shown, without the wait for
    // the frame rate: what the device needs for a frame. 0 where nothing is shown (headless).
    [[nodiscard]] virtual double LastFrameWorkTime() const { return 0.0; }

    [[nodiscard]] virtual glm::ivec2 ScreenSize() const = 0;
    // The part of the screen clear of notches and rounded corners, in pixels: x, y of the bottom
    // left corner, width, height. The whole screen where the device reports nothing else.
    [[nodiscard]] virtual glm::vec4 SafeArea() const {
        const glm::ivec2 size = ScreenSize();
        return {0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y)};
    }
    // The device's language setting as a locale name ("de_DE.UTF-8"); empty when unknown.
    // By default the environment's (LC_ALL, LC_MESSAGES, then LANG).
    [[nodiscard]] virtual std::string DeviceLocale() const;
    [[nodiscard]] virtual DeviceType GetDeviceType() const = 0;
    [[nodiscard]] virtual bool IsHeadless() const = 0;
    // The per-user folder where saves and screenshots go. Created on first use.
    [[nodiscard]] virtual const std::filesystem::path& DataFolder() const = 0;
    // The game's own files in the data folder (its stores, whose journals, locks and kept-aside
    // copies begin with the same name): a name from outside that begins with one is never
    // written.
    void ReserveDataFileName(std::string name) { reservedDataFileNames.push_back(std::move(name)); }
    // Writes bytes to the file named from outside beneath the data folder: never through a
    // symbolic link, never over the game's own files, always whole (see WriteFileBeneath).
    [[nodiscard]] std::optional<WriteError> WriteDataFile(
        std::string_view name, std::span<const unsigned char> bytes) const;
    // Seconds since the Unix epoch: the only way game code reads the wall clock.
    [[nodiscard]] virtual double WallClock() const = 0;
    virtual bool OpenURL(std::string_view url) = 0;
    // Buzzes the device's vibration motor for that long; nothing where it has none.
    virtual void Vibrate(float seconds) { (void)seconds; }
    // The last frame as the player sees it, after the display's brightness curve: what a
    // screenshot keeps (blank at the screen size where nothing draws).
    [[nodiscard]] virtual Image CaptureScreen() = 0;
    // The last frame as drawn, before the brightness curve: what the game itself captures to show
    // again (a blurred after-image), which the curve is laid over once more when it is shown.
    [[nodiscard]] virtual Image CaptureFrame() { return CaptureScreen(); }
    // The GPU the renderer draws with; null where there is none (headless).
    [[nodiscard]] virtual RenderDevice* GetRenderDevice() { return nullptr; }

private:
    std::vector<std::string> reservedDataFileNames;
};

// The game's screen inside a window (or a device's display) of that size, in its pixels with
// (0, 0) at the bottom left: x, y of the screen's bottom left corner, width, height. The game is
// landscape: a window up to 4:3 is all screen; a taller one keeps the widest 4:3 band across its
// middle, with black above and below.
[[nodiscard]] glm::ivec4 ScreenArea(glm::ivec2 window);

// Resolves a file name from outside (a script, a player) inside the data folder, by the words of
// the name alone (RelativeDataFileName); WriteDataFile also refuses the links on the way.
[[nodiscard]] std::optional<std::filesystem::path> ResolveInDataFolder(
    const std::filesystem::path& folder, std::string_view name);

}  // namespace gk
