/*
 * Converts images to PNG data, in memory or on disk, and back through the stb libraries, whose
 * bodies the two IMPLEMENTATION macros compile here; defining them in a second source file would
 * clash at link time. Pixels are four bytes each both ways, in rows of width * 4 bytes without
 * padding.
 */
#include "engine/render/Png.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "engine/core/Log.h"

namespace gk {

std::vector<unsigned char> EncodePng(const Image& image) {
    std::vector<unsigned char> bytes;
    if (image.width <= 0 || image.height <= 0) return bytes;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<unsigned char>*>(context);
            const auto* first = static_cast<const unsigned char*>(data);
            // Appends rather than assigns, so the bytes come out whole however many pieces the
            // encoder hands over.
            out->insert(out->end(), first, first + size);
        },
        &bytes, image.width, image.height, 4, image.rgba.data(), image.width * 4);
    return bytes;
}

bool WritePng(const std::filesystem::path& path, const Image& image) {
    if (image.width <= 0 || image.height <= 0) {
        Log::Error("Cannot write an empty image to " + path.string());
        return false;
    }
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        Log::Error("Could not write " + path.string());
        return false;
    }
    return true;
}

std::optional<Image> ReadPng(const std::filesystem::path& path) {
    int width = 0, height = 0, channels = 0;
    // The 4 makes stb expand the pixels to RGBA, so the copy below counts on four bytes whatever
    // channels reports.
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels) return std::nullopt;
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return image;
}

}  // namespace gk
