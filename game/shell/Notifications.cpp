/*
 * Passes the game's reminder calls to whichever plugin is registered under fullClassName,
 * converting units and types on the way. The name is looked up at each call, so a plugin may be
 * registered late or replaced.
 */
#include "game/shell/Notifications.h"

#include "game/shell/NotificationPlugin.h"

namespace gk {

// The pointer found here is kept for the destructor, so begin and end reach the same plugin even
// if the registration changes in between.
Notifications::Changes::Changes() : plugin(NotificationPlugin::FindClass(fullClassName)) {
    if (plugin) plugin->BeginChanges();
}

Notifications::Changes::~Changes() {
    if (plugin) plugin->EndChanges();
}

void Notifications::ClearLocalNotifications() {
    NotificationPlugin* plugin = NotificationPlugin::FindClass(fullClassName);
    if (plugin == nullptr) return;
    const Changes changes;
    for (int32_t id = 0; id <= 3; ++id) plugin->CancelNotification(id);
}

void Notifications::ScheduleLocalNotificationAndroid(int32_t id, int64_t delay,
                                                     const std::string& title,
                                                     const std::string& message, Color32 bgColor,
                                                     bool sound, bool vibrate, bool lights,
                                                     const std::string& bigIcon) {
    NotificationPlugin* plugin = NotificationPlugin::FindClass(fullClassName);
    if (plugin == nullptr) return;
    // Packs 8 bits per channel and drops alpha: red 255, green 128, blue 0 gives 16711680 + 32768
    // = 16744448.
    const int32_t color = bgColor.r * 65536 + bgColor.g * 256 + bgColor.b;
    // Seconds become the plugin's milliseconds, and the message serves as the ticker text too.
    plugin->SetNotification(id, activityClassName, delay * 1000, title, message, message,
                            sound ? 1 : 0, vibrate ? 1 : 0, lights ? 1 : 0, bigIcon, kSmallIcon,
                            color);
}

}  // namespace gk
