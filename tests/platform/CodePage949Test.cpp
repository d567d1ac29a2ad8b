// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <iconv.h>

#include <vector>

#include "platform/CodePage949.h"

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

// The pair a converter gives two bytes, as the build asks for it: one UTF-16 unit, or 0.
char16_t IconvPair(iconv_t cd, int lead, int trail) {
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    char out[8] = {};
    char* inp = in;
    char* outp = out;
    size_t inLeft = sizeof in;
    size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1) || inLeft != 0 ||
        sizeof out - outLeft != 2) {
        return 0;
    }
    char16_t c =
        static_cast<char16_t>(static_cast<uint8_t>(out[0]) | (static_cast<uint8_t>(out[1]) << 8));
    return c == 0xFFFD ? 0 : c;
}

// The table the build made agrees with the converter of the machine the tests run on, for
// every pair, and every character encodes to the first pair that decodes to it.
TEST(CodePage949Test, BuiltTableIsTheSystemConverters) {
    iconv_t cd = iconv_open("UTF-16LE", "CP949");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    const char16_t* pairs = cp949::PairTable();
    std::vector<bool> encoded(65536, false);
    int codes = 0;
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        for (int trail = 0; trail <= 0xFF; ++trail) {
            const bool inRange = lead >= 0x81 && lead <= 0xFE && trail >= 0x41 && trail <= 0xFE;
            const char16_t expected = inRange ? IconvPair(cd, lead, trail) : 0;
            ASSERT_EQ(pairs[(lead - 0x80) * 256 + trail], expected) << lead << " " << trail;
            if (expected == 0) continue;
            ++codes;
            if (!encoded[expected]) {
                encoded[expected] = true;
                EXPECT_EQ(cp949::EncodeChar(expected), (lead << 8) | trail);
            }
        }
    }
    iconv_close(cd);
    EXPECT_EQ(codes, 17048);  // KS X 1001's two-byte codes and the extension's Hangul
}

}  // namespace
}  // namespace soldaon
