// SPDX-License-Identifier: MIT
#include "core/ocr/GlyphRenderer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>

namespace soldaon {
namespace {

// The families drawn, each that is installed: a sans and a serif face with Hangul and hanja,
// and two faces of other designs (the serif one without hanja), so that a glyph of a font none
// of them is finds a shape near its own, Hangul above all (a syllable of an unusual face that
// matches no drawing of itself loses to a hanja of like outline: 을 to 合).
constexpr const char* kFamilies[] = {"Noto Sans CJK KR", "Noto Serif CJK KR", "NanumGothic",
                                     "NanumMyeongjo"};
constexpr int kDrawSize = 48;  // pixels per em; shapes are compared at GlyphShape's size

// The file and face index fontconfig gives for a family, if it has that family itself (not
// a substitute).
bool FindFamily(FcConfig* config, const char* family, std::string* file, int* index) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (pattern == nullptr) return false;
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return false;
    bool found = false;
    FcChar8* matchedFamily = nullptr;
    FcChar8* path = nullptr;
    int faceIndex = 0;
    if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(matchedFamily)) == family) {
        FcPatternGetInteger(match, FC_INDEX, 0, &faceIndex);
        *file = reinterpret_cast<const char*>(path);
        *index = faceIndex;
        found = true;
    }
    FcPatternDestroy(match);
    return found;
}

}  // namespace

struct GlyphRenderer::Faces {
    FT_Library library = nullptr;
    std::vector<FT_Face> faces;
    ~Faces() {
        for (FT_Face face : faces) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }
};

GlyphRenderer::GlyphRenderer() : fonts_(std::make_unique<Faces>()) {
    if (FT_Init_FreeType(&fonts_->library) != 0) {
        fonts_->library = nullptr;
        return;
    }
    // A configuration of its own, let go once the files are found: the program-wide one
    // belongs to whoever else uses fontconfig (the interface's fonts).
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) return;
    for (const char* family : kFamilies) {
        std::string file;
        int index = 0;
        if (!FindFamily(config, family, &file, &index)) continue;
        FT_Face face = nullptr;
        if (FT_New_Face(fonts_->library, file.c_str(), index, &face) != 0) continue;
        if (FT_Set_Pixel_Sizes(face, 0, kDrawSize) != 0) {
            FT_Done_Face(face);
            continue;
        }
        fonts_->faces.push_back(face);
    }
    FcConfigDestroy(config);
}

GlyphRenderer::~GlyphRenderer() = default;

bool GlyphRenderer::HasFaces() const {
    return !fonts_->faces.empty();
}

const std::vector<GlyphShape>& GlyphRenderer::ShapesOf(const std::u32string& text) {
    auto cached = cache_.find(text);
    if (cached != cache_.end()) return cached->second;
    std::vector<GlyphShape> shapes;
    const int width = kDrawSize * static_cast<int>(text.size() + 1);
    const int height = kDrawSize * 2;
    for (FT_Face face : fonts_->faces) {
        bool hasAll = true;
        for (char32_t c : text) hasAll = hasAll && FT_Get_Char_Index(face, c) != 0;
        if (!hasAll) continue;
        std::vector<uint8_t> ink(static_cast<size_t>(width * height), 0);
        int pen = kDrawSize / 4;
        for (char32_t c : text) {
            if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            const int originX = pen + slot->bitmap_left;
            const int originY = kDrawSize * 3 / 2 - slot->bitmap_top;
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                for (unsigned col = 0; col < bitmap.width; ++col) {
                    const int x = originX + static_cast<int>(col);
                    const int y = originY + static_cast<int>(row);
                    if (x < 0 || y < 0 || x >= width || y >= height) continue;
                    const uint8_t value =
                        bitmap
                            .buffer[static_cast<long>(row) * bitmap.pitch + static_cast<long>(col)];
                    if (value >= 128) ink[static_cast<size_t>(y * width + x)] = 1;
                }
            }
            pen += static_cast<int>(slot->advance.x >> 6);
        }
        GlyphShape shape = GlyphShape::FromInk(ink, width, height);
        if (!shape.Empty()) shapes.push_back(shape);
    }
    return cache_.emplace(text, std::move(shapes)).first->second;
}

float GlyphRenderer::Match(const GlyphShape& shape, const std::u32string& text) {
    float best = -1;
    for (const GlyphShape& drawn : ShapesOf(text)) best = std::max(best, shape.Similarity(drawn));
    return best;
}

}  // namespace soldaon
