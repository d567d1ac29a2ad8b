// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace soldaon {

// The bytes of one dictionary file as the checker sees them. present is false for a file
// that is missing or cannot be read in full. The checker never keeps the pointer.
struct FileImage {
    bool present = false;
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// Checks the files of the two dictionaries and Readme.txt, and reports one line per fault.
//
// The checks work on file images, so that the same code runs on a folder (CheckFolder reads
// each file once, read-only, through the file layer) and on bytes a test or a fuzzer makes.
// Nothing is ever written. Every walk over file contents is bounded: chains are followed with
// one mark per slot or block, so the whole check is linear in the sizes of the files, and
// each kind of fault is reported for at most a few places per file, followed by a line that
// counts the rest.
//
// Checked: each table's length and free chain (no loop, every link a slot or the end marker,
// record count = slots - free slots); each index's length and entry count against its table,
// its order under CompareWideText, and that its entries point one each at the live records
// and hold their keys; each memo file's length, free chain and the chain of every live
// record's text (on block boundaries, inside the file, no loop, no block in two chains or in
// a chain and the free chain); every text with its "@" and within its size; the hanja
// record's fields; the word record's word and hanja form; Readme.txt's byte-order mark.
class DictionaryChecker {
  public:
    using FaultSink = std::function<void(const std::string& line)>;

    // Lines go to sink as "FILE: description" (UTF-8, no line break).
    explicit DictionaryChecker(FaultSink sink);

    // Checks every file of the folder installDir (the text the file names are appended to).
    // Returns the number of faults found. loaded, when given, runs once every file has been
    // read and before any check, so that a caller can let go of what it held for the reading.
    int CheckFolder(const std::u16string& installDir, const std::function<void()>& loaded = {});

    // The checks of one dictionary or file. index[k] is HanjaDic{k+1}.idx.
    void CheckHanja(const FileImage& table, const FileImage& memo, const FileImage index[3]);
    void CheckWords(const FileImage& table, const FileImage& index, const FileImage& memo);
    void CheckReadme(const FileImage& readme);

    int FaultCount() const { return faults_; }

    // At most this many lines per fault kind and file; the rest are counted in one line that
    // names the kind by its tag ("FILE: 같은 종류의 오류(order)가 N곳 더 있습니다").
    static constexpr int kLinesPerKind = 10;

    // Files larger than this are reported and not examined further (a dictionary file is a
    // few megabytes; addresses in the files are 32-bit).
    static constexpr size_t kMaxFileBytes = size_t{256} << 20;

  private:
    friend class DictionaryCheck;
    void Report(const std::string& file, const char* kind, const std::string& text);
    // Writes the count of the lines left out, per file and kind, and starts afresh.
    void Summarise();

    FaultSink sink_;
    int faults_ = 0;
    std::map<std::string, int> perKind_;
};

}  // namespace soldaon
