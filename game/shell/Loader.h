#pragma once
// Loader: the loader scene's start-up. It turns the games service on and starts the sign-in
// without waiting for it, cancels the reminders of the last run, and opens the menu scene
// (scene 1) by an asynchronous load whose activation it holds back until the scene is ready
// and the loader has shown for at least 0.2 + 2.5 seconds.

#include "engine/core/Component.h"

namespace gk {

class Loader : public Component {
public:
    static constexpr int kMenuScene = 1;
    static constexpr float kFirstWait = 0.2f;
    static constexpr float kShowTime = 2.5f;

    void Awake() override;
    void Start() override;

    // What the start does without waiting: the games service made the app's games platform (its
    // debug log off), the reminders of the last run cancelled, and the sign-in asked for. A run
    // that starts straight in a night does the same.
    static void StartServices();

    // The sign-in callback.
    static void OnAuthenticated(bool success);

private:
    Routine LoadMenu();
};

}  // namespace gk
