#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Conversion between UTF-16 and code page 949, the device's ANSI code page.
//
// The tables are made once, from iconv's CP949 converter, on first use; after that a
// conversion is a table walk and never allocates beyond its result string.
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

// Decodes bytes up to the first zero byte or count bytes, whichever comes first.
std::u16string Decode(const uint8_t* bytes, size_t count);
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
