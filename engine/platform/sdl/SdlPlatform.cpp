/*
 * Opens an SDL window with an OpenGL context and carries the game through each frame on it. Open
 * builds the parts in a fixed order (video, window, context, render device, sizes) and the
 * destructor takes them down in reverse. Each frame, PollEvents turns SDL events into queued input
 * and app events, FrameDelta measures the step, and EndFrame shows the picture and waits out the
 * rest of the frame's time. RefreshSize keeps the three sizes that ToScreen, OnScreen and the
 * captures share, so it has to run after whatever resizes the window.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include <algorithm>
#include <ctime>
#include <thread>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Png.h"
#include "engine/render/gl/GlRenderDevice.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Runs as JavaScript in the page and gives 1 when the browser reports at least one touch point,
// otherwise 0.
EM_JS(int, gloamkeep_touch_screen, (), { return navigator.maxTouchPoints > 0 ? 1 : 0; });
#endif

namespace gk {
namespace {

DeviceType DefaultDevice() {
#ifdef __EMSCRIPTEN__
    return gloamkeep_touch_screen() != 0 ? DeviceType::Phone : DeviceType::Desktop;
#else
    return DeviceType::Desktop;
#endif
}

}  // namespace

// The device type is read from options, not from the moved-from argument, so options must stay
// declared before deviceType in the class. DefaultDevice is evaluated even when a device was
// chosen, because value_or takes a finished value.
SdlPlatform::SdlPlatform(SdlOptions chosen)
    : options(std::move(chosen)), deviceType(options.device.value_or(DefaultDevice())) {}

std::variant<std::unique_ptr<SdlPlatform>, std::string> SdlPlatform::Open(SdlOptions chosen) {
    // The constructor is private, so make_unique could not reach it. Holding the half-built
    // platform here means that each early return below runs the destructor, which checks which
    // handles exist before releasing them.
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform(std::move(chosen)));
#ifdef __EMSCRIPTEN__
    // In a browser the window is the page's canvas, and the context WebGL 2 (OpenGL ES 3.0).
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return std::string("no canvas (") + SDL_GetError() + ")";
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    // A window needs a display: the X11 or Wayland one the environment names, or the driver
    // SDL_VIDEODRIVER asks for. SDL on its own would fall back to an invisible offscreen
    // driver; a missing display is reported instead.
    if (!SDL_getenv("SDL_VIDEODRIVER")) {
        // With both variables set this becomes "x11,wayland", a list SDL tries in order. A
        // variable that is set but empty counts as missing.
        std::string drivers;
        if (const char* x = SDL_getenv("DISPLAY"); x && *x) drivers = "x11";
        if (const char* w = SDL_getenv("WAYLAND_DISPLAY"); w && *w)
            drivers += drivers.empty() ? "wayland" : ",wayland";
        if (drivers.empty())
            return std::string("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        const char* display = SDL_getenv("DISPLAY");
        return std::string("no display") +
               (display ? std::string(" at DISPLAY=") + display : std::string()) + " (" +
               SDL_GetError() + ")";
    }
    // SDL reads the GL attributes when it creates the window and the context, so they must all be
    // set before either exists.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (platform->options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A zero or negative size from the options becomes 1 in that direction, so SDL is never asked
    // for an empty window.
    const glm::ivec2 size = glm::max(platform->options.size, glm::ivec2(1));
    platform->window = SDL_CreateWindow(platform->options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (!platform->window) return std::string("no window: ") + SDL_GetError();
    platform->fullscreen = platform->options.fullscreen;
    platform->context = SDL_GL_CreateContext(platform->window);
    if (!platform->context) return std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    // Vsync where the driver has it; the frame limiter keeps to the target rate either way.
    if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    // Creating the context also made it current on this thread, which the device needs before it
    // can make GL calls. On failure the error text is copied out and the window and context go
    // with the platform.
    auto created = gl::GlRenderDevice::Create();
    if (auto* error = std::get_if<std::string>(&created)) return *error;
    platform->device = std::move(std::get<std::unique_ptr<gl::GlRenderDevice>>(created));
    // Comes after the device is stored, since RefreshSize passes the screen area on to the device
    // only when there is one.
    platform->RefreshSize();
    return platform;
}

SdlPlatform::~SdlPlatform() {
    if (haptic) SDL_HapticClose(static_cast<SDL_Haptic*>(haptic));
    // The device's GL objects belong to this context, so it is made current before the device is
    // released. The context can go only after that, and the window it draws to goes last.
    if (context) SDL_GL_MakeCurrent(window, context);
    device.reset();
    if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (window) SDL_DestroyWindow(window);
    // SDL's video stays up until the process ends, so the GL driver stays loaded: opening a
    // window again needs no reload, and the driver's own lifetime allocations stay reachable.
}

// Reads the size twice because on a high-DPI display the drawable has more pixels than the window
// has points: rendering uses the first, mouse positions the second. Both are held to at least 1,
// which keeps ToScreen from dividing by zero while the window has no area.
void SdlPlatform::RefreshSize() {
    int w = 1, h = 1;
    SDL_GL_GetDrawableSize(window, &w, &h);
    drawableSize = glm::max(glm::ivec2(w, h), glm::ivec2(1));
    SDL_GetWindowSize(window, &w, &h);
    windowSize = glm::max(glm::ivec2(w, h), glm::ivec2(1));
    screenArea = ScreenArea(drawableSize);
    if (device) static_cast<gl::GlRenderDevice&>(*device).SetScreenArea(drawableSize, screenArea);
}

// With an 800x600 window, a 1600x1200 drawable and a screen area filling it, the scale is 2 and
// the window point (100, 50) becomes (200, 1100). The area's corner is subtracted last, so a point
// on the black bars comes out negative or past the area's size, which is what OnScreen tests.
glm::vec2 SdlPlatform::ToScreen(float windowX, float windowY) const {
    // Window points (top left origin) to the game screen's pixels with (0, 0) at its bottom left.
    const glm::vec2 scale = glm::vec2(drawableSize) / glm::vec2(windowSize);
    return {
        windowX * scale.x - static_cast<float>(screenArea.x),
        static_cast<float>(drawableSize.y) - windowY * scale.y - static_cast<float>(screenArea.y)};
}

// The left and bottom edges belong to the screen, the right and top ones do not: at a width of
// 1280, x = 1279.5 is on it and x = 1280 is off.
bool SdlPlatform::OnScreen(glm::vec2 screen) const {
    return screen.x >= 0.0f && screen.y >= 0.0f && screen.x < static_cast<float>(screenArea.z) &&
           screen.y < static_cast<float>(screenArea.w);
}

// Turns SDL's finger id into a small number that stays the same while the finger is down. With 0
// and 1 held, lifting 0 frees it and the next new finger becomes 0, while the other keeps 1. An
// unknown id is given a number, so callers must filter out fingers they mean to ignore.
int SdlPlatform::FingerIndex(long long sdlFinger, bool release) {
    auto found = fingers.find(sdlFinger);
    int index = 0;
    if (found != fingers.end()) {
        index = found->second;
    } else {
        // The lowest number no finger on the screen holds, as phones number their touches.
        while (std::any_of(fingers.begin(), fingers.end(),
                           [&](const auto& f) { return f.second == index; }))
            ++index;
        fingers[sdlFinger] = index;
    }
    // Erased only after the index is known, so the TouchUp event still carries the number its
    // TouchDown had.
    if (release) fingers.erase(sdlFinger);
    return index;
}

// Translates one SDL event. Resizes take effect here at once, so later events in the same poll are
// already converted with the new sizes.
void SdlPlatform::HandleEvent(const SDL_Event& event, Input& input, std::vector<AppEvent>& events) {
    switch (event.type) {
        case SDL_QUIT:
            events.push_back(AppEvent::Quit);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    RefreshSize();
                    break;
                // Minimising can bring both a focus loss and a minimise event. The paused flag
                // folds them into one Pause, and in the same way the first of focus gained or
                // restored gives the one Resume.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (!options.pauseOnFocusLoss) break;
                    [[fallthrough]];
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (!paused) events.push_back(AppEvent::Pause);
                    paused = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (!options.pauseOnFocusLoss) break;
                    [[fallthrough]];
                case SDL_WINDOWEVENT_RESTORED:
                    if (paused) events.push_back(AppEvent::Resume);
                    paused = false;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches come as finger events; SDL's mouse copies of them are left out.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                break;
            {
                const glm::vec2 at = ToScreen(static_cast<float>(event.button.x),
                                              static_cast<float>(event.button.y));
                // A press on the black beside the screen presses nothing.
                if (event.type == SDL_MOUSEBUTTONDOWN && !OnScreen(at)) break;
                // A release is passed on wherever it happens, so a drag that starts on the screen
                // and ends on the black still finishes.
                input.Enqueue({event.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseDown
                                                                 : InputEventType::MouseUp,
                               at, 0});
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            input.Enqueue(
                {InputEventType::MouseMove,
                 ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)),
                 0});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, so they are scaled to window
            // points first and can then share ToScreen with the mouse.
            const glm::vec2 position = ToScreen(event.tfinger.x * static_cast<float>(windowSize.x),
                                                event.tfinger.y * static_cast<float>(windowSize.y));
            const InputEventType type = event.type == SDL_FINGERDOWN ? InputEventType::TouchDown
                                        : event.type == SDL_FINGERUP ? InputEventType::TouchUp
                                                                     : InputEventType::TouchMove;
            // A finger that comes down on the black beside the screen touches nothing, there or
            // wherever it moves.
            if (type == InputEventType::TouchDown && !OnScreen(position)) break;
            // Only a finger whose press was accepted is in the map. Without this check FingerIndex
            // would hand a number to a finger that was ignored when it came down.
            if (type != InputEventType::TouchDown && !fingers.contains(event.tfinger.fingerId))
                break;
            input.Enqueue(
                {type, position, FingerIndex(event.tfinger.fingerId, event.type == SDL_FINGERUP)});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode key = event.key.keysym.sym;
            const bool down = event.type == SDL_KEYDOWN;
            // Escape and the Android back key are the same button to the game. Key repeats are
            // dropped, so holding it down is one press.
            if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
                if (!event.key.repeat)
                    input.Enqueue(
                        {down ? InputEventType::BackDown : InputEventType::BackUp, {}, 0});
            } else if (down && !event.key.repeat && key == SDLK_F11) {
                SetFullscreen(!fullscreen);
            } else if (down && !event.key.repeat && key == SDLK_F12) {
                SaveScreenshot();
            }
            break;
        }
        default:
            break;
    }
}

void SdlPlatform::PollEvents(Input& input, std::vector<AppEvent>& events) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event, input, events);
}

// A fixed frame time returns before the clock is read. Otherwise the step runs from one call to
// the next, so this must be called once per frame; the first call has nothing to measure from and
// gives 1/30 of a second.
double SdlPlatform::FrameDelta() {
    if (options.fixedFrameTime) return *options.fixedFrameTime;
    const Clock::time_point now = Clock::now();
    double delta = 1.0 / 30.0;
    if (!firstFrame) delta = std::chrono::duration<double>(now - lastFrameStart).count();
    firstFrame = false;
    lastFrameStart = now;
    return delta;
}

void SdlPlatform::EndFrame(int targetFrameRate) {
    SDL_GL_SwapWindow(window);
#ifdef __EMSCRIPTEN__
    // The browser shows the frame once the frame's callback returns, and paces the callbacks.
    (void)targetFrameRate;
#else
    // Taken after the swap, so the work time includes any wait for vsync inside it but not the
    // limiter's sleep, since workStart is set again after sleeping. The first frame has no start
    // and reports 0.
    const Clock::time_point now = Clock::now();
    lastWorkTime = workStart == Clock::time_point{}
                       ? 0.0
                       : std::chrono::duration<double>(now - workStart).count();
    workStart = now;
    // Without a target rate, or on the first frame, there is nothing to wait for; the time is
    // still noted so that a limit switched on later counts from a recent frame.
    if (targetFrameRate <= 0 || lastFrameEnd == Clock::time_point{}) {
        lastFrameEnd = now;
        return;
    }
    // Sleeps out what is left of this frame's share of a second; counting from the planned end
    // of the last frame keeps the rate from drifting.
    const auto budget = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / targetFrameRate));
    // At 60 frames per second the budget is about 16.7 ms: a frame whose predecessor was due at
    // 100 ms is held until 116.7 ms, even if the last sleep woke a little late.
    const Clock::time_point due = lastFrameEnd + budget;
    if (now < due) {
        std::this_thread::sleep_until(due);
        lastFrameEnd = due;
        workStart = Clock::now();
    } else {
        // A late frame starts the count afresh from now, so one long stall is not followed by a
        // burst of unwaited frames catching up.
        lastFrameEnd = now;
    }
#endif
}

double SdlPlatform::WallClock() const {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The view need not end in a null character, so it is copied into a string for SDL, which returns
// 0 on success.
bool SdlPlatform::OpenURL(std::string_view url) {
    return SDL_OpenURL(std::string(url).c_str()) == 0;
}

// With no device, or when the device returns an image of zero width, the caller gets a new image
// of the drawable's size instead, so there are always pixels to encode.
Image SdlPlatform::Capture(FrameStage stage) {
    if (!device) return Image(drawableSize.x, drawableSize.y);
    Image image = device->Capture(stage);
    if (image.width == 0) return Image(drawableSize.x, drawableSize.y);
    return image;
}

Image SdlPlatform::CaptureScreen() {
    return Capture(FrameStage::Shown);
}

Image SdlPlatform::CaptureFrame() {
    return Capture(FrameStage::Drawn);
}

void SdlPlatform::Vibrate(float seconds) {
    if (!hapticLooked) {
        // A phone's vibrator (and a desktop's rumbling pad) is a haptic device to SDL.
        hapticLooked = true;
        // The search runs once, as hapticLooked is already set: a device without a motor logs one
        // line and later buzzes return at once. A motor that opens but cannot rumble is closed
        // again and counts as none.
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
            SDL_Haptic* opened = SDL_HapticOpen(0);
            if (opened && SDL_HapticRumbleInit(opened) == 0) {
                haptic = opened;
            } else if (opened) {
                SDL_HapticClose(opened);
            }
        }
        if (!haptic) Log::Info("No vibration motor: buzzes are not felt on this device");
    }
    if (!haptic) return;
    // The length is held to 0 to 5 seconds before the conversion: 0.25 becomes 250 ms, and a
    // negative length becomes 0 instead of wrapping to a huge unsigned number.
    const auto ms = static_cast<Uint32>(std::clamp(seconds, 0.0f, 5.0f) * 1000.0f);
    SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic), 0.8f, ms);
}

// The flag changes only when SDL succeeds, so after a failure the next F11 still toggles from the
// mode the window is really in.
void SdlPlatform::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Error(std::string("Could not change fullscreen: ") + SDL_GetError());
        return;
    }
    fullscreen = on;
    RefreshSize();
}

void SdlPlatform::SetWindowSize(glm::ivec2 size) {
    SDL_SetWindowSize(window, std::max(size.x, 1), std::max(size.y, 1));
    RefreshSize();
}

std::filesystem::path SdlPlatform::SaveScreenshot() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = std::string("screenshot-") + stamp + ".png";
    std::error_code error;
    // Several screenshots in one second share a stamp, so the second gets "-2", the third "-3".
    // symlink_status does not follow links, so a dangling link also counts as a taken name. If the
    // lookup fails, the name counts as free and the loop ends, leaving the write to report the
    // trouble.
    for (int n = 2;
         std::filesystem::exists(std::filesystem::symlink_status(options.dataFolder / name, error));
         ++n) {
        name = std::string("screenshot-") + stamp + "-" + std::to_string(n) + ".png";
    }
    if (auto failed = WriteDataFile(name, EncodePng(CaptureScreen()))) {
        Log::Error("Could not write screenshot " + Quoted(name) + ": " + failed->reason);
        return {};
    }
    const std::filesystem::path path = options.dataFolder / name;
    Log::Info("Screenshot saved to " + path.string());
    return path;
}

}  // namespace gk
