// SPDX-License-Identifier: MIT
// History, favourites, flash cards and the initial-sound rule, without a dictionary.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "core/app/UserDataFile.h"
#include "core/user/CardExport.h"
#include "core/user/LookupHistory.h"
#include "core/words/InitialSoundRule.h"
#include "platform/Utf8.h"
#include "tests/support/DictionaryFixture.h"

namespace soldaon {
namespace {

Lookup Hanja(const std::u16string& c) {
    return {Lookup::Kind::kHanja, c, u""};
}
Lookup Word(const std::u16string& form, const std::u16string& word) {
    return {Lookup::Kind::kWord, form, word};
}

TEST(InitialSoundRule, SpellingsBothWays) {
    struct Case {
        std::u16string word;
        std::vector<std::u16string> spellings;
    };
    const Case cases[] = {
        {u"리론", {u"리론", u"이론", u"니론"}},
        {u"이론", {u"이론", u"리론", u"니론"}},
        {u"로인", {u"로인", u"노인"}},
        {u"노인", {u"노인", u"로인"}},
        {u"녀자", {u"녀자", u"여자", u"려자"}},
        {u"아이", {u"아이"}},  // ㅇ before ㅏ is never a changed ㄴ or ㄹ
        {u"학교", {u"학교"}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InitialSoundSpellings(c.word), c.spellings) << Utf16ToUtf8(c.word);
    }
}

TEST(LookupHistory, BackForwardAndANewVisitDropsTheForwardPart) {
    LookupHistory history;
    EXPECT_FALSE(history.Back());
    history.Visit(Hanja(u"學"));
    history.Visit(Hanja(u"校"));
    history.Visit(Hanja(u"校"));  // the same again: no new entry
    history.Visit(Word(u"學校", u"학교"));
    EXPECT_EQ(history.entries().size(), 3u);
    EXPECT_EQ(history.Back(), Hanja(u"校"));
    EXPECT_EQ(history.Back(), Hanja(u"學"));
    EXPECT_FALSE(history.Back());
    EXPECT_EQ(history.Forward(), Hanja(u"校"));
    history.Visit(Hanja(u"樂"));
    EXPECT_FALSE(history.CanGoForward());
    EXPECT_EQ(history.entries().size(), 3u);  // 學校 was dropped
    history.Visit(Hanja(u"學"));
    EXPECT_EQ(history.Recent(3), (std::vector<Lookup>{Hanja(u"學"), Hanja(u"樂"), Hanja(u"校")}));
}

TEST(LookupHistory, SurvivesARestartAndAFailedWriteKeepsTheOldFile) {
    test::TempDir folder;
    ASSERT_TRUE(folder.ok());
    const std::string path = folder.File("data/history.tsv");
    LookupHistory history;
    history.Visit(Hanja(u"學"));
    history.Visit(Word(u"學校", u"학교"));
    history.Visit(Hanja(u"校"));
    history.Back();
    ASSERT_TRUE(history.Save(path));

    LookupHistory again;
    ASSERT_TRUE(again.Load(path));
    EXPECT_EQ(again.entries(), history.entries());
    EXPECT_EQ(again.Current(), Word(u"學校", u"학교"));
    EXPECT_TRUE(again.CanGoForward());

    // A write that cannot finish (its folder is gone and cannot be made) fails and changes
    // nothing; a damaged line is skipped on reading.
    EXPECT_FALSE(WriteFileAtomically(folder.File("data/history.tsv/x"), "x"));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    bytes += "한자\n쓰레기\t\t\n";
    ASSERT_TRUE(WriteFileAtomically(path, bytes));
    LookupHistory damaged;
    ASSERT_TRUE(damaged.Load(path));
    EXPECT_EQ(damaged.entries(), history.entries());
    for (const auto& entry : std::filesystem::directory_iterator(folder.File("data"))) {
        EXPECT_EQ(entry.path().filename(), "history.tsv");  // no leftover of a write
    }
}

TEST(Favourites, ToggleAndKeep) {
    test::TempDir folder;
    ASSERT_TRUE(folder.ok());
    Favourites favourites;
    EXPECT_TRUE(favourites.Toggle(Hanja(u"學")));
    EXPECT_TRUE(favourites.Toggle(Word(u"學校", u"학교")));
    EXPECT_FALSE(favourites.Toggle(Hanja(u"學")));
    EXPECT_TRUE(favourites.Toggle(Hanja(u"樂")));
    ASSERT_TRUE(favourites.Save(folder.File("favourites.tsv")));
    Favourites again;
    ASSERT_TRUE(again.Load(folder.File("favourites.tsv")));
    EXPECT_EQ(again.items(), (std::vector<Lookup>{Word(u"學校", u"학교"), Hanja(u"樂")}));
    EXPECT_FALSE(again.Load(folder.File("missing.tsv")));
}

TEST(FlashCards, TextRoundTripsWithBreaksAndTabs) {
    const std::vector<Card> cards = {
        {u"학교", u"學校", u"배우는 곳\r\n둘째 줄", u"學 배울 학 · 校 학교 교"},
        {u"락", u"樂", u"탭\t들어감", u"즐거울 락, 즐길 낙"},
    };
    const std::string text = FormatCards(cards);
    EXPECT_EQ(text.find("\r"), std::string::npos);
    const std::vector<Card> back = ParseCards("# comment\n" + text + "\nshort\n");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].explanation, u"배우는 곳\r\n둘째 줄");
    EXPECT_EQ(back[0].readings, cards[0].readings);
    EXPECT_EQ(back[1].explanation, u"탭 들어감");  // a tab cannot stay inside a field
}

