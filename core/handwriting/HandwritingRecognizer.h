// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/handwriting/Ink.h"

namespace zinnia {
class Recognizer;
}

// The handwriting recogniser: a libzinnia model of the dictionary's hanja (built by
// tools/handwriting) asked for the characters a drawing most likely is.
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

    // Opens a model file, closing any model open before. False with *error set when the file
    // is missing or is not a zinnia model.
    bool Open(const std::filesystem::path& model, std::string* error);
    bool IsOpen() const { return open_; }

    // Number of characters the model knows.
    size_t CharacterCount() const;

    // The `count` likeliest characters for ink, best first. Points outside the box are moved
    // onto its edge. Empty when no model is open or ink has no strokes.
    std::vector<HandwritingCandidate> Recognize(const Ink& ink, size_t count) const;

  private:
    std::unique_ptr<zinnia::Recognizer> recognizer_;
    bool open_ = false;
};

}  // namespace soldaon
