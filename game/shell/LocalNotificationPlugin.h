#pragma once
// The desktop's notification plugin: a desktop has no reminder service the game can hand a
// notification to, so the scheduled reminders (identifier, title, text, due time) are kept in a
// store file of their own in the data folder ("notifications.db"), written at every change (the
// changes between BeginChanges and EndChanges in one transaction). A later start reads them back,
// so its cancel finds what the last run scheduled.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/store/PreferenceStore.h"
#include "game/shell/NotificationPlugin.h"

namespace gk {

class LocalNotificationPlugin final : public NotificationPlugin {
public:
    struct Reminder {
        int32_t id = 0;
        std::string title;
        std::string message;
        int64_t due = 0;  // seconds since 1970-01-01 00:00 UTC
        bool operator==(const Reminder&) const = default;
    };

    // clock: seconds since the epoch (the platform's wall clock). With access ReadOnly nothing
    // is kept, as for the games service.
    LocalNotificationPlugin(const std::string& path, std::function<double()> clock,
                            PreferenceStore::Access access = PreferenceStore::Access::ReadWrite);

    void SetNotification(int32_t id, const std::string& activityClassName, int64_t delay,
                         const std::string& title, const std::string& message,
                         const std::string& ticker, int32_t sound, int32_t vibrate, int32_t lights,
                         const std::string& bigIcon, const std::string& smallIcon,
                         int32_t bgColor) override;
    void CancelNotification(int32_t id) override;
    void BeginChanges() override { ++heldChanges; }
    void EndChanges() override;

    // The scheduled reminders by identifier.
    [[nodiscard]] std::vector<Reminder> Scheduled() const;
    [[nodiscard]] std::vector<int32_t> ScheduledIds() const;

private:
    static std::string Key(int32_t id) { return "reminder." + std::to_string(id); }

    void Write();  // flushes, unless changes are being held

    PreferenceStore store;
    std::function<double()> clock;
    int heldChanges = 0;
};

}  // namespace gk
