#pragma once
// What the night scene's tests look at, found in the scene the game builds: through the night
// controller and the components it is joined to, or by the objects' names.

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/content/NightScene.h"
#include "game/night/CameraTransitions.h"
#include "game/night/Game.h"
#include "game/threats/Torch.h"

namespace gk::test {

struct NightSceneParts {
    NightSceneParts(Engine& engine, const content::NightSceneTuning& tuning)
        : engine(engine), game(content::BuildNightScene(engine, tuning)) {}

    [[nodiscard]] Camera& MainCamera() const { return *Camera::Main(engine); }
    [[nodiscard]] CameraTransitions& Mover() const { return *game.cameraTransitions; }
    // Torch 1..4 and the tunnel it burns in.
    [[nodiscard]] Torch& TorchOf(int id) const { return *static_cast<Torch*>(game.TorchOf(id)); }
    [[nodiscard]] Transform& Tunnel(int id) const {
        return *TorchOf(id).GetTransform().GetParent();
    }
    [[nodiscard]] Transform* TunnelView(int id) const {
        const Handle<Transform>* views[] = {&Mover().tunnel1, &Mover().tunnel2, &Mover().tunnel3,
                                            &Mover().tunnel4};
        return views[id - 1]->Get();
    }
    // An object by its name, wherever it sits in the scene (active or not).
    [[nodiscard]] SceneObject& Named(const std::string& name) const {
        for (const auto& object : engine.scene.Objects()) {
            if (object->name == name) return *object;
        }
        ADD_FAILURE() << "no object named " << name;
        return *engine.scene.Objects().front();
    }
    template <class T>
    [[nodiscard]] T& Only() const {
        T* found = nullptr;
        for (const auto& object : engine.scene.Objects()) {
            if (T* component = object->GetComponent<T>()) {
                EXPECT_EQ(found, nullptr) << "more than one " << typeid(T).name();
                found = component;
            }
        }
        EXPECT_NE(found, nullptr);
        return *found;
    }

    Engine& engine;
    Game& game;
};

}  // namespace gk::test
