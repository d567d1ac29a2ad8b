#include <gtest/gtest.h>

#include "tools/builder/MeaningComposer.h"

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
            "잘:@:a@b 잘\n");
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
    EXPECT_EQ(m.explanation,
              U"즐길 낙 / 다른 음: 락(즐거울), 악(풍류), 요 / happy, glad; enjoyable; music");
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

}  // namespace
}  // namespace soldaon::builder
