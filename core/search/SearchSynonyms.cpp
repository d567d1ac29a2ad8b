// SPDX-License-Identifier: MIT
#include "core/search/SearchSynonyms.h"

#include "core/app/TextFields.h"
#include "core/hanja/HanjaCodes.h"
#include "platform/Utf8.h"

namespace soldaon {

namespace {

// Made from data/search-synonyms.tsv at configure time.
#include "SearchSynonymsData.inc"

}  // namespace

// Each call replaces what the table held. The rows go straight into the three maps, and a query
// may appear once per kind: emplace refuses a second one, which fails the whole parse.
bool SearchSynonyms::Parse(std::string_view text) {
    meanings_.clear();
    english_.clear();
    definitions_.clear();
    for (std::string_view line : SplitFields(text, '\n')) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string_view> f = SplitFields(line, '\t');
        // The comment field must be filled too. The size test comes first, so f[1] to f[3] are
        // read only when they exist.
        bool ok = f.size() == 4 && !f[1].empty() && !f[2].empty() && !f[3].empty();
        if (ok && f[0] == "meaning") {
            std::u32string characters;
            for (std::string_view c : SplitFields(f[2], ' ')) {
                const std::u32string points = CodePoints(Utf8ToUtf16(c));
                // Each space-separated piece must be exactly one code point; ok then keeps
                // points[0] from being read on an empty piece.
                ok = ok && points.size() == 1;
                if (ok) characters += points[0];
            }
            ok = ok && meanings_.emplace(Utf8ToUtf16(f[1]), characters).second;
        } else if (ok && f[0] == "english") {
            std::vector<std::u16string> words;
            for (std::string_view w : SplitFields(f[2], ' ')) {
                ok = ok && !w.empty();
                words.push_back(Utf8ToUtf16(w));
            }
            ok = ok && english_.emplace(Utf8ToUtf16(f[1]), words).second;
        } else if (ok && f[0] == "definition") {
            // The value stays whole, spaces included, so "man; people" is one string and not two
            // words.
            ok = definitions_.emplace(Utf8ToUtf16(f[1]), Utf8ToUtf16(f[2])).second;
        } else {
            ok = false;
        }
        if (!ok) {
            // Rows before the bad one are already stored, so they are dropped here.
            meanings_.clear();
            english_.clear();
            definitions_.clear();
            return false;
        }
    }
    return true;
}

const SearchSynonyms& SearchSynonyms::Builtin() {
    // Parsed once, on the first call; later calls share the same const table.
    static const SearchSynonyms table = [] {
        SearchSynonyms t;
        t.Parse(kSearchSynonymRows);  // empty on a fault; a test parses it and reports
        return t;
    }();
    return table;
}

std::u32string SearchSynonyms::CharactersMeant(std::u16string_view meaning) const {
    // The lookup is exact, and std::less<> lets the view be compared without building a string.
    const auto it = meanings_.find(meaning);
    return it == meanings_.end() ? std::u32string() : it->second;
}

std::vector<std::u16string> SearchSynonyms::EnglishWords(std::u16string_view query) const {
    const auto it = english_.find(query);
    return it == english_.end() ? std::vector<std::u16string>() : it->second;
}

std::u16string SearchSynonyms::DefinitionMeant(std::u16string_view query) const {
    const auto it = definitions_.find(query);
    return it == definitions_.end() ? std::u16string() : it->second;
}

}  // namespace soldaon
