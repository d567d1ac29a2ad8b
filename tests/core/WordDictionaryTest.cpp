// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "core/user/CardExport.h"
#include "core/words/WordDictionary.h"
#include "platform/FileLock.h"
#include "tests/support/DictionaryFixture.h"
#include "tests/support/WordFaults.h"
#include "tools/soldaon-dict/DictionaryChecker.h"

namespace soldaon {
namespace {

using test::Bytes;
using test::ReadBytes;
using test::TempDir;
using test::WordRecord;
using Access = WordDictionary::Access;
using Texts = WordDictionary::Texts;

// The lock tests pass this wait instead of the default one, so that an expected kBusy answer comes
// after about a tenth of a second.
constexpr std::chrono::milliseconds kShortWait{100};

// Each TEST_F gets a fresh fixture and with it a folder of its own, which outlives every
// WordDictionary made in the test body. A test usually lays down files with Write, opens a
// WordDictionary on Paths(), acts on it, closes it and then judges the bytes on disk through
// Files() or Faults().
class WordDictionaryTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its folder.
    void SetUp() override { ASSERT_TRUE(folder_.ok()); }

    // The records reach the table in the order given, not sorted, so tests can tell file order
    // from index order. Calling it again in one test sets the dictionary back to a known start.
    void Write(const std::vector<WordRecord>& records) {
        ASSERT_NO_FATAL_FAILURE(test::WriteWordDictionary(folder_.path(), records));
    }
    WordDictionaryPaths Paths() const { return WordDictionaryPaths::In(folder_.dir()); }
    std::string File(const char* name) const { return folder_.File(name); }
    // Joins the three files into one value, so a single comparison covers them all. The mark after
    // each file keeps the borders visible: contents "ab" and "c" give "ab|c|", while "a" and "bc"
    // give "a|bc|".
    Bytes Files() const {
        Bytes all;
        for (const char* name : {"WordDic.dat", "WordDic.idx", "WordDic.mem"}) {
            Bytes b = ReadBytes(File(name));
            all.insert(all.end(), b.begin(), b.end());
            all.push_back('|');
        }
        return all;
    }

    // The faults that the checker finds in the word dictionary's files.
    std::vector<std::string> Faults() const { return test::WordFaults(folder_); }

    // The forms of word, in index order.
    std::vector<std::u16string> FormsOf(WordDictionary& words, const std::u16string& word) {
        std::vector<std::u16string> forms;
        int32_t first = -1;
        int32_t last = -1;
        EXPECT_EQ(words.FindWord(word, first, last), WordStatus::kOk);
        // Both ends of the range count: 2 and 3 give two forms. For a word that is not there
        // FindWord sets first to -1, the loop does not run and the result is empty.
        for (int32_t p = first; first >= 0 && p <= last; ++p) {
            WordEntry entry;
            EXPECT_EQ(words.EntryAt(p, entry), WordStatus::kOk);
            forms.push_back(entry.form);
        }
        return forms;
    }

