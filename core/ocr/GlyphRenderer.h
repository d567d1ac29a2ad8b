// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ocr/GlyphShape.h"

// The shapes of characters as the installed Korean fonts draw them, to check a recogniser's
// guess against the ink it was made from. The fonts are found through fontconfig by family
// (Noto Sans CJK KR, Noto Serif CJK KR, NanumGothic and NanumMyeongjo, each that is installed)
// and drawn with FreeType; a character a face lacks is not drawn by it.
//
// Owns its FreeType library and faces; shapes are cached per text. Not to be shared by
// threads running at once.
namespace soldaon {

class GlyphRenderer {
  public:
    GlyphRenderer();
    ~GlyphRenderer();
    GlyphRenderer(const GlyphRenderer&) = delete;
    GlyphRenderer& operator=(const GlyphRenderer&) = delete;

    // Whether at least one face was found.
    bool HasFaces() const;

    // The shapes of text (one or more characters, drawn side by side) in each face that has
    // all its characters; empty when none has.
    const std::vector<GlyphShape>& ShapesOf(const std::u32string& text);

    // The best similarity of shape to text as any face draws it; -1 when no face draws it.
    float Match(const GlyphShape& shape, const std::u32string& text);

  private:
    struct Faces;
    std::unique_ptr<Faces> fonts_;
    std::map<std::u32string, std::vector<GlyphShape>> cache_;
};

}  // namespace soldaon
