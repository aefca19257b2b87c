#pragma once
// Notifications: the wrapper of the local-notification plugin. When the plugin class cannot be
// loaded, neither operation does anything and nothing is reported.

#include <cstdint>
#include <string>

#include "engine/math/Color.h"

namespace gk {

class NotificationPlugin;

class Notifications {
public:
    static inline std::string fullClassName = "net.gloamkeep.notifications.LocalNotification";
    static inline std::string activityClassName = "net.gloamkeep.GloamkeepActivity";
    static constexpr const char* kSmallIcon = "notify_icon_small";

    // While one lives, the plugin keeps the calls as one change (see NotificationPlugin).
    class Changes {
    public:
        Changes();
        ~Changes();
        Changes(const Changes&) = delete;
        Changes& operator=(const Changes&) = delete;

    private:
        NotificationPlugin* plugin;
    };

    // Cancels identifiers 0, 1, 2 and 3, as one change.
    static void ClearLocalNotifications();
    // Schedules one notification delay seconds from now.
    static void ScheduleLocalNotificationAndroid(int32_t id, int64_t delay,
                                                 const std::string& title,
                                                 const std::string& message, Color32 bgColor,
                                                 bool sound, bool vibrate, bool lights,
                                                 const std::string& bigIcon);
};

}  // namespace gk