// A form stored with a compatibility ideograph (樂 read 낙 is U+F914 in code page 949) goes
// out at its unified code, in the form and in the readings alike.
TEST(FlashCards, WriteUnifiedIdeographs) {
    const std::string text =
        FormatCards({{u"낙원", u"\uF914\u5712", u"", u"\uF914 즐길 낙 · 園 동산 원"}});
    EXPECT_EQ(text, Utf16ToUtf8(u"낙원\t\u6A02\u5712\t\t\u6A02 즐길 낙 · 園 동산 원\n"));
}

// The Anki export read as Anki's text importer reads a file: header lines "#key:value" before
// the notes, the separator and html they name, the columns they name for every note, a guid
// in the guid column that stays for the same card across exports (so a second import updates
// the note) and differs between cards, the breakdown as an HTML list and escaped text.
TEST(FlashCards, AnkiExportIsReadAsAnkiReadsItsTextFiles) {
    const Card school{u"학교", u"學校", u"배우는 곳 <기관> & 그 밖\r\n둘째 줄",
                      u"學 배울 학 · 校 학교 교"};
    const Card music{u"악", u"樂", u"", u"풍류 악, 즐길 락"};
    const Card paradise{u"낙원", u"\uF914園", u"", u"\uF914 즐길 낙 · 園 동산 원"};
    const std::string text = FormatAnkiCards({school, music, paradise});

    std::map<std::string, std::string> headers;
    std::vector<std::vector<std::string>> notes;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind('#', 0) == 0 && notes.empty()) {
            const size_t colon = line.find(':');
            ASSERT_NE(colon, std::string::npos) << line;
            headers[line.substr(1, colon - 1)] = line.substr(colon + 1);
            continue;
        }
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
        notes.push_back(fields);
    }
    EXPECT_EQ(headers["separator"], "tab");
    EXPECT_EQ(headers["html"], "true");
    EXPECT_EQ(headers["notetype"], "Basic");
    std::vector<std::string> columns;
    std::istringstream names(headers["columns"]);
    for (std::string name; std::getline(names, name, '\t');) columns.push_back(name);
    EXPECT_EQ(columns, (std::vector<std::string>{"GUID", "Front", "Back", "Tags"}));
    const size_t guid = std::stoul(headers["guid column"]) - 1;
    const size_t tags = std::stoul(headers["tags column"]) - 1;
    ASSERT_EQ(notes.size(), 3u);
    std::set<std::string> guids;
    for (const auto& note : notes) {
        ASSERT_EQ(note.size(), columns.size());
        guids.insert(note[guid]);
        EXPECT_EQ(note[tags], "soldaon");
    }
    EXPECT_EQ(guids.size(), 3u);
    EXPECT_EQ(notes[0][guid], AnkiGuid(school));
    // The same card in another export, with other cards around it, keeps its guid.
    EXPECT_NE(FormatAnkiCards({music, school}).find(AnkiGuid(school)), std::string::npos);
    EXPECT_EQ(AnkiGuid(paradise), AnkiGuid({u"낙원", u"樂園", u"다른 뜻", u""}));

    EXPECT_EQ(notes[0][1], "學校");
    EXPECT_EQ(notes[0][2],
              "<div>학교</div><ul><li>學 배울 학</li><li>校 학교 교</li></ul>"
              "<div>배우는 곳 &lt;기관&gt; &amp; 그 밖<br>둘째 줄</div>");
    EXPECT_EQ(notes[1][2], "<div>악</div><div>풍류 악, 즐길 락</div>");
    EXPECT_EQ(notes[2][1], Utf16ToUtf8(u"\u6A02園"));  // unified, as every export
}

// What each kind of line reads as: line endings, comments, the colon form's three fields, a
// tab line's fields past the fourth, and "<br>" beside characters of several bytes and beside
// bytes that are not UTF-8.
TEST(FlashCards, ParseReadsEveryKindOfLine) {
    const std::string text =
        "# 주석\t學\t풀이\r\n"
        "학교\t學校\t배우는<br>곳\t學 배울 학\r\n"
        "\r\n"
        "\n"
        "솔다:率多:풀이: 쌍점<br>\n"
        "두칸:二間\r\n"
        "하나뿐\n"
        "가\t\t\t\t다섯째\t여섯째\n"
        "<br>말\xEA<br>\t\xFF\t<br><br>\r\r\n"
        ":\n"
        "끝\t末";
    struct Expected {
        std::u16string word, form, explanation, readings;
        int line;
    };
    const std::vector<Expected> expected = {
        {u"학교", u"學校", u"배우는\r\n곳", u"學 배울 학", 2},
        {u"솔다", u"率多", u"풀이: 쌍점\r\n", u"", 5},
        {u"두칸", u"二間", u"", u"", 6},
        {u"가", u"", u"", u"", 8},
        {u"\r\n말\uFFFD\r\n", u"\uFFFD", u"\r\n\r\n\r", u"", 9},
        {u"", u"", u"", u"", 10},
        {u"끝", u"末", u"", u"", 11},
    };
    const std::vector<Card> cards = ParseCards(text);
    ASSERT_EQ(cards.size(), expected.size());
    for (size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cards[i].word, expected[i].word);
        EXPECT_EQ(cards[i].form, expected[i].form);
        EXPECT_EQ(cards[i].explanation, expected[i].explanation);
        EXPECT_EQ(cards[i].readings, expected[i].readings);
        EXPECT_EQ(cards[i].line, expected[i].line);
    }
}

}  // namespace
}  // namespace soldaon
