// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <string>

// What the detail panel needs to show a radical: its name and its 16 × 16 picture from the
// glyph strip. The radical table provides it (hanja/RadicalArtwork.h); the panel only asks.
namespace soldaon {

class RadicalArt {
  public:
    virtual ~RadicalArt() = default;
    // The name of radical index r; the empty text when r names no entry.
    virtual std::u16string Name(int r) const = 0;
    // The picture of radical index r, copied unchanged from the strip; a null image when r
    // names no entry or there is no strip.
    virtual QImage Glyph(int r) const = 0;
};

}  // namespace soldaon
