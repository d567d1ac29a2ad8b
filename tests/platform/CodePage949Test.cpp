#include "platform/CodePage949.h"

#include <gtest/gtest.h>

namespace soldaon {
namespace {

TEST(CodePage949Test, KnownCodes) {
    struct Case {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"\xB0\xA1", u"가"},
        {"\xB0\xA1\xB3\xAA", u"가나"},
        {"\xB0\xA1" "10", u"가10"},
        {"\xCA\xA1", u"伽"},       // first hanja of the code page
        {"\xFD\xFE", u"詰"},       // last hanja of the code page
        {"\xD2\xAB", u"\uF92C"},   // a compatibility ideograph, as the code page decodes it
        {"abc", u"abc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp949::Decode(c.bytes), c.text);
        EXPECT_EQ(cp949::Encode(c.text), c.bytes);
        EXPECT_TRUE(cp949::CanEncode(c.text));
        EXPECT_EQ(cp949::EncodedLength(c.text), c.bytes.size());
    }
}

TEST(CodePage949Test, InvalidBytesDecodeOneByOne) {
    EXPECT_EQ(cp949::Decode(std::string("\x80" "a")), u"\uFFFD" u"a");
    EXPECT_EQ(cp949::Decode(std::string("\xB0")), u"\uFFFD");          // lead at the end
    EXPECT_EQ(cp949::Decode(std::string("\xB0\x20")), u"\uFFFD ");     // lead without trail
    EXPECT_EQ(cp949::Decode(std::string("\xFF\xB0\xA1")), u"\uFFFD가");
    const uint8_t bytes[] = {0xB0, 0xA1, 0xB3};
    EXPECT_EQ(cp949::Decode(bytes, 3), u"가\uFFFD");  // never reads past the count
}

TEST(CodePage949Test, StopsAtZeroAndReplacesUnmappable) {
    EXPECT_EQ(cp949::Decode(std::string("\xB0\xA1\0\xB3\xAA", 5)), u"가");
    EXPECT_EQ(cp949::Encode(u"가\u00E9나"), "\xB0\xA1?\xB3\xAA");
    EXPECT_FALSE(cp949::CanEncode(u"가\u00E9"));
    EXPECT_FALSE(cp949::CanEncode(u"\U0001F600"));
}

}  // namespace
}  // namespace soldaon
