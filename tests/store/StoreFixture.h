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

namespace soldaon::testing {

using Bytes = std::vector<uint8_t>;

// A fresh folder per test, removed with everything in it afterwards.
class TempDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/soldaon-store-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    static void WriteFile(const std::string& path, const Bytes& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    static Bytes ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static int32_t WordAt(const Bytes& bytes, size_t offset) {
        return offset + 4 <= bytes.size() ? LoadI32(bytes.data() + offset) : INT32_MIN;
    }
    static std::vector<std::string> FilesIn(const std::string& dir) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            names.push_back(e.path().filename().string());
        }
        return names;
    }

    std::string dir_;
};

// Little-endian words and raw bytes appended to a byte string.
inline void PutWord(Bytes& out, int32_t value) {
    uint8_t w[4];
    StoreI32(w, value);
    out.insert(out.end(), w, w + 4);
}
inline Bytes Words(std::initializer_list<int32_t> words) {
    Bytes out;
    for (int32_t w : words) PutWord(out, w);
    return out;
}
inline void PutBytes(Bytes& out, const std::string& text, size_t width) {
    for (size_t i = 0; i < width; ++i) out.push_back(i < text.size() ? text[i] : 0);
}

}  // namespace soldaon::testing
