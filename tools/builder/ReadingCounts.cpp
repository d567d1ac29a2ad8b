// SPDX-License-Identifier: MIT
#include "tools/builder/ReadingCounts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "tools/builder/HanjaTableFile.h"
#include "tools/builder/Text.h"

namespace soldaon::builder {

namespace {

// Generated at configure time from data/word-counts.tsv.
#include "WordCountsData.inc"

// A run of one syllable is never counted, because the prefix search in CountText stops at this
// length.
constexpr size_t kMinSyllables = 2;
constexpr size_t kMaxSyllables = 7;

}  // namespace

// Replaces whatever the object held. Blank lines and lines starting with # are skipped but still
// numbered, so the line in *error matches the source text.
bool ReadingCounts::Parse(std::string_view text, std::string* error) {
    counts_.clear();
    int lineNumber = 0;
    for (std::string_view line : Split(text, '\n')) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string_view> fields = Split(line, '\t');
        const std::optional<int> count = fields.size() == 2 ? ParseInt(fields[1]) : std::nullopt;
        const std::u32string reading = fields.empty() ? U"" : DecodeUtf8(fields[0]);
        // A count below 1 is refused, so a reading that is present never looks like an absent one,
        // for which Count gives 0. The emplace comes last and fails on a reading already listed,
        // which makes a duplicate a fault too.
        if (!count || *count < 1 || reading.empty() ||
            !std::all_of(reading.begin(), reading.end(), IsHangulSyllable) ||
            !counts_.emplace(reading, *count).second) {
            *error = "word counts, line " + std::to_string(lineNumber) + ": malformed";
            counts_.clear();
            return false;
        }
    }
    return true;
}

const ReadingCounts& ReadingCounts::Builtin() {
    static const ReadingCounts table = [] {
        ReadingCounts t;
        std::string error;
        t.Parse(kWordCounts, &error);  // a damaged table leaves it empty; a test checks it
        return t;
    }();
    return table;
}

int ReadingCounts::Count(const std::u32string& reading) const {
    const auto it = counts_.find(reading);
    return it == counts_.end() ? 0 : it->second;
}

// Adds to the counts already held, so calls for several texts accumulate. Each unbroken run of
// Hangul outside angle brackets adds at most one, to the longest listed reading that starts it.
void ReadingCounts::CountText(std::string_view text,
                              const std::unordered_set<std::u32string>& readings) {
    const std::u32string points = DecodeUtf8(text);
    bool inTag = false;
    size_t i = 0;
    while (i < points.size()) {
        const char32_t c = points[i];
        if (c == U'<') inTag = true;
        if (c == U'>') inTag = false;
        if (inTag || !IsHangulSyllable(c)) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < points.size() && IsHangulSyllable(points[end])) ++end;
        // Longest first, so a word followed by particles still finds its reading: for 학교에서 with
        // only 학교 listed, lengths 4 and 3 miss and 2 matches. A run of ten syllables is tried from
        // 7 down.
        for (size_t length = std::min(end - i, kMaxSyllables); length >= kMinSyllables; --length) {
            const std::u32string prefix = points.substr(i, length);
            if (readings.count(prefix) != 0) {
                ++counts_[prefix];
                break;
            }
        }
        // The rest of the run is skipped whether or not a prefix matched, so a reading inside or
        // at the end of a run is not counted.
        i = end;
    }
}

bool ReadingCounts::CountFolder(const std::string& folder, const HanjaTableFile& table,
                                std::string* error) {
    std::unordered_set<std::u32string> readings;
    for (const HanjaTableLine& line : table.words()) readings.insert(line.hangul);
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // A folder that can't be opened gives the end iterator at once, leaving the list empty and
    // leading to the error below.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string ext = it->path().extension().string();
        if (it->is_regular_file() && (ext == ".html" || ext == ".xhp" || ext == ".txt")) {
            files.push_back(it->path());
        }
    }
    if (files.empty()) {
        *error = "no .html, .xhp or .txt file under " + folder;
        return false;
    }
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        CountText(text.str(), readings);
    }
    return true;
}

// Parse can read the result back if every line of head starts with # and ends in a newline, since
// head is copied as it is.
std::string ReadingCounts::Format(std::string_view head) const {
    std::string out(head);
    for (const auto& [reading, count] : counts_) {
        out += EncodeUtf8(reading) + "\t" + std::to_string(count) + "\n";
    }
    return out;
}

}  // namespace soldaon::builder
