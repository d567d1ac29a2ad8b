// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/handwriting/HandwritingModel.h"
#include "core/handwriting/Ink.h"
#include "core/handwriting/ShapeClassifier.h"

namespace zinnia {
class Recognizer;
}

// The handwriting recogniser: a libzinnia model of the dictionary's hanja (built by
// tools/handwriting) asked for the characters a drawing most likely is, and beside it, when
// the model's folder has one, the shape model (hanja.shapes beside hanja.model,
// ShapeClassifier), which sees the drawing as a picture. zinnia follows the strokes one by
// one and is lost when two are drawn in one motion or in another order; the picture does not
// see the strokes at all. Each candidate's score is zinnia's plus kShapeWeight times its
// likeness, over zinnia's first kPool answers and the shape model's first kPool.
//
// Owns its zinnia recogniser. Recognize is const and keeps no state between calls, so one
// object may serve one thread at a time without locking; it is not to be shared by threads
// running at once.
namespace soldaon {

struct HandwritingCandidate {
    std::u16string character;  // one hanja, a unified ideograph
    float score = 0;           // higher is likelier; comparable within one answer only
};

class HandwritingRecognizer {
  public:
    HandwritingRecognizer();
    ~HandwritingRecognizer();
    HandwritingRecognizer(const HandwritingRecognizer&) = delete;
    HandwritingRecognizer& operator=(const HandwritingRecognizer&) = delete;

    // The installed model: $SOLDAON_HANDWRITING_MODEL when set, else share/soldaon/hanja.model
    // beside the program's folder (build/share/soldaon in the build tree, /usr/share/soldaon
    // for /usr/bin).
    static std::filesystem::path DefaultModel();

    // Opens a model file, closing any model open before: the file is read whole and checked
    // (HandwritingModel) before the recogniser sees it. False with *error set to the file's
    // path, ": " and what is wrong (an English phrase) when it is missing, is not a regular
    // file or is not a whole zinnia model. The shape model beside it (the same name with the
    // extension .shapes) is opened too when there is one; a damaged one fails the opening.
    bool Open(const std::filesystem::path& model, std::string* error);
    bool IsOpen() const { return open_; }

    // Number of characters the model knows.
    size_t CharacterCount() const;

    // The `count` likeliest characters for ink, best first. Points outside the box are moved
    // onto its edge; a stroke of more than kRecognizedPoints points is thinned to that many,
    // evenly along its points, its ends kept (the model's features need few, and the
    // recogniser's memory grows fast with them). The drawing is then scaled and centred as
    // the model learnt its characters (InkNormalizer), so its size and place in the box do
    // not matter. Empty when no model is open, or ink has no strokes or more than
    // kMaxInkStrokes.
    std::vector<HandwritingCandidate> Recognize(const Ink& ink, size_t count) const;

    static constexpr size_t kRecognizedPoints = 128;
    static constexpr size_t kPool = 100;
    // Likeness is a cosine near 1 for every character of a like shape: the differences that
    // tell them apart are hundredths, and zinnia's scores differ by tenths.
    static constexpr float kShapeWeight = 40.0f;

    // Whether a shape model is open beside the zinnia model.
    bool HasShapes() const { return !shapes_.empty(); }

  private:
    // The model's bytes, which the recogniser reads while it is open: declared first, so that
    // the recogniser goes first.
    HandwritingModel model_;
    std::unique_ptr<zinnia::Recognizer> recognizer_;
    ShapeClassifier shapes_;
    bool open_ = false;
};

}  // namespace soldaon
