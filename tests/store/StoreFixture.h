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
    // Grown, then written in place: GCC 12 at -O3 warns falsely (-Wstringop-overflow) on
    // the inserted range.
    const size_t at = out.size();
    out.resize(at + 4);
    StoreI32(out.data() + at, value);
}
inline Bytes Words(std::initializer_list<int32_t> words) {
    Bytes out;
    for (int32_t w : words) PutWord(out, w);
    return out;
}
inline void PutBytes(Bytes& out, const std::string& text, size_t width) {
    for (size_t i = 0; i < width; ++i)
        out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : uint8_t{0});
}

}  // namespace soldaon::test
