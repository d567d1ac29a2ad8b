// SPDX-License-Identifier: MIT
// The committed radical glyph strip, resources/radicals.bmp, read as the monochrome BMP it is.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/ByteOrder.h"

namespace soldaon {
namespace {

class GlyphStripTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ifstream in(std::filesystem::path(SOLDAON_SOURCE_DIR) / "resources" / "radicals.bmp",
                         std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        bytes_ = s.str();
        ASSERT_GE(bytes_.size(), 62u);
    }
    const uint8_t* At(size_t offset) const {
        return reinterpret_cast<const uint8_t*>(bytes_.data()) + offset;
    }
    // True for a black pixel (colour index 0) at (x, y), y counted from the top.
    bool Ink(int x, int y) const {
        int32_t height = LoadI32(At(22));
        int row = height > 0 ? height - 1 - y : y;  // positive height: bottom row first
        size_t stride = ((160 + 31) / 32) * 4;
        uint8_t byte =
            *At(LoadU32(At(10)) + static_cast<size_t>(row) * stride + static_cast<size_t>(x / 8));
        return ((byte >> (7 - x % 8)) & 1) == 0;
    }
    std::string bytes_;
};

TEST_F(GlyphStripTest, IsA160By384OneBitBitmap) {
    EXPECT_EQ(bytes_.substr(0, 2), "BM");
    EXPECT_EQ(LoadU32(At(2)), bytes_.size());
    EXPECT_EQ(LoadI32(At(18)), 160);
    EXPECT_EQ(std::abs(LoadI32(At(22))), 384);
    EXPECT_EQ(LoadU16(At(28)), 1);   // bits per pixel
    EXPECT_EQ(LoadU32(At(30)), 0u);  // not compressed
    // Palette: index 0 black, index 1 white.
    const uint8_t* palette = At(14 + LoadU32(At(14)));
    EXPECT_EQ(LoadU32(palette) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(LoadU32(palette + 4) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_GE(bytes_.size(), LoadU32(At(10)) + 384u * 20u);
}

TEST_F(GlyphStripTest, EveryEntryHasAPictureAndTheLastCellsStayBlank) {
    for (int r = 0; r < 240; ++r) {
        int left = 16 * (r % 10);
        int top = 16 * (r / 10);
        int ink = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) ink += Ink(left + x, top + y) ? 1 : 0;
        }
        if (r < 234) {
            EXPECT_GE(ink, 4) << "entry " << r;    // even 丶 takes a few pixels
            EXPECT_LE(ink, 200) << "entry " << r;  // and nothing fills its cell
        } else {
            EXPECT_EQ(ink, 0) << "cell " << r;
        }
    }
}

}  // namespace
}  // namespace soldaon
