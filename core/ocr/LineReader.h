// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "core/ocr/GlyphRenderer.h"

// Reads one line of text from its ink and the guesses of two recognisers, one that knows
// Hangul but no hanja and one that knows hanja but reads Hangul as false hanja. Neither
// guess can be trusted by its own confidence, so every glyph is decided by its shape:
//
// 1. The line's ink is cut into pieces at the blank columns (a piece much wider than the
//    line is high is cut again at its thinnest column), and a glyph is one to three pieces
//    side by side, no wider than about one and a half times the line's height.
// 2. Each recogniser's characters are laid on the glyphs in order by a dynamic programme
//    that scores how well each character, drawn by the installed fonts, matches the ink it
//    is laid on (GlyphRenderer), so that each glyph gets the characters both recognisers
//    saw there.
// 3. A second programme cuts the line into glyphs once more and takes for each the character
//    that matches its ink best; a character the recogniser gave as an alternative may win.
//
// A column of vertical text is read as a line: the column turned a quarter to the left (its
// top to the left), as the vertical models read it, and each glyph turned back upright before
// its shape is compared.
//
// The reader keeps nothing between lines but the renderer's cache.
namespace soldaon {

// One recogniser's character of a line, in reading order.
struct LineGuess {
    char32_t character = 0;
    float confidence = 0;                // 0 to 100, as the recogniser gives it
    std::vector<char32_t> alternatives;  // its other choices for the same place
};

// One glyph of the read line.
struct ReadGlyph {
    char32_t character = 0;
    int left = 0;  // columns of the line, [left, right)
    int right = 0;
    float match = 0;                     // similarity of the chosen character to the ink
    bool spaceBefore = false;            // a word starts here
    std::vector<char32_t> alternatives;  // the other characters seen at this glyph, best first
};

class LineReader {
  public:
    enum class Glyphs { kUpright, kTurnedLeft };

    explicit LineReader(GlyphRenderer& renderer, Glyphs glyphs = Glyphs::kUpright)
        : renderer_(renderer), glyphs_(glyphs) {}

    // ink: width × height bytes, non-zero where the line has ink. Each guess list is one
    // recogniser's reading of the whole line. Returns the glyphs left to right.
    std::vector<ReadGlyph> Read(const std::vector<uint8_t>& ink, int width, int height,
                                const std::vector<std::vector<LineGuess>>& guesses);

  private:
    GlyphRenderer& renderer_;
    Glyphs glyphs_;
};

}  // namespace soldaon
