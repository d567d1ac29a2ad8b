// SPDX-License-Identifier: MIT
#include "core/reading/Utf8Lines.h"

namespace soldaon {

// Checks that bytes are well-formed UTF-8 and returns the number, counted from 1, of the line with
// the first fault, or 0 when there is none, as for empty input.
size_t FirstBadUtf8Line(std::string_view bytes) {
    size_t line = 1;
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            if (b == '\n') ++line;
            ++i;
            continue;
        }
        size_t length = 0;
        char32_t c = 0;
        char32_t least = 0;
        // C0 and C1 are left out because they could only begin overlong forms.
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2, c = b & 0x1Fu, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3, c = b & 0x0Fu, least = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4, c = b & 0x07u, least = 0x10000;
        } else {
            return line;
        }
        // A sequence cut off by the end is a fault, and this keeps the loop below inside the
        // bytes.
        if (i + length > bytes.size()) return line;
        for (size_t k = 1; k < length; ++k) {
            const auto t = static_cast<unsigned char>(bytes[i + k]);
            if ((t & 0xC0) != 0x80) return line;
            c = (c << 6) | (t & 0x3Fu);
        }
        // E0 80 80 decodes to 0, below 0x800, so it is refused as overlong.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return line;
        i += length;
    }
    return 0;
}

}  // namespace soldaon
