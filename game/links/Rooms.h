#pragma once
// The rooms and overlay screens of a night.

#include <algorithm>
#include <string_view>
#include <vector>

namespace gk {

enum class Rooms {
    tunnels = 0,  // the hub
    tunnel1 = 1,  // the torch tunnels: the number is the torch's MyID
    tunnel2 = 2,
    tunnel3 = 3,
    tunnel4 = 4,
    vent = 5,
    dig = 6,
    gameover = 7,
    victory = 8,
    help = 9,    // overlay only (extraRoom)
    pause = 10,  // overlay only (extraRoom)
    none = 11,   // no room: every control closed
};

// The room's name as written in the game ("tunnel3"), for the automation's state lines.
[[nodiscard]] std::string_view RoomName(Rooms room);

[[nodiscard]] constexpr bool IsTunnelRoom(Rooms room) {
    return room >= Rooms::tunnel1 && room <= Rooms::tunnel4;
}

// The room is in the list (a scare's rooms to strike or hold back in).
[[nodiscard]] inline bool IsOneOf(Rooms room, const std::vector<Rooms>& rooms) {
    return std::find(rooms.begin(), rooms.end(), room) != rooms.end();
}

}  // namespace gk
