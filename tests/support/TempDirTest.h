// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/ByteOrder.h"
#include "tests/support/TempDir.h"

namespace soldaon::test {

// A fixture with a fresh folder per test (dir_), removed with everything in it at TearDown.
class TempDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::make_unique<TempDir>();
        ASSERT_TRUE(folder_->ok());
        dir_ = folder_->path();
    }
    void TearDown() override { folder_.reset(); }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    static void WriteFile(const std::string& path, const Bytes& bytes) { WriteBytes(path, bytes); }
    static Bytes ReadFile(const std::string& path) { return ReadBytes(path); }
    // The little-endian int32 at offset, or INT32_MIN when the bytes end before it.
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
    // True when anything, even a dangling link, has the name path.
    static bool Exists(const std::string& path) {
        std::error_code ec;
        return std::filesystem::symlink_status(path, ec).type() !=
               std::filesystem::file_type::not_found;
    }

    std::string dir_;

  private:
    std::unique_ptr<TempDir> folder_;
};

}  // namespace soldaon::test
