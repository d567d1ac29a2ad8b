// SPDX-License-Identifier: MIT
#include "tools/handwriting/ModelBuild.h"

#include <unistd.h>
#include <zinnia.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/handwriting/InkText.h"
#include "core/handwriting/StrokeMedians.h"
#include "tools/builder/StandardHanja.h"
#include "tools/builder/Text.h"
#include "tools/builder/UnihanDatabase.h"
#include "tools/handwriting/HandImitator.h"
#include "tools/handwriting/ModelText.h"
#include "tools/handwriting/ModelTrainer.h"
#include "tools/handwriting/StrokeForms.h"
#include "tools/handwriting/StrokeOrderTable.h"
#include "tools/handwriting/StrokePackage.h"

namespace soldaon::handwriting {

namespace {

// Each character's imitations come from a generator of its own, so that a character's samples
// do not depend on which other characters the build holds.
uint64_t SeedOf(uint64_t seed, char32_t c) {
    // The product wraps modulo 2 to the 64th. Under one seed, different characters still get
    // different sums.
    return seed * 0x9E3779B97F4A7C15ULL + c;
}

// The unified characters of the 4,888 hanja codes, each with its number of codes.
bool DictionaryCharacters(const std::filesystem::path& unihanFolder,
                          std::map<char32_t, int>* characters, int* codes, std::string* error) {
    builder::UnihanDatabase unihan;
    if (!unihan.Load(unihanFolder.string(), error)) return false;
    builder::StandardHanja hanja;
    if (!hanja.Build(unihan, error)) return false;
    for (const builder::StandardHanjaCode& code : hanja.codes()) {
        // Several codes can share one unified character, so a count may exceed 1: 樂 has a code for
        // each of its readings. The counts add up to the number of codes, which lets BuildModel
        // report coverage in codes as well as in characters.
        ++(*characters)[builder::StandardHanja::Unify(unihan, code.systemChar)];
    }
    *codes = static_cast<int>(hanja.codes().size());
    return true;
}

}  // namespace

namespace {

// Forms outside code page 949 that the basic-education and name lists give (the character
// table holds them as supplementary records), which the stroke data holds as they are.
constexpr char32_t kSupplementaryForms[] = {U'姊', U'強', U'戲', U'晚', U'涼', U'畫',
                                            U'祕', U'絕', U'茲', U'豐', U'鄰'};

// A form outside the Basic Multilingual Plane that the basic-education list gives, which the
// stroke data lacks, and the form it holds that differs from it in a detail of one component.
constexpr std::pair<char32_t, char32_t> kVariantSources[] = {{U'\U0002E569', U'衰'}};

}  // namespace

// Writes one line per form, the character, a tab and its strokes. A single form that cannot be
// read fails the whole build before the output is opened, so an existing file is then left as it
// was.
bool BuildVariantMedians(const std::filesystem::path& package, const std::filesystem::path& output,
                         int* written, std::string* error) {
    const StrokePackage strokes(package);
    if (!strokes.Exists()) {
        *error = "no stroke data in " + package.string();
        return false;
    }
    const auto read = [&strokes, error](char32_t c, Ink* ink) {
        CharacterStrokes found;
        // Cleared first, so that an error still empty after a failed read means the character is
        // absent and not that the reading broke down.
        error->clear();
        if (!strokes.Read(builder::EncodeUtf8(c), &found, error)) {
            if (error->empty()) *error = "the stroke data has no " + builder::EncodeUtf8(c);
            return false;
        }
        *ink = std::move(found.medians);
        return true;
    };
    std::string text;
    *written = 0;
    for (const char32_t character : kSupplementaryForms) {
        Ink ink;
        if (!read(character, &ink)) return false;
        text += builder::EncodeUtf8(character) + "\t" + FormatInkText(ink) + "\n";
        ++*written;
    }
    // The strokes are read under the source form but written under the listed character, so a
    // lookup of that character finds them.
    for (const auto& [character, source] : kVariantSources) {
        Ink ink;
        if (!read(source, &ink)) return false;
        text += builder::EncodeUtf8(character) + "\t" + FormatInkText(ink) + "\n";
        ++*written;
    }
    std::ofstream out(output, std::ios::binary);
    out << text;
    // Closed before the test, since buffered text may fail to reach the disk only when it is
    // flushed.
    out.close();
    if (!out) {
        *error = "cannot write " + output.string();
        return false;
    }
    return true;
}

// Looks for each dictionary character first in the stroke package and then in the forms table,
// corrects its stroke order, and collects the lines in memory. The map keeps them in code point
// order, so the same inputs give the same file.
bool BuildMedians(const MediansOptions& options, MediansReport* report, std::string* error) {
    *report = MediansReport();
    std::map<char32_t, int> characters;
    int codes = 0;
    if (!DictionaryCharacters(options.unihan, &characters, &codes, error)) return false;
    StrokeForms forms;
    StrokeOrderTable order;
    if (!forms.Load(options.forms, error) || !order.Load(options.order, error)) return false;
    const std::filesystem::path& package = options.package;
    const std::filesystem::path& output = options.output;
    const StrokePackage strokes(package);
    if (!strokes.Exists()) {
        *error = "no stroke data in " + package.string();
        return false;
    }
    std::string text;
    std::set<char32_t> reordered;
    for (const auto& entry : characters) {
        const std::string label = builder::EncodeUtf8(entry.first);
        CharacterStrokes read;
        error->clear();
        // A false result with an empty error means not found and moves on to the next source; with
        // an error set it ends the build. A character found in neither source is left out without
        // failing and is counted in neither total.
        if (strokes.Read(label, &read, error)) {
            ++report->fromStrokeData;
        } else if (!error->empty()) {
            return false;
        } else if (forms.Draw(entry.first, strokes, &read.medians, error)) {
            ++report->fromForms;
        } else if (!error->empty()) {
            return false;
        } else {
            continue;
        }
        bool changed = false;
        // Applied to strokes from either source, before they are formatted, so the file already
        // holds the corrected order.
        if (!order.Apply(entry.first, &read.medians, &changed, error)) return false;
        if (changed) reordered.insert(entry.first);
        text += label + "\t" + FormatInkText(read.medians) + "\n";
    }
    // A row the build never used names a character the dictionary or the data lacks.
    for (const char32_t c : order.Characters()) {
        // Only characters whose strokes Apply reported as changed are in the set, so a row that
        // changed nothing also stops the build here, before the output is opened.
        if (reordered.count(c) == 0) {
            *error = "the stroke order table's " + builder::EncodeUtf8(c) + " is not in the data";
            return false;
        }
    }
    report->reordered = static_cast<int>(reordered.size());
    std::ofstream out(output, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        *error = "cannot write " + output.string();
        return false;
    }
    return true;
}

// Trains on imitations of the characters that have medians, fills gaps from an optional Japanese
// model, and has zinnia convert the joined text model to its binary form. The report is filled
// along the way, so after a failure it holds the counts reached so far.
bool BuildModel(const ModelBuildOptions& options, ModelBuildReport* report, std::string* error) {
    *report = ModelBuildReport();
    std::map<char32_t, int> characters;
    if (!DictionaryCharacters(options.unihan, &characters, &report->codes, error)) return false;
    report->characters = static_cast<int>(characters.size());

    StrokeMedians medians;
    if (!medians.Load(options.medians, error)) return false;
    std::vector<TrainingSample> samples;
    // Labels that already have a class, so that the Japanese model adds no second class for one of
    // them.
    std::set<std::string> learnt;
    for (const auto& [c, codes] : characters) {
        const std::string label = builder::EncodeUtf8(c);
        const Ink* source = medians.Find(builder::ToUtf16(std::u32string(1, c)));
        // A character without medians is not trained, but it stays in characters and may still get
        // a class from the Japanese model below.
        if (source == nullptr) continue;
        HandImitator hand(SeedOf(options.seed, c), HandStyle());
        // The neat drawing counts as the first sample, hence the loop from 1: samples 5 and chords
        // 2 give 1 + 4 + 2 = 7 drawings. Plain drawings and chords share one generator, so
        // changing the number of samples also changes the chords, but not the other way round.
        samples.push_back({label, HandImitator::Neat(*source)});
        for (int i = 1; i < options.samples; ++i) samples.push_back({label, hand.Draw(*source)});
        for (int i = 0; i < options.chords; ++i) {
            samples.push_back({label, hand.DrawChords(*source)});
        }
        learnt.insert(label);
        ++report->fromStrokeData;
        report->codesCovered += codes;
    }

    // A writable array, because mkdtemp replaces the six X characters in place; work points into
    // it.
    char folderTemplate[] = "/tmp/soldaon-handwriting-XXXXXX";
    const char* work = mkdtemp(folderTemplate);
    if (work == nullptr) {
        *error = "cannot make a work folder";
        return false;
    }
    TrainingPlan plan;
    plan.chunks = options.chunks;
    plan.jobs = options.jobs;
    plan.workFolder = work;
    std::vector<std::string> lines;
    const bool trained = TrainClasses(samples, plan, &lines, error);
    // Frees the drawings before another model is read into memory.
    samples.clear();

    if (trained && !options.japaneseModel.empty()) {
        std::vector<ModelClass> japanese;
        // This early return skips the removal at the end, so it clears the work folder itself.
        if (!ReadBinaryModel(options.japaneseModel, &japanese, error)) {
            std::filesystem::remove_all(work);
            return false;
        }
        for (ModelClass& c : japanese) {
            const std::u32string decoded = builder::DecodeUtf8(c.label);
            // Takes only labels of a single character that has no class yet; what the build
            // trained itself comes before the Japanese class.
            if (decoded.size() != 1 || learnt.count(c.label)) continue;
            auto it = characters.find(decoded[0]);
            // Characters the dictionary does not hold are passed over, since no code could be
            // given for them.
            if (it == characters.end()) continue;
            // Shifts the score of every borrowed class by the same amount against the trained
            // ones: a negative value makes them win less often.
            c.bias += static_cast<float>(options.japaneseBias);
            lines.push_back(TextModelLine(c));
            learnt.insert(c.label);
            ++report->fromJapanese;
            report->codesCovered += it->second;
        }
        // The borrowed lines were appended at the end, so the whole list is sorted again to make
        // one order.
        std::sort(lines.begin(), lines.end());
    }

    bool ok = trained;
    const std::filesystem::path text = std::filesystem::path(work) / "model.txt";
    if (ok) {
        std::ofstream out(text, std::ios::binary);
        for (const std::string& line : lines) out << line << '\n';
        out.close();
        if (!out) {
            *error = "cannot write " + text.string();
            ok = false;
        }
    }
    // The text must be closed by now, as zinnia reads it back from disk by its path.
    if (ok && !zinnia::Trainer::convert(text.c_str(), options.output.c_str(), 0.0)) {
        *error = "cannot write the model " + options.output.string();
        ok = false;
    }
    // Comes after the conversion, which still needs the text file, and runs whether the build
    // succeeded or not.
    std::filesystem::remove_all(work);
    return ok;
}

}  // namespace soldaon::handwriting
