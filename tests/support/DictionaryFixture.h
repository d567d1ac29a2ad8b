// SPDX-License-Identifier: MIT
#pragma once

// Small dictionaries for the tests of the stores and the tool, written through the engine
// itself: empty files are made, records and texts added with AddRec and AddText, and the
// indexes built by attaching them (a count that differs from the table's rebuilds them).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "core/hanja/HanjaSchema.h"
#include "core/words/WordSchema.h"
#include "index/Compare.h"
#include "platform/ByteOrder.h"
#include "platform/CodePage949.h"
#include "store/DbTable.h"
#include "store/MemoFile.h"
#include "tests/support/TempDir.h"

namespace soldaon::test {

inline std::string Cp949(const std::u16string& text) {
    return cp949::Encode(text);
}

// One hanja record: texts as the fields hold them, and the whole meaning text.
struct HanjaRecord {
    std::u16string reading;
    std::u16string hanja;
    std::u16string radical;
    std::u16string remaining;
    std::u16string total;
    std::u16string meaning;  // gloss "@" explanation
};

// Writes HanjaDic.dat and HanjaDic.mem with the records in order, and the three indexes.
inline void WriteHanjaDictionary(const std::string& dir, const std::vector<HanjaRecord>& records) {
    for (const char* name :
         {"/HanjaDic.dat", "/HanjaDic.mem", "/HanjaDic1.idx", "/HanjaDic2.idx", "/HanjaDic3.idx"}) {
        WriteBytes(dir + name, {});
    }
    DbTable table(dir + "/HanjaDic.dat", HanjaSchema::kFieldCount);
    ASSERT_TRUE(HanjaSchema::kRecord.DeclareIn(table));
    DbField* fields[5];
    for (int i = 0; i < 5; ++i) fields[i] = table.Field(i);
    DbField* meaning = table.Field(HanjaSchema::kMeaning);
    ASSERT_EQ(table.Open(), 0);
    MemoFile memo(dir + "/HanjaDic.mem");
    memo.SetBlockSize(HanjaSchema::kMemoBlockSize);
    ASSERT_EQ(memo.Open(MemoFile::kTextMode), 0);
    for (const HanjaRecord& r : records) {
        table.ClearRec();
        const std::u16string* texts[5] = {&r.reading, &r.hanja, &r.radical, &r.remaining, &r.total};
        for (int i = 0; i < 5; ++i) fields[i]->SetText(Cp949(*texts[i]));
        const int32_t at = memo.AddText(Cp949(r.meaning));
        ASSERT_GE(at, 4);
        meaning->SetInt32(at);
        ASSERT_GE(table.AddRec(), 8);
    }
    const char* names[3] = {"/HanjaDic1.idx", "/HanjaDic2.idx", "/HanjaDic3.idx"};
    for (int k = 0; k < HanjaSchema::kIndexCount; ++k) {
        DbField* key = fields[HanjaSchema::kIndexFields[k]];
        ASSERT_EQ(
            table.AttachIndex(dir + names[k], 0, key->Length(), key->Value(), CompareWideText), 0);
    }
}

// One word entry: the word and its whole memo text (form "@" explanation).
struct WordRecord {
    std::u16string word;
    std::u16string text;
};

inline void WriteWordDictionary(const std::string& dir, const std::vector<WordRecord>& records) {
    WriteBytes(dir + "/WordDic.dat", {});
    WriteBytes(dir + "/WordDic.mem", {});
    WriteBytes(dir + "/WordDic.idx", {});
    DbTable table(dir + "/WordDic.dat", WordSchema::kFieldCount);
    ASSERT_TRUE(WordSchema::kRecord.DeclareIn(table));
    DbField* word = table.Field(WordSchema::kWord);
    DbField* text = table.Field(WordSchema::kText);
    ASSERT_EQ(table.Open(), 0);
    MemoFile memo(dir + "/WordDic.mem");
    memo.SetBlockSize(WordSchema::kMemoBlockSize);
    ASSERT_EQ(memo.Open(MemoFile::kTextMode), 0);
    for (const WordRecord& r : records) {
        table.ClearRec();
        word->SetText(Cp949(r.word));
        const int32_t at = memo.AddText(Cp949(r.text));
        ASSERT_GE(at, 4);
        text->SetInt32(at);
        ASSERT_GE(table.AddRec(), 8);
    }
    ASSERT_EQ(table.AttachIndex(dir + "/WordDic.idx", 0, WordSchema::kKeyLength, word->Value(),
                                CompareWideText),
              0);
}

// Readme.txt as the About page reads it: UTF-16 little-endian with its byte-order mark.
inline void WriteReadme(const std::string& dir, const std::u16string& text) {
    Bytes bytes = {0xFF, 0xFE};
    for (char16_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    WriteBytes(dir + "/Readme.txt", bytes);
}

// The record addresses of an index file's entries, in order.
inline std::vector<int32_t> EntryAddresses(const std::string& path, int keyLength) {
    const Bytes bytes = ReadBytes(path);
    const size_t entry = static_cast<size_t>(keyLength) + 4;
    std::vector<int32_t> out;
    for (size_t at = 0; at + entry <= bytes.size(); at += entry) {
        out.push_back(LoadI32(bytes.data() + at + keyLength));
    }
    return out;
}

}  // namespace soldaon::test
