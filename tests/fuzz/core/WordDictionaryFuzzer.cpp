// SPDX-License-Identifier: MIT
// Fuzz target: the three files of the word dictionary made of arbitrary bytes, driven through
// the word dictionary store as the word pages and soldaon-dict drive it: opened for reading
// or for changing, words listed, looked up and read, entries added and deleted.
//
// Input: three little-endian 16-bit lengths, the bytes of WordDic.dat, WordDic.idx and
// WordDic.mem, then operations, one byte each followed by its arguments. Words and forms to
// add are made either of Hangul syllables and hanja the input picks (entries the pages would
// add) or of raw UTF-16 code units.
//
// Beyond "no crash, no hang, no leak, no access outside a buffer" it checks what the store
// promises: positions and counts that agree with each other; a deletion takes one entry away;
// and, when the checker of soldaon-dict check finds nothing
// wrong with the files as given, that opening leaves them byte for byte as they were, that
// every entry reads back, that an entry added is found at once, and that after adding only
// entries the pages would add the checker still finds nothing wrong.
#include <string>
#include <vector>

#include "../FuzzFolder.h"
#include "../FuzzInput.h"
#include "core/words/WordDictionary.h"
#include "platform/CodePage949.h"
#include "tools/soldaon-dict/DictionaryChecker.h"

namespace soldaon::fuzz {
namespace {

using Access = WordDictionary::Access;
using Texts = WordDictionary::Texts;

constexpr int kMaxOperations = 32;
const char* const kFiles[] = {"WordDic.dat", "WordDic.idx", "WordDic.mem"};

int CheckerFaults(const FuzzFolder& folder) {
    const std::string table = folder.Get(kFiles[0]);
    const std::string index = folder.Get(kFiles[1]);
    const std::string memo = folder.Get(kFiles[2]);
    auto image = [](const std::string& b) {
        return FileImage{true, reinterpret_cast<const uint8_t*>(b.data()), b.size()};
    };
    DictionaryChecker checker(nullptr);
    checker.CheckWords(image(table), image(index), image(memo));
    return checker.FaultCount();
}

std::string Snapshot(const FuzzFolder& folder) {
    return folder.Get(kFiles[0]) + '|' + folder.Get(kFiles[1]) + '|' + folder.Get(kFiles[2]);
}

std::u16string RawText(FuzzInput& in) {
    std::u16string text;
    for (int n = in.Byte() % 16; n > 0; --n) text.push_back(static_cast<char16_t>(in.U16()));
    return text;
}

// A word of 2 to 7 syllables and its form of one hanja per syllable, as the pages make them.
void PageEntry(FuzzInput& in, std::u16string& word, std::u16string& form) {
    static const char16_t kSyllables[] = u"가나다한자학교";
    static const char16_t kHanja[] = u"家羅多漢字學校";
    const int n = 2 + in.Byte() % 6;
    for (int i = 0; i < n; ++i) {
        const int k = in.Byte() % 7;
        word.push_back(kSyllables[k]);
        form.push_back(kHanja[k]);
    }
}

class Driver {
  public:
    Driver(const FuzzFolder& folder, bool sound)
        : sound_(sound),
          paths_(
              WordDictionaryPaths::In(std::u16string(folder.path().begin(), folder.path().end()))),
          words_(paths_, std::chrono::milliseconds(0)) {}

    bool pageEntriesOnly() const { return pageEntriesOnly_; }

    void Run(FuzzInput& in) {
        for (int n = 0; n < kMaxOperations && !in.empty(); ++n) {
            switch (in.Byte() % 9) {
                case 0:
                    Open(in);
                    break;
                case 1:
                    words_.Close();
                    break;
                case 2:
                    List(in);
                    break;
                case 3:
                    Find(RawText(in));
                    break;
                case 4:
                    Nearest(RawText(in));
                    break;
                case 5:
                    Read(in);
                    break;
                case 6:
                    Add(in, true);
                    break;
                case 7:
                    Add(in, false);
                    break;
                case 8:
                    Delete(in);
                    break;
            }
        }
        words_.Close();
    }

