// SPDX-License-Identifier: MIT
#pragma once

#include <ostream>
#include <string>
#include <vector>

// The command `ocr [--read | --tsv] [--models FOLDER] IMAGE` of soldaon-dict: reads the text
// of a picture file and writes it line by line, hanja in the forms of the Korean set. With
// --read it writes the Hangul reading of that text instead, as `read --format hangul` does,
// with the dictionaries of dir; with --tsv one line per glyph: line, left, top, width,
// height, the character, "hanja" or "other", and its alternatives. Returns 0 when the picture was read (even when
// it holds no text), 2 on bad usage, a picture it cannot read or models it cannot load.
namespace soldaon::dict {

int RunOcrCommand(const std::u16string& dir, const std::vector<std::string>& args,
                  std::ostream& out, std::ostream& err);

}  // namespace soldaon::dict
