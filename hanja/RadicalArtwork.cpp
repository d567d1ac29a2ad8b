// SPDX-License-Identifier: MIT
#include "hanja/RadicalArtwork.h"

#include <utility>

#include "hanja/RadicalTable.h"
#include "platform/ui/ResourceImages.h"
#include "resources/ResourceIds.h"

namespace soldaon {

RadicalArtwork::RadicalArtwork() : strip_(ui::LoadBitmapResource(res::kRadicalStrip)) {}

RadicalArtwork::RadicalArtwork(QImage strip) : strip_(std::move(strip)) {}

std::u16string RadicalArtwork::Name(int r) const {
    return std::u16string(RadicalName(r));
}

QImage RadicalArtwork::Glyph(int r) const {
    const GlyphCorner corner = RadicalGlyphCorner(r);
    // A null image stands for no picture: r is outside the table or the strip is not loaded.
    if (corner.x < 0 || strip_.isNull()) return QImage();
    const QRect square(corner.x, corner.y, kGlyphSize, kGlyphSize);
    // QImage::copy would fill the part beyond the strip with blank pixels instead of failing.
    if (!strip_.rect().contains(square)) return QImage();
    return strip_.copy(square);
}

const RadicalArtwork& TheRadicalArtwork() {
    // The static local is built once, on the first call, and later calls share it.
    static const RadicalArtwork artwork;
    return artwork;
}

}  // namespace soldaon
