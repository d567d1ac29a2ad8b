// SPDX-License-Identifier: MIT
#include "tools/builder/HanjaTableFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tools/builder/Text.h"

namespace soldaon::builder {

namespace {

// Reads a colon-separated hanja table into lookup maps and answers queries from them. Load takes
// in the whole file and hands it to Parse, which empties the containers and refills them in one
// pass, so lookups reflect only the last text parsed. The vector lookups hand out references into
// those maps, or to the empty vectors here on a miss, so a caller must not keep one across another
// Parse.
const std::vector<std::u32string> kNoDescriptions;
const std::vector<char32_t> kNoReadings;

}  // namespace

bool HanjaTableFile::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        *error = "cannot read " + path;
        return false;
    }
    Parse(text.str());
    return true;
}

void HanjaTableFile::Parse(std::string_view text) {
    characters_.clear();
    readings_.clear();
    ranks_.clear();
    charactersOfReading_.clear();
    words_.clear();
    for (std::string_view line : Split(text, '\n')) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        size_t first = line.find(':');
        // Only the first two colons split the line, so a description may hold more of them. With
        // no first colon, npos is carried over and the next test skips the line.
        size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos) continue;
        HanjaTableLine entry{DecodeUtf8(line.substr(0, first)),
                             DecodeUtf8(line.substr(first + 1, second - first - 1)),
                             DecodeUtf8(line.substr(second + 1))};
        if (entry.hangul.empty() || entry.hanja.empty()) continue;
        if (entry.hangul.size() == 1 && entry.hanja.size() == 1) {
            const std::pair<char32_t, char32_t> pair{entry.hangul[0], entry.hanja[0]};
            // A pair is numbered at its first line only: lines for A, B, A, C under one reading
            // give ranks 0, 1 and 2 to A, B and C.
            if (ranks_.count(pair) == 0) ranks_[pair] = charactersOfReading_[pair.first]++;
            characters_[pair].push_back(entry.description);
            std::vector<char32_t>& readings = readings_[entry.hanja[0]];
            if (std::find(readings.begin(), readings.end(), entry.hangul[0]) == readings.end()) {
                readings.push_back(entry.hangul[0]);
            }
        } else if (entry.hanja.size() > 1) {
            // A single hanja beside several syllables matches neither branch and is dropped.
            words_.push_back(std::move(entry));
        }
    }
}

const std::vector<std::u32string>& HanjaTableFile::Descriptions(char32_t reading,
                                                                char32_t hanja) const {
    auto it = characters_.find({reading, hanja});
    return it == characters_.end() ? kNoDescriptions : it->second;
}

int HanjaTableFile::Rank(char32_t reading, char32_t hanja) const {
    auto it = ranks_.find({reading, hanja});
    return it == ranks_.end() ? -1 : it->second;
}

const std::vector<char32_t>& HanjaTableFile::Readings(char32_t hanja) const {
    auto it = readings_.find(hanja);
    return it == readings_.end() ? kNoReadings : it->second;
}

}  // namespace soldaon::builder
