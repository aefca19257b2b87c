#pragma once
// Where the game keeps its files on this machine, as SDL reports it.

#include <filesystem>

namespace gk {

// The per-user data folder for Gloamkeep (created by SDL when it is missing); empty when the
// machine has none.
[[nodiscard]] std::filesystem::path SdlUserDataFolder();

}  // namespace gk
