#include "engine/platform/Platform.h"

#include <cstdlib>

namespace gk {

std::string Platform::DeviceLocale() const {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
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
