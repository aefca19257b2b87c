#pragma once
// PNG files of images (screenshots, captures).

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/Image.h"

namespace gk {

// The image as the bytes of a PNG file (empty for an empty image).
[[nodiscard]] std::vector<unsigned char> EncodePng(const Image& image);
// Writes the image; false (and one logged line) when the file cannot be written.
bool WritePng(const std::filesystem::path& path, const Image& image);
[[nodiscard]] std::optional<Image> ReadPng(const std::filesystem::path& path);

}  // namespace gk
