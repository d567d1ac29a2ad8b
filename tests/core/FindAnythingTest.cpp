// SPDX-License-Identifier: MIT
// The search that takes anything, the character card's data and the words that use a
// character, on the shipped dictionaries built once for the suite from the installed sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/hanja/CharacterTable.h"
#include "core/hanja/HanjaCodes.h"
#include "core/search/CharacterInfo.h"
#include "core/search/HanjaSearch.h"
#include "core/search/SearchSynonyms.h"
#include "core/user/CardExport.h"
#include "core/words/HanjaWordIndex.h"
#include "platform/Utf8.h"
#include "tests/support/DictionaryFixture.h"
#include "tools/builder/DictionaryBuild.h"

namespace soldaon {
namespace {

// Builds the dictionaries once into a temporary folder, loads the character table from them and
// checks searches, character cards, readings of words and the word index against the result. The
// folder and the table are static, shared by the tests and deleted after the last one. Characters
// can stand under more than one code, so several checks compare through UnifiedText. A test that
// changes a dictionary must work on a copy, as the last one does, or the others would see its
// change.
std::string U8(const std::u16string& text) {
    return Utf16ToUtf8(text);
}

class FindAnything : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = new test::TempDir();
        builder::BuildReport report;
        // A build result of 0 is success. The && chains stop at the first failure: no build
        // without a folder and no load without a build, so loaded_ alone tells whether all the
        // steps worked.
        built_ = folder_->ok() && builder::BuildDictionaries(folder_->path(), {}, &report) == 0;
        table_ = new CharacterTable();
        loaded_ = built_ && table_->Load(folder_->dir()) == CharacterTable::Status::kOk;
    }
    static void TearDownTestSuite() {
        // Reverse order of creation: the folder outlives the table loaded from it.
        delete table_;
        delete folder_;
    }
    // A failure in SetUpTestSuite's steps is recorded there only as a flag. Asserting it here
    // fails each test before its body can use an unloaded table.
    void SetUp() override { ASSERT_TRUE(loaded_); }

    struct Meaning {
        std::u16string query;
        std::u16string character;
    };
    // The mean reciprocal rank of each meaning's character among the hits of its query (0 for
    // a character not found); misses collects the queries whose character is not first.
    static double MeanReciprocalRank(const std::vector<Meaning>& set, std::string& misses) {
        double sum = 0;
        for (const Meaning& m : set) {
            const long place = PlaceOf(Find(m.query), m.character);
            sum += place < 0 ? 0.0 : 1.0 / static_cast<double>(place + 1);
            if (place != 0) misses += U8(m.query) + "→" + std::to_string(place + 1) + " ";
        }
        return set.empty() ? 0.0 : sum / static_cast<double>(set.size());
    }

    static std::vector<SearchHit> Find(const std::u16string& text) {
        // A new search object for each query, so no state in it carries over from one query to the
        // next; the table is shared.
        HanjaSearch search(*table_, folder_->dir());
        return search.Find(text);
    }
    // The place of the first hit whose text (character or form) is text, or -1.
    static long PlaceOf(const std::vector<SearchHit>& hits, const std::u16string& text) {
        for (size_t i = 0; i < hits.size(); ++i) {
            // Both sides are unified, so a hit written with a compatibility code still matches the
            // ordinary character.
            if (UnifiedText(hits[i].Text()) == UnifiedText(text)) return static_cast<long>(i);
        }
        return -1;
    }

    static test::TempDir* folder_;
    static CharacterTable* table_;
    static bool built_;
    static bool loaded_;
};

// Static data members that are not inline need these definitions outside the class. The values
// hold until SetUpTestSuite runs.
test::TempDir* FindAnything::folder_ = nullptr;
CharacterTable* FindAnything::table_ = nullptr;
bool FindAnything::built_ = false;
bool FindAnything::loaded_ = false;

