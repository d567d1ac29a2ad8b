// SPDX-License-Identifier: MIT
// The reader of mixed-script text on a small table of words and characters made here, so that
// each spelling rule and each choice of the segmentation is seen on its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/reading/ReadingFormats.h"
#include "core/reading/TextReading.h"
#include "platform/Utf8.h"

namespace soldaon {
namespace {

std::string U8(const std::u16string& text) {
    return Utf16ToUtf8(text);
}

class TextReading : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The characters' records: (character, reading) in the reading page's order.
        const std::vector<std::pair<char32_t, std::u16string>> records = {
            {U'不', u"부불"}, {U'列', u"렬"},   {U'率', u"솔률율"}, {U'金', u"김금"},
            {U'九', u"구"},   {U'勞', u"로"},   {U'動', u"동"},     {U'女', u"녀여"},
            {U'男', u"남"},   {U'年', u"년연"}, {U'度', u"도"},     {U'投', u"투"},
            {U'票', u"표"},   {U'合', u"합"},   {U'格', u"격"},     {U'道', u"도"},
            {U'德', u"덕"},   {U'公', u"공"},   {U'正', u"정"},     {U'確', u"확"},
            {U'羅', u"라"},   {U'行', u"행항"}, {U'事', u"사"},     {U'國', u"국"},
            {U'民', u"민"},   {U'經', u"경"},   {U'濟', u"제"},     {U'學', u"학"},
            {U'生', u"생"},   {U'便', u"편변"}, {U'可', u"가"},     {U'當', u"당"},
            {U'引', u"인"},   {U'統', u"통"},   {U'錢', u"전"},     {U'某', u"모"},
            {U'統', u"통"},   {U'足', u"족"},   {U'來', u"래"},     {U'日', u"일"},
        };
        // The words: (form, reading as stored).
        const std::vector<std::pair<std::u16string, std::u16string>> words = {
            {u"不便", u"불편"}, {u"不可", u"불가"}, {u"不當", u"부당"}, {u"引率", u"인솔"},
            {u"統率", u"통솔"}, {u"投票", u"투표"}, {u"合格", u"합격"}, {u"道德", u"도덕"},
            {u"公正", u"공정"}, {u"正確", u"정확"}, {u"金錢", u"금전"}, {u"金某", u"김모"},
            {u"金生", u"김생"}, {u"金度", u"김도"}, {u"勞動", u"노동"}, {u"女性", u"여성"},
            {u"男女", u"남녀"}, {u"年度", u"연도"}, {u"羅列", u"라렬"}, {u"行列", u"항렬"},
            {u"行列", u"행렬"}, {u"行動", u"행동"}, {u"行事", u"행사"}, {u"國民", u"국민"},
            {u"民經", u"민경"}, {u"經濟", u"경제"}, {u"學生", u"학생"}, {u"女生", u"여생"},
            {u"回數", u"회수"},
        };
        WordForms forms;
        int32_t position = 0;
        for (const auto& [form, reading] : words) {
            ASSERT_TRUE(forms.Add(form, reading, 8 + 16 * position, position));
            ++position;
        }
        forms.Seal();
        CharacterReadings characters;
        int32_t order = 0;
        for (const auto& [c, readings] : records) {
            for (char16_t r : readings) characters.Add(c, r, order++);
        }
        for (const auto& [form, reading] : words) characters.Count(form, reading);
        characters.Finish();
        reader_ = new TextReader();
        reader_->Use(std::move(forms), std::move(characters));
    }
    static void TearDownTestSuite() { delete reader_; }

    static std::string Hangul(const std::u16string& text) {
        return U8(AsHangul(text, reader_->Read(text)));
    }

    static TextReader* reader_;
};
TextReader* TextReading::reader_ = nullptr;

