/*
 * Keeps a picture as one flat byte vector that starts out opaque black.
 */
#pragma once
// An RGBA8 picture in memory, top row first.

#include <cstdint>
#include <vector>

namespace gk {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Image() = default;
    Image(int w, int h)
        : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    }
    // x and y must lie inside the picture. With a width of 10, x 3 and y 2 start at byte (2 * 10 +
    // 3) * 4 = 92.
    [[nodiscard]] uint8_t* Pixel(int x, int y) {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }
    [[nodiscard]] const uint8_t* Pixel(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }
};

}  // namespace gk