// Everyday meanings a reader types, each with the character meant, written down from common
// knowledge rather than from the dictionary's glosses: the mean reciprocal rank of the
// character among the hits.
TEST_F(FindAnything, EverydayMeaningsFindTheirCharacterFirst) {
    const std::vector<Meaning> korean = {
        {u"비", u"雨"},      {u"발", u"足"},     {u"돈", u"錢"},   {u"집", u"家"},
        {u"말", u"馬"},      {u"해", u"日"},     {u"달", u"月"},   {u"물", u"水"},
        {u"불", u"火"},      {u"나무", u"木"},   {u"사람", u"人"}, {u"배울 학", u"學"},
        {u"즐길 락", u"樂"}, {u"배우다", u"學"}, {u"손", u"手"},   {u"입", u"口"},
        {u"마음", u"心"},    {u"바다", u"海"},   {u"하늘", u"天"}, {u"땅", u"地"},
        {u"길", u"道"},      {u"꽃", u"花"},     {u"돌", u"石"},   {u"흙", u"土"},
        {u"바람", u"風"},    {u"소", u"牛"},     {u"개", u"犬"},   {u"아버지", u"父"},
        {u"어머니", u"母"},  {u"임금", u"王"},   {u"먹다", u"食"}, {u"새", u"鳥"},
        {u"크다", u"大"},    {u"높다", u"高"},   {u"오다", u"來"}, {u"쉴 휴", u"休"},
    };
    const std::vector<Meaning> english = {
        {u"rain", u"雨"},    {u"foot", u"足"},     {u"money", u"錢"},    {u"house", u"家"},
        {u"horse", u"馬"},   {u"sun", u"日"},      {u"moon", u"月"},     {u"water", u"水"},
        {u"fire", u"火"},    {u"mountain", u"山"}, {u"tree", u"木"},     {u"person", u"人"},
        {u"persons", u"人"}, {u"learn", u"學"},    {u"learning", u"學"}, {u"strength", u"力"},
        {u"heart", u"心"},   {u"sea", u"海"},      {u"heaven", u"天"},   {u"earth", u"地"},
        {u"road", u"道"},    {u"flower", u"花"},   {u"stone", u"石"},    {u"gold", u"金"},
        {u"wind", u"風"},    {u"cow", u"牛"},      {u"dog", u"犬"},      {u"father", u"父"},
        {u"mother", u"母"},  {u"king", u"王"},     {u"eat", u"食"},      {u"bird", u"鳥"},
        {u"fish", u"魚"},    {u"big", u"大"},      {u"small", u"小"},    {u"eye", u"目"},
        {u"hand", u"手"},    {u"mouth", u"口"},    {u"rest", u"休"},     {u"learned", u"學"},
    };
    std::string koreanMisses;
    std::string englishMisses;
    const double koreanRank = MeanReciprocalRank(korean, koreanMisses);
    const double englishRank = MeanReciprocalRank(english, englishMisses);
    RecordProperty("mrr_korean", std::to_string(koreanRank));
    RecordProperty("mrr_english", std::to_string(englishRank));
    // The floor the search holds now (0.968 and 0.988; 0.75 and 0.91 before a character's
    // use was read from the shipped word ranks, other glosses of basic characters and the verb
    // forms joined the meaning band, and the reviewed kinship words; 0.24 and 0.79 before the
    // 대표훈 came first, the pairs, the verb forms and the English stems). This set has been
    // looked at while the ranking was tuned; the held-out set below has not.
    EXPECT_GE(koreanRank, 0.96) << koreanMisses;
    EXPECT_GE(englishRank, 0.98) << englishMisses;
}

// A second set of everyday meanings (tests/data/everyday-meanings.tsv), kept apart from the
// search's tuning: the set above has been looked at while the ranking was worked on, this
// one measures how the search does on meanings nobody tuned it for.
TEST_F(FindAnything, HeldOutEverydayMeaningsFindTheirCharacterFirst) {
    std::vector<Meaning> korean;
    std::vector<Meaning> english;
    std::ifstream file(SOLDAON_SOURCE_DIR "/tests/data/everyday-meanings.tsv");
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t a = line.find('\t');
        const size_t b = line.find('\t', a + 1);
        ASSERT_NE(b, std::string::npos) << line;
        Meaning m{Utf8ToUtf16(line.substr(a + 1, b - a - 1)), Utf8ToUtf16(line.substr(b + 1))};
        (line.substr(0, a) == "ko" ? korean : english).push_back(std::move(m));
    }
    ASSERT_EQ(korean.size(), 60u);
    ASSERT_EQ(english.size(), 67u);
    std::string koreanMisses;
    std::string englishMisses;
    const double koreanRank = MeanReciprocalRank(korean, koreanMisses);
    const double englishRank = MeanReciprocalRank(english, englishMisses);
    RecordProperty("mrr_korean", std::to_string(koreanRank));
    RecordProperty("mrr_english", std::to_string(englishRank));
    std::printf("held-out mean reciprocal rank: Korean %.3f, English %.3f\n", koreanRank,
                englishRank);
    // The floor the search holds on this set: 0.857 and 0.910 (0.844 and 0.861 when the set
    // was written, before the ranking changes tuned on the set above). The aim is 0.9 and
    // 0.95.
    EXPECT_GE(koreanRank, 0.85) << koreanMisses;
    EXPECT_GE(englishRank, 0.9) << englishMisses;
}

