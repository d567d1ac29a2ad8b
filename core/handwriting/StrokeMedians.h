// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/handwriting/Ink.h"

// The stroke order of the dictionary's hanja: for each character the stroke data (Make Me a
// Hanzi, through the npm package hanzi-writer-data; Arphic Public License) holds, its strokes
// in writing order, each as the pen's path through the stroke (its median).
//
// File layout (data/handwriting/stroke-medians.txt, UTF-8), one character a line, in the order
// of the characters' code points:
//   CHARACTER<TAB>STROKES
// with STROKES in the text form of core/handwriting/InkText.h, in the Ink box. Characters are
// unified ideographs; a lookup of a compatibility ideograph finds its unified character.
namespace soldaon {

class StrokeMedians {
  public:
    // The installed file: $SOLDAON_STROKE_MEDIANS when set, else share/soldaon/
    // stroke-medians.txt beside the program's folder.
    static std::filesystem::path DefaultFile();

    // The installed file's medians, read at the first call (empty when it cannot be read).
    static const StrokeMedians& Installed();

    // Reads the file, replacing what was read before. False with *error set when it cannot be
    // read or a line does not follow the layout (nothing is kept then).
    bool Load(const std::filesystem::path& file, std::string* error);

    // Parses the file's text; the same rules as Load.
    bool Parse(std::string_view text, std::string* error);

    // The strokes of one character (UTF-16, one code point), or null when the data has none.
    const Ink* Find(std::u16string_view character) const;

    size_t size() const { return strokes_.size(); }

  private:
    std::unordered_map<std::u16string, Ink> strokes_;
};

}  // namespace soldaon
