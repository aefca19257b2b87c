#pragma once
// The operating system's local-notification plugin, reached by its class name as on the phone:
// a backend registers itself under a name, and Notifications looks the name up for every call.
// Backends: the desktop one (LocalNotificationPlugin, keeping the reminders in a store file) and,
// planned, the phone's own plugin.

#include <cstdint>
#include <map>
#include <string>

namespace gk {

class NotificationPlugin {
public:
    virtual ~NotificationPlugin() = default;

    // The plugin's "SetNotification", its twelve arguments in order. delay is in milliseconds;
    // sound, vibrate and lights are 1 or 0; bgColor is red x 65536 + green x 256 + blue.
    virtual void SetNotification(int32_t id, const std::string& activityClassName, int64_t delay,
                                 const std::string& title, const std::string& message,
                                 const std::string& ticker, int32_t sound, int32_t vibrate,
                                 int32_t lights, const std::string& bigIcon,
                                 const std::string& smallIcon, int32_t bgColor) = 0;
    // The plugin's "CancelNotification".
    virtual void CancelNotification(int32_t id) = 0;
    // The calls between these two are kept as one change (a desktop store writes them in one
    // transaction); a phone's plugin hands each to the system at once. They nest.
    virtual void BeginChanges() {}
    virtual void EndChanges() {}

    // Class loading: none when no plugin is registered under the name.
    [[nodiscard]] static NotificationPlugin* FindClass(const std::string& className) {
        auto found = Classes().find(className);
        return found == Classes().end() ? nullptr : found->second;
    }
    static void RegisterClass(const std::string& className, NotificationPlugin* plugin) {
        if (plugin) {
            Classes()[className] = plugin;
        } else {
            Classes().erase(className);
        }
    }

private:
    static std::map<std::string, NotificationPlugin*>& Classes() {
        static std::map<std::string, NotificationPlugin*> classes;
        return classes;
    }
};

}  // namespace gk
