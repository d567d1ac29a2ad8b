// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// A libzinnia model file, read whole into memory and checked from end to end before the
// recogniser is given it, so that a damaged model is refused with what is wrong instead of
// being walked off its end.
//
// Binary layout (docs/file-formats.md), little-endian: uint32 magic (the file's size xor
// 0x0EF71821), uint32 version 1, uint32 class count, then per class a 16-byte NUL-padded
// UTF-8 label, a float32 bias, and (int32 index, float32 weight) pairs in rising index order
// ending with the pair (-1, any). Every number must be finite, and the last class must end
// at the file's end.
//
// Owns the bytes, which a recogniser opened on them (zinnia::Recognizer::open(ptr, size))
// reads for as long as it is open. Nothing throws.
namespace soldaon {

class HandwritingModel {
  public:
    // A larger file is refused before it is read: the shipped model is about 23 MB.
    static constexpr size_t kMostBytes = size_t{256} << 20;

    // Reads the regular file at path whole and checks it. False with *error (an English
    // phrase naming what is wrong) when it cannot be read, is not a regular file, is larger
    // than kMostBytes, or does not follow the layout; the model is then empty.
    bool Load(const std::filesystem::path& path, std::string* error);

    // Checks bytes against the layout; false with *error naming the first fault.
    static bool Check(const char* bytes, size_t size, std::string* error);

    const char* data() const { return bytes_.data(); }
    size_t size() const { return bytes_.size(); }

  private:
    std::vector<char> bytes_;
};

}  // namespace soldaon
