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

namespace soldaon::testing {

using Bytes = std::vector<uint8_t>;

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

// A folder of its own for each test, removed afterwards.
class TempDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "soldaon-index-XXXXXX");
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back(0);
        ASSERT_NE(mkdtemp(buf.data()), nullptr);
        dir_ = buf.data();
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string PathOf(const std::string& name) const { return dir_ + "/" + name; }

    void WriteFile(const std::string& path, const Bytes& bytes) const {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    Bytes ReadFile(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& path) const {
        std::error_code ec;
        return std::filesystem::symlink_status(path, ec).type() !=
               std::filesystem::file_type::not_found;
    }

    std::string dir_;
};

}  // namespace soldaon::testing
