// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// Builds the shape model of the dictionary's hanja (core/handwriting/ShapeClassifier.h):
// for every character of the stroke medians, of the variants file and of the glyph skeletons,
// the mean picture (InkPicture)
// of its neat drawing, `samples` drawings by HandImitator, `joined` drawings with two strokes
// drawn in one motion and `chords` drawings with every stroke drawn straight from end to end. Two
// builds with the same options give the same bytes.
namespace soldaon::handwriting {

struct ShapeBuildOptions {
    std::filesystem::path output;
    std::filesystem::path medians;  // core/handwriting/StrokeMedians.h's file
    // Strokes in the same layout for characters the medians lack (BuildVariantMedians);
    // empty: none.
    std::filesystem::path variants;
    // Glyph skeletons in the same layout for the characters the stroke data lacks
    // (tools/handwriting/make-glyph-skeletons.py); empty: none.
    std::filesystem::path glyphs;
    int samples = 24;
    int joined = 8;
    int chords = 8;  // drawings of every stroke as its chord (HandImitator::DrawChords)
    uint64_t seed = 20270101;
};

bool BuildShapes(const ShapeBuildOptions& options, int* classes, std::string* error);

}  // namespace soldaon::handwriting
