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
    if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
    if (name.find('\\') != std::string_view::npos) return std::nullopt;
    const std::filesystem::path relative(name);
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        return std::nullopt;
    for (const auto& part : relative) {
        if (part == "..") return std::nullopt;
    }
    if (!relative.has_filename()) return std::nullopt;
    return (folder / relative).lexically_normal();
}

}  // namespace gk
