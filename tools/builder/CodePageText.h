// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Code page 949 measures for the texts the build writes. Every conversion goes through the
// system's own (platform/CodePage949), so that what the build checks is what the program
// later reads.
namespace soldaon::builder {

// True when every character of text has a code in code page 949.
bool IsEncodable(std::u32string_view text);

// Bytes text takes in code page 949 (each character must be encodable).
size_t EncodedSize(std::u32string_view text);

// The code page 949 bytes of text (each character must be encodable).
std::string EncodeCp949(std::u32string_view text);

// The longest start of text that fits maxBytes in code page 949, cut between characters.
// When the text had to be cut and a space lies in the last third of the kept part, the cut
// moves back to that space, so that no word is left half; trailing spaces and the
// separators ",", ";", "/" are then dropped.
std::u32string FitToBytes(std::u32string_view text, size_t maxBytes);

}  // namespace soldaon::builder
