// SPDX-License-Identifier: MIT
#include "tools/handwriting/ShapeModelBuild.h"

#include <fstream>
#include <vector>

#include "core/handwriting/InkPicture.h"
#include "core/handwriting/InkText.h"
#include "core/handwriting/ShapeClassifier.h"
#include "core/handwriting/StrokeMedians.h"
#include "tools/handwriting/HandImitator.h"

namespace soldaon::handwriting {

namespace {

// Adds a class for every line of file, in the file's order.
bool AddClasses(const std::filesystem::path& file, const ShapeBuildOptions& options,
                std::vector<std::string>* labels, std::vector<InkPicture::Features>* means,
                std::string* error) {
    // Checked whole first; then read line by line, in the file's order.
    StrokeMedians medians;
    if (!medians.Load(file, error)) return false;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // A line without a tab is rejected before the parse; line.substr(0, tab) in the message is
        // then the whole line.
        const size_t tab = line.find('\t');
        Ink source;
        if (tab == std::string::npos || !ParseInkText(line.substr(tab + 1), &source, error)) {
            *error = file.string() + ": " + line.substr(0, tab) + ": unreadable";
            return false;
        }
        const std::string character = line.substr(0, tab);
        // A generator of the character's own, as the zinnia model's builder has.
        uint64_t seed = options.seed * 0x9E3779B97F4A7C15ULL;
        // The seed depends only on options.seed and the label's bytes, so adding, removing or
        // moving other lines leaves this character's drawings as they were. The cast to uint8_t
        // keeps the value the same where char is signed, and the uint64_t arithmetic wraps by
        // definition.
        for (char c : character) seed = seed * 31 + static_cast<uint8_t>(c);
        HandImitator hand(seed, HandStyle());
        std::vector<double> sum(InkPicture::kSize, 0.0);
        const auto add = [&sum](const Ink& ink) {
            const InkPicture::Features f = InkPicture::Of(ink);
            for (size_t i = 0; i < f.size(); ++i) sum[i] += f[i];
        };
        // With the default options a class adds up 1 + 24 + 8 + 8 = 41 pictures. The loops share
        // one seeded hand, so keep their order if the output bytes must stay the same.
        add(HandImitator::Neat(source));
        for (int i = 0; i < options.samples; ++i) add(hand.Draw(source));
        for (int i = 0; i < options.joined; ++i) add(hand.DrawJoined(source));
        for (int i = 0; i < options.chords; ++i) add(hand.DrawChords(source));
        InkPicture::Features mean{};
        for (size_t i = 0; i < mean.size(); ++i) mean[i] = static_cast<float>(sum[i]);
        // Both lists grow together: the label at index i belongs to the picture at index i, also
        // across files.
        labels->push_back(character);
        means->push_back(mean);
    }
    return true;
}

}  // namespace

// Classes come out in the order medians, variants, glyphs, and by line within each file. The
// output is opened only after every input has been read, so a bad input leaves an existing model
// untouched.
bool BuildShapes(const ShapeBuildOptions& options, int* classes, std::string* error) {
    std::vector<std::string> labels;
    std::vector<InkPicture::Features> means;
    for (const std::filesystem::path& file : {options.medians, options.variants, options.glyphs}) {
        if (file.empty()) continue;
        if (!AddClasses(file, options, &labels, &means, error)) return false;
    }
    std::ofstream out(options.output, std::ios::binary);
    out << ShapeClassifier::Format(labels, means);
    // Closing flushes the buffer, so the test after it catches a failed open, a failed write and a
    // failed last flush alike.
    out.close();
    if (!out) {
        *error = "cannot write " + options.output.string();
        return false;
    }
    *classes = static_cast<int>(labels.size());
    return true;
}

}  // namespace soldaon::handwriting
