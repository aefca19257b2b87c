#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Work.h"

namespace gk {

SceneManager::~SceneManager() {
    // A preparation still running is waited for: it may use what outlives the scenes only.
    if (pending && pending->preparing) pending->preparing.Wait();
}

void SceneManager::Register(int buildIndex, std::string name, Builder builder, Preparer preparer) {
    scenes[buildIndex] = Entry{std::move(name), std::move(builder), std::move(preparer)};
}

int SceneManager::FindIndex(const std::string& name) const {
    for (const auto& [index, entry] : scenes) {
        if (entry.name == name) return index;
    }
    return -1;
}

const std::string& SceneManager::ActiveName() const {
    static const std::string none;
    auto it = scenes.find(activeIndex);
    return it == scenes.end() ? none : it->second.name;
}

void SceneManager::LoadScene(int buildIndex) {
    if (!Has(buildIndex)) {
        Log::Error("Scene " + std::to_string(buildIndex) + " is not in the build");
        return;
    }
    requestedIndex = buildIndex;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto operation = std::make_shared<AsyncOperation>();
    if (!Has(buildIndex)) {
        Log::Error("Scene " + std::to_string(buildIndex) + " is not in the build");
        operation->isDone = true;
        return operation;
    }
    operation->buildIndex = buildIndex;
    if (const Preparer& prepare = scenes[buildIndex].preparer)
        operation->preparing = StartWork(prepare);
    pending = operation;
    return operation;
}

void SceneManager::LoadNow(int buildIndex) {
    auto it = scenes.find(buildIndex);
    if (it == scenes.end()) {
        Log::Error("Scene " + std::to_string(buildIndex) + " is not in the build");
        return;
    }
    engine.ReplaceScene(it->second.builder);
    activeIndex = buildIndex;
}

void SceneManager::ProcessLoads() {
    if (pending) {
        std::shared_ptr<AsyncOperation> operation = pending;
        if (operation->progress < 0.9f) {
            // A headless run's frames wait for it: what they play must not hang on how fast
            // the machine happens to be.
            // Without threads it runs here, the frame waiting for it.
            if (operation->preparing && (engine.GetPlatform().IsHeadless() || !kHasThreads))
                operation->preparing.WaitForWorker();
            const bool prepared = !operation->preparing || operation->preparing.IsDone();
            if (prepared) operation->progress = 0.9f;  // the scene is ready to be built
        } else if (operation->allowSceneActivation && requestedIndex < 0) {
            pending.reset();
            LoadNow(operation->buildIndex);
            operation->progress = 1.0f;
            operation->isDone = true;
            return;
        }
    }
    if (requestedIndex >= 0) {
        const int index = requestedIndex;
        requestedIndex = -1;
        pending.reset();  // an immediate load overrides a held one
        LoadNow(index);
    }
}

}  // namespace gk
