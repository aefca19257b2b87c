#pragma once
// The data folder as the game meets it from outside: a folder named on the command line that must
// be usable before anything runs, and file names from scripts and players that must never lead
// out of it, nor onto the game's own files.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gk {

// A file name from outside as a plain path relative to the data folder ("./a.png" is "a.png");
// none when it is empty, absolute, has a ".." part or names no file.
[[nodiscard]] std::optional<std::filesystem::path> RelativeDataFileName(std::string_view name);

// Makes the folder when it is missing and checks that it is a folder the game can read; the one
// line that says why not otherwise.
[[nodiscard]] std::optional<std::string> PrepareDataFolder(const std::filesystem::path& folder);

// How a path beneath the folder is walked. Kernel asks the kernel to resolve it in one call that
// refuses symbolic links and anything outside (openat2 with RESOLVE_BENEATH and
// RESOLVE_NO_SYMLINKS) and falls back to EachComponent where the kernel lacks the call or a
// sandbox refuses it; EachComponent opens one folder at a time, refusing a link at every step.
enum class PathWalk { Kernel, EachComponent };

// Why a file was not written.
struct WriteError {
    enum class Kind {
        Refused,  // the name may not be written: outside the folder, through a link, reserved
        Failed,   // the machine said no: a full disk, a folder that cannot be written
    };
    Kind kind = Kind::Failed;
    std::string reason;  // lower case, no full stop: "it leads through a symbolic link"
};

// Writes bytes to the file of that name beneath the folder (made when missing, as are the
// folders the name passes through). The name is refused when it is empty, absolute, has a ".."
// part, leads through a symbolic link, or its first part begins with one of the reserved names
// (letter case aside, as some file systems ignore it). The bytes go to a temporary file beside the
// target, synced and then renamed over it, so a reader never meets half a file and a link in the
// target's place is replaced, never followed.
[[nodiscard]] std::optional<WriteError> WriteFileBeneath(
    const std::filesystem::path& folder, std::string_view name,
    std::span<const unsigned char> bytes, const std::vector<std::string>& reservedNames = {},
    PathWalk walk = PathWalk::Kernel);

}  // namespace gk
