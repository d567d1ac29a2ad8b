// SPDX-License-Identifier: MIT
#include "core/words/WordRank.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "core/app/Settings.h"
#include "core/hanja/HanjaCodes.h"
#include "platform/Utf8.h"

namespace soldaon {

namespace {

// Parses the rank table into three sorted vectors, which the lookups then search by bisection.
// Words and forms are not kept: a pair is known only by its 64-bit FNV-1a hash, so parsing and
// lookup must build the key alike. Shared keeps one loaded table per folder, handed out as const,
// so its readers need no lock after the call.
constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

uint64_t Mix(uint64_t hash, std::u16string_view text) {
    for (char16_t c : text) {
        hash = (hash ^ (c & 0xFFu)) * kFnvPrime;
        hash = (hash ^ (static_cast<unsigned>(c) >> 8)) * kFnvPrime;
    }
    return hash;
}

// A score of digits only, 0 to WordRank::kMaxScore; -1 otherwise.
int ScoreOf(std::string_view text) {
    // Four digits at most keep value under 10000, so it cannot overflow; "0007" gives 7, "2001"
    // gives -1.
    if (text.empty() || text.size() > 4) return -1;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value <= WordRank::kMaxScore ? value : -1;
}

}  // namespace

uint64_t WordRank::KeyOf(std::u16string_view unifiedForm, std::u16string_view word) {
    const char16_t tab = u'\t';
    // The tab marks where the form ends, so "ab" with "c" and "a" with "bc" hash different
    // sequences. The form must already be unified; Parse passes the file's form unchanged.
    return Mix(Mix(Mix(kFnvOffset, unifiedForm), std::u16string_view(&tab, 1)), word);
}

bool WordRank::Parse(std::string_view text) {
    scores_.clear();
    common_.clear();
    nonStandard_.clear();
    std::vector<char32_t> commonCharacters;
    bool ok = true;
    size_t start = 0;
    bool first = true;
    while (ok && start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (first) {
            first = false;
            ok = !line.empty() && line[0] == '#';
            continue;
        }
        const size_t tab1 = line.find('\t');
        // Without a first tab, tab1 + 1 would wrap to 0 and search the line from its start, so
        // npos is passed on instead.
        const size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos) {
            ok = false;
            break;
        }
        // The score, then "n" for a spelling against the initial-sound rule.
        const size_t tab3 = line.find('\t', tab2 + 1);
        // For "a<TAB>b<TAB>1200<TAB>n" the tabs are at 1, 3 and 8, so the score is the 8 - 3 - 1 =
        // 4 characters from 4. A line ending in "\r" fails, in the score or in the mark.
        const int score = ScoreOf(line.substr(
            tab2 + 1, tab3 == std::string_view::npos ? std::string_view::npos : tab3 - tab2 - 1));
        const bool nonStandard = tab3 != std::string_view::npos;
        const std::u16string word = Utf8ToUtf16(line.substr(0, tab1));
        const std::u16string form = Utf8ToUtf16(line.substr(tab1 + 1, tab2 - tab1 - 1));
        ok = score >= 0 && !word.empty() && !form.empty() &&
             (!nonStandard || line.substr(tab3 + 1) == kNonStandardMark);
        if (!ok) break;
        scores_.emplace_back(KeyOf(form, word), static_cast<int16_t>(score));
        if (nonStandard) nonStandard_.push_back(scores_.back().first);
        if (score >= kCommonScore) {
            // Each character once per word, at its unified code.
            const std::u32string characters = CodePoints(UnifiedText(form));
            for (size_t i = 0; i < characters.size(); ++i) {
                // find returns the first occurrence, so a character repeated within a form counts
                // once for that word.
                if (characters.find(characters[i]) == i) commonCharacters.push_back(characters[i]);
            }
        }
    }
    // A file with only its "#" line passes and leaves the tables empty.
    if (ok && first) ok = false;  // an empty file
    if (!ok) {
        scores_.clear();
        common_.clear();
        nonStandard_.clear();
        return false;
    }
    std::sort(scores_.begin(), scores_.end());
    std::sort(nonStandard_.begin(), nonStandard_.end());
    std::sort(commonCharacters.begin(), commonCharacters.end());
    for (char32_t c : commonCharacters) {
        // Equal characters are adjacent after the sort: A, A, B becomes (A, 2), (B, 1), already in
        // the order CommonWordsWith searches.
        if (common_.empty() || common_.back().first != c) common_.emplace_back(c, 0);
        ++common_.back().second;
    }
    return true;
}

bool WordRank::IsNonStandard(std::u16string_view form, std::u16string_view word) const {
    return std::binary_search(nonStandard_.begin(), nonStandard_.end(),
                              KeyOf(UnifiedText(form), word));
}

int32_t WordRank::CommonWordsWith(char32_t c) const {
    // Stored counts start at 1, so (c, 0) sorts just before the pair of c.
    const auto it = std::lower_bound(common_.begin(), common_.end(), std::make_pair(c, int32_t{0}));
    return it != common_.end() && it->first == c ? it->second : 0;
}

bool WordRank::Load(const std::u16string& installDir) {
    scores_.clear();
    common_.clear();
    nonStandard_.clear();
    std::string text;
    return ReadDictionaryFile(installDir, kFileName, text) && Parse(text);
}

std::shared_ptr<const WordRank> WordRank::Shared(const std::u16string& installDir) {
    static std::mutex mutex;
    static std::map<std::u16string, std::shared_ptr<const WordRank>> tables;
    // Held while loading too, so threads asking at once for a new folder read its file once.
    const std::lock_guard<std::mutex> lock(mutex);
    std::shared_ptr<const WordRank>& table = tables[installDir];
    // An empty table is also kept, so a file added later is not noticed by this process.
    if (!table) {
        auto loaded = std::make_shared<WordRank>();
        loaded->Load(installDir);  // a missing table leaves it empty: every score is -1
        table = std::move(loaded);
    }
    return table;
}

int WordRank::Score(std::u16string_view form, std::u16string_view word) const {
    const uint64_t key = KeyOf(UnifiedText(form), word);
    // Only keys are compared; should a pair be listed twice, the lower score is found, since the
    // sort put it first.
    const auto it =
        std::lower_bound(scores_.begin(), scores_.end(), std::make_pair(key, int16_t{0}),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    return it != scores_.end() && it->first == key ? it->second : -1;
}

}  // namespace soldaon
