// SPDX-License-Identifier: MIT
#include "core/handwriting/HandwritingRecognizer.h"

#include <zinnia.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "core/handwriting/InkNormalizer.h"
#include "core/handwriting/InkPicture.h"
#include "platform/Utf8.h"

namespace soldaon {

// Turns drawn strokes into a ranked list of characters, using zinnia and, when its file lies
// beside the model, a second classifier that judges the shape. Open has to succeed first; until
// then, and after a failed Open, Recognize returns nothing. Recognize thins and places the ink,
// gives the same placed ink to both classifiers, merges their best answers and sorts them by a
// weighted sum. Without shape data, zinnia's own answers are returned as they come.
HandwritingRecognizer::HandwritingRecognizer() : recognizer_(zinnia::Recognizer::create()) {}

HandwritingRecognizer::~HandwritingRecognizer() = default;

std::filesystem::path HandwritingRecognizer::DefaultModel() {
    const char* env = std::getenv("SOLDAON_HANDWRITING_MODEL");
    // A non-empty variable is used as it stands; whether the file exists shows only in Open.
    if (env != nullptr && env[0] != '\0') return env;
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without the program's own path, the bare name is looked for in the current folder.
    if (ec) return "hanja.model";
    return program.parent_path().parent_path() / "share" / "soldaon" / "hanja.model";
}

bool HandwritingRecognizer::Open(const std::filesystem::path& model, std::string* error) {
    // Must come before model_.Load, which clears the bytes that the open recogniser is still
    // reading.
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
    std::filesystem::path shapes = model;
    // "hanja.model" becomes "hanja.shapes" in the same folder.
    shapes.replace_extension(".shapes");
    std::error_code ec;
    // Starts from an empty classifier, so that a model without a shapes file is not ranked with
    // the shapes of the one opened before.
    shapes_ = ShapeClassifier();
    // A missing shapes file is allowed and leaves zinnia to work alone; one that exists but cannot
    // be loaded fails the whole Open, and zinnia is closed again.
    if (std::filesystem::exists(shapes, ec) && !shapes_.Load(shapes, &why)) {
        recognizer_->close();
        *error = why;
        return false;
    }
    // Set last, so that each early return above leaves the recogniser marked as closed.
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
            // With n 10 and take 4 the indexes are 0, 3, 6 and 9. When take equals n, each point
            // is kept. The test for take below 2 avoids a division by zero.
            const InkPoint& p = take < 2 ? stroke[i] : stroke[i * (n - 1) / (take - 1)];
            thinned.push_back({std::clamp(p.x, 0, kInkBox - 1), std::clamp(p.y, 0, kInkBox - 1)});
        }
        kept.strokes.push_back(std::move(thinned));
    }
    const Ink placed = InkNormalizer::Normalize(kept);
    for (size_t s = 0; s < placed.strokes.size(); ++s) {
        for (const InkPoint& p : placed.strokes[s]) character->add(s, p.x, p.y);
    }
    // Merging needs a wide choice: a character low in zinnia's list may rise through its shape, so
    // at least kPool answers are fetched even when count is small.
    const size_t asked = shapes_.empty() ? count : std::max(count, kPool);
    std::unique_ptr<zinnia::Result> result(recognizer_->classify(*character, asked));
    if (!result) return candidates;
    if (shapes_.empty()) {
        candidates.reserve(result->size());
        for (size_t i = 0; i < result->size(); ++i) {
            candidates.push_back({Utf8ToUtf16(result->value(i)), result->score(i)});
        }
        return candidates;
    }

    // The union of both pools. A character outside zinnia's pool takes its last score; one
    // the shape model does not know (the classes taken from the Japanese model) takes the
    // likeness of the shape model's tenth answer, so that zinnia alone can still bring it
    // among the first ten.
    const std::vector<float> likeness = shapes_.Likeness(InkPicture::Of(placed));
    // Class numbers to be ordered by likeness; only the first pool of them are sorted, as the rest
    // are not used.
    std::vector<uint32_t> order(likeness.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    const size_t pool = std::min(kPool, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(pool), order.end(),
                      [&likeness](uint32_t a, uint32_t b) {
                          // Equal likeness goes to the lower class number, which keeps the order
                          // the same from run to run.
                          return likeness[a] != likeness[b] ? likeness[a] > likeness[b] : a < b;
                      });
    // With a pool smaller than ten the last one in it is taken, so a pool of 6 uses the sixth; an
    // empty pool gives 0.
    const float unknownShape = pool > 0 ? likeness[order[std::min<size_t>(pool, 10) - 1]] : 0;
    const float zinniaFloor = result->size() > 0 ? result->score(result->size() - 1) : 0;
    struct Scored {
        std::string label;
        float zinnia;
        float shape;
    };
    std::vector<Scored> scored;
    std::unordered_map<std::string, size_t> at;
    for (size_t i = 0; i < result->size(); ++i) {
        const std::string label = result->value(i);
        // If zinnia returns a label twice, the first entry stands and the later one is dropped.
        if (!at.emplace(label, scored.size()).second) continue;
        const int64_t c = shapes_.Find(label);
        scored.push_back(
            {label, result->score(i), c < 0 ? unknownShape : likeness[static_cast<size_t>(c)]});
    }
    for (size_t i = 0; i < pool; ++i) {
        const std::string& label = shapes_.Label(order[i]);
        // A label that zinnia also returned is passed over, because the loop above has already
        // given it its likeness.
        if (at.emplace(label, scored.size()).second) {
            scored.push_back({label, zinniaFloor, likeness[order[i]]});
        }
    }
    candidates.reserve(scored.size());
    for (const Scored& s : scored) {
        // The score is now a sum of both judgements, so it is not on the same scale as the plain
        // zinnia scores returned when no shapes are loaded.
        candidates.push_back({Utf8ToUtf16(s.label), s.zinnia + kShapeWeight * s.shape});
    }
    // Stable, so on equal scores zinnia's candidates stay ahead of those that came from the shape
    // model alone.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.score > b.score; });
    // Cut to count only after ranking, so that the extra candidates had their chance to move up.
    if (candidates.size() > count) candidates.resize(count);
    return candidates;
}

}  // namespace soldaon
