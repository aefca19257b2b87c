// What the window turns SDL's events into: input in screen pixels from the bottom left, the back
// key, and the app's lifecycle notices.

#include <SDL.h>

#include "engine/input/Input.h"
#include "tests/screen/ScreenFixture.h"

namespace gk::test {
namespace {

// Puts hand-made events into SDL's queue and checks what the platform's PollEvents() turns them
// into: state in an Input, or a list of AppEvents. Push() only queues; nothing is seen until
// Poll() runs, so the tests alternate the two. Unlike the base fixture, this one opens its window
// with pausing on focus loss switched on, which the lifecycle test depends on.
class WindowEventTest : public ScreenTest {
    [[nodiscard]] bool PauseOnFocusLoss() const override { return true; }

protected:
    void Push(SDL_Event event) {
        event.common.timestamp = SDL_GetTicks();
        // A failed ASSERT leaves only this helper, not the test that called it, so later checks
        // still run.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    void PushWindow(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        Push(event);
    }
    void PushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        Push(event);
    }
    std::vector<AppEvent> Poll() {
        std::vector<AppEvent> events;
        platform->PollEvents(input, events);
        input.BeginFrame();
        return events;
    }
    Input input;
};

TEST_F(WindowEventTest, MouseAndTouchArriveInScreenPixelsFromTheBottomLeft) {
    Poll();  // whatever the window manager said on opening
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    press.button.x = 30;
    press.button.y = 40;
    Push(press);
    Poll();
    EXPECT_TRUE(input.GetMouseButtonDown());
    // SDL counts y from the top, so 40 down is 200 up in a window 240 high.
    EXPECT_EQ(input.MousePosition(), glm::vec2(30, 240 - 40));

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 777;
    // SDL gives touches as fractions of the window, from the top: 0.25 * 320 = 80 across, and 240
    // - 0.25 * 240 = 180 up.
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.25f;
    Push(finger);
    Poll();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.Touches()[0].fingerId, 0) << "fingers are numbered from 0";
    EXPECT_EQ(input.Touches()[0].position, glm::vec2(80, 180));
}

TEST_F(WindowEventTest, EscapeIsTheBackKeyAndWindowNoticesBecomeLifecycleEvents) {
    Poll();
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    Poll();
    EXPECT_TRUE(input.GetBackKeyDown());
    PushKey(SDL_KEYUP, SDLK_ESCAPE);
    Poll();
    EXPECT_TRUE(input.GetBackKeyUp());

    // Without a window manager the window may open unfocused: start from a focused window.
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    // The result is dropped, so that an event from gaining focus cannot turn up in the exact lists
    // compared below.
    Poll();
    PushWindow(SDL_WINDOWEVENT_MINIMIZED);
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(Poll(), std::vector<AppEvent>{AppEvent::Pause}) << "one pause for both notices";
    PushWindow(SDL_WINDOWEVENT_RESTORED);
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(Poll(), std::vector<AppEvent>{AppEvent::Resume});
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_EQ(Poll(), std::vector<AppEvent>{AppEvent::Quit});
}

TEST_F(WindowEventTest, F12WritesAScreenshotIntoTheDataFolder) {
    AddCamera({0, 0, 0}, {0, 0, 1}, Color::blue);
    Frame();
    PushKey(SDL_KEYDOWN, SDLK_F12);
    // No frame runs after the key, so the file has to be written during this poll.
    Poll();
    int pngs = 0;
    // TearDown() removes the folder after each test, so earlier tests should add nothing to the
    // count.
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder)) {
        if (entry.path().extension() == ".png") ++pngs;
    }
    EXPECT_EQ(pngs, 1);
}

}  // namespace
}  // namespace gk::test