TEST_F(FindAnything, EachKindOfQueryFindsWhatAReaderExpects) {
    struct Case {
        std::u16string query;
        std::u16string expected;  // a character or a hanja form
        long within;              // among the first `within` hits
        SearchHit::Kind kind;
    };
    const Case cases[] = {
        {u"學", u"學", 1, SearchHit::Kind::kHanja},
        {u"学", u"學", 1, SearchHit::Kind::kHanja},      // simplified form
        {u"\uF914", u"樂", 1, SearchHit::Kind::kHanja},  // compatibility code read 낙
        {u"리론", u"理論", 3, SearchHit::Kind::kWord},   // initial-sound rule
        {u"이론", u"理論", 3, SearchHit::Kind::kWord},
        {u"로인", u"老人", 10, SearchHit::Kind::kWord},  // both ways
        {u"노인", u"老人", 10, SearchHit::Kind::kWord},
        {u"낙원", u"樂園", 1, SearchHit::Kind::kWord},
        {u"즐길", u"樂", 5, SearchHit::Kind::kHanja},  // a gloss
        {u"배울", u"學", 3, SearchHit::Kind::kHanja},
        {u"music", u"樂", 10, SearchHit::Kind::kHanja},  // English
        {u"Gold", u"金", 10, SearchHit::Kind::kHanja},
        {u"쇠", u"金", 5, SearchHit::Kind::kHanja},
        {u"大韓民國", u"大韓民國", 1, SearchHit::Kind::kWord},  // a word in hanja
        {u"학", u"學", 30, SearchHit::Kind::kHanja},            // a reading
        {u"  學  ", u"學", 1, SearchHit::Kind::kHanja},         // spaces around
        {u"楽", u"樂", 1, SearchHit::Kind::kHanja},             // a Japanese new form
        {u"듣다", u"聞", 1, SearchHit::Kind::kHanja},           // 들을 문, a ㄷ stem
        {u"희다", u"白", 1, SearchHit::Kind::kHanja},           // 흰 백
        {u"형", u"兄", 1, SearchHit::Kind::kHanja},             // 형 형: 훈 and reading alike
        {u"해", u"日", 1, SearchHit::Kind::kHanja},             // an everyday meaning no 훈 holds
        {u"글", u"文", 1, SearchHit::Kind::kHanja},
        {u"person", u"人", 1, SearchHit::Kind::kHanja},  // the definition says "man; people"
        {u"strength", u"力", 1, SearchHit::Kind::kHanja},
        {u"婷", u"婷", 1, SearchHit::Kind::kHanja},  // a name character beyond the code page
        {u"아리따울", u"婷", 5, SearchHit::Kind::kHanja},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.query));
        const std::vector<SearchHit> hits = Find(c.query);
        const long place = PlaceOf(hits, c.expected);
        ASSERT_GE(place, 0);
        EXPECT_LT(place, c.within);
        EXPECT_EQ(hits[static_cast<size_t>(place)].kind, c.kind);
    }
}

