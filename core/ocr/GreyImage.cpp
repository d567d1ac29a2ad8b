// SPDX-License-Identifier: MIT
#include "core/ocr/GreyImage.h"

#include <leptonica/allheaders.h>

#include <system_error>

namespace soldaon {

// Loads a picture file into packed 8-bit grey rows, checking the path, the decoding, the size and
// the conversion in turn. The first failure sets *error and returns false; *image is written only
// after all of them pass, so a failed call leaves it as it was. Each Pix is destroyed on every
// path that obtained it.
bool LoadGreyImage(const std::filesystem::path& file, GreyImage* image, std::string* error) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) {
        *error = file.string() + ": 파일이 없습니다";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        *error = file.string() + ": 보통 파일이 아닙니다";
        return false;
    }
    // Leptonica tells the format by the file's first bytes, not by its name; its own messages
    // on standard error would only repeat the one returned here.
    setMsgSeverity(L_SEVERITY_NONE);
    Pix* read = pixRead(file.c_str());
    if (read == nullptr) {
        *error = file.string() + ": 읽을 수 있는 그림(PNG, JPEG, TIFF, WebP, GIF, BMP)이 아닙니다";
        return false;
    }
    // Widened before multiplying, since 65536 × 65536 would overflow 32 bits and slip under the
    // limit.
    const int64_t pixels = static_cast<int64_t>(pixGetWidth(read)) * pixGetHeight(read);
    if (pixels > kMaxPixels) {
        pixDestroy(&read);
        *error = file.string() + ": 그림이 너무 큽니다";
        return false;
    }
    // The 0 asks for no colour map, so a pixel's value is its grey level itself.
    Pix* grey = pixConvertTo8(read, 0);
    pixDestroy(&read);
    if (grey == nullptr) {
        *error = file.string() + ": 그림을 회색으로 바꿀 수 없습니다";
        return false;
    }
    image->width = static_cast<int>(pixGetWidth(grey));
    image->height = static_cast<int>(pixGetHeight(grey));
    image->pixels.assign(static_cast<size_t>(pixels), 255);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            l_uint32 v = 255;
            // Leptonica pads its rows to 32-bit words, so pixels are fetched singly and stored
            // without padding, as At() expects.
            pixGetPixel(grey, x, y, &v);
            image->pixels[static_cast<size_t>(y) * static_cast<size_t>(image->width) +
                          static_cast<size_t>(x)] = static_cast<uint8_t>(v);
        }
    }
    pixDestroy(&grey);
    return true;
}

}  // namespace soldaon
