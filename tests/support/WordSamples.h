// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/words/WordDictionary.h"
#include "tests/support/DictionaryFixture.h"

namespace soldaon::test {

// A dozen word entries, not in key order, one word twice, with texts of one to five memo
// blocks: the dictionary that the crash and write-fault tests stop and break.
inline std::vector<WordRecord> MixedWordRecords() {
    return {
        {u"마음", u"心情@"},
        {u"가방", u"家房@가방 " + std::u16string(20, u'가')},
        {u"하늘", u"河訥@"},
        {u"다리", u"多利@다리"},
        {u"한자", u"漢字@" + std::u16string(60, u'x')},
        {u"바다", u"婆多@"},
        {u"가나", u"可那@가나다라"},
        {u"아이", u"兒二@"},
        {u"자리", u"子利@" + std::u16string(30, u'리')},
        {u"나라", u"羅喇@"},
        {u"학교", u"學校@학교"},
        {u"한자", u"韓字@같은 단어"},
    };
}

// MixedWordRecords and 300 entries of 나 and a second syllable, which sort among them (after
// 가방, before 다리): enough that the index spans a dozen of the journal's units of a moved
// range (RollbackJournal::kShiftUnit) and more than one of the index's aligned blocks
// (DbIndex::kPassAlign). A change near the start moves most of the index, one near the end
// moves little of it.
inline std::vector<WordRecord> MixedWordRecordsAmongMany() {
    std::vector<WordRecord> records = MixedWordRecords();
    for (int i = 0; i < 300; ++i) {
        records.push_back({std::u16string{u'나', static_cast<char16_t>(u'가' + i)}, u"羅可@"});
    }
    return records;
}

// (word, form, explanation) of every entry, as the store gives them.
using WordEntries = std::multiset<std::tuple<std::u16string, std::u16string, std::u16string>>;

// Every entry of the dictionary, read as the word pages read them: the word at each
// position, then its text; each read is expected to succeed.
inline WordEntries ReadAllEntries(const WordDictionaryPaths& paths) {
    WordEntries entries;
    WordDictionary words(paths);
    EXPECT_EQ(words.Open(WordDictionary::Access::kRead, WordDictionary::Texts::kWith),
              WordStatus::kOk);
    for (int32_t p = 0; p < words.WordCount(); ++p) {
        std::u16string word;
        WordEntry entry;
        EXPECT_EQ(words.WordAt(p, word), WordStatus::kOk);
        EXPECT_EQ(words.EntryAt(p, entry), WordStatus::kOk);
        entries.emplace(word, entry.form, entry.explanation);
    }
    return entries;
}

}  // namespace soldaon::test
