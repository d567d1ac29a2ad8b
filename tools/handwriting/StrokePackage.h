// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/handwriting/Ink.h"

// The stroke data of one character as the npm package hanzi-writer-data gives it (the
// Make Me a Hanzi data, Arphic Public License): one file "<character>.json" per character,
// holding its strokes in writing order, each stroke as an outline (an SVG path) and a
// median (the pen's path through the stroke).
//
// The package draws in a 1024 × 1024 box with y growing upwards and its baseline at 900:
// source (x, y) shows at (x, 900 - y). Medians are returned in the Ink box (kInkBox square,
// y downwards); outlines stay as the package writes them, with kSourceBox and kSourceBaseline
// to place them. The builder reads the package once to make data/handwriting/
// stroke-medians.txt, which everything else reads.
namespace soldaon::handwriting {

struct CharacterStrokes {
    std::vector<std::string> outlines;  // SVG path data, one per stroke
    Ink medians;                        // same strokes, same order
};

class StrokePackage {
  public:
    static constexpr int kSourceBox = 1024;
    static constexpr int kSourceBaseline = 900;

    // The package folder: $XDG_CACHE_HOME (or ~/.cache) /soldaon/stroke-data/node_modules/
    // hanzi-writer-data, where scripts/install-stroke-data.sh puts it.
    static std::filesystem::path DefaultFolder();

    explicit StrokePackage(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }

    // True when the folder holds the package (its licence file is there).
    bool Exists() const;

    // Reads the strokes of character (UTF-8, one code point). False when the package has no
    // file for it; false with *error set when the file is there but cannot be read or parsed.
    bool Read(std::string_view character, CharacterStrokes* strokes, std::string* error) const;

    // Parses the text of one file. False with *error set when it is not the package's layout
    // (both lists present, of equal length, every median at least one point).
    static bool Parse(std::string_view json, CharacterStrokes* strokes, std::string* error);

  private:
    std::filesystem::path folder_;
};

}  // namespace soldaon::handwriting
