// SPDX-License-Identifier: MIT
// What one read-only lookup costs, counted by the tests' file layer (platform/FileFaults.h): a
// word lookup from opening to closing, and a search of the hanja of one reading, open each of
// their files once, for reading only, read each of these small dictionaries' files once, open
// nothing else (no journal, no other index) and change nothing on the disk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hanja/HanjaDictionary.h"
#include "core/hanja/HanjaResults.h"
#include "core/words/WordDictionary.h"
#include "platform/DevicePath.h"
#include "platform/FileFaults.h"
#include "tests/support/DictionaryFixture.h"
#include "tests/support/WordSamples.h"

namespace soldaon {
namespace {

using Access = WordDictionary::Access;
using Texts = WordDictionary::Texts;

class ReadOnlyLookupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        faults::AllowAllChanges();
    }
    void TearDown() override { faults::AllowAllChanges(); }

    // What the file layer did with the file of that name since the count began.
    faults::FileUse Use(const std::string& name) const {
        return faults::UseOf(DevicePathToHost(folder_.File(name)));
    }
    void ExpectReadOnce(const std::string& name) const {
        const faults::FileUse use = Use(name);
        EXPECT_EQ(use.opens, 1) << name;
        EXPECT_EQ(use.writableOpens, 0) << name;
        EXPECT_EQ(use.reads, 1) << name;
    }
    void ExpectUntouched(const std::string& name) const { EXPECT_EQ(Use(name).opens, 0) << name; }

    test::TempDir folder_;
};

TEST_F(ReadOnlyLookupTest, AWordLookupOpensEachFileOnceAndWritesNothing) {
    ASSERT_NO_FATAL_FAILURE(test::WriteWordDictionary(folder_.path(), test::MixedWordRecords()));
    const WordDictionaryPaths paths = WordDictionaryPaths::In(folder_.dir());
    // A change leaves its files as a writer does; the lookups below start from there.
    {
        WordDictionary words(paths);
        ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
        ASSERT_EQ(words.AddEntry(u"하늘", u"夏訥", u"여름 하늘"), WordStatus::kOk);
    }
    for (const Texts texts : {Texts::kWith, Texts::kWithout}) {
        SCOPED_TRACE(texts == Texts::kWith ? "with texts" : "without texts");
        faults::AllowAllChanges();
        faults::CountReadsFromZero();
        {
            WordDictionary words(paths);
            ASSERT_EQ(words.Open(Access::kRead, texts), WordStatus::kOk);
            int32_t first = -1;
            int32_t last = -1;
            EXPECT_EQ(words.FindWord(u"하늘", first, last), WordStatus::kOk);
            ASSERT_GE(first, 0);
            EXPECT_EQ(last - first + 1, 2);
            std::u16string word;
            EXPECT_EQ(words.WordAt(last, word), WordStatus::kOk);
            EXPECT_EQ(word, u"하늘");
            if (texts == Texts::kWith) {
                WordEntry entry;
                EXPECT_EQ(words.EntryAt(first, entry), WordStatus::kOk);
                EXPECT_EQ(entry.form, u"夏訥");
                EXPECT_EQ(entry.explanation, u"여름 하늘");
                // A reader changes nothing, and says so before it tries.
                EXPECT_EQ(words.DeleteEntry(first), WordStatus::kReadOnly);
            }
        }
        ExpectReadOnce("WordDic.dat");
        ExpectReadOnce("WordDic.idx");
        if (texts == Texts::kWith) {
            ExpectReadOnce("WordDic.mem");
        } else {
            ExpectUntouched("WordDic.mem");
        }
        ExpectUntouched("WordDic.jnl");
        EXPECT_EQ(faults::ChangesSoFar(), 0);
    }
}

TEST_F(ReadOnlyLookupTest, AHanjaSearchOpensEachFileOnceAndWritesNothing) {
    const std::vector<test::HanjaRecord> records = {
        {u"가", u"家", u"40", u"7", u"10", u"집@집 가"},
        {u"각", u"各", u"30", u"3", u"6", u"각각@각각 각"},
        {u"가", u"可", u"30", u"2", u"5", u"옳을@옳을 가"},
        {u"구", u"口", u"30", u"0", u"3", u"입@입 구"},
    };
    ASSERT_NO_FATAL_FAILURE(test::WriteHanjaDictionary(folder_.path(), records));
    faults::AllowAllChanges();
    faults::CountReadsFromZero();
    std::vector<FoundHanja> foundRecords;
    const HanjaLookup found = FindHanjaIn(folder_.dir(), kByReading, u"가", u"", foundRecords);
    EXPECT_EQ(found.status, HanjaStatus::kFound);
    EXPECT_EQ(found.matches, 2);
    ASSERT_EQ(foundRecords.size(), 2u);
    EXPECT_EQ(foundRecords[0].hanja, u"可");
    EXPECT_EQ(foundRecords[1].hanja, u"家");
    ExpectReadOnce("HanjaDic.dat");
    ExpectReadOnce("HanjaDic.mem");
    ExpectReadOnce("HanjaDic1.idx");
    ExpectUntouched("HanjaDic2.idx");
    ExpectUntouched("HanjaDic3.idx");
    EXPECT_EQ(faults::ChangesSoFar(), 0);
}

}  // namespace
}  // namespace soldaon
