// SPDX-License-Identifier: MIT
#include "tools/builder/UnihanDatabase.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "tools/builder/Bzip2File.h"
#include "tools/builder/Text.h"

namespace soldaon::builder {

namespace {

// A field name without a row here makes AddText skip its lines, so Get then finds nothing for that
// field.
constexpr std::pair<std::string_view, UnihanField> kFieldNames[] = {
    {"kHangul", UnihanField::kHangul},
    {"kDefinition", UnihanField::kDefinition},
    {"kIRG_KSource", UnihanField::kIrgKSource},
    {"kRSUnicode", UnihanField::kRsUnicode},
    {"kRSKangXi", UnihanField::kRsKangXi},
    {"kTotalStrokes", UnihanField::kTotalStrokes},
    {"kCompatibilityVariant", UnihanField::kCompatibilityVariant},
    {"kKoreanEducationHanja", UnihanField::kKoreanEducationHanja},
    {"kKoreanName", UnihanField::kKoreanName},
    {"kKorean", UnihanField::kKorean},
};

constexpr const char* kFiles[] = {
    "Unihan_Readings.txt.bz2",
    "Unihan_IRGSources.txt.bz2",
    "Unihan_RadicalStrokeCounts.txt.bz2",
    "Unihan_OtherMappings.txt.bz2",
};

std::optional<UnihanField> FieldOf(std::string_view name) {
    for (const auto& [n, f] : kFieldNames) {
        if (n == name) return f;
    }
    return std::nullopt;
}

}  // namespace

bool UnihanDatabase::Load(const std::string& directory, std::string* error) {
    constexpr size_t kFileCount = std::size(kFiles);
    std::vector<std::string> texts(kFileCount);
    std::vector<std::string> errors(kFileCount);
    // One char per file rather than vector<bool>, whose packed bits would make the threads' writes
    // to neighbouring elements a data race.
    std::vector<char> ok(kFileCount, 0);
    {
        // Decompressing is most of the work; the four files are independent.
        std::vector<std::thread> readers;
        for (size_t i = 0; i < kFileCount; ++i) {
            readers.emplace_back([&, i] {
                ok[i] = Bzip2File::ReadAll(directory + "/" + kFiles[i], &texts[i], &errors[i]);
            });
        }
        // Each reader writes only its own slot i, so no lock is needed. The join must come before
        // the slots are read, and before the vector goes, since destroying a joinable thread ends
        // the program.
        for (std::thread& t : readers) t.join();
    }
    // Parsing stays on one thread because AddText changes the shared maps. With several failures
    // the first in kFiles order is reported, and fields already added from earlier files remain.
    for (size_t i = 0; i < kFileCount; ++i) {
        if (!ok[i]) {
            *error = errors[i];
            return false;
        }
        if (!AddText(texts[i], error)) {
            *error = std::string(kFiles[i]) + ": " + *error;
            return false;
        }
    }
    return true;
}

bool UnihanDatabase::AddText(std::string_view text, std::string* error) {
    size_t lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        size_t tab1 = line.find('\t');
        // Without a first tab this is npos too, so the next test covers both missing tabs.
        size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos) continue;
        std::optional<UnihanField> field = FieldOf(line.substr(tab1 + 1, tab2 - tab1 - 1));
        // Tested before the code point is parsed, so a bad code point fails the load only on a
        // line whose field is kept.
        if (!field) continue;
        std::optional<char32_t> c = ParseCodePoint(line.substr(0, tab1));
        if (!c) {
            *error = "line " + std::to_string(lineNumber) + ": bad code point";
            return false;
        }
        std::string_view value = Trim(line.substr(tab2 + 1));
        // Stored as a copy, because value points into the caller's text. A repeated character and
        // field overwrites the earlier value.
        fields_[static_cast<size_t>(*field)][*c] = std::string(value);
        if (*field == UnihanField::kIrgKSource && value.size() == 7 &&
            value.substr(0, 3) == "K0-") {
            std::optional<char32_t> rowCell = ParseCodePoint(value.substr(3));
            // The limit keeps the sum within 16 bits: 0x7F7F + 0x8080 is 0xFFFF. For K0-6445 the
            // key is 0x6445 + 0x8080 = 0xE4C5.
            if (rowCell && *rowCell <= 0x7F7F) {
                ks0_[static_cast<uint16_t>(*rowCell + 0x8080)] = *c;
            }
        }
    }
    return true;
}

// The view points into the stored string: it lasts only as long as this object, and AddText
// overwriting the same entry invalidates it.
std::string_view UnihanDatabase::Get(char32_t c, UnihanField field) const {
    const FieldMap& map = fields_[static_cast<size_t>(field)];
    auto it = map.find(c);
    return it == map.end() ? std::string_view() : std::string_view(it->second);
}

std::optional<char32_t> UnihanDatabase::CharacterOfKs0(uint16_t code) const {
    auto it = ks0_.find(code);
    if (it == ks0_.end()) return std::nullopt;
    return it->second;
}

std::vector<char32_t> UnihanDatabase::CharactersWith(UnihanField field) const {
    std::vector<char32_t> out;
    for (const auto& [c, value] : fields_[static_cast<size_t>(field)]) out.push_back(c);
    // The hash map has no fixed order; sorting makes the result the same on each run.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace soldaon::builder
