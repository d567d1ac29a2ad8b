#include "tools/handwriting/ModelBuild.h"

#include <unistd.h>
#include <zinnia.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "core/StrokeData.h"
#include "tools/builder/StandardHanja.h"
#include "tools/builder/Text.h"
#include "tools/builder/UnihanDatabase.h"
#include "tools/handwriting/HandImitator.h"
#include "tools/handwriting/ModelText.h"
#include "tools/handwriting/ModelTrainer.h"

namespace soldaon::handwriting {

namespace {

// Each character's imitations come from a generator of its own, so that a character's samples
// do not depend on which other characters the build holds.
uint64_t SeedOf(uint64_t seed, char32_t c) {
    return seed * 0x9E3779B97F4A7C15ULL + c;
}

}  // namespace

bool BuildModel(const ModelBuildOptions& options, ModelBuildReport* report, std::string* error) {
    *report = ModelBuildReport();
    builder::UnihanDatabase unihan;
    if (!unihan.Load(options.unihan.string(), error)) return false;
    builder::StandardHanja hanja;
    if (!hanja.Build(unihan, error)) return false;

    // Unified character → number of codes.
    std::map<char32_t, int> characters;
    for (const builder::StandardHanjaCode& code : hanja.codes()) {
        ++characters[builder::StandardHanja::Unify(unihan, code.systemChar)];
    }
    report->codes = static_cast<int>(hanja.codes().size());
    report->characters = static_cast<int>(characters.size());

    const StrokeData strokeData(options.strokeData);
    if (!strokeData.Exists()) {
        *error = "no stroke data in " + options.strokeData.string();
        return false;
    }
    std::vector<TrainingSample> samples;
    std::set<std::string> learnt;
    for (const auto& [c, codes] : characters) {
        const std::string label = builder::EncodeUtf8(c);
        CharacterStrokes strokes;
        if (!strokeData.Read(label, &strokes, error)) {
            if (!error->empty()) return false;
            continue;
        }
        HandImitator hand(SeedOf(options.seed, c), HandStyle());
        samples.push_back({label, HandImitator::Neat(strokes.medians)});
        for (int i = 1; i < options.samples; ++i) samples.push_back({label, hand.Draw(strokes.medians)});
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
