// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "tools/builder/CodePageText.h"
#include "tools/builder/MeaningComposer.h"

namespace soldaon::builder {
namespace {

TEST(CodePageTextTest, EncodableMeansEveryCharacterHasACode) {
    EXPECT_TRUE(IsEncodable(U"집 가 / house"));
    EXPECT_TRUE(IsEncodable(U"\uF914"));           // a compatibility ideograph of the code page
    EXPECT_FALSE(IsEncodable(U"cloisonn\u00E9"));  // é has no code
    EXPECT_FALSE(IsEncodable(U"\U00020000"));      // beyond the BMP
    EXPECT_FALSE(IsEncodable(std::u32string(1, U'\0')));
}

TEST(CodePageTextTest, FitCutsBetweenCharactersAndBacksUpToASpace) {
    struct Case {
        std::u32string text;
        size_t max;
        std::u32string fitted;
    } cases[] = {
        {U"가나다", 6, U"가나다"},  // fits exactly
        {U"가나다", 5, U"가나"},    // never half a two-byte character
        {U"가나다", 1, U""},
        {U"abc 가나다라", 9, U"abc 가나"},  // no space in the last third: cut in the word
        {U"house, home, residence", 17, U"house, home"},  // back to the space, drop the comma
        {U"ab cd", 4, U"ab"},
    };
    for (const Case& c : cases) {
        std::u32string fitted = FitToBytes(c.text, c.max);
        EXPECT_EQ(fitted, c.fitted) << EncodedSize(c.text) << " into " << c.max;
        EXPECT_LE(EncodedSize(fitted), c.max);
    }
}

TEST(MeaningEncodeTest, OneAtAndAtMost255Bytes) {
    struct Case {
        Meaning meaning;
        std::string bytes;
    } cases[] = {
        {{U"집", U"집 가"}, "\xC1\xFD@\xC1\xFD \xB0\xA1"},
        {{U"", U"x"}, "@x"},  // an empty gloss keeps its "@"
        {{U"y", U""}, "y@"},
    };
    for (const Case& c : cases) EXPECT_EQ(MeaningComposer::Encode(c.meaning), c.bytes);

    Meaning longOne{U"길", std::u32string(300, U'가')};
    std::string bytes = MeaningComposer::Encode(longOne);
    EXPECT_EQ(bytes.size(), 255u);  // 2 + 1 + 126 syllables; a 127th would pass 255
    EXPECT_EQ(bytes.find('@'), 2u);

    Meaning hugeGloss{std::u32string(200, U'가'), U"풀이"};
    bytes = MeaningComposer::Encode(hugeGloss);
    EXPECT_LE(bytes.size(), MeaningComposer::kMaxBytes);
    EXPECT_EQ(bytes.back(), '@');
}

TEST(MeaningEncodeTest, InitialSoundVariants) {
    using V = std::vector<char32_t>;
    EXPECT_EQ(MeaningComposer::InitialSoundVariants(U'려'), (V{U'녀', U'여'}));
    EXPECT_EQ(MeaningComposer::InitialSoundVariants(U'낭'), (V{U'랑', U'앙'}));
    EXPECT_EQ(MeaningComposer::InitialSoundVariants(U'가'), V{});
}

}  // namespace
}  // namespace soldaon::builder
