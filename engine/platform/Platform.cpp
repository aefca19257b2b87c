/*
 * Holds the parts of the platform layer shared by its backends: the locale from the environment,
 * the game's screen area, and file names led through the data folder's checks.
 */
#include "engine/platform/Platform.h"

#include <algorithm>
#include <cstdlib>

namespace gk {

std::string Platform::DeviceLocale() const {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to nothing counts as unset, so the next one is tried.
        if (value && *value) return value;
    }
    return {};
}

glm::ivec4 ScreenArea(glm::ivec2 window) {
    // A window of size zero still gives an area of at least one pixel.
    const glm::ivec2 size = glm::max(window, glm::ivec2(1));
    // Taller than 4:3 when height / width > 3 / 4.
    if (static_cast<long long>(size.y) * 4 <= static_cast<long long>(size.x) * 3)
        return {0, 0, size.x, size.y};
    // A 1080 x 1920 window gets a band 810 high, starting at y = 555.
    const int height = std::max(1, size.x * 3 / 4);
    return {0, (size.y - height) / 2, size.x, height};
}

std::optional<std::filesystem::path> ResolveInDataFolder(const std::filesystem::path& folder,
                                                         std::string_view name) {
    const std::optional<std::filesystem::path> relative = RelativeDataFileName(name);
    if (!relative) return std::nullopt;
    return folder / *relative;
}

std::optional<WriteError> Platform::WriteDataFile(std::string_view name,
                                                  std::span<const unsigned char> bytes) const {
    return WriteFileBeneath(DataFolder(), name, bytes, reservedDataFileNames);
}

}  // namespace gk
