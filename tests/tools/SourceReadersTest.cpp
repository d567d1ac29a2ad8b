// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "tools/builder/DecompositionTable.h"
#include "tools/builder/HangulReadings.h"
#include "tools/builder/HanjaTableFile.h"
#include "tools/builder/HunspellWords.h"
#include "tools/builder/RadicalForms.h"
#include "tools/builder/ReadingCounts.h"
#include "tools/builder/StrokeReference.h"
#include "tools/builder/UnihanDatabase.h"
#include "tools/builder/WnnWords.h"

namespace soldaon::builder {
namespace {

// Feeds small literal tables to the readers of word, character, stroke and radical sources, and
// checks which rows they keep, skip or refuse. Most tests parse a fixture into a fresh object and
// then query it; the counts and the decomposition rows are also written out and parsed again. Some
// tests read the built-in tables too, so changing that data can break them. The Wnn test needs a
// UnihanDatabase filled first, because its variant rows decide how the word forms are unified.
TEST(HanjaTableFileTest, SplitsCharactersFromWords) {
    HanjaTableFile t;
    t.Parse(
        "# comment: with colons\n"
        "\n"
        "가:家:집 가\n"
        "낙:樂:즐길 낙\n"
        "낙:樂:\n"  // a second line for the same pair
        "락:樂:즐거울 락, 즐길 락\r\n"
        "낙원:樂園:\n"
        "가경동:佳景洞:지명: 청주\n"  // the description keeps its own colons
        "broken line\n");
    EXPECT_EQ(t.Descriptions(U'가', U'家'), std::vector<std::u32string>{U"집 가"});
    // Both lines of the pair are kept in file order, and the missing description is stored as an
    // empty string, not dropped.
    EXPECT_EQ(t.Descriptions(U'낙', U'樂'), (std::vector<std::u32string>{U"즐길 낙", U""}));
    // The carriage return is cut off, while the comma does not split the description in two.
    EXPECT_EQ(t.Descriptions(U'락', U'樂'), std::vector<std::u32string>{U"즐거울 락, 즐길 락"});
    EXPECT_TRUE(t.Descriptions(U'악', U'樂').empty());
    // 낙 has two lines for 樂 but is listed once.
    EXPECT_EQ(t.Readings(U'樂'), (std::vector<char32_t>{U'낙', U'락'}));
    // One-syllable rows stay out of words(), and the line without colons is skipped, which leaves
    // 낙원 and 가경동.
    ASSERT_EQ(t.words().size(), 2u);
    EXPECT_EQ(t.words()[0].hangul, U"낙원");
    EXPECT_EQ(t.words()[0].hanja, U"樂園");
    EXPECT_EQ(t.words()[1].description, U"지명: 청주");
}

TEST(HunspellWordsTest, ComposesJamoAndKnowsTheNounOfAHadaVerb) {
    HunspellWords h;
    // hunspell-ko writes its words in conjoining jamo: 학교, 공부하다, 나무.
    h.Parse(
        "3\n"
        "\u1112\u1161\u11A8\u1100\u116D/67\n"
        "\u1100\u1169\u11BC\u1107\u116E\u1112\u1161\u1103\u1161/44\n"
        "\u1102\u1161\u1106\u116E\n");
    EXPECT_TRUE(h.Knows(U"학교"));
    EXPECT_TRUE(h.Knows(U"공부하다"));
    // 공부 has no line of its own: it is known because 공부하다 ends in 하다. The "/44" after the word is
    // not part of it.
    EXPECT_TRUE(h.Knows(U"공부"));
    EXPECT_TRUE(h.Knows(U"나무"));
    EXPECT_FALSE(h.Knows(U"학"));
    EXPECT_FALSE(h.Knows(U"3"));  // the count line is no word
    // U+1100 and U+1161 join into 가, but the x cuts off the final U+11A8, which then stays as it
    // is.
    EXPECT_EQ(HunspellWords::Compose(U"\u1100\u1161x\u11A8"), U"가x\u11A8");
}

TEST(ReadingCountsTest, CountsTheLongestReadingARunStartsWithOutsideTags) {
    ReadingCounts c;
    c.CountText("<p title=\"학교\">학교에서 학교가</p> 대학생들 학생 대학",
                {U"학교", U"대학", U"대학생"});
    EXPECT_EQ(c.Count(U"학교"), 2);    // not the one in the tag
    EXPECT_EQ(c.Count(U"대학생"), 1);  // the longest reading, not 대학 as well
    EXPECT_EQ(c.Count(U"대학"), 1);
    EXPECT_EQ(c.Count(U"학생"), 0);  // no reading of the table
    std::string error;
    ReadingCounts parsed;
    ASSERT_TRUE(parsed.Parse(c.Format("# head\n"), &error)) << error;
    EXPECT_EQ(parsed.Count(U"대학생"), 1);
    // The three readings that were counted: 학생 matched nothing and so gets no row.
    EXPECT_EQ(parsed.size(), 3u);
    // A count of zero is refused, and so is a second row for the same word below.
    EXPECT_FALSE(parsed.Parse("학교\t0\n", &error));
    EXPECT_FALSE(parsed.Parse("학교\t1\n학교\t2\n", &error));
    EXPECT_GT(ReadingCounts::Builtin().Count(U"사용"), 1000);  // data/word-counts.tsv
}

TEST(DecompositionTableTest, FollowsNumberedPartsAndStopsAtTheFullForm) {
    DecompositionTable d;
    d.Parse(
        "module.exports = `江:a(氵,工)\n"
        "手:d/t(㇒,扌)\n"
        "拳:d(龹,手)\n"
        "湖:a(氵,胡)\n"
        "鴻:a(10001,鳥)\n"
        "10001:a(氵,工)\n"
        "loop:a(loop2)\n"
        "loop2:a(loop)\n"
        "`;");
    // Keys are strings, not single characters, since a numbered part such as 10001 is a key too.
    // The first row counts although it shares its line with the opening of the JavaScript literal.
    EXPECT_EQ(d.Parts("江"), (std::vector<std::string>{"氵", "工"}));
    EXPECT_TRUE(d.Holds(U'江', {U'氵'}, U'水'));
    EXPECT_TRUE(d.Holds(U'鴻', {U'氵'}, U'水'));  // through the numbered part 10001
    EXPECT_FALSE(d.Holds(U'工', {U'氵'}, U'水'));
    // 拳 holds 手, and 手 holds 扌, but 手 is the full form: 拳 is not a 재방변 character.
    EXPECT_FALSE(d.Holds(U'拳', {U'扌'}, U'手'));
    // With 水 as the full form nothing stops the descent at 手, so 拳 leads to 手 and on to 扌.
    EXPECT_TRUE(d.Holds(U'拳', {U'扌'}, U'水'));
    EXPECT_FALSE(d.Holds(U'l', {U'x'}, 0));  // unknown characters hold nothing
}

TEST(DecompositionTableTest, KeepsTheReachedRowsAndReadsThemBack) {
    DecompositionTable package;
    package.Parse(
        "module.exports = `鴻:a(10001,鳥)\n"
        "10001:a(氵,工)\n"
        "鳥:w(10002,灬)\n"
        "10002:ra(丿)\n"
        "湖:a(氵,胡)\n"
        "loop:a(loop2)\n"
        "loop2:a(loop)\n"
        "`;");
    std::vector<std::string> keys = package.RowsReachableFrom({U'鴻', U'l'});
    // From 鴻 the walk reaches 10001 and 鳥, and through 鳥 10002. Parts without a row of their own,
    // such as 氵, add no key, and 湖 is left out because nothing leads to it.
    EXPECT_EQ(keys, (std::vector<std::string>{"10001", "10002", "鳥", "鴻"}));
    std::string rows = package.FormatRows(keys);
    EXPECT_EQ(rows, "10001:a(氵,工)\n10002:ra(丿)\n鳥:w(10002,灬)\n鴻:a(10001,鳥)\n");
    EXPECT_EQ(package.RowsReachableFrom({U'l'}).size(), 0u);  // not a row's key

    // The kept file, with a comment head holding ":" and "`", reads back the same.
    DecompositionTable kept;
    kept.Parse("# head: made from `hanzi`\n" + rows);
    EXPECT_EQ(kept.size(), 4u);
    EXPECT_TRUE(kept.Holds(U'鴻', {U'氵'}, U'水'));
    // 湖 does hold 氵 in the package, but its row was not among those kept.
    EXPECT_FALSE(kept.Holds(U'湖', {U'氵'}, U'水'));
}

TEST(DecompositionTableTest, BuiltinRowsAreTheCommittedFile) {
    DecompositionTable builtin;
    std::string error;
    ASSERT_TRUE(builtin.LoadBuiltin(&error)) << error;
    // A lower bound, so that adding rows does not break the test.
    EXPECT_GT(builtin.size(), 5000u);
    EXPECT_EQ(builtin.Parts("江"), (std::vector<std::string>{"氵", "工"}));
    EXPECT_TRUE(builtin.Holds(U'燃', {U'灬'}, U'火'));  // 然 holds 灬
}

TEST(StrokeReferenceTest, ReadsTheKeptTableAndThePackagesSequences) {
    StrokeReference kept;
    std::string error;
    ASSERT_TRUE(kept.Parse("# head\n一\t1\n政\t9\n", &error)) << error;
    EXPECT_EQ(kept.Count(U'政'), 9);
    EXPECT_FALSE(kept.Count(U'家').has_value());
    // In turn: a zero count, a count that is no number, a key of two characters, and a repeated
    // character.
    for (const char* bad : {"政\t0\n", "政\tnine\n", "政政\t9\n", "政\t9\n政\t9\n"}) {
        StrokeReference r;
        EXPECT_FALSE(r.Parse(bad, &error)) << bad;
        // The last case starts with a valid row, yet nothing of it remains after the failure.
        EXPECT_EQ(r.size(), 0u);
    }
    StrokeReference package;
    ASSERT_TRUE(
        package.ParsePackageJson("{\n  \"一\": \"1\",\n  \"政\": \"121215314\",\n"
                                 "  \"家\": \"4451353334\"\n}\n",
                                 &error))
        << error;
    // The count is the length of the sequence, one digit a stroke: "4451353334" gives 10 and
    // "121215314" gives 9. The repeated 政 is written once, and 丁, which has no sequence, gets no
    // row.
    EXPECT_EQ(package.Format({U'家', U'政', U'政', U'丁'}, "# h\n"), "# h\n家\t10\n政\t9\n");
    EXPECT_FALSE(StrokeReference().ParsePackageJson("{}", &error));
    EXPECT_GT(StrokeReference::Builtin().size(), 4500u);
}

TEST(UnihanDatabaseTest, KeepsTheUsedFieldsAndTheKoreanStandardPlaces) {
    UnihanDatabase u;
    std::string error;
    ASSERT_TRUE(
        u.AddText("# header\n"
                  "U+6A02\tkHangul\t낙:0 락:0E 악:0N 요:0N\n"
                  "U+6A02\tkIRG_KSource\tK0-6445\n"
                  "U+6A02\tkMandarin\tlè\n"
                  "U+F914\tkIRG_KSource\tK0-4B50\n"
                  "U+F914\tkCompatibilityVariant\tU+6A02\n"
                  "U+FA2E\tkIRG_KSource\tK0-522B\n",
                  &error))
        << error;
    EXPECT_EQ(u.Get(U'樂', UnihanField::kHangul), "낙:0 락:0E 악:0N 요:0N");
    // A field without a row reads as an empty string.
    EXPECT_EQ(u.Get(U'樂', UnihanField::kDefinition), "");
    // The K0 source is a seven-bit code; adding 0x80 to each byte gives the key asked for here, so
    // 6445 becomes E4C5.
    EXPECT_EQ(u.CharacterOfKs0(0xE4C5), U'樂');
    // The place returns the compatibility character itself, not the 樂 its variant row points to.
    EXPECT_EQ(u.CharacterOfKs0(0xCBD0), U'\uF914');
    EXPECT_EQ(u.CharacterOfKs0(0xD2AB), U'\uFA2E');  // where the system's conversion says F92C
    EXPECT_FALSE(u.CharacterOfKs0(0xB0A1).has_value());
    EXPECT_FALSE(u.AddText("X+12\tkHangul\t가:0\n", &error));
}

// The second word source: kdtoa's text, its head and its runs of tabs, compatibility codes
// unified; each pair counted as the word dictionary holds it, reads its form otherwise, or
// lacks the form.
TEST(WnnWordsTest, ReadsTheHanjaWordsAndComparesThemWithTheRecords) {
    UnihanDatabase u;
    std::string error;
    ASSERT_TRUE(u.AddText("U+F914\tkCompatibilityVariant\tU+6A02\n", &error)) << error;
    WnnWords wnn;
    wnn.Parse(
        "\\comment\t\n\\total\t0\n\\hinsi\n\n"
        "학교\t\t\t學校\t\t\t名詞\t\t0\n"
        "낙원\t\t\t\uF914園\t\t\t名詞\t\t0\n"  // 樂 at its compatibility code
        "김권\t\t\t金權\t\t\t名詞\t\t0\n"
        "객차\t\t\t客車\t\t\t名詞\t\t0\n"
        "10월\t\t\t10月\t\t\t名詞\t\t0\n"  // not all Hangul and hanja
        "학\t\t\t學\t\t\t名詞\t\t0\n"      // one syllable
        "학교\t\t\t學\t\t\t名詞\t\t0\n",   // lengths differ
        u);
    // Of the seven word rows the last three drop out for the reasons noted beside them, and the
    // backslash lines of the head are no words.
    EXPECT_EQ(wnn.pairs().size(), 4u);
    // The fixture has U+F914, but the pair is stored with the unified 樂, as the word records spell
    // it.
    EXPECT_EQ(wnn.pairs().count({U"낙원", U"樂園"}), 1u);
    std::vector<WordRecord> words(3);
    words[0].reading = U"학교";
    words[0].unifiedForm = U"學校";
    words[1].reading = U"낙원";
    words[1].unifiedForm = U"樂園";
    words[2].reading = U"금권";
    words[2].unifiedForm = U"金權";
    const WnnComparison c = wnn.Compare(words);
    // Each pair falls into one class: 2 the same, 1 read otherwise and 1 absent make 4.
    EXPECT_EQ(c.pairs, 4u);
    EXPECT_EQ(c.same, 2u);
    EXPECT_EQ(c.readOther, 1u);   // 김권 金權, which the dictionary reads 금권
    EXPECT_EQ(c.formAbsent, 1u);  // 客車
    EXPECT_FALSE(wnn.Load("/nonexistent/wnn.txt", u, &error));
}

TEST(HangulReadingsTest, StandardSetIsMarkZero) {
    // A mark counts when it contains 0, whatever letter follows: 0E and 0N pass, N alone does not.
    // 乙:0 is dropped because 乙 is not a Hangul syllable.
    EXPECT_EQ(HangulReadings::StandardSet("낙:0 락:0E 악:0N 요:N 乙:0"),
              (std::vector<char32_t>{U'낙', U'락', U'악'}));
    EXPECT_TRUE(HangulReadings::StandardSet("낭:X").empty());
}

TEST(RadicalFormsTest, CompiledTableHasTheGroupsOfTheRadicalPage) {
    const RadicalForms& forms = RadicalForms::Builtin();
    ASSERT_EQ(forms.entries().size(), 234u);
    // First entry of each stroke group, 1 to 17 strokes.
    const int firsts[17] = {0,   6,   31,  68,  111, 136, 166, 185, 194,
                            206, 214, 220, 224, 227, 230, 231, 233};
    for (int g = 0; g < 17; ++g) {
        EXPECT_EQ(forms.entry(firsts[g]).strokeGroup, g + 1);
        // Checks both sides of a border: entry 6 opens group 2, so entry 5 must still be in group
        // 1. The first group has no entry before it.
        if (firsts[g] > 0) {
            EXPECT_EQ(forms.entry(firsts[g] - 1).strokeGroup, g);
        }
    }
    EXPECT_EQ(forms.entry(9).name, "사람인변");
    EXPECT_EQ(forms.entry(233).picture, U'龠');
    // One Kangxi number can have several entries in different stroke groups: 67 lies in group 3,
    // 107 in group 4 and 158 in group 6.
    EXPECT_EQ(forms.EntriesOfKangxi(140), (std::vector<int>{67, 107, 158}));
    EXPECT_TRUE(forms.EntriesOfKangxi(35).empty());

    RadicalForms broken;
    std::string error;
    EXPECT_FALSE(broken.Parse("index\tname\n0\t한일\t1\t1\t一\tU+4E01\n", &error));
    EXPECT_TRUE(broken.entries().empty());
}

}  // namespace
}  // namespace soldaon::builder
