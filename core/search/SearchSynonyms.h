// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// The reviewed rows of data/search-synonyms.tsv, compiled in: everyday Korean meanings that
// no 대표훈 holds (해 → 日, whose 훈 is 날) and the English words Unihan's definitions write
// for a query (men → man), or the beginning of the definition of the character a query
// means (person → "man; people", 人). Tab-separated "kind, query, values, comment" rows;
// a malformed row leaves the table empty, which a test reports.
namespace soldaon {

class SearchSynonyms {
  public:
    bool Parse(std::string_view text);
    static const SearchSynonyms& Builtin();

    // The characters meant by an everyday Korean word, in row order; empty when none.
    std::u32string CharactersMeant(std::u16string_view meaning) const;
    // The words the definitions write for an English query (lower case); empty when none.
    std::vector<std::u16string> EnglishWords(std::u16string_view query) const;
    // The beginning of the definition of the character meant by an English query; empty
    // when none.
    std::u16string DefinitionMeant(std::u16string_view query) const;

    size_t size() const { return meanings_.size() + english_.size() + definitions_.size(); }

  private:
    std::map<std::u16string, std::u32string, std::less<>> meanings_;
    std::map<std::u16string, std::vector<std::u16string>, std::less<>> english_;
    std::map<std::u16string, std::u16string, std::less<>> definitions_;
};

}  // namespace soldaon
