// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/handwriting/InkPicture.h"

// The second classifier of the handwriting recogniser: each character's mean picture
// (InkPicture) over many drawings of it, and a drawing's likeness to a character the cosine
// of the two pictures. It sees neither stroke order nor stroke count.
//
// File layout (docs/file-formats.md), little-endian: the 8 bytes "SDSHAPE1", uint32 feature
// count (InkPicture::kSize), uint32 class count, then per class a uint8 label length (1 to 8),
// the UTF-8 label, a float32 scale (finite, above 0) and feature-count uint8 values; a
// feature is value × scale. The last class ends at the file's end.
namespace soldaon {

struct ShapeMatch {
    uint32_t index = 0;  // of the class
    float likeness = 0;  // cosine, from 0 to 1
};

class ShapeClassifier {
  public:
    static constexpr size_t kMostBytes = size_t{64} << 20;

    // Reads and checks the file whole. False with *error (an English phrase) when it cannot
    // be read or does not follow the layout; the classifier is then empty.
    bool Load(const std::filesystem::path& path, std::string* error);
    // Checks and takes bytes in the file's layout.
    bool Parse(const std::string& bytes, std::string* error);

    // Writes the classes in the file's layout: means are scaled to the largest value 255.
    static std::string Format(const std::vector<std::string>& labels,
                              const std::vector<InkPicture::Features>& means);

    size_t size() const { return labels_.size(); }
    bool empty() const { return labels_.empty(); }
    const std::string& Label(uint32_t index) const { return labels_[index]; }
    // The index of the class of label, or -1 when there is none.
    int64_t Find(const std::string& label) const;

    // The likeness of picture to every class, in class order.
    std::vector<float> Likeness(const InkPicture::Features& picture) const;

  private:
    std::vector<std::string> labels_;
    std::unordered_map<std::string, uint32_t> byLabel_;
    std::vector<float> scales_;
    std::vector<uint8_t> values_;  // size() × InkPicture::kSize
};

}  // namespace soldaon