    TempDir folder_;
};

TEST_F(WordDictionaryTest, EmptyDictionaryHasNoWordsAndNoPositions) {
    Write({});
    WordDictionary words(Paths());
    ASSERT_EQ(words.Open(Access::kRead, Texts::kWith), WordStatus::kOk);
    EXPECT_EQ(words.WordCount(), 0);
    // Starting from 0, a valid-looking position, shows that FindWord itself writes -1 to both. A
    // word that is not found is still a kOk answer, so callers must look at first and not only at
    // the status.
    int32_t first = 0;
    int32_t last = 0;
    EXPECT_EQ(words.FindWord(u"한자", first, last), WordStatus::kOk);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
    EXPECT_EQ(words.NearestPosition(u"한자"), -1);
    std::u16string word;
    EXPECT_EQ(words.WordAt(0, word), WordStatus::kBadPosition);
}

TEST_F(WordDictionaryTest, ReadsWordsPositionsAndSplitTexts) {
    // 다라 stands first in the table but second in the index, so the positions below can only come
    // from the index order. The second text holds two @ signs and the third begins with one, for
    // the splitting cases further down.
    Write({{u"다라", u"多羅@"}, {u"가나", u"加那@첫째@둘째"}, {u"마바", u"@설명만"}});
    WordDictionary words(Paths());
    ASSERT_EQ(words.Open(Access::kRead, Texts::kWith), WordStatus::kOk);
    EXPECT_EQ(words.WordCount(), 3);

    std::vector<std::u16string> inOrder;
    for (int32_t p = 0; p < 3; ++p) {
        std::u16string word;
        ASSERT_EQ(words.WordAt(p, word), WordStatus::kOk);
        inOrder.push_back(word);
    }
    EXPECT_EQ(inOrder, (std::vector<std::u16string>{u"가나", u"다라", u"마바"}));

    struct Nearest {
        std::u16string text;
        int32_t position;
    };
    // The answer is the position of the first word that is not below the text: 나 falls between 가나
    // (0) and 다라 (1) and gives 1. 하 is above every word and gives 3, the word count, which is one
    // past the last valid position.
    for (const Nearest& n : {Nearest{u"가", 0}, Nearest{u"가나", 0}, Nearest{u"나", 1},
                             Nearest{u"마바", 2}, Nearest{u"하", 3}}) {
        EXPECT_EQ(words.NearestPosition(n.text), n.position);
    }

    struct Split {
        int32_t position;
        std::u16string form;
        std::u16string explanation;
    };
    // Only the first @ divides form from explanation: 加那@첫째@둘째 gives 加那 and 첫째@둘째, with the later
    // @ kept as text. Either side may be empty.
    for (const Split& s :
         {Split{0, u"加那", u"첫째@둘째"}, Split{1, u"多羅", u""}, Split{2, u"", u"설명만"}}) {
        WordEntry entry;
        ASSERT_EQ(words.EntryAt(s.position, entry), WordStatus::kOk);
        EXPECT_EQ(entry.form, s.form);
        EXPECT_EQ(entry.explanation, s.explanation);
    }
}

// Opening does not look into the texts, so it succeeds here; the bad text shows only when its
// entry is read.
TEST_F(WordDictionaryTest, TextWithoutAtIsABadEntry) {
    Write({{u"가나", u"加那"}});
    WordDictionary words(Paths());
    ASSERT_EQ(words.Open(Access::kRead, Texts::kWith), WordStatus::kOk);
    WordEntry entry;
    EXPECT_EQ(words.EntryAt(0, entry), WordStatus::kBadText);
}

TEST_F(WordDictionaryTest, AddAndDeleteKeepTheFilesInStepAndReuseFreedSpace) {
    Write({{u"가나", u"加那@"}, {u"마바", u"磨婆@"}});
    WordDictionary words(Paths());
    ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
    int32_t added = 0;
    ASSERT_EQ(words.AddEntry(u"한자", u"漢字", u"중국에서 온 글자\r\n둘째 줄", &added),
              WordStatus::kOk);
    // The address is a byte offset in WordDic.dat: 8 bytes of header, then records of 19 bytes.
    // Two records are there already, so the third starts at 8 + 2 * 19 = 46.
    EXPECT_EQ(added, 8 + 2 * 19);
    EXPECT_EQ(words.WordCount(), 3);
    EXPECT_EQ(FormsOf(words, u"한자"), std::vector<std::u16string>{u"漢字"});
    // The files are checked only after Close, when this object no longer holds them; the test
    // opens the dictionary again for its next step.
    words.Close();
    EXPECT_EQ(Faults(), std::vector<std::string>{});

    // Deleting 가나 (position 0) frees its slot and its memo block; the next entry takes both.
    const size_t tableLength = ReadBytes(File("WordDic.dat")).size();
    const size_t memoLength = ReadBytes(File("WordDic.mem")).size();
    ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
    ASSERT_EQ(words.DeleteEntry(0), WordStatus::kOk);
    EXPECT_EQ(words.WordCount(), 2);
    EXPECT_TRUE(FormsOf(words, u"가나").empty());
    words.Close();
    EXPECT_EQ(Faults(), std::vector<std::string>{});

    ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
    ASSERT_EQ(words.AddEntry(u"사자", u"獅子", u"", &added), WordStatus::kOk);
    // 가나 was the first record written, so its freed slot is the one at offset 8, straight after
    // the header.
    EXPECT_EQ(added, 8);
    words.Close();
    EXPECT_EQ(ReadBytes(File("WordDic.dat")).size(), tableLength);
    // 加那@ and 獅子@ are both 5 bytes long (two 2-byte characters and the @), so the new text fits
    // the freed block and the memo file keeps its length.
    EXPECT_EQ(ReadBytes(File("WordDic.mem")).size(), memoLength);
    EXPECT_EQ(Faults(), std::vector<std::string>{});

    ASSERT_EQ(words.Open(Access::kRead, Texts::kWith), WordStatus::kOk);
    std::u16string first;
    // The index now runs 마바, 사자, 한자. 사자 sits in the first slot of the table but at position 1,
    // since a reused slot has no say in the order.
    ASSERT_EQ(words.WordAt(0, first), WordStatus::kOk);
    EXPECT_EQ(first, u"마바");
    EXPECT_EQ(FormsOf(words, u"사자"), std::vector<std::u16string>{u"獅子"});
    WordEntry entry;
    // 한자 is at position 2. Its text, line break included, must have survived the deletion and the
    // reuse around it.
    ASSERT_EQ(words.EntryAt(2, entry), WordStatus::kOk);
    EXPECT_EQ(entry.explanation, u"중국에서 온 글자\r\n둘째 줄");
}

// AddEntries writes the very bytes that one AddEntry after another writes, into free slots
// and blocks first and then at the end, and puts each new entry before the old ones of its
// word; an entry it must refuse stops it before anything is written.
TEST_F(WordDictionaryTest, AddEntriesWritesWhatAddEntryWritesOneByOne) {
    // In index order these are 가나, 가방, 마음, 바다, 학교, 한자. The two deleted below have texts of 45
    // bytes (가방) and 5 bytes (바다), so the free memo blocks differ in size.
    Write({{u"마음", u"心情@"},
           {u"가방", u"家房@" + std::u16string(20, u'가')},
           {u"한자", u"漢字@" + std::u16string(60, u'x')},
           {u"바다", u"婆多@"},
           {u"가나", u"可那@가나다라"},
           {u"학교", u"學校@학교"}});
    {
        WordDictionary words(Paths());
        ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
        // The higher position goes first because a deletion moves later entries down by one. With
        // 1 deleted first, 바다 would be at 2 and position 3 would hold 학교.
        for (int32_t p : {3, 1}) ASSERT_EQ(words.DeleteEntry(p), WordStatus::kOk);  // 바다, 가방
    }
    // This state, with two free slots and two free memo blocks, is the common start of both ways
    // of adding. restore() puts it back, and must run while the dictionary is closed.
    const std::vector<Bytes> start = {ReadBytes(File("WordDic.dat")),
                                      ReadBytes(File("WordDic.idx")),
                                      ReadBytes(File("WordDic.mem"))};
    auto restore = [&] {
        const char* names[] = {"WordDic.dat", "WordDic.idx", "WordDic.mem"};
        for (size_t i = 0; i < 3; ++i) test::WriteBytes(File(names[i]), start[i]);
    };
    // Six entries meet two free slots, so four of them have to lengthen the table. 한자 and 학교 are
    // already in the dictionary, and the texts run from 5 to 101 bytes to try different block
    // sizes.
    const std::vector<NewWordEntry> entries = {
        {u"한자", u"韓字", u"같은 단어"},
        {u"가게", u"假揭", std::u16string(48, u'게')},
        {u"나비", u"羅飛", u""},
        {u"학교", u"鶴橋", u"두루미 다리"},
        {u"힘힘", u"力力", u"line\r\nbreak"},
        {u"아아", u"我我", std::u16string(27, u'a')},
    };
    WordDictionary words(Paths());
    ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
    for (const NewWordEntry& e : entries) {
        ASSERT_EQ(words.AddEntry(e.word, e.form, e.explanation), WordStatus::kOk);
    }
    words.Close();
    const Bytes oneByOne = Files();

    restore();
    ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
    // The entry to refuse comes last, behind six good ones: 家家@ and 600 letters make 605 bytes,
    // over the limit of 511. Had any of the six been written before the refusal, the byte
    // comparison at the end would differ, as the files are not restored between the two calls.
    std::vector<NewWordEntry> refused = entries;
    refused.push_back({u"가가", u"家家", std::u16string(600, u'x')});
    EXPECT_EQ(words.AddEntries(refused), WordStatus::kTextTooLong);
    EXPECT_EQ(words.AddEntries(entries), WordStatus::kOk);
    EXPECT_EQ(FormsOf(words, u"학교"), (std::vector<std::u16string>{u"鶴橋", u"學校"}));
    words.Close();
    EXPECT_EQ(Files(), oneByOne);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// MatchWords finds every entry of each word, a word asked twice at both of its numbers, and
// nothing for a word that is not there or that no entry can hold.
TEST_F(WordDictionaryTest, MatchWordsGivesEveryEntryOfEveryWordAsked) {
    Write({{u"가나", u"家那@"}, {u"낙원", u"樂園@"}, {u"학교", u"學校@"}, {u"학교", u"鶴橋@"}});
    WordDictionary words(Paths());
    ASSERT_EQ(words.Open(Access::kRead, Texts::kWithout), WordStatus::kOk);
    // The fifth word is 8 syllables, 16 bytes, which is more than the 14 a record holds. Neither
    // it nor the empty word may fail the call or match anything.
    const std::vector<std::u16string> wanted = {
        u"학교", u"없음", u"가나", u"학교", u"가나다라마바사아", u""};
    // Each pair is the number of the word in wanted, then an index position, sorted by position
    // and then by number. 학교 was asked as 0 and 3 and has entries at 2 and 3, which makes four
    // pairs; 가나, number 2, adds {2, 0}.
    EXPECT_EQ(words.MatchWords(wanted),
              (std::vector<std::pair<size_t, int32_t>>{{2, 0}, {0, 2}, {3, 2}, {0, 3}, {3, 3}}));
    EXPECT_TRUE(words.MatchWords({}).empty());
}

// An import adds a card unless its word has that form already, at any code of its characters,
// or an earlier card has it; character cards are skipped and forms that do not fit refused.
// The import of cards in memory and the streamed one, whose runs and look-up batches are made
// as small as they go (one card a run, one word a batch), take and leave out the same cards.
TEST_F(WordDictionaryTest, ImportCardsAddsOnlyFormsNotThereYet) {
    for (const bool streamed : {false, true}) {
        SCOPED_TRACE(streamed ? "streamed" : "in memory");
        // Written anew for each way of importing, so that the second one does not find the cards
        // of the first.
        Write({{u"가나", u"加羅@"}, {u"낙원", u"樂園@즐거운 동산"}, {u"학교", u"鶴橋@"}});
        WordDictionary words(Paths());
        ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
        const std::vector<Card> cards = {
            {u"낙원", u"\uF914園", u"다른 코드", u""},  // 樂 read 낙: the stored 樂園
            {u"학교", u"鶴橋", u"있음", u""},           // stored
            {u"가나", u"家那", u"새 표기", u""},        // new
            {u"가나", u"家那", u"두 번째", u""},        // the card before has it
            {u"가", u"家", u"글자", u""},               // a character card
            {u"나무", u"木", u"한 자 모자람", u""},     // a form short of a character
            {u"학교", u"學校", u"배우는 곳", u""},      // a new form of a stored word
        };
        ImportReport report;
        if (streamed) {
            CardImport import(words, {1, 1});
            // Add answers true for cards that are present, skipped or refused too; what became of
            // them is told by the report that Finish returns.
            for (const Card& card : cards) ASSERT_TRUE(import.Add(card));
            report = import.Finish();
        } else {
            report = ImportCards(words, cards);
        }
        EXPECT_EQ(report.failure, WordStatus::kOk);
        // Every card is counted once, 2 + 3 + 1 + 1 = 7. Added are 家那 and 學校, and present are 樂園,
        // 鶴橋 and the second 家那.
        EXPECT_EQ(report.added, 2);
        EXPECT_EQ(report.present, 3);
        EXPECT_EQ(report.skipped, 1);
        EXPECT_EQ(report.refused, 1);
        EXPECT_EQ(FormsOf(words, u"가나"), (std::vector<std::u16string>{u"家那", u"加羅"}));
        EXPECT_EQ(FormsOf(words, u"낙원"), std::vector<std::u16string>{u"樂園"});
        EXPECT_EQ(FormsOf(words, u"학교"), (std::vector<std::u16string>{u"學校", u"鶴橋"}));
        WordEntry entry;
        // The new 家那 stands before the old 加羅, so it is at position 0. Its explanation is that of
        // the earlier of the two equal cards, even when each card is a run of its own.
        ASSERT_EQ(words.EntryAt(0, entry), WordStatus::kOk);
        EXPECT_EQ(entry.explanation, u"새 표기");
        words.Close();
        EXPECT_EQ(Faults(), std::vector<std::string>{});
    }
}

// Many cards, with words and forms repeated across runs and batches and words of the
// dictionary among them: the streamed import leaves the dictionary with the same entries at
// the same index positions as the import in memory, whatever its bounds.
TEST_F(WordDictionaryTest, AStreamedImportEndsAsTheImportInMemory) {
    std::vector<Card> cards;
    for (int i = 0; i < 400; ++i) {
        // 7 and 60 have no common factor, so the cards go through 60 different words before they
        // repeat. As 60 is a multiple of 3, card i + 60 has the form of card i as well, which
        // leaves 60 different pairs of word and form among 400 cards.
        const std::u16string word = {static_cast<char16_t>(u'가' + (i * 7) % 60), u'나'};
        const std::u16string form = i % 3 == 0 ? u"加羅" : u"家那";
        cards.push_back(
            {word, form, u"뜻 " + std::u16string(static_cast<size_t>(i % 5), u'x'), u""});
    }
    // Lists the entries by index position, so comparing two listings compares their order too. It
    // opens the dictionary itself, and for that reason each call comes after the changing
    // WordDictionary has been closed or destroyed.
    auto listing = [&]() {
        std::vector<std::tuple<std::u16string, std::u16string, std::u16string>> all;
        WordDictionary words(Paths());
        EXPECT_EQ(words.Open(Access::kRead, Texts::kWith), WordStatus::kOk);
        for (int32_t p = 0; p < words.WordCount(); ++p) {
            std::u16string word;
            WordEntry entry;
            EXPECT_EQ(words.WordAt(p, word), WordStatus::kOk);
            EXPECT_EQ(words.EntryAt(p, entry), WordStatus::kOk);
            all.emplace_back(word, entry.form, entry.explanation);
        }
        return all;
    };
    // 가나 with 加羅 is also what card 0 brings, so at most 59 of the 60 pairs can be added. 다나 is in
    // none of the cards and must come through unchanged.
    const std::vector<WordRecord> start = {{u"가나", u"加羅@있던 것"}, {u"다나", u"多那@"}};
    Write(start);
    ImportReport inMemory;
    {
        WordDictionary words(Paths());
        ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
        inMemory = ImportCards(words, cards);
    }
    const auto expected = listing();
    // Guards the comparison below: it would prove little if the cards were nearly all new or
    // nearly all present.
    ASSERT_GT(inMemory.added, 50);
    ASSERT_GT(inMemory.present, 50);
    // The default bounds, then small ones that split the cards into many runs and batches, then
    // the smallest.
    for (const CardImport::Limits limits :
         {CardImport::Limits{}, CardImport::Limits{300, 3}, CardImport::Limits{1, 1}}) {
        SCOPED_TRACE("runs of " + std::to_string(limits.runBytes) + " bytes, batches of " +
                     std::to_string(limits.batchWords));
        Write(start);
        WordDictionary words(Paths());
        ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
        CardImport import(words, limits);
        for (const Card& card : cards) ASSERT_TRUE(import.Add(card));
        const ImportReport report = import.Finish();
        words.Close();
        EXPECT_EQ(report.failure, WordStatus::kOk);
        EXPECT_EQ(report.added, inMemory.added);
        EXPECT_EQ(report.present, inMemory.present);
        EXPECT_EQ(listing(), expected);
        EXPECT_EQ(Faults(), std::vector<std::string>{});
    }
}

// AddEntry does not look for an equal entry; leaving out duplicates is the work of the card
// import.
TEST_F(WordDictionaryTest, SameWordAndFormTwiceGivesTwoEntries) {
    Write({});
    WordDictionary words(Paths());
    ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
    ASSERT_EQ(words.AddEntry(u"가구", u"家具", u""), WordStatus::kOk);
    ASSERT_EQ(words.AddEntry(u"가구", u"家具", u""), WordStatus::kOk);
    EXPECT_EQ(words.WordCount(), 2);
    EXPECT_EQ(FormsOf(words, u"가구"), (std::vector<std::u16string>{u"家具", u"家具"}));
    words.Close();
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(WordDictionaryTest, SevenSyllableWordFillsFourteenBytesBeforeItsZero) {
    Write({});
    const std::u16string word = u"대한민국국회의";
    WordDictionary words(Paths());
    ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
    int32_t address = 0;
    ASSERT_EQ(words.AddEntry(word, u"大韓民國國會議", u"", &address), WordStatus::kOk);
    EXPECT_EQ(FormsOf(words, word), std::vector<std::u16string>{u"大韓民國國會議"});
    words.Close();

    const Bytes table = ReadBytes(File("WordDic.dat"));
    // One record after the header: 8 + 19 = 27 bytes.
    ASSERT_EQ(table.size(), 8u + 19u);
    const std::string encoded = test::Cp949(word);
    ASSERT_EQ(encoded.size(), 14u);
    EXPECT_EQ(std::string(table.begin() + address, table.begin() + address + 14), encoded);
    // The word takes bytes 0 to 13 of its record, and the zero that ends it is byte 14. A longer
    // word would leave no room for that zero.
    EXPECT_EQ(table[static_cast<size_t>(address) + 14], 0);
}

TEST_F(WordDictionaryTest, RefusalsWriteNothing) {
    Write({{u"가나", u"加那@"}});
    const Bytes before = Files();
    struct Case {
        Access access;
        std::u16string word;
        std::u16string explanation;
        WordStatus status;
    };
    const Case cases[] = {
        {Access::kChange, u"가나다라마바사아", u"", WordStatus::kBadWord},  // 16 bytes
        {Access::kChange, u"", u"", WordStatus::kBadWord},
        // "加那@" and 253 two-byte characters make 511 bytes; one byte more is refused.
        {Access::kChange, u"가나", std::u16string(253, u'가') + u"a", WordStatus::kTextTooLong},
        {Access::kRead, u"가나", u"", WordStatus::kReadOnly},
    };
    for (const Case& c : cases) {
        WordDictionary words(Paths());
        ASSERT_EQ(words.Open(c.access, Texts::kWith), WordStatus::kOk);
        EXPECT_EQ(words.AddEntry(c.word, u"加那", c.explanation), c.status);
        // In the read-only case position 0 exists, so only the access can be the reason for the
        // refusal. In the others position 5 lies beyond the single entry.
        EXPECT_EQ(words.DeleteEntry(c.access == Access::kRead ? 0 : 5),
                  c.access == Access::kRead ? WordStatus::kReadOnly : WordStatus::kBadPosition);
    }
    EXPECT_EQ(Files(), before);

    WordDictionary words(Paths());
    ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
    // The longest text that is taken: 4 bytes of form, the @ and 253 * 2 bytes make exactly 511.
    const std::u16string longest(253, u'가');
    ASSERT_EQ(words.AddEntry(u"가나", u"加那", longest), WordStatus::kOk);
    std::vector<std::u16string> explanations;
    for (int32_t p = 0; p < 2; ++p) {
        WordEntry entry;
        ASSERT_EQ(words.EntryAt(p, entry), WordStatus::kOk);
        explanations.push_back(entry.explanation);
    }
    // Searches both entries, so the check does not depend on which of the two 가나 comes first.
    EXPECT_NE(std::find(explanations.begin(), explanations.end(), longest), explanations.end());
}

TEST_F(WordDictionaryTest, OpeningFailuresNameTheirFile) {
    struct Case {
        const char* missing;
        Texts texts;
        WordStatus status;
    };
    const Case cases[] = {
        {"WordDic.dat", Texts::kWithout, WordStatus::kTableError},
        {"WordDic.mem", Texts::kWith, WordStatus::kMemoError},
        {"WordDic.mem", Texts::kWithout, WordStatus::kOk},  // listing words needs no texts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // Puts back the file that the case before removed.
        Write({{u"가나", u"加那@"}});
        std::filesystem::remove(File(c.missing));
        WordDictionary words(Paths());
        EXPECT_EQ(words.Open(Access::kChange, c.texts), c.status);
        EXPECT_EQ(words.IsOpen(), c.status == WordStatus::kOk);
    }
    // Empty paths are answered like a missing table, with a status.
    WordDictionary nowhere{WordDictionaryPaths{}};
    EXPECT_EQ(nowhere.Open(Access::kRead, Texts::kWithout), WordStatus::kTableError);
}

TEST_F(WordDictionaryTest, UnusableIndexStopsBeforeTheTableIsTouched) {
    Write({{u"가나", u"加那@"}, {u"다라", u"多羅@"}});
    // A record count that opening the table would repair.
    Bytes table = ReadBytes(File("WordDic.dat"));
    // Byte 4 belongs to the record count in the header, which now disagrees with the two records
    // present.
    table[4] = 7;
    test::WriteBytes(File("WordDic.dat"), table);
    std::filesystem::remove(File("WordDic.idx"));
    // A missing index would simply be rebuilt. A directory of that name can be neither read nor
    // written as a file, so the opening has to fail.
    std::filesystem::create_directory(File("WordDic.idx"));

    WordDictionary words(Paths());
    EXPECT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kIndexError);
    EXPECT_FALSE(words.IsOpen());
    // The wrong count must still be there: the index is found unusable before the table is
    // repaired.
    EXPECT_EQ(ReadBytes(File("WordDic.dat")), table);
}

TEST_F(WordDictionaryTest, MissingIndexIsRebuiltOnOpening) {
    Write({{u"다라", u"多羅@"}, {u"가나", u"加那@"}});
    const Bytes index = ReadBytes(File("WordDic.idx"));
    std::filesystem::remove(File("WordDic.idx"));
    WordDictionary words(Paths());
    ASSERT_EQ(words.Open(Access::kRead, Texts::kWithout), WordStatus::kOk);
    words.Close();
    // Even an opening for reading writes the index, and the rebuilt file equals the first one byte
    // for byte.
    EXPECT_EQ(ReadBytes(File("WordDic.idx")), index);
}

TEST_F(WordDictionaryTest, AnotherHolderMakesTheDictionaryBusy) {
    Write({{u"가나", u"加那@"}});
    FileLock other;
    struct Case {
        FileLock::Mode held;
        Access access;
        WordStatus status;
    };
    const Case cases[] = {
        {FileLock::Mode::kExclusive, Access::kRead, WordStatus::kBusy},
        {FileLock::Mode::kExclusive, Access::kChange, WordStatus::kBusy},
        {FileLock::Mode::kShared, Access::kRead, WordStatus::kOk},
        {FileLock::Mode::kShared, Access::kChange, WordStatus::kBusy},
    };
    for (const Case& c : cases) {
        // The lock is taken on the table file, the one that WordDictionary locks too. Shared
        // holders admit each other, so of the four cases only a reader beside a shared holder gets
        // in.
        ASSERT_EQ(other.Acquire(File("WordDic.dat"), c.held, kShortWait),
                  FileLock::Result::kLocked);
        WordDictionary words(Paths(), kShortWait);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(words.Open(c.access, Texts::kWith), c.status);
        if (c.status == WordStatus::kBusy) {
            // Busy may be answered only after the whole wait has passed, not at the first failed
            // try.
            EXPECT_GE(std::chrono::steady_clock::now() - start, kShortWait);
            EXPECT_FALSE(words.IsOpen());
        }
        other.Release();
    }
    // Released, the dictionary opens for a change at once.
    WordDictionary words(Paths(), kShortWait);
    EXPECT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
}

TEST_F(WordDictionaryTest, ReaderThatMustRebuildTheIndexWaitsForSharedHolders) {
    Write({{u"가나", u"加那@"}});
    std::filesystem::remove(File("WordDic.idx"));
    FileLock reader;
    ASSERT_EQ(reader.Acquire(File("WordDic.dat"), FileLock::Mode::kShared, kShortWait),
              FileLock::Result::kLocked);
    WordDictionary words(Paths(), kShortWait);
    // A reader normally gets in beside a shared holder, but rebuilding the index is a change and
    // needs the dictionary alone. The absent file checked next shows that nothing was written
    // without that lock.
    EXPECT_EQ(words.Open(Access::kRead, Texts::kWithout), WordStatus::kBusy);
    EXPECT_FALSE(std::filesystem::exists(File("WordDic.idx")));
    reader.Release();
    // The same object can be opened again after a failed Open.
    EXPECT_EQ(words.Open(Access::kRead, Texts::kWithout), WordStatus::kOk);
    EXPECT_EQ(words.WordCount(), 1);
}

}  // namespace
}  // namespace soldaon

