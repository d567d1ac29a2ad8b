// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_set>

// How often each word reading of libhangul's table occurs in modern Korean text: the Korean
// documentation of Debian packages (the help of LibreOffice and GIMP, the Debian FAQ), counted
// once by soldaon-dict word-counts into data/word-counts.tsv and compiled in, so that the
// dictionary build stays offline.
//
// Counting: the text of every .html, .xhp and .txt file under a folder, tags taken out, is
// cut into runs of Hangul syllables; each run counts for the longest reading of the table
// (2 to 7 syllables) it starts with, so that 학교에서 counts 학교. A reading says nothing of
// which hanja form was meant: the build gives a count to a reading's forms by the table's
// candidate order.
namespace soldaon::builder {

class HanjaTableFile;

class ReadingCounts {
  public:
    // Lines "reading<TAB>count" after "#" comment lines. False with *error set on a
    // malformed line.
    bool Parse(std::string_view text, std::string* error);
    static const ReadingCounts& Builtin();

    int Count(const std::u32string& reading) const;
    size_t size() const { return counts_.size(); }

    // Counts the files under folder (see above) for the readings of table. False with *error
    // set when the folder holds no such file.
    bool CountFolder(const std::string& folder, const HanjaTableFile& table, std::string* error);
    // Adds the runs of one text.
    void CountText(std::string_view text, const std::unordered_set<std::u32string>& readings);

    // The lines of data/word-counts.tsv, after head.
    std::string Format(std::string_view head) const;

  private:
    std::map<std::u32string, int> counts_;
};

}  // namespace soldaon::builder
