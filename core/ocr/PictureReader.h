// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ocr/GreyImage.h"
#include "core/ocr/PictureBox.h"

struct Pix;
namespace tesseract {
class TessBaseAPI;
}

// Reads the text of a picture (a screenshot, a scan, a photo of a page) with hanja in the
// forms of the Korean set.
//
// Two Tesseract models are loaded once and kept: `kor`, which reads Hangul but has no hanja,
// and `chi_tra`, which reads hanja but turns Hangul into false hanja. PageLayout tells a
// page set in lines from one set in vertical columns and cuts it into the blocks it is read
// in (columns of text side by side one after the other); Tesseract finds the lines of each
// block; each line is read by both models, and LineReader decides every glyph by comparing
// the ink with each model's character as the installed fonts draw it. The columns of a page
// set vertically are read, right to left, by the vertical models `kor_vert` and
// `chi_tra_vert`, loaded when such a page first comes. A hanja in a Chinese form is folded to
// the Korean set's form (ChineseForms).
//
// Owns its recognisers. Not to be used by threads running at once; a worker thread may own
// one reader.
namespace soldaon {

struct PictureGlyph {
    char32_t character = 0;  // a hanja in its Korean form, a Hangul syllable, punctuation …
    PictureBox box;
    bool hanja = false;
    bool spaceBefore = false;
    std::vector<char32_t> alternatives;  // other characters seen there, best first
};

struct PictureLine {
    PictureBox box;
    std::vector<PictureGlyph> glyphs;
    std::u32string Text() const;  // with the spaces between words
};

struct PictureText {
    std::vector<PictureLine> lines;
    std::u32string Text() const;  // the lines joined by "\n"
};

class PictureReader {
  public:
    PictureReader();
    ~PictureReader();
    PictureReader(const PictureReader&) = delete;
    PictureReader& operator=(const PictureReader&) = delete;

    // The folder of the models: $TESSDATA_PREFIX when set, else the one Debian's
    // tesseract-ocr-kor and tesseract-ocr-chi-tra install into.
    static std::filesystem::path DefaultModels();

    // Loads both models. False with *error naming the model that could not be loaded.
    bool Open(const std::filesystem::path& models, std::string* error);
    bool IsOpen() const { return kor_ != nullptr; }

    // Called after each line with (lines read, lines in all); returning false stops the
    // reading, which then fails with *error "cancelled".
    using Progress = std::function<bool(int, int)>;

    // Reads picture into *text. False with *error set when no model is open, the picture is
    // empty or too large, or progress cancelled it.
    bool Read(const GreyImage& picture, PictureText* text, std::string* error,
              const Progress& progress = {});

  private:
    PictureLine ReadLine(Pix* page, const PictureBox& box);
    PictureLine ReadColumn(Pix* page, const PictureBox& box);

    std::unique_ptr<tesseract::TessBaseAPI> kor_;
    std::unique_ptr<tesseract::TessBaseAPI> chinese_;
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace soldaon
