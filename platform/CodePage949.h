// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Conversion between UTF-16 and code page 949, the device's ANSI code page.
//
// The decode table is made once, by the build, from iconv's CP949 converter
// (platform/CodePage949TableMaker.cpp); the encode table is derived from it on first use.
// A conversion is a table walk and never allocates beyond its result string.
//
// Decoding rules: bytes 0x00-0x7F are themselves; a lead byte 0x81-0xFE followed by a trail
// byte that forms a code of the code page gives that character. Any other byte (0x80, 0xFF,
// a lead byte whose pair is not a code, or a lead byte at the end of the input) decodes on its
// own to U+FFFD, so that every byte string has one defined decoding and nothing is read past
// the end that the caller gives.
// Encoding rules: a character outside the code page becomes "?" (0x3F), as the device's own
// conversion does with its default character.
namespace soldaon::cp949 {

inline constexpr char16_t kReplacement = 0xFFFD;

// Decodes the character at p (p < end) and advances p past it (one or two bytes).
char16_t DecodeNext(const uint8_t*& p, const uint8_t* end);

// The pair table behind DecodeNext, for loops that decode many characters (the comparator of
// every index): entry (lead - 0x80) * 256 + trail is the character of that pair, 0 when the
// pair is no code (so the rows of 0x80 and 0xFF, and every trail below 0x41, hold 0). Static
// data, valid for the whole program.
const char16_t* PairTable();

// DecodeNext with the pair table in hand: the same result, without a call per character.
inline char16_t DecodeNextIn(const char16_t* pairs, const uint8_t*& p, const uint8_t* end) {
    uint8_t b = *p++;
    if (b < 0x80) return b;
    if (p == end) return kReplacement;
    char16_t c = pairs[(b - 0x80) * 256 + *p];  // 0 for the leads 0x80 and 0xFF
    if (c == 0) return kReplacement;
    ++p;
    return c;
}

// Decodes bytes up to the first zero byte or count bytes, whichever comes first.
std::u16string Decode(const uint8_t* bytes, size_t count);
// The same decoding appended to out, for a caller that joins several texts into one.
void DecodeAppend(const uint8_t* bytes, size_t count, std::u16string& out);
std::u16string Decode(std::string_view bytes);

// The two bytes of c in code page 949 (lead byte in the high byte), or a single byte value
// below 0x80, or 0 when c is not in the code page (and is not U+0000).
uint16_t EncodeChar(char16_t c);

// Encodes text; characters outside the code page become "?". A zero code unit ends the text.
std::string Encode(std::u16string_view text);

// True when every code unit of text is in the code page.
bool CanEncode(std::u16string_view text);

// Number of bytes Encode(text) gives.
size_t EncodedLength(std::u16string_view text);

}  // namespace soldaon::cp949