TEST_F(FindAnything, HitsCarryTheirRecordAndAreListedOnce) {
    const std::vector<SearchHit> learn = Find(u"學");
    ASSERT_FALSE(learn.empty());
    ASSERT_NE(learn[0].record, nullptr);
    EXPECT_EQ(learn[0].record->reading, u"학");
    EXPECT_EQ(learn[0].record->gloss, u"배울");
    EXPECT_EQ(learn[0].record->total, 16);

    // 낙원: the entry is written with the code read 낙.
    const std::vector<SearchHit> paradise = Find(u"낙원");
    ASSERT_FALSE(paradise.empty());
    EXPECT_EQ(paradise[0].word, u"낙원");
    EXPECT_NE(paradise[0].form, u"樂園");  // not the unified 樂
    // Together with the check above: the hit keeps the code stored in the dictionary, and that
    // code differs from 樂園 only until it is unified.
    EXPECT_EQ(UnifiedText(paradise[0].form), u"樂園");

    // A hanja word: the entry, then each of its characters once.
    const std::vector<SearchHit> korea = Find(u"大韓民國");
    // Five is the word itself plus its four characters, which the loop below reads at places 1 to
    // 4 in the order they are written.
    ASSERT_GE(korea.size(), 5u);
    EXPECT_EQ(korea[0].word, u"대한민국");
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(korea[i + 1].kind, SearchHit::Kind::kHanja);
        EXPECT_EQ(korea[i + 1].Text(), std::u16string(1, u"大韓民國"[i]));
    }

    // A syllable that is a reading and a gloss: no character twice.
    for (const std::u16string query : {u"쇠", u"학", u"즐길"}) {
        std::u32string seen;
        for (const SearchHit& hit : Find(query)) {
            // Word hits are passed over: the rule checked is about characters, and record is read
            // here for hanja hits alone.
            if (hit.kind != SearchHit::Kind::kHanja) continue;
            EXPECT_EQ(seen.find(hit.record->character), std::u32string::npos) << U8(query);
            seen += hit.record->character;
        }
    }
    // An empty query and one that matches nothing both give an empty list.
    EXPECT_TRUE(Find(u"").empty());
    EXPECT_TRUE(Find(u"qqqxz").empty());
}

TEST_F(FindAnything, TheCardHoldsEveryReadingAndTheWordsThatUseTheCharacter) {
    HanjaWordIndex index(folder_->dir());
    CharacterInfo music;
    ASSERT_TRUE(DescribeCharacter(*table_, U'樂', &index, music));
    std::vector<std::u16string> readings;
    for (const CharacterReading& r : music.readings) readings.push_back(r.reading);
    // Sorted by code unit so that the comparison does not depend on the order in which the card
    // lists its readings.
    std::sort(readings.begin(), readings.end());
    EXPECT_EQ(readings, (std::vector<std::u16string>{u"낙", u"락", u"악", u"요"}));
    EXPECT_NE(music.english.find(u"music"), std::u16string::npos);
    // Any code of the character gives the same card.
    CharacterInfo viaCompatibility;
    // Called without a word index, so the comparison is limited to the readings, which do not need
    // one.
    ASSERT_TRUE(DescribeCharacter(*table_, 0xF914, nullptr, viaCompatibility));
    EXPECT_EQ(viaCompatibility.ReadingsText(), music.ReadingsText());

    CharacterInfo learn;
    ASSERT_TRUE(DescribeCharacter(*table_, U'學', &index, learn));
    EXPECT_EQ(learn.readings.front().reading, u"학");
    EXPECT_EQ(learn.readings.front().gloss, u"배울");
    EXPECT_EQ(learn.total, 16);
    EXPECT_EQ(learn.radical, 39);          // 아들자 子
    EXPECT_EQ(learn.educationList, 2007);  // on the basic education list

    CharacterInfo school;
    ASSERT_TRUE(DescribeCharacter(*table_, U'校', &index, school));
    // Checked before the list is used, so that an unavailable index shows as its own failure and
    // not as too few words.
    ASSERT_TRUE(school.wordsAvailable);
    ASSERT_GT(school.words.size(), 100u);
    const auto hakgyo = std::find_if(school.words.begin(), school.words.end(),
                                     [](const WordUse& w) { return w.form == u"學校"; });
    ASSERT_NE(hakgyo, school.words.end());
    // Tests the order of the list as well as its content: 學校 must be among the first 20 of more
    // than 100 words.
    EXPECT_LT(hakgyo - school.words.begin(), 20);
    for (const WordUse& w : school.words) {
        // The form is unified first because a word may be stored with another code of the
        // character.
        EXPECT_NE(UnifiedText(w.form).find(u'校'), std::u16string::npos) << U8(w.form);
    }
    // A Latin letter is not in the table, so the call returns false. The card passed in is a
    // leftover and is not looked at again.
    EXPECT_FALSE(DescribeCharacter(*table_, U'a', nullptr, school));
}

