// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ByteOrder.h"
#include "platform/CodePage949.h"
#include "tests/support/TempDirTest.h"

namespace soldaon::test {

// Code page 949 bytes of a UTF-16 text.
inline std::string Cp(std::u16string_view text) {
    return cp949::Encode(text);
}

// One index entry: the key text zero-filled to k bytes, then the address little-endian.
inline Bytes Entry(std::string_view key, int k, int32_t address) {
    Bytes e(static_cast<size_t>(k) + 4, 0);
    for (size_t i = 0; i < key.size() && i < static_cast<size_t>(k); ++i) {
        e[i] = static_cast<uint8_t>(key[i]);
    }
    StoreI32(e.data() + k, address);
    return e;
}

// Entries for keys[i] with addresses 8, 8 + step, ...; concatenated as an index file.
inline Bytes Entries(const std::vector<std::string>& keys, int k, int32_t step = 10) {
    Bytes out;
    int32_t address = 8;
    for (const std::string& key : keys) {
        Bytes e = Entry(key, k, address);
        out.insert(out.end(), e.begin(), e.end());
        address += step;
    }
    return out;
}

}  // namespace soldaon::test
