// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// The commands of soldaon-dict that find any hanja and keep flash cards: find, hanja,
// words-with, import and export-favourites. Each works on the dictionaries in dir, prints
// UTF-8 lines on standard output (fields separated by tabs, line breaks in a text written
// "\n") and its messages on standard error, and returns the tool's exit status (0 found or
// done, 1 nothing found, 2 bad input or a file error).
namespace soldaon::dict {

// find TEXT: the search of the main window. "한자<TAB>HANJA<TAB>READING<TAB>GLOSS<TAB>MATCHED"
// or "단어<TAB>WORD<TAB>FORM<TAB>BY-CHARACTER<TAB>EXPLANATION" per hit, best first.
int RunFind(const std::u16string& dir, const std::vector<std::string>& args);
// hanja CHAR: the character card as text, one "LABEL<TAB>VALUE..." line per item.
int RunHanja(const std::u16string& dir, const std::vector<std::string>& args);
// words-with CHAR [COUNT]: "WORD<TAB>FORM" of the words using the character, most useful first
// (all, or the first COUNT).
int RunWordsWith(const std::u16string& dir, const std::vector<std::string>& args);
// import FILE: adds the word cards of a flash-card file to the word dictionary.
int RunImport(const std::u16string& dir, const std::vector<std::string>& args);
// export-favourites [FILE]: the user's favourites as flash cards (to FILE, or standard output).
int RunExportFavourites(const std::u16string& dir, const std::vector<std::string>& args);

// export-words REFERENCE [FILE]: the user's own words as flash cards: the entries that the
// word dictionary in the folder REFERENCE (the shipped one) lacks.
int RunExportWords(const std::u16string& dir, const std::vector<std::string>& args);

}  // namespace soldaon::dict
