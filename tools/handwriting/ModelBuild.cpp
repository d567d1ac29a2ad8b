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
#include "tools/handwriting/StrokePackage.h"

namespace soldaon::handwriting {

namespace {

// Each character's imitations come from a generator of its own, so that a character's samples
// do not depend on which other characters the build holds.
uint64_t SeedOf(uint64_t seed, char32_t c) {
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
        ++(*characters)[builder::StandardHanja::Unify(unihan, code.systemChar)];
    }
    *codes = static_cast<int>(hanja.codes().size());
    return true;
}

}  // namespace

namespace {

// Korean forms of the basic-education list that the stroke data lacks, each with the form it
// holds that differs only in a detail of one component (a dot, a stroke's length or the
// shape of 爫, 爻 or 旡): the shape model learns the Korean form from its strokes.
constexpr std::pair<char32_t, char32_t> kVariantSources[] = {
    {U'敎', U'教'}, {U'淸', U'清'}, {U'鄕', U'鄉'}, {U'硏', U'研'},         {U'旣', U'既'},
    {U'槪', U'概'}, {U'卽', U'即'}, {U'屛', U'屏'}, {U'畵', U'畫'},         {U'戱', U'戲'},
    {U'緖', U'緒'}, {U'玆', U'兹'}, {U'郞', U'郎'}, {U'\U0002E569', U'衰'},
};

// Forms outside code page 949 that the basic-education and name lists give (the character
// table holds them as supplementary records), which the stroke data holds as they are.
constexpr char32_t kSupplementaryForms[] = {U'姊', U'強', U'戲', U'晚', U'涼', U'畫',
                                            U'祕', U'絕', U'茲', U'豐', U'鄰'};

// The source's strokes moved into the rectangle [left, right) × [top, bottom) of the box.
void PlaceInto(const Ink& source, double left, double top, double right, double bottom, Ink* out) {
    int x0 = kInkBox, y0 = kInkBox, x1 = 0, y1 = 0;
    for (const InkStroke& s : source.strokes) {
        for (const InkPoint& p : s) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    }
    const double sx = (right - left) / std::max(1, x1 - x0);
    const double sy = (bottom - top) / std::max(1, y1 - y0);
    for (const InkStroke& s : source.strokes) {
        InkStroke placed;
        for (const InkPoint& p : s) {
            placed.push_back({static_cast<int>(std::lround(left + (p.x - x0) * sx)),
                              static_cast<int>(std::lround(top + (p.y - y0) * sy))});
        }
        out->strokes.push_back(std::move(placed));
    }
}

}  // namespace

bool BuildVariantMedians(const std::filesystem::path& package, const std::filesystem::path& output,
                         int* written, std::string* error) {
    const StrokePackage strokes(package);
    if (!strokes.Exists()) {
        *error = "no stroke data in " + package.string();
        return false;
    }
    const auto read = [&strokes, error](char32_t c, Ink* ink) {
        CharacterStrokes found;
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
    for (const auto& [character, source] : kVariantSources) {
        Ink ink;
        if (!read(source, &ink)) return false;
        text += builder::EncodeUtf8(character) + "\t" + FormatInkText(ink) + "\n";
        ++*written;
    }
    for (const char32_t character : kSupplementaryForms) {
        Ink ink;
        if (!read(character, &ink)) return false;
        text += builder::EncodeUtf8(character) + "\t" + FormatInkText(ink) + "\n";
        ++*written;
    }
    // 畓, a character made in Korea: 水 above 田, as in 沓.
    Ink water;
    Ink field;
    if (!read(U'水', &water) || !read(U'田', &field)) return false;
    Ink paddy;
    PlaceInto(water, 220, 80, 780, 440, &paddy);
    PlaceInto(field, 250, 490, 750, 930, &paddy);
    text += builder::EncodeUtf8(U'畓') + "\t" + FormatInkText(paddy) + "\n";
    ++*written;
    std::ofstream out(output, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        *error = "cannot write " + output.string();
        return false;
    }
    return true;
}

bool BuildMedians(const std::filesystem::path& package, const std::filesystem::path& unihan,
                  const std::filesystem::path& output, int* written, std::string* error) {
    std::map<char32_t, int> characters;
    int codes = 0;
    if (!DictionaryCharacters(unihan, &characters, &codes, error)) return false;
    const StrokePackage strokes(package);
    if (!strokes.Exists()) {
        *error = "no stroke data in " + package.string();
        return false;
    }
    std::string text;
    *written = 0;
    for (const auto& entry : characters) {
        const std::string label = builder::EncodeUtf8(entry.first);
        CharacterStrokes read;
        error->clear();
        if (!strokes.Read(label, &read, error)) {
            if (!error->empty()) return false;
            continue;
        }
        text += label + "\t" + FormatInkText(read.medians) + "\n";
        ++*written;
    }
    std::ofstream out(output, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        *error = "cannot write " + output.string();
        return false;
    }
    return true;
}

bool BuildModel(const ModelBuildOptions& options, ModelBuildReport* report, std::string* error) {
    *report = ModelBuildReport();
    std::map<char32_t, int> characters;
    if (!DictionaryCharacters(options.unihan, &characters, &report->codes, error)) return false;
    report->characters = static_cast<int>(characters.size());

    StrokeMedians medians;
    if (!medians.Load(options.medians, error)) return false;
    std::vector<TrainingSample> samples;
    std::set<std::string> learnt;
    for (const auto& [c, codes] : characters) {
        const std::string label = builder::EncodeUtf8(c);
        const Ink* source = medians.Find(builder::ToUtf16(std::u32string(1, c)));
        if (source == nullptr) continue;
        HandImitator hand(SeedOf(options.seed, c), HandStyle());
        samples.push_back({label, HandImitator::Neat(*source)});
        for (int i = 1; i < options.samples; ++i) samples.push_back({label, hand.Draw(*source)});
        learnt.insert(label);
        ++report->fromStrokeData;
        report->codesCovered += codes;
    }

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
    samples.clear();

    if (trained && !options.japaneseModel.empty()) {
        std::vector<ModelClass> japanese;
        if (!ReadBinaryModel(options.japaneseModel, &japanese, error)) {
            std::filesystem::remove_all(work);
            return false;
        }
        for (ModelClass& c : japanese) {
            const std::u32string decoded = builder::DecodeUtf8(c.label);
            if (decoded.size() != 1 || learnt.count(c.label)) continue;
            auto it = characters.find(decoded[0]);
            if (it == characters.end()) continue;
            c.bias += static_cast<float>(options.japaneseBias);
            lines.push_back(TextModelLine(c));
            learnt.insert(c.label);
            ++report->fromJapanese;
            report->codesCovered += it->second;
        }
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
    if (ok && !zinnia::Trainer::convert(text.c_str(), options.output.c_str(), 0.0)) {
        *error = "cannot write the model " + options.output.string();
        ok = false;
    }
    std::filesystem::remove_all(work);
    return ok;
}

}  // namespace soldaon::handwriting