TEST_F(TextReading, SpellingRulesAndChoices) {
    struct Case {
        std::u16string text;
        const char* hangul;
    };
    const Case cases[] = {
        // 렬/률: a character inside a run takes its 렬/률 reading, 열/율 after a vowel or ㄴ.
        {u"投票率", "투표율"},
        {u"合格率", "합격률"},
        {u"國民列", "국민열"},
        {u"列", "열"},
        // 不 before ㄷ and ㅈ, and before anything else.
        {u"不道德", "부도덕"},
        {u"不正確", "부정확"},
        {u"不足", "부족"},
        {u"不公正", "불공정"},
        // The surname at the start of a short run that no word covers; 金 alone is 금 though
        // names make 김 the dictionary's commoner reading.
        {u"金九", "김구"},
        {u"金", "금"},
        {u"九金", "구금"},
        {u"金九金九金", "금구금구금"},
        // The initial-sound rule at the start of a run, not inside it, nor after a digit.
        {u"勞", "노"},
        {u"女", "여"},
        {u"男女", "남녀"},
        {u"年", "연"},
        {u"1970年", "1970년"},
        {u"來日", "내일"},
        // A word stored in an older spelling is written as today's rules write it.
        {u"羅列", "나열"},
        // The six words written with ㅅ between their syllables.
        {u"回數", "횟수"},
        // Several readings of one form: the one of commoner character readings.
        {u"行列", "행렬"},
        // The fewest words: 國民+經濟, not 國+民經+濟.
        {u"國民經濟", "국민경제"},
        // A simplified form read through the character it is a variant of.
        {u"学生", "학생"},
        {u"大韓 國民의 女性", "大韓 국민의 여성"},
    };
    for (const Case& c : cases) EXPECT_EQ(Hangul(c.text), c.hangul) << U8(c.text);
}

TEST_F(TextReading, WordsCarryPlaceFormAndHowTheyWereRead) {
    // 𠀀 (outside the basic plane, held by no table) breaks nothing after it.
    const std::u16string text = u"그 行列은 𠀀學生 金九와 不便";
    const std::vector<ReadWord> words = reader_->Read(text);
    ASSERT_EQ(words.size(), 6u);
    struct Expect {
        const char* form;
        const char* reading;
        ReadWord::Decided decided;
        bool guessed;
    };
    const Expect expected[] = {
        {"行列", "행렬", ReadWord::Decided::kWord, false},
        {"𠀀", "", ReadWord::Decided::kCharacter, true},
        {"學生", "학생", ReadWord::Decided::kWord, false},
        {"金", "김", ReadWord::Decided::kRule, true},
        {"九", "구", ReadWord::Decided::kCharacter, true},
        {"不便", "불편", ReadWord::Decided::kWord, false},
    };
    for (size_t i = 0; i < words.size(); ++i) {
        const ReadWord& w = words[i];
        EXPECT_EQ(U8(w.form), expected[i].form) << i;
        EXPECT_EQ(U8(std::u16string(text.substr(w.start, w.length))), expected[i].form) << i;
        EXPECT_EQ(U8(w.reading), expected[i].reading) << i;
        EXPECT_EQ(w.decided, expected[i].decided) << i;
        EXPECT_EQ(w.Guessed(), expected[i].guessed) << i;
    }
    // The other reading of 行列 and the record of the chosen one.
    ASSERT_EQ(words[0].others.size(), 1u);
    EXPECT_EQ(U8(words[0].others[0]), "항렬");
    EXPECT_EQ(words[0].wordAddress, 8 + 16 * 20);
    // 金 could also be 금; a character's record is named by its reading-index place.
    ASSERT_EQ(words[3].others.size(), 1u);
    EXPECT_EQ(U8(words[3].others[0]), "금");
    EXPECT_GE(words[4].hanjaOrder, 0);
    EXPECT_EQ(words[3].wordAddress, -1);
}

TEST_F(TextReading, FormatsPutReadingsWithTheirWords) {
    const std::u16string text = u"男女의 <行列>\n金九";
    const std::vector<ReadWord> words = reader_->Read(text);
    EXPECT_EQ(U8(AsHangul(text, words)), "남녀의 <행렬>\n김구");
    EXPECT_EQ(U8(AsHangulWithHanja(text, words)), "남녀(男女)의 <행렬(行列)>\n김(金)구(九)");
    EXPECT_EQ(U8(AsHanjaWithHangul(text, words)), "男女(남녀)의 <行列(행렬)>\n金(김)九(구)");
    const std::string page = U8(AsRubyPage(text, words));
    EXPECT_NE(
        page.find("<ruby>男女<rt>남녀</rt></ruby>의 &lt;<ruby>行列<rt>행렬</rt></ruby>&gt;<br>"),
        std::string::npos)
        << page;
    EXPECT_NE(page.find("<ruby class=\"guess\">金<rt>김</rt></ruby>"), std::string::npos) << page;
}

}  // namespace
}  // namespace soldaon