TEST_F(FindAnything, AWordIsReadCharacterByCharacter) {
    EXPECT_EQ(ReadByCharacterText(ReadByCharacter(*table_, u"학교", u"學校")),
              u"學 배울 학 · 校 학교 교");
    // The reading the word gives, under the initial-sound rule too.
    const std::vector<WordCharacter> paradise = ReadByCharacter(*table_, u"낙원", u"樂園");
    // Fatal, because the lines below index the first element. That element must read 낙, the
    // syllable written in the word, although 樂 has three other readings.
    ASSERT_EQ(paradise.size(), 2u);
    EXPECT_EQ(paradise[0].reading, u"낙");
    EXPECT_EQ(paradise[0].gloss, table_->RecordsRead(u"낙").empty() ? u"" : paradise[0].gloss);
    EXPECT_FALSE(paradise[0].gloss.empty());
}

TEST_F(FindAnything, TheWordIndexIsMadeAgainWhenMissingOrStale) {
    // A dictionary of its own, so that the change does not reach the other tests.
    test::TempDir copy;
    ASSERT_TRUE(copy.ok());
    for (const char* name : {"HanjaDic.dat", "HanjaDic.mem", "HanjaDic1.idx", "WordDic.dat",
                             "WordDic.idx", "WordDic.mem"}) {
        std::filesystem::copy_file(folder_->File(name), copy.File(name));
    }
    HanjaWordIndex index(copy.dir());
    std::vector<WordUse> words;
    ASSERT_EQ(index.WordsWith(U'校', words), HanjaWordIndex::Status::kOk);
    EXPECT_TRUE(std::filesystem::exists(copy.File("WordHanja.cur")));
    const size_t before = words.size();

    {
        WordDictionary dictionary(WordDictionaryPaths::In(copy.dir()));
        ASSERT_EQ(dictionary.Open(WordDictionary::Access::kChange, WordDictionary::Texts::kWith),
                  WordStatus::kOk);
        ASSERT_EQ(dictionary.AddEntry(u"교교교", u"校校校", u"새 단어"), WordStatus::kOk);
    }
    ASSERT_EQ(index.WordsWith(U'校', words), HanjaWordIndex::Status::kOk);
    EXPECT_EQ(words.size(), before + 1);
    EXPECT_NE(std::find_if(words.begin(), words.end(),
                           [](const WordUse& w) { return w.form == u"校校校"; }),
              words.end());

    std::filesystem::remove(copy.File("WordHanja.cur"));
    ASSERT_EQ(index.WordsWith(U'校', words), HanjaWordIndex::Status::kOk);
    EXPECT_EQ(words.size(), before + 1);
}

// The compiled-in table parses whole; a malformed row empties a table rather than half-load.
TEST(SearchSynonymsTest, TheReviewedTableParsesAndABadRowIsRefused) {
    EXPECT_GT(SearchSynonyms::Builtin().size(), 5u);
    EXPECT_EQ(SearchSynonyms::Builtin().CharactersMeant(u"해"), U"日");
    SearchSynonyms table;
    EXPECT_TRUE(
        table.Parse("# head\nenglish\tmen\tman male\twhy\ndefinition\tperson\tman; people\twhy\n"));
    EXPECT_EQ(table.EnglishWords(u"men").size(), 2u);
    EXPECT_EQ(table.DefinitionMeant(u"person"), u"man; people");
    const char* bad[] = {
        "meaning\t해\t日月\twhy\n",                           // not one character a value
        "english\tperson\tman\n",                             // no comment
        "synonym\tperson\tman\twhy\n",                        // no such kind
        "english\tmen\tman\twhy\nenglish\tmen\tmale\twhy\n",  // a second row
    };
    for (const char* text : bad) {
        EXPECT_FALSE(table.Parse(text)) << text;
        EXPECT_EQ(table.size(), 0u);
    }
}

}  // namespace
}  // namespace soldaon
