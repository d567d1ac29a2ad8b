// SPDX-License-Identifier: MIT
// How a word's spelling relates to its hanja: compatibility ideographs as second codes of
// unified ones, the initial-sound rule, and the check that a form reads its word.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/hanja/UnifiedIdeograph.h"
#include "core/words/FormReadings.h"
#include "core/words/InitialSoundRule.h"
#include "tests/support/DictionaryFixture.h"

namespace soldaon {
namespace {

TEST(UnifiedIdeographTest, EveryCompatibilityIdeographMapsAsUnicodeDecomposesIt) {
    std::ifstream data("/usr/share/unicode/UnicodeData.txt");
    ASSERT_TRUE(data) << "Debian's unicode-data is needed";
    int checked = 0;
    std::string line;
    while (std::getline(data, line)) {
        std::istringstream fields(line);
        std::string code, name, category, combining, bidi, decomposition;
        std::getline(fields, code, ';');
        std::getline(fields, name, ';');
        std::getline(fields, category, ';');
        std::getline(fields, combining, ';');
        std::getline(fields, bidi, ';');
        std::getline(fields, decomposition, ';');
        const unsigned long c = std::stoul(code, nullptr, 16);
        if (c < 0xF900 || c > 0xFAFF) continue;
        // Compatibility ideographs without a decomposition (U+FA0E …) are unified themselves;
        // those that decompose outside the basic plane are no code of code page 949.
        const unsigned long expected =
            decomposition.empty() ? c : std::stoul(decomposition, nullptr, 16);
        if (expected > 0xFFFF) continue;
        EXPECT_EQ(UnifiedIdeograph(static_cast<char16_t>(c)), expected) << code;
        ++checked;
    }
    EXPECT_GT(checked, 450);
    // Everything else passes unchanged.
    EXPECT_EQ(UnifiedIdeographs(u"樂\uF914\uF95C\uF9BF가a"), u"樂樂樂樂가a");
}

TEST(InitialSoundRuleTest, RAndNBeforeIAndYVowelsFallSilentAndROtherwiseBecomesN) {
    const struct {
        char16_t reading;
        char16_t written;
    } cases[] = {
        {u'리', u'이'}, {u'력', u'역'}, {u'룡', u'용'}, {u'류', u'유'}, {u'례', u'예'},
        {u'녀', u'여'}, {u'니', u'이'}, {u'락', u'낙'}, {u'로', u'노'}, {u'래', u'내'},
        {u'나', u'나'}, {u'노', u'노'}, {u'가', u'가'}, {u'이', u'이'}, {u'a', u'a'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithInitialSoundRule(c.reading), c.written) << int(c.reading);
    }
    EXPECT_EQ(ReadingsWrittenAs(u'이'), u"이리니");
    EXPECT_EQ(ReadingsWrittenAs(u'노'), u"노로");
    EXPECT_EQ(ReadingsWrittenAs(u'낙'), u"낙락");
    EXPECT_EQ(ReadingsWrittenAs(u'가'), u"가");
}

class FormReadingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        auto hanja = [](const char16_t* reading, const char16_t* character) {
            return test::HanjaRecord{reading, character, u"1", u"1", u"2", u"뜻@"};
        };
        // 樂 has three codes here: 락 (unified) and 낙, 악 (compatibility ideographs).
        ASSERT_NO_FATAL_FAILURE(test::WriteHanjaDictionary(
            folder_.path(), {hanja(u"국", u"國"), hanja(u"낙", u"\uF914"), hanja(u"락", u"樂"),
                             hanja(u"론", u"論"), hanja(u"리", u"理"), hanja(u"악", u"\uF95C"),
                             hanja(u"어", u"語"), hanja(u"원", u"園"), hanja(u"한", u"韓")}));
    }
    test::TempDir folder_;
};

TEST_F(FormReadingsTest, EachHanjaMustHaveACodeReadAsItsSyllableDirectlyOrByTheRule) {
    using Kind = FormReadingResult::Kind;
    const struct {
        const char16_t* word;
        const char16_t* form;
        Kind kind;
        size_t place;
    } cases[] = {
        {u"국어", u"國語", Kind::kReads, 0},
        {u"낙원", u"\uF914園", Kind::kReads, 0},  // the code read 낙
        {u"낙원", u"樂園", Kind::kReads, 0},      // the unified form of the same character
        {u"악원", u"樂園", Kind::kReads, 0},
        {u"이론", u"理論", Kind::kReads, 0},  // 리 at the start of a word
        {u"리론", u"理論", Kind::kReads, 0},
        {u"한국", u"國語", Kind::kMismatch, 0},  // a word changed after its conversion
        {u"국한", u"國語", Kind::kMismatch, 1},
        {u"나원", u"樂園", Kind::kMismatch, 0},  // 락 → 낙, never 나
        {u"국어", u"國", Kind::kMismatch, 1},
    };
    for (const auto& c : cases) {
        const FormReadingResult r = CheckFormReadings(folder_.dir(), c.word, c.form);
        EXPECT_EQ(r.kind, c.kind) << test::Cp949(c.word);
        if (c.kind == Kind::kMismatch) {
            EXPECT_EQ(r.place, c.place) << test::Cp949(c.word);
        }
    }
}

}  // namespace
}  // namespace soldaon
