// SPDX-License-Identifier: MIT
#include "core/hanja/ReadingCandidates.h"

#include <utility>

#include "core/hanja/HanjaDictionary.h"
#include "core/hanja/HanjaResults.h"

namespace soldaon {

namespace {

// The parts of a result line that a candidate takes.
constexpr size_t kHanjaPart = 0;
constexpr size_t kGlossPart = 3;

// Keeps HanjaResults() aside for its lifetime and puts it back at the end, on every path.
class SavedHanjaResults {
  public:
    SavedHanjaResults() : saved_(std::move(HanjaResults())) { HanjaResults().clear(); }
    ~SavedHanjaResults() { HanjaResults() = std::move(saved_); }
    SavedHanjaResults(const SavedHanjaResults&) = delete;
    SavedHanjaResults& operator=(const SavedHanjaResults&) = delete;

  private:
    std::vector<std::u16string> saved_;
};

}  // namespace

int FindReadingCandidates(const std::u16string& installDir, std::u16string_view syllable,
                          std::vector<HanjaCandidate>& candidates) {
    candidates.clear();
    SavedHanjaResults saved;
    // The search starts from an empty list, so that whatever it holds afterwards is this
    // search's: nothing after a file error or a miss, the lines read so far after a meaning
    // text without "@".
    const HanjaLookup search = FindHanjaIn(installDir, kByReading, std::u16string(syllable), u"");
    if (search.status == HanjaStatus::kNothingFound || search.status == HanjaStatus::kBadMode) {
        return 0;
    }
    for (const std::u16string& line : HanjaResults()) {
        std::vector<std::u16string> parts = SplitResultLine(line);
        candidates.push_back({std::move(parts[kHanjaPart]), std::move(parts[kGlossPart])});
    }
    return search.Failed() ? -1 : search.matches;
}

}  // namespace soldaon