namespace soldaon {
namespace {

// The file-size limit of this process, lowered for one scope: every write that would make a
// file longer than limit bytes is refused (EFBIG), as a full disk refuses it.
class FileSizeLimit {
  public:
    // The signal is set to be ignored before the limit drops, since SIGXFSZ ends the process by
    // default; ignored, it lets the write return its error. Only the soft limit is lowered:
    // without privilege a lowered hard limit could not be raised again.
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = limit;
        ok_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    // Undone in reverse order, so that the signal is never back at its old action while the low
    // limit still holds. Both settings belong to the whole process, so the scope should hold
    // nothing but the writes under test.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    bool ok() const { return ok_; }

  private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
    bool ok_ = false;
};

TEST_F(WordDictionaryTest, RefusedWritesFailTheChangeAndKeepEarlierWords) {
    Write({{u"가나", u"加那@앞"}, {u"마바", u"磨婆@뒤"}});
    // No file may grow: the new record, its text and its index entry all need room.
    const size_t smallest =
        std::min({ReadBytes(File("WordDic.dat")).size(), ReadBytes(File("WordDic.idx")).size(),
                  ReadBytes(File("WordDic.mem")).size()});
    WordDictionary words(Paths());
    {
        ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
        // Made after Open, so that the opening runs under the normal limit, while AddEntry and
        // Close run under the low one.
        FileSizeLimit limit(smallest);
        ASSERT_TRUE(limit.ok());
        int32_t added = 0;
        EXPECT_EQ(words.AddEntry(u"한자", u"漢字", u"", &added), WordStatus::kWriteFailed);
        words.Close();
    }
    EXPECT_FALSE(WordStatusText(WordStatus::kWriteFailed).empty());

    // The next opening settles what the engine can; the words registered before are whole.
    ASSERT_EQ(words.Open(Access::kRead, Texts::kWith), WordStatus::kOk);
    // The limit ended with the block above, so this opening can write whatever it needs to settle.
    // The test asks only about the two earlier words and leaves open what became of 한자.
    EXPECT_EQ(FormsOf(words, u"가나"), std::vector<std::u16string>{u"加那"});
    EXPECT_EQ(FormsOf(words, u"마바"), std::vector<std::u16string>{u"磨婆"});
    words.Close();
}

}  // namespace
}  // namespace soldaon
