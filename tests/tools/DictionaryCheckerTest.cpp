// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/hanja/HanjaSchema.h"
#include "platform/ByteOrder.h"
#include "tests/support/DictionaryFixture.h"
#include "tools/soldaon-dict/DictionaryChecker.h"

namespace soldaon {
namespace {

using test::Bytes;

// Builds a small sound hanja dictionary on disk, reads its files into memory and damages the
// bytes, to see which report lines the checker gives. The fixture writes and loads the files
// before each of its tests. A test then changes a copy and runs Check(), which passes views of the
// bytes to DictionaryChecker and gathers its lines. One test feeds pseudo-random bytes instead,
// and the Readme check runs without the fixture, since it needs only a few bytes.
constexpr int kHanjaRecord = HanjaSchema::kRecord.RecordSize();
using enum HanjaSchema::Field;

// The five files of a small hanja dictionary, as bytes to damage.
struct HanjaFiles {
    // index[k] holds the file numbered k + 1, so index[0] is HanjaDic1.idx and index[2] is
    // HanjaDic3.idx, the strokes index.
    Bytes table, memo, index[3];

    // Runs the checker over views of the current bytes, so damage has to be done before the call.
    // The checker hands over its lines through the callback, in the order it reports them.
    std::vector<std::string> Check() const {
        std::vector<std::string> lines;
        DictionaryChecker checker([&](const std::string& line) { lines.push_back(line); });
        const FileImage indexes[3] = {Image(index[0]), Image(index[1]), Image(index[2])};
        checker.CheckHanja(Image(table), Image(memo), indexes);
        // Holds in every test that calls Check(): a fault is counted exactly when a line is
        // reported. EXPECT is used because an ASSERT cannot return from a function that gives back
        // a value.
        EXPECT_EQ(checker.FaultCount() > 0, !lines.empty());
        return lines;
    }
    // The image points into b without copying, so b must outlive it and keep its size meanwhile.
    // The leading true marks the file as present, even when b is empty.
    static FileImage Image(const Bytes& b) { return {true, b.data(), b.size()}; }
    // n counts from 0, while the report names a record by its byte address: records 0, 1 and 2 are
    // at 8, 28 and 48. The pointer is lost when table is resized.
    uint8_t* Record(int n) { return table.data() + DbTable::kHeaderSize + n * kHanjaRecord; }
    uint8_t* Field(int n, HanjaSchema::Field field) {
        return Record(n) + HanjaSchema::kRecord.Offset(field);
    }
};

class DictionaryCheckerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        ASSERT_NO_FATAL_FAILURE(test::WriteHanjaDictionary(
            folder_.path(), {{u"가", u"家", u"40", u"7", u"10", u"집@집 가"},
                             {u"가", u"可", u"30", u"2", u"5", u"옳을@옳을 가, 허락할 가, 가히 가"},
                             {u"구", u"口", u"30", u"0", u"3", u"입@입 구"}}));
        sound_.table = test::ReadBytes(folder_.File("HanjaDic.dat"));
        sound_.memo = test::ReadBytes(folder_.File("HanjaDic.mem"));
        for (int k = 0; k < 3; ++k) {
            sound_.index[k] =
                test::ReadBytes(folder_.File("HanjaDic" + std::to_string(k + 1) + ".idx"));
        }
    }

    test::TempDir folder_;
    // The undamaged bytes. Tests copy them before changing anything, so one damage never adds to
    // another.
    HanjaFiles sound_;
};

bool HasLineStarting(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& line : lines) {
        // With position 0, rfind can match only at the very start, so this is a prefix test that
        // does not search the rest of the line.
        if (line.rfind(start, 0) == 0) return true;
    }
    return false;
}

TEST_F(DictionaryCheckerTest, SoundDictionaryHasNoFaults) {
    EXPECT_EQ(sound_.Check(), std::vector<std::string>{});
}

