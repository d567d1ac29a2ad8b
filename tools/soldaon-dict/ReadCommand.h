// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// soldaon-dict read [--format hangul|paren|ruby|tsv] [FILE|-]: the Hangul reading of every
// hanja word of a UTF-8 text (core/reading/TextReading.h), from FILE or standard input.
// - hangul: the text with each hanja word replaced by its reading;
// - paren: 한글(漢字);
// - ruby: a web page with each reading above its word;
// - tsv: one line per hanja word: line, column (in characters, from 1), form, reading, how it
//   was decided (단어, 글자, 규칙) and the other readings separated by commas.
// Exit status as the tool's other commands: 0 read, 1 no hanja in the text, 2 bad usage, a
// text that is not UTF-8 (the message names its first bad line) or a file error.
namespace soldaon::dict {

int RunRead(const std::u16string& dir, const std::vector<std::string>& args);

}  // namespace soldaon::dict