  private:
    void Open(FuzzInput& in) {
        const uint8_t how = in.Byte();
        words_.Open((how & 1) != 0 ? Access::kChange : Access::kRead,
                    (how & 2) != 0 ? Texts::kWith : Texts::kWithout);
    }
    int32_t Position(FuzzInput& in) {
        const int32_t count = words_.WordCount();
        return count > 0 ? in.U16() % count : static_cast<int16_t>(in.U16());
    }
    void List(FuzzInput& in) {
        const int32_t count = words_.WordCount();
        FUZZ_CHECK(count >= 0);
        int32_t p = Position(in);
        for (int i = 0; i < 8 && p >= 0 && p < count; ++i, ++p) {
            // An entry of a damaged index may hold an address that is no record's.
            std::u16string word;
            const WordStatus status = words_.WordAt(p, word);
            FUZZ_CHECK(status == WordStatus::kOk || status == WordStatus::kBadPosition);
            FUZZ_CHECK(word.size() <= WordDictionary::kWordFieldBytes);
        }
    }
    void Find(const std::u16string& word) {
        int32_t first = -2, last = -2;
        (void)words_.FindWord(word, first, last);
        if (first < 0) {
            FUZZ_CHECK(first == -1 && last == -1);
            return;
        }
        FUZZ_CHECK(first <= last && last < words_.WordCount());
    }
    void Nearest(const std::u16string& text) {
        const int32_t p = words_.NearestPosition(text);
        FUZZ_CHECK(p >= -1 && p <= words_.WordCount());
    }
    void Read(FuzzInput& in) {
        WordEntry entry;
        WordStatus status = words_.EntryAt(Position(in), entry);
        FUZZ_CHECK(status == WordStatus::kOk || status == WordStatus::kBadText ||
                   status == WordStatus::kBadPosition || status == WordStatus::kNotOpen);
    }
    void Add(FuzzInput& in, bool asPage) {
        std::u16string word, form;
        if (asPage) {
            PageEntry(in, word, form);
        } else {
            word = RawText(in);
            form = RawText(in);
            pageEntriesOnly_ = false;
        }
        std::u16string explanation = RawText(in);
        explanation.append(in.Byte() * 2u, u'설');
        const int32_t before = words_.WordCount();
        int32_t address = 0;
        const WordStatus status = words_.AddEntry(word, form, explanation, &address);
        if (status != WordStatus::kOk) {
            if (status == WordStatus::kBadWord || status == WordStatus::kTextTooLong) {
                FUZZ_CHECK(words_.WordCount() == before);
            }
            return;
        }
        FUZZ_CHECK(address >= 8 && words_.WordCount() == before + 1);
        // An index out of order (the files given are not checked) can miss any word; a sound
        // one finds the word just added.
        int32_t first = -1, last = -1;
        (void)words_.FindWord(word, first, last);
        if (sound_) FUZZ_CHECK(first >= 0 && first <= last);
    }
    void Delete(FuzzInput& in) {
        const int32_t before = words_.WordCount();
        if (words_.DeleteEntry(Position(in)) == WordStatus::kOk) {
            FUZZ_CHECK(words_.WordCount() == before - 1);
        }
    }

    const bool sound_;  // the files as given pass the checker
    WordDictionaryPaths paths_;
    WordDictionary words_;
    bool pageEntriesOnly_ = true;
};

}  // namespace
}  // namespace soldaon::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace soldaon;
    using namespace soldaon::fuzz;
    FuzzInput in(data, size);
    size_t lengths[3];
    for (size_t& n : lengths) n = in.U16();
    const FuzzFolder& folder = FuzzFolder::Fresh();
    for (int i = 0; i < 3; ++i) folder.Put(kFiles[i], in.Bytes(lengths[i]));

    // A dictionary the checker passes is opened without a single change, and reads back whole.
    const bool sound = CheckerFaults(folder) == 0;
    if (sound) {
        const std::string before = Snapshot(folder);
        WordDictionary words(
            WordDictionaryPaths::In(std::u16string(folder.path().begin(), folder.path().end())));
        FUZZ_CHECK(words.Open(WordDictionary::Access::kRead, WordDictionary::Texts::kWith) ==
                   WordStatus::kOk);
        for (int32_t p = 0; p < words.WordCount(); ++p) {
            WordEntry entry;
            FUZZ_CHECK(words.EntryAt(p, entry) == WordStatus::kOk);
        }
        words.Close();
        FUZZ_CHECK(Snapshot(folder) == before);
    }

    Driver driver(folder, sound);
    driver.Run(in);
    if (sound && driver.pageEntriesOnly()) FUZZ_CHECK(CheckerFaults(folder) == 0);
    return 0;
}
