/*
 * Turns a room into the fixed text of its enumerator; the strings are literals, so the returned
 * views stay valid for the whole run.
 */
#include "game/links/Rooms.h"

namespace gk {

std::string_view RoomName(Rooms room) {
    switch (room) {
        case Rooms::tunnels:
            return "tunnels";
        case Rooms::tunnel1:
            return "tunnel1";
        case Rooms::tunnel2:
            return "tunnel2";
        case Rooms::tunnel3:
            return "tunnel3";
        case Rooms::tunnel4:
            return "tunnel4";
        case Rooms::vent:
            return "vent";
        case Rooms::dig:
            return "dig";
        case Rooms::gameover:
            return "gameover";
        case Rooms::victory:
            return "victory";
        case Rooms::help:
            return "help";
        case Rooms::pause:
            return "pause";
        case Rooms::none:
            return "none";
    }
    // Catches a number cast to Rooms that matches no enumerator, so such a room reads as none.
    return "none";
}

}  // namespace gk
