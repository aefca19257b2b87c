/*
 * Start puts the camera on its pivot and launches Intro, the routine that times the rest. Intro
 * runs the volume ramps as routines of their own, so the sound changes while it waits, then frees
 * the camera, starts the night, lowers the hands and hides the objects.
 */
#include "game/presentation/IntroAnimation.h"

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace gk {

void IntroAnimation::Start() {
    game = NightLink::Find(GetEngine().scene);
    if (Camera* camera = Camera::Main(GetEngine())) cameraTransform = &camera->GetTransform();
    if (cameraTransform && cameraStartPivot) {
        cameraTransform->SetParent(cameraStartPivot.Get(), false);
        cameraTransform->SetLocalPosition(glm::vec3(0.0f));
        cameraTransform->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    timer = GetEngine().time.GameTime() + 5.0f;
    StartRoutine(Intro());
}

Routine IntroAnimation::Intro() {
    StartRoutine(LerpAudio(0.0f, 1.0f, 0.7f));
    co_await WaitForSeconds(2.5f);
    // The swell took 0.7 seconds and is over by now, so the two ramps do not fight over the
    // volume. This one is still running when the night starts half a second later.
    StartRoutine(LerpAudio(1.0f, 0.0f, 3.0f));
    co_await WaitForSeconds(0.5f);

    if (cameraTransform) cameraTransform->SetParent(nullptr, true);
    if (game) game->StartGame();

    if (introHandsPivot) {
        const glm::vec3 from = introHandsPivot->LocalPosition();
        const glm::vec3 to = from + 2.4f * glm::vec3(0.0f, -1.0f, 0.0f);
        for (float t = 0.0f; t < 1.0f;) {
            t += GetEngine().time.DeltaTime() / 1.2f;
            if (introHandsPivot) introHandsPivot->SetLocalPosition(Lerp(from, to, t));
            co_await NextFrame();
        }
    }
    // With hands to lower, the slide ends about 4.2 seconds in, and this wait runs to about 6.2,
    // past the end of the fade at about 5.5.
    co_await WaitForSeconds(2.0f);
    Deactivate();
}

Routine IntroAnimation::LerpAudio(float from, float to, float speed) {
    float t = 0.0f;
    if (introAudio) introAudio->volume = from;
    while (t < 1.0f) {
        // A larger speed is slower: at 3, a frame of 0.03 seconds adds 0.01 to t.
        t += GetEngine().time.DeltaTime() / speed;
        if (introAudio) introAudio->volume = Lerp(from, to, t);
        co_await NextFrame();
    }
}

void IntroAnimation::Deactivate() {
    if (introHandsPivot) introHandsPivot->GetGameObject().SetActive(false);
    GetGameObject().SetActive(false);
}

}  // namespace gk
