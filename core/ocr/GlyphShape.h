// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The shape of one glyph, independent of its size and place: the ink's bounding box scaled
// into a square of kSide cells (the longer side fills it, the shorter is centred, so the
// aspect ratio stays), blurred by one cell and normalised to zero mean and unit length.
// Two shapes are compared by their dot product, from -1 to 1; the same glyph drawn by two
// fonts of one style scores about 0.8, a Hangul syllable against a hanja well under 0.4.
namespace soldaon {

class GlyphShape {
  public:
    static constexpr int kSide = 32;

    // The shape of the ink (non-zero bytes) of a width × height bitmap; an empty shape when
    // there is no ink.
    static GlyphShape FromInk(const std::vector<uint8_t>& ink, int width, int height);

    bool Empty() const { return empty_; }
    // The dot product of the two shapes; -1 when either is empty.
    float Similarity(const GlyphShape& other) const;

  private:
    std::array<float, kSide * kSide> cells_{};
    bool empty_ = true;
};

}  // namespace soldaon
