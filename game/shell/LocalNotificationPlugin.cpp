/*
 * Keeps scheduled reminders as text records in a preference store, one per identifier, so that a
 * later run can read them back. Setting a reminder packs its due time, title and message into one
 * string; listing walks the store's keys and unpacks them, skipping records that do not parse.
 * Setting and cancelling both end in Write, which flushes only when no batch of changes is open.
 */
#include "game/shell/LocalNotificationPlugin.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"

namespace gk {
namespace {

// "due\ttitle\tmessage": the title never holds a tab; the message is the rest.
std::string Encode(int64_t due, const std::string& title, const std::string& message) {
    return std::to_string(due) + "\t" + title + "\t" + message;
}

bool Decode(const std::string& text, int64_t& due, std::string& title, std::string& message) {
    const size_t first = text.find('\t');
    if (first == std::string::npos) return false;
    const size_t second = text.find('\t', first + 1);
    if (second == std::string::npos) return false;
    // The number must fill the whole first field, so "12x" is refused rather than read as 12. Only
    // the first two tabs separate: "1700\tHi\ta\tb" gives 1700, "Hi" and the message "a\tb".
    auto [end, ec] = std::from_chars(text.data(), text.data() + first, due);
    if (ec != std::errc() || end != text.data() + first) return false;
    title = text.substr(first + 1, second - first - 1);
    message = text.substr(second + 1);
    return true;
}

}  // namespace

LocalNotificationPlugin::LocalNotificationPlugin(const std::string& path,
                                                 std::function<double()> clock,
                                                 PreferenceStore::Access access)
    : clock(std::move(clock)) {
    auto opened = store.Open(path, access);
    if (PreferenceStore::ShouldReport(opened, access)) Log::Warning("Reminders: " + opened.message);
}

void LocalNotificationPlugin::SetNotification(int32_t id, const std::string&, int64_t delay,
                                              const std::string& title, const std::string& message,
                                              const std::string&, int32_t, int32_t, int32_t,
                                              const std::string&, const std::string&, int32_t) {
    const int64_t now = static_cast<int64_t>(std::floor(clock ? clock() : 0.0));
    // The division drops part seconds: a delay of 1999 ms adds 1. The key comes from the
    // identifier alone, so setting an identifier again replaces its reminder.
    store.SetString(Key(id), Encode(now + delay / 1000, title, message));
    Write();
}

void LocalNotificationPlugin::CancelNotification(int32_t id) {
    if (!store.HasKey(Key(id))) return;
    store.DeleteKey(Key(id));
    Write();
}

void LocalNotificationPlugin::EndChanges() {
    // In nested pairs only the outermost end brings the count to 0 and lets Write flush. An
    // unmatched end leaves it at 0 instead of taking it negative, which would block every later
    // flush.
    if (heldChanges > 0) --heldChanges;
    Write();
}

void LocalNotificationPlugin::Write() {
    if (heldChanges == 0 && store.HasPendingWrites()) (void)store.Flush();
}

std::vector<LocalNotificationPlugin::Reminder> LocalNotificationPlugin::Scheduled() const {
    std::vector<Reminder> reminders;
    for (const std::string& key : store.Keys()) {
        if (!key.starts_with("reminder.")) continue;
        Reminder reminder;
        const std::string idText = key.substr(9);
        auto [end, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), reminder.id);
        if (ec != std::errc() || end != idText.data() + idText.size()) continue;
        if (!Decode(store.GetString(key), reminder.due, reminder.title, reminder.message)) continue;
        reminders.push_back(reminder);
    }
    // Sorted as numbers, so 2 comes before 10; as text, "reminder.10" would come before
    // "reminder.2".
    std::sort(reminders.begin(), reminders.end(),
              [](const Reminder& a, const Reminder& b) { return a.id < b.id; });
    return reminders;
}

std::vector<int32_t> LocalNotificationPlugin::ScheduledIds() const {
    std::vector<int32_t> ids;
    for (const Reminder& reminder : Scheduled()) ids.push_back(reminder.id);
    return ids;
}

}  // namespace gk
