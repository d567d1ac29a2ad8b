// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A picture as the recogniser takes it: 8-bit grey, one byte per pixel, rows top to bottom,
// 0 black and 255 white. A plain value; the interface converts its images to it and the
// command line reads image files into it.
namespace soldaon {

struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height bytes

    bool Empty() const { return width <= 0 || height <= 0; }
    uint8_t At(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// Reads a PNG, JPEG, TIFF, WebP, GIF or BMP file (whatever Leptonica was built to read) and
// makes it grey. False with *error set when the file cannot be read, is no picture of a kind
// it knows, or is larger than kMaxPixels.
bool LoadGreyImage(const std::filesystem::path& file, GreyImage* image, std::string* error);

// Pictures above this many pixels are refused (a 600 dpi A4 page has about 35 M).
inline constexpr int64_t kMaxPixels = 64LL * 1024 * 1024;

}  // namespace soldaon
