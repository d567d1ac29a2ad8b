// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "tools/builder/Corrections.h"
#include "tools/builder/MeaningComposer.h"
#include "tools/builder/Text.h"

namespace soldaon::builder {
namespace {

class MeaningComposerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        table_.Parse(
            "가:家:집 가\n"
            "낙:樂:즐길 낙\n"
            "락:樂:즐거울 락, 즐길 락\n"
            "악:樂:풍류 악, 즐길 악\n"
            "여:麗:고울 려\n"
            "랑:郞:사나이 랑, 사내 랑\n"
            "법:琺:법랑 법, 유약 법\n"
            "가:謌:歌와 同字\n"
            "가:歌:노래 가\n"
            "검:劍:劎의 譌字, 칼 검\n"  // 劎 has no code in code page 949
            "큰:舶:큰 배\n"             // a last word that is not the reading stays
            "잘:@:a@b 잘\n"
            "퇴:堆:흙무더기 퇴 놓을 퇴, 언덕 퇴\n"  // two glosses run together
            "점:点:검은 점 점\n");
        std::string error;
        ASSERT_TRUE(
            unihan_.AddText("U+5BB6\tkDefinition\thouse, home, residence; family\n"
                            "U+6A02\tkHangul\t낙:0 락:0E 악:0N 요:0N\n"
                            "U+6A02\tkDefinition\thappy, glad; enjoyable; music\n"
                            "U+743A\tkDefinition\tenamel, cloisonn\u00E9\n",
                            &error))
            << error;
    }
    Meaning Compose(char32_t reading, char32_t hanja, std::vector<char32_t> codeReadings = {}) {
        MeaningComposer composer(table_, unihan_);
        return composer.Compose(reading, hanja, hanja, codeReadings);
    }
    HanjaTableFile table_;
    UnihanDatabase unihan_;
};

TEST_F(MeaningComposerTest, GlossThenSourceGlossesOtherReadingsAndEnglish) {
    Meaning m = Compose(U'가', U'家');
    EXPECT_EQ(m.gloss, U"집");
    EXPECT_EQ(m.explanation, U"집 가 / house, home, residence; family");

    m = Compose(U'낙', U'樂', {U'락', U'낙', U'악', U'요'});
    EXPECT_EQ(m.gloss, U"즐길");
    // 락 is named with the gloss its own record shows: that of 낙, the same character read
    // in the other sound of 두음법칙, not the line's first (즐거울).
    EXPECT_EQ(m.explanation,
              U"즐길 낙 / 다른 음: 락(즐길), 악(풍류), 요 / happy, glad; enjoyable; music");
    EXPECT_EQ(Compose(U'락', U'樂', {U'락', U'낙', U'악', U'요'}).gloss, U"즐길");
}

TEST_F(MeaningComposerTest, AGlossHoldingItsReadingIsCutBeforeIt) {
    MeaningComposer composer(table_, unihan_);
    GlossChange change;
    Meaning m = composer.Compose(U'퇴', U'堆', U'堆', {}, &change);
    EXPECT_EQ(m.gloss, U"흙무더기");
    EXPECT_EQ(change.fix, GlossFix::kReadingCut);
    EXPECT_EQ(change.sourceGloss, U"흙무더기 퇴 놓을");
    // A reading at the end is the noun of that sound and stays.
    m = composer.Compose(U'점', U'点', U'点', {}, &change);
    EXPECT_EQ(m.gloss, U"검은 점");
    EXPECT_EQ(change.fix, GlossFix::kNone);
}

TEST_F(MeaningComposerTest, ReadingsWrittenWithTheRecordsInitialSound) {
    Meaning m = Compose(U'여', U'麗');
    EXPECT_EQ(m.gloss, U"고울");
    EXPECT_EQ(m.explanation, U"고울 여");
    // No line under 낭: the gloss comes from the line under 랑, written with 낭.
    m = Compose(U'낭', U'郞');
    EXPECT_EQ(m.gloss, U"사나이");
    EXPECT_EQ(m.explanation, U"사나이 낭, 사내 낭 / 다른 음: 랑(사나이)");
    m = Compose(U'큰', U'舶');
    EXPECT_EQ(m.gloss, U"큰 배");
}

TEST_F(MeaningComposerTest, NotesAreNoGlossAndPointToOne) {
    Meaning m = Compose(U'가', U'謌');
    EXPECT_EQ(m.gloss, U"노래");  // from 歌, which the note names
    EXPECT_EQ(m.explanation, U"歌와 同字");
}

TEST_F(MeaningComposerTest, NothingOutsideTheCodePageAndNoAtInTheGloss) {
    Meaning m = Compose(U'검', U'劍');
    EXPECT_EQ(m.gloss, U"칼");
    EXPECT_EQ(m.explanation, U"칼 검");  // the note with 劎 is left out, not turned into "?"
    m = Compose(U'법', U'琺');
    EXPECT_EQ(m.explanation, U"법랑 법, 유약 법 / enamel");  // "cloisonné" is left out
    m = Compose(U'잘', U'@');
    EXPECT_EQ(m.gloss, U"ab");
    std::string bytes = MeaningComposer::Encode(m);
    EXPECT_EQ(bytes.find('@'), 2u);
}

