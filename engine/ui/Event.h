#pragma once
// A list of listeners called in the order they were added (a button's onClick and the like).

#include <functional>
#include <vector>

namespace gk {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }
    [[nodiscard]] bool HasListeners() const { return !listeners.empty(); }
    void Invoke(Args... args) const {
        // A copy: a listener may add or remove listeners.
        const std::vector<Listener> calling = listeners;
        for (const Listener& listener : calling) listener(args...);
    }

private:
    std::vector<Listener> listeners;
};

}  // namespace gk
