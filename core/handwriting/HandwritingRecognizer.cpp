// SPDX-License-Identifier: MIT
#include "core/handwriting/HandwritingRecognizer.h"

#include <zinnia.h>

#include <algorithm>
#include <cstdlib>

#include "core/handwriting/InkNormalizer.h"
#include "platform/Utf8.h"

namespace soldaon {

HandwritingRecognizer::HandwritingRecognizer() : recognizer_(zinnia::Recognizer::create()) {}

HandwritingRecognizer::~HandwritingRecognizer() = default;

std::filesystem::path HandwritingRecognizer::DefaultModel() {
    const char* env = std::getenv("SOLDAON_HANDWRITING_MODEL");
    if (env != nullptr && env[0] != '\0') return env;
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "hanja.model";
    return program.parent_path().parent_path() / "share" / "soldaon" / "hanja.model";
}

bool HandwritingRecognizer::Open(const std::filesystem::path& model, std::string* error) {
    if (open_) {
        recognizer_->close();
        open_ = false;
    }
    std::string why;
    if (!model_.Load(model, &why)) {
        *error = model.string() + ": " + why;
        return false;
    }
    if (!recognizer_->open(model_.data(), model_.size())) {
        *error = model.string() + ": " + recognizer_->what();
        return false;
    }
    open_ = true;
    return true;
}

size_t HandwritingRecognizer::CharacterCount() const {
    return open_ ? recognizer_->size() : 0;
}

std::vector<HandwritingCandidate> HandwritingRecognizer::Recognize(const Ink& ink,
                                                                   size_t count) const {
    std::vector<HandwritingCandidate> candidates;
    if (!open_ || ink.strokes.empty() || ink.strokes.size() > kMaxInkStrokes || count == 0) {
        return candidates;
    }
    std::unique_ptr<zinnia::Character> character(zinnia::Character::create());
    character->set_width(kInkBox);
    character->set_height(kInkBox);
    // Each stroke thinned to kRecognizedPoints, spread evenly over its points, the first and
    // the last among them; outside points moved onto the edge before the drawing is measured,
    // so that a stray point far off cannot shrink the character.
    Ink kept;
    kept.strokes.reserve(ink.strokes.size());
    for (const InkStroke& stroke : ink.strokes) {
        const size_t n = stroke.size();
        const size_t take = std::min(n, kRecognizedPoints);
        InkStroke thinned;
        thinned.reserve(take);
        for (size_t i = 0; i < take; ++i) {
            const InkPoint& p = take < 2 ? stroke[i] : stroke[i * (n - 1) / (take - 1)];
            thinned.push_back({std::clamp(p.x, 0, kInkBox - 1), std::clamp(p.y, 0, kInkBox - 1)});
        }
        kept.strokes.push_back(std::move(thinned));
    }
    const Ink placed = InkNormalizer::Normalize(kept);
    for (size_t s = 0; s < placed.strokes.size(); ++s) {
        for (const InkPoint& p : placed.strokes[s]) character->add(s, p.x, p.y);
    }
    std::unique_ptr<zinnia::Result> result(recognizer_->classify(*character, count));
    if (!result) return candidates;
    candidates.reserve(result->size());
    for (size_t i = 0; i < result->size(); ++i) {
        candidates.push_back({Utf8ToUtf16(result->value(i)), result->score(i)});
    }
    return candidates;
}

}  // namespace soldaon
