// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/ByteOrder.h"
#include "tests/support/TempDirTest.h"

namespace soldaon::test {

// Little-endian words and raw bytes appended to a byte string.
inline void PutWord(Bytes& out, int32_t value) {
    uint8_t w[4];
    // StoreI32 fixes the byte order, so expected files can be compared byte for byte: 36 becomes
    // 24 00 00 00 in hexadecimal.
    StoreI32(w, value);
    out.insert(out.end(), w, w + 4);
}
inline Bytes Words(std::initializer_list<int32_t> words) {
    Bytes out;
    for (int32_t w : words) PutWord(out, w);
    return out;
}
// Appends exactly width bytes: "abc" with width 28 gives 3 letters and 25 zeros, and text beyond
// width is left out.
inline void PutBytes(Bytes& out, const std::string& text, size_t width) {
    for (size_t i = 0; i < width; ++i)
        out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : uint8_t{0});
}

}  // namespace soldaon::test
