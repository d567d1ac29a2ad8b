// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

#include "widgets/RadicalArt.h"

// The radical table's names and the pictures of its glyph strip, for the detail panel. The
// strip is bitmap 111 unless another is given (tests).
namespace soldaon {

class RadicalArtwork : public RadicalArt {
  public:
    RadicalArtwork();
    explicit RadicalArtwork(QImage strip);

    std::u16string Name(int r) const override;
    QImage Glyph(int r) const override;

    const QImage& Strip() const { return strip_; }

  private:
    QImage strip_;
};

// The one artwork over bitmap 111, loaded on first use.
const RadicalArtwork& TheRadicalArtwork();

}  // namespace soldaon
