// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/hanja/CharacterTable.h"
#include "core/user/LookupHistory.h"
#include "core/words/WordDictionary.h"
#include "platform/SideFile.h"

// Flash cards: favourites and words written as tab-separated text that a flash-card program
// imports, and read back into the word dictionary.
//
// Format: UTF-8, one card a line, four fields separated by tabs: the word (Hangul; for a
// character its first reading), the form (the hanja), the explanation, and the readings
// (a word read character by character, "學 배울 학 · 校 학교 교"; a character's readings
// with their 훈, "즐거울 락, 즐길 낙"). A line break inside a field is written "<br>", as
// flash-card programs show it; a tab becomes a space; every hanja is written at its unified code
// (樂 read 낙 as U+6A02, not the compatibility U+F914). Lines beginning with "#" are comments.
namespace soldaon {

struct Card {
    std::u16string word;
    std::u16string form;
    std::u16string explanation;  // line breaks as "\r\n"
    std::u16string readings;
    int line = 0;  // the line of the file it was read from (1 for the first), 0 for none
};

std::string FormatCards(const std::vector<Card>& cards);

// The cards as a text file that Anki imports as it is: header lines (#separator:tab,
// #html:true, #notetype:Basic, #deck:솔다온, #columns:GUID, Front, Back, Tags, #guid column:1,
// #tags column:4), then one note a line: a guid made from the card's word and form (at
// unified codes), so that a second export of the same card updates its note instead of adding
// another; the form (hanja at unified codes) as the front; the back in HTML: the Hangul, the
// breakdown by character as a list (學 배울 학, 校 학교 교) or a character's readings, and the
// explanation; the tag "soldaon". Text is escaped for HTML; line breaks become <br>.
std::string FormatAnkiCards(const std::vector<Card>& cards);
// The guid of a card in FormatAnkiCards: "sd" and 16 hexadecimal digits.
std::string AnkiGuid(const Card& card);
// The cards of text; a line with fewer than two fields is skipped. A line without a tab is
// also read in the form "reading:hanja:comment" (the word, its form, the explanation; the
// comment may hold further colons).
std::vector<Card> ParseCards(std::string_view text);
// One line of such text (without its "\n"; a "\r" at its end is dropped) as the card of line
// number; false for a comment, an empty line or one with fewer than two fields.
bool ParseCardLine(std::string_view line, int number, Card& card);

// The card of a favourite (a character from the hanja dictionary, a word with its stored
// explanation from the word dictionary given open for reading with texts, or null).
Card CardFor(const CharacterTable& table, WordDictionary* words, const Lookup& lookup);

// The cards of lookups, with the words' stored explanations from the word dictionary in
// folder (opened for reading for the call; without it the words have none).
std::vector<Card> CardsFor(const CharacterTable& table, const std::u16string& folder,
                           const std::vector<Lookup>& lookups);

// The cards of the user's own words: every entry of the word dictionary in folder whose word
// and form (at any code of its characters) the word dictionary in reference lacks, for a
// dictionary that began as a copy of reference. False, with no cards, when either cannot be
// read; *status then says why.
bool OwnWordCards(const CharacterTable& table, const std::u16string& folder,
                  const std::u16string& reference, std::vector<Card>& cards, WordStatus* status);

// What an import did.
struct ImportReport {
    int added = 0;
    int present = 0;  // the word with that form was there already
    int skipped = 0;  // a character card, which the word dictionary does not hold
    int refused = 0;  // a word, form or explanation the dictionary cannot take
    WordStatus failure = WordStatus::kOk;  // the change that stopped the import, if one did
    // CardImport: the device path of its work file when that file could not be made, written
    // or read (failure is then kWriteFailed, and the dictionary was not changed).
    std::string workFile;
};

// What the user is told of a failed work file (ImportReport::workFile), naming it; empty when
// the work file did not fail.
std::u16string ImportWorkFileMessage(const ImportReport& report);

// Adds each word card to the word dictionary, open with Access::kChange and Texts::kWith, as
// the registration page would (checked first, refused never cut), unless the word already has
// an entry of that form (at any code of its characters), or an earlier card has it. All the
// cards go in one change (WordDictionary::AddEntries), wholly or not at all: with a failure
// nothing is added (added is then 0). The time grows as the dictionary's size plus
// m log m for m cards.
ImportReport ImportCards(WordDictionary& words, const std::vector<Card>& cards);

// The bounds of what a CardImport holds: the bytes of a run gathered before it is sorted and
// spilled, and the words looked up in one pass over the index.
struct CardImportLimits {
    size_t runBytes = size_t{16} << 20;
    size_t batchWords = size_t{1} << 16;
};

// ImportCards for any number of cards, in memory that does not grow with their number: the
// cards are taken one at a time, encoded, and sorted in runs of a bounded buffer that go to a
// temporary file; Finish merges the runs, leaves out the same cards as ImportCards (the word
// has an entry of that form, or an earlier card has it), looking the words up a bounded batch
// at a time, and adds the rest in one change (WordDictionary::AddSortedEntries). The temporary
// file is a work file of its own beside the dictionary's table (WordDic.import.PID-N,
// SideFile.h), written and read through the file layer and removed on every path.
class CardImport {
  public:
    using Limits = CardImportLimits;
    explicit CardImport(WordDictionary& words, Limits limits = Limits());
    ~CardImport();
    CardImport(const CardImport&) = delete;
    CardImport& operator=(const CardImport&) = delete;

    // Takes one card, as ImportCards takes it. False when the temporary file cannot be
    // written; Finish then reports kWriteFailed.
    bool Add(const Card& card);
    ImportReport Finish();

  private:
    bool WriteRun();
    // The work file failed: every later step fails, and the report names the file.
    void Fail();

    WordDictionary& words_;
    Limits limits_;
    ImportReport report_;
    SideFile spill_;                                 // the runs, one after another
    std::vector<std::pair<int64_t, int64_t>> runs_;  // [start, end) of each run in spill_
    std::vector<uint8_t> arena_;                     // the run being gathered
    std::vector<uint32_t> items_;                    // its items' offsets in arena_
    bool failed_ = false;
    int32_t sequence_ = 0;
};

}  // namespace soldaon
