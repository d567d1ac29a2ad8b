// SPDX-License-Identifier: MIT
// How well the reader reads mixed-script text: a held-out set of sentences of several genres
// (tests/data/reading-sentences.tsv, with the readings an editor gives them) read on the
// shipped dictionaries, built once for the suite from the installed sources. Each hanja word
// the reader finds is right when its reading is the editor's for those characters.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/reading/TextReading.h"
#include "platform/Utf8.h"
#include "tests/support/TempDir.h"
#include "tools/builder/DictionaryBuild.h"

namespace soldaon {
namespace {

struct Sentence {
    std::string genre;
    std::u16string text;
    std::u16string hangul;
};

std::vector<Sentence> ReadSentences(const std::string& path) {
    std::vector<Sentence> out;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t a = line.find('\t');
        const size_t b = line.find('\t', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        out.push_back({line.substr(0, a), Utf8ToUtf16(line.substr(a + 1, b - a - 1)),
                       Utf8ToUtf16(line.substr(b + 1))});
    }
    return out;
}

TEST(ReadingAccuracy, HeldOutSentencesAreReadAsAnEditorReadsThem) {
    const std::vector<Sentence> sentences =
        ReadSentences(SOLDAON_SOURCE_DIR "/tests/data/reading-sentences.tsv");
    ASSERT_GE(sentences.size(), 200u);
    test::TempDir folder;
    ASSERT_TRUE(folder.ok());
    builder::BuildReport report;
    ASSERT_EQ(builder::BuildDictionaries(folder.path(), {}, &report), 0);
    TextReader reader;
    ASSERT_EQ(reader.Load(folder.dir()), TextReader::Status::kOk);

    size_t words = 0;
    size_t wordsRight = 0;
    size_t sentencesRight = 0;
    for (const Sentence& s : sentences) {
        // One syllable for each hanja: the Hangul lines up with the text.
        ASSERT_EQ(s.text.size(), s.hangul.size()) << Utf16ToUtf8(s.text);
        bool right = true;
        for (const ReadWord& w : reader.Read(s.text)) {
            ++words;
            const std::u16string expected = s.hangul.substr(w.start, w.length);
            if (w.reading == expected) {
                ++wordsRight;
            } else {
                right = false;
                std::printf("%s\t%s\t%s, not %s\n", s.genre.c_str(), Utf16ToUtf8(s.text).c_str(),
                            Utf16ToUtf8(w.form + u" " + w.reading).c_str(),
                            Utf16ToUtf8(expected).c_str());
            }
        }
        if (right) ++sentencesRight;
    }
    const double wordRate = static_cast<double>(wordsRight) / static_cast<double>(words);
    const double sentenceRate =
        static_cast<double>(sentencesRight) / static_cast<double>(sentences.size());
    std::printf("words %zu of %zu (%.1f%%), sentences %zu of %zu (%.1f%%)\n", wordsRight, words,
                100 * wordRate, sentencesRight, sentences.size(), 100 * sentenceRate);
    EXPECT_GE(wordRate, 0.97);
    EXPECT_GE(sentenceRate, 0.85);
}

}  // namespace
}  // namespace soldaon