TEST(MeaningComposerGlossTest, CorrectionsFirstThenARareTypoSetRight) {
    HanjaTableFile table;
    table.Parse(
        "비:備:깆출 비, 갖출 비\n"  // 깆출 once in the table, 갖출 three times
        "구:具:갖출 구\n"
        "해:該:갖출 해\n"
        "경:景:별 경, 볕 경\n"  // 별 is common: no typo rule, a correction decides
        "성:星:별 성\n"
        "소:小:작을 소, 적을 소\n"  // both common: the first stays
        "소:少:적을 소\n"
        "다:多:많을 다, 적을 다\n"
        "미:微:작을 미\n"
        "세:細:가늘 세, 작을 세\n"
        "려:旅:군사 려, 나그네 려\n"
        "랭:冷:찰 랭\n"
        "냉:冷:차가울 냉\n");
    Corrections corrections;
    std::string error;
    ASSERT_TRUE(
        corrections.Parse("gloss\t경\t景\t볕\tthe source's first is 별 (star)\n"
                          "gloss\t려\t旅\t나그네\tthe source's first is 군사\n",
                          &error))
        << error;
    UnihanDatabase unihan;
    MeaningComposer composer(table, unihan, corrections);
    struct Case {
        char32_t reading, hanja;
        std::u32string gloss;
    } cases[] = {
        {U'비', U'備', U"갖출"},    // one letter from a common gloss of the same line
        {U'경', U'景', U"볕"},      // the corrections' row
        {U'소', U'小', U"작을"},    // 적을 is one letter away but 작을 is no typo
        {U'여', U'旅', U"나그네"},  // a row under 려 decides the code read 여 too
        {U'냉', U'冷', U"찰"},      // the code read with 두음법칙 shows the original sound's
        {U'랭', U'冷', U"찰"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(composer.Compose(c.reading, c.hanja, c.hanja, {c.reading}).gloss, c.gloss);
    }
    // Only the gloss changes: the explanation keeps every gloss of the line.
    EXPECT_EQ(composer.Compose(U'비', U'備', U'備', {U'비'}).explanation, U"깆출 비, 갖출 비");
    EXPECT_EQ(composer.Compose(U'냉', U'冷', U'冷', {U'냉', U'랭'}).explanation,
              U"차가울 냉 / 다른 음: 랭(찰)");
}

TEST(MeaningComposerGlossTest, OneLetterApart) {
    struct Case {
        std::u32string_view a, b;
        bool apart;
    } cases[] = {
        {U"깆출", U"갖출", true},   // medial
        {U"별", U"볕", true},       // final
        {U"미질", U"미칠", true},   // initial
        {U"굴궐", U"궁궐", true},   // final
        {U"별", U"별", false},      // the same
        {U"작을", U"적을", true},   //
        {U"갖출", U"가질", false},  // two letters
        {U"집", U"집안", false},    // lengths differ
        {U"a", U"b", false},        // not Hangul
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeaningComposer::OneLetterApart(c.a, c.b), c.apart)
            << EncodeUtf8(c.a) << " " << EncodeUtf8(c.b);
    }
}

TEST(MeaningComposerGlossTest, OtherSoundsOfTheInitialSoundRule) {
    struct Case {
        char32_t syllable;
        std::vector<char32_t> others;
    } cases[] = {
        {U'락', {U'낙'}},         // not 악, a reading of its own
        {U'낙', {U'락'}},         //
        {U'량', {U'양'}},         // before a y-vowel ㄹ becomes ㅇ
        {U'양', {U'량', U'냥'}},  //
        {U'녀', {U'여'}},         //
        {U'리', {U'이'}},         //
        {U'가', {}},              // no ㄴ, ㄹ or ㅇ
        {U'a', {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeaningComposer::OtherSounds(c.syllable), c.others) << EncodeUtf8(c.syllable);
    }
}

TEST(CorrectionsTest, EveryRowIsWholeAndDecidesOnce) {
    Corrections builtin;
    std::string error;
    ASSERT_TRUE(builtin.Parse(Corrections::BuiltinText(), &error)) << error;
    EXPECT_GT(builtin.rows().size(), 300u);

    const char* bad[] = {
        "gloss\t경\t景\t볕\t\n",                         // no comment
        "gloss\t경\t景\t볕\ta\ngloss\t경\t景\t빛\tb\n",  // the same decision twice
        "strokes\t-\t者\tnine\tnot a number\n",
        "radical\t-\t畓\t118\n",  // four columns
        "colour\t-\t畓\t1\twhat kind\n",
        "word\t곳간\t庫\t-\tform and word lengths differ\n",
    };
    for (const char* text : bad) {
        Corrections c;
        EXPECT_FALSE(c.Parse(text, &error)) << text;
        EXPECT_TRUE(c.rows().empty()) << text;
    }
    Corrections c;
    ASSERT_TRUE(
        c.Parse("# a comment\n"
                "strokes\t-\t者\t9\twith its dot\n"
                "radical\t-\t畓\t118\tKorean-made\n"
                "reading\t리\t提\t-\t菩提\n"
                "word\t곳간\t庫間\t-\t사이시옷\n"
                "variant\t-\t畵\t畫\tthe list's form\n",
                &error))
        << error;
    EXPECT_EQ(c.Strokes(U'者'), 9);
    EXPECT_EQ(c.RadicalEntry(U'畓'), 118);
    EXPECT_FALSE(c.Strokes(U'畓').has_value());
    EXPECT_TRUE(c.IsCustomaryReading(U'리', U'提'));
    EXPECT_FALSE(c.IsCustomaryReading(U'제', U'提'));
    EXPECT_TRUE(c.IsAllowedWord(U"곳간", U"庫間"));
    EXPECT_EQ(c.ListForm(U'畵'), U'畫');
    EXPECT_EQ(c.ListForm(U'家'), U'家');
}

}  // namespace
}  // namespace soldaon::builder