TEST_F(DictionaryCheckerTest, EachDamageIsReported) {
    struct Case {
        const char* name;
        std::function<void(HanjaFiles&)> damage;
        std::string line;  // the start of one line of the report
    };
    // The text damages copy the closing zero as well, so "ab" takes 3 bytes and ends the field
    // there. Addresses are chosen to miss: 9 is no slot, because slots start at 8, 28 and 48.
    const Case cases[] = {
        {"reading", [](HanjaFiles& f) { std::memcpy(f.Field(0, kReading), "ab", 3); },
         "HanjaDic.dat: 레코드 8의 독음이 한글 한 음절이 아닙니다"},
        {"hanja", [](HanjaFiles& f) { std::memcpy(f.Field(1, kHanja), "x", 2); },
         "HanjaDic.dat: 레코드 28의 한자가 한자 한 글자가 아닙니다"},
        {"radical", [](HanjaFiles& f) { std::memcpy(f.Field(2, kRadical), "234", 4); },
         "HanjaDic.dat: 레코드 48의 부수 번호가 0에서 233 사이가 아닙니다"},
        {"strokes", [](HanjaFiles& f) { std::memcpy(f.Field(2, kTotal), "3a", 3); },
         "HanjaDic.dat: 레코드 48의 획수가 십진수가 아닙니다"},
        {"count", [](HanjaFiles& f) { StoreI32(f.table.data() + DbTable::kCountOffset, 2); },
         "HanjaDic.dat: 레코드 수(2)가 슬롯 수에서 빈 슬롯 수를 뺀 값(3 - 0 = 3)과 다릅니다"},
        {"free head", [](HanjaFiles& f) { StoreI32(f.table.data(), 9); },
         "HanjaDic.dat: 빈 슬롯 목록의 머리(9)가 슬롯이 아닙니다"},
        {"entry at a free slot",
         [](HanjaFiles& f) {
             // Record 48 freed (head 48, its link the end) while the indexes still name it.
             StoreI32(f.table.data(), 48);
             // The count must drop along with the freed slot (3 - 1 = 2), or the count fault would
             // be reported too. The link equal to the table's size ends the free list.
             StoreI32(f.table.data() + DbTable::kCountOffset, 2);
             StoreI32(f.Record(2), static_cast<int32_t>(f.table.size()));
         },
         "HanjaDic1.idx: 항목 2의 레코드 주소(48)가 빈 슬롯을 가리킵니다"},
        {"entry key", [](HanjaFiles& f) { std::memcpy(f.index[2].data(), "9", 2); },
         "HanjaDic3.idx: 항목 0의 레코드 주소"},
        {"two entries, one record",
         [](HanjaFiles& f) {
             // An entry is its key followed by a 4-byte record address. Entry 1 gets the address
             // of entry 0, so two entries name one record and another record has none.
             StoreI32(f.index[0].data() + HanjaSchema::EntrySize(0) + HanjaSchema::KeyLength(0),
                      LoadI32(f.index[0].data() + HanjaSchema::KeyLength(0)));
         },
         "HanjaDic1.idx: 항목 1의 레코드 주소"},
        {"text without @",
         [](HanjaFiles& f) {
             // The field gives the offset of the text's block, here 4. Past the block's 4-byte
             // link and the two bytes of 집, the "@" is at 4 + 4 + 2 = 10.
             const int32_t text = LoadI32(f.Field(0, kMeaning));
             f.memo[static_cast<size_t>(text) + 4 + 2] = ' ';  // "집@" -> "집 "
         },
         "HanjaDic.mem: 레코드 8의 글에 \"@\"가 없습니다"},
        {"shared block",
         [](HanjaFiles& f) { StoreI32(f.Field(2, kMeaning), LoadI32(f.Field(0, kMeaning))); },
         "HanjaDic.mem: 레코드 48의 글이 블록(4)을 다른 레코드의 글과 함께 씁니다"},
        {"block also free",
         [](HanjaFiles& f) {
             StoreI32(f.memo.data(), 4);  // the first text's block heads the free chain
         },
         "HanjaDic.mem: 레코드 8의 글이 블록(4)을 빈 블록 목록과 함께 씁니다"},
        {"link off the blocks",
         [](HanjaFiles& f) {
             // The link is the first word of a block. Offset 5 falls inside the block that starts
             // at 4, so it cannot be the start of one.
             const int32_t text = LoadI32(f.Field(1, kMeaning));
             StoreI32(f.memo.data() + text, 5);
         },
         "HanjaDic.mem: 레코드 28의 글: 블록"},
        {"memo length", [](HanjaFiles& f) { f.memo.push_back(0); }, "HanjaDic.mem: 길이"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HanjaFiles files = sound_;
        c.damage(files);
        const std::vector<std::string> lines = files.Check();
        // Only one line has to match, because a single damage may break several rules at once. The
        // whole report is printed on failure.
        EXPECT_TRUE(HasLineStarting(lines, c.line)) << ::testing::PrintToString(lines);
    }
}

TEST_F(DictionaryCheckerTest, MeaningLongerThanItsBufferIsReported) {
    // 집 takes 2 bytes, "@" 1 and the 127 syllables 254, which makes 257, two over the limit. The
    // rest of the dictionary is sound, so exactly one line is expected below.
    ASSERT_NO_FATAL_FAILURE(test::WriteHanjaDictionary(
        folder_.path(), {{u"가", u"家", u"40", u"7", u"10", u"집@" + std::u16string(127, u'가')}}));
    HanjaFiles files;
    files.table = test::ReadBytes(folder_.File("HanjaDic.dat"));
    files.memo = test::ReadBytes(folder_.File("HanjaDic.mem"));
    for (int k = 0; k < 3; ++k) {
        files.index[k] = test::ReadBytes(folder_.File("HanjaDic" + std::to_string(k + 1) + ".idx"));
    }
    EXPECT_EQ(files.Check(), std::vector<std::string>{
                                 "HanjaDic.mem: 레코드 8의 글이 257바이트로 255바이트를 넘습니다"});
}

TEST_F(DictionaryCheckerTest, ManyFaultsOfOneKindAreCounted) {
    // Every entry of the strokes index points outside the table.
    HanjaFiles files = sound_;
    constexpr size_t kEntry = static_cast<size_t>(HanjaSchema::EntrySize(2));
    // Starts at the address behind the first key and steps by whole entries, so the keys stay as
    // they were. Address 1 lies inside the table's header and is never a slot.
    for (size_t at = static_cast<size_t>(HanjaSchema::KeyLength(2));
         at + 4 <= files.index[2].size(); at += kEntry)
        StoreI32(files.index[2].data() + at, 1);
    for (int i = 0; i < DictionaryChecker::kLinesPerKind; ++i) {
        files.index[2].insert(files.index[2].end(), files.index[2].begin(),
                              files.index[2].begin() + kEntry);
    }
    const std::vector<std::string> lines = files.Check();
    int addressLines = 0;
    for (const std::string& line : lines) {
        if (line.find("슬롯이 아닙니다") != std::string::npos) ++addressLines;
    }
    // The three original entries and the kLinesPerKind added ones are all bad. The first
    // kLinesPerKind get a line each, and the 3 left over are only counted in a closing line.
    EXPECT_EQ(addressLines, DictionaryChecker::kLinesPerKind);
    EXPECT_TRUE(
        HasLineStarting(lines, "HanjaDic3.idx: 같은 종류의 오류(address)가 3곳 더 있습니다"));
}

TEST_F(DictionaryCheckerTest, ArbitraryBytesEndInFaultsNotInTrouble) {
    // The fixed seed gives the same 300 rounds in every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        HanjaFiles files;
        auto fill = [&](Bytes& b, size_t maxSize) {
            // Sizes run from 0 to maxSize - 1, so empty files and files shorter than a header come
            // up too.
            b.resize(random() % maxSize);
            // Small little-endian words, so that links point into the files.
            for (size_t i = 0; i < b.size(); ++i) b[i] = i % 4 < 2 ? random() % 256 : 0;
        };
        fill(files.table, 400);
        fill(files.memo, 400);
        for (Bytes& b : files.index) fill(b, 100);
        // The lines are not looked at, since the faults found depend on the bytes. What counts is
        // that the call returns, and that its own expectation on the fault count holds.
        files.Check();
    }
}

TEST(DictionaryCheckerReadme, NeedsItsByteOrderMarkAndEvenLength) {
    struct Case {
        Bytes bytes;
        size_t faults;
    };
    // In turn: the mark and one whole unit, an odd length, a missing mark, and a file that is
    // present but empty. Each bad one gives exactly one line.
    const Case cases[] = {
        {{0xFF, 0xFE, 0x41, 0x00}, 0}, {{0xFF, 0xFE, 0x41}, 1}, {{0x41, 0x00}, 1}, {{}, 1}};
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        DictionaryChecker checker([&](const std::string& line) { lines.push_back(line); });
        checker.CheckReadme({true, c.bytes.data(), c.bytes.size()});
        EXPECT_EQ(lines.size(), c.faults);
    }
    std::vector<std::string> lines;
    DictionaryChecker checker([&](const std::string& line) { lines.push_back(line); });
    // A default image stands for a file that could not be read, unlike the empty but present one
    // above, and has its own message.
    checker.CheckReadme({});
    EXPECT_EQ(lines, std::vector<std::string>{"Readme.txt: 파일이 없거나 읽을 수 없습니다"});
}

}  // namespace
}  // namespace soldaon
