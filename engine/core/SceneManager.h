#pragma once
// Scenes by build index (0 loader, 1 menu, 2 night, and any the app registers). A load tears
// down every object not marked to survive (OnDisable, then OnDestroy, all of them before the
// new scene is built), builds the new scene, runs its Awake/OnEnable, and its Start on the
// next frame. Loads are carried out at the end of the frame that asked for them.
//
// A scene may come with a preparer: work that makes what the scene is built from (its sounds,
// textures, pictures) and touches nothing else. An asynchronous load runs it beside the frame loop
// (StartWork) while the frames go on, and reports the scene ready (0.9) once it has finished (a
// headless run's frame waits for it, so that what it plays never hangs on the machine's speed); an
// immediate load leaves it to the builder, which makes whatever it finds not yet made.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Work.h"

namespace gk {

class Engine;

// An asynchronous load. Progress climbs to 0.9 while the scene is made ready and stays
// there until activation is allowed; then the scene is switched and isDone becomes true.
class AsyncOperation {
public:
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    int buildIndex = -1;
    Work<void> preparing;
};

class SceneManager {
public:
    using Builder = std::function<void(Engine&)>;
    using Preparer = std::function<void()>;

    explicit SceneManager(Engine& engine) : engine(engine) {}
    ~SceneManager();

    void Register(int buildIndex, std::string name, Builder builder, Preparer preparer = {});
    [[nodiscard]] bool Has(int buildIndex) const { return scenes.count(buildIndex) > 0; }
    [[nodiscard]] int FindIndex(const std::string& name) const;

    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Loads at once, outside any frame (the app's first scene).
    void LoadNow(int buildIndex);

    [[nodiscard]] int ActiveBuildIndex() const { return activeIndex; }
    [[nodiscard]] const std::string& ActiveName() const;

    // The end-of-frame step: advances asynchronous loads and carries out a requested load.
    void ProcessLoads();

private:
    struct Entry {
        std::string name;
        Builder builder;
        Preparer preparer;
    };

    Engine& engine;
    std::map<int, Entry> scenes;
    int activeIndex = -1;
    int requestedIndex = -1;
    std::shared_ptr<AsyncOperation> pending;
};

}  // namespace gk
