// SPDX-License-Identifier: MIT
// The space an addition to the word dictionary needs: what the journal keeps of the index
// entries after the word's place, which move, and the sizes the message shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/words/WordSchema.h"
#include "core/words/WordSpace.h"
#include "tests/support/DictionaryFixture.h"

namespace soldaon {
namespace {

// The journal keeps about 4.5 % of the index entries that move (a check value and one entry
// per 512-byte unit), so the need falls from the first word's place to the last's.
TEST(WordSpaceTest, AnAdditionNeedsRoomForWhatUndoingTheMoveOfTheEntriesAfterItNeeds) {
    test::TempDir folder;
    ASSERT_TRUE(folder.ok());
    std::vector<test::WordRecord> records;
    for (char16_t c = u'나'; c < u'나' + 2000; ++c) records.push_back({{c, u'다'}, u"可多@"});
    ASSERT_NO_FATAL_FAILURE(test::WriteWordDictionary(folder.path(), records));
    const WordDictionaryPaths paths = WordDictionaryPaths::In(folder.dir());

    const int64_t index = 2000 * WordSchema::kEntrySize;
    const int64_t first = WordSpace::ForAddition(paths, u"가가", 10);
    const int64_t middle = WordSpace::ForAddition(paths, {records[1000].word}, 10);
    const int64_t last = WordSpace::ForAddition(paths, u"힣힣", 10);
    EXPECT_GT(first - last, index * 4 / 100);
    EXPECT_LT(first - last, index * 5 / 100);
    EXPECT_NEAR(static_cast<double>(middle - last), static_cast<double>(first - last) / 2, 64);
    EXPECT_EQ(WordSpace::ForAddition(paths, u"나다", 10), first);
    // A longer text takes more blocks.
    EXPECT_GT(WordSpace::ForAddition(paths, u"힣힣", 300), last);
    // An index that cannot be read counts as moving whole, an entry for every slot.
    const WordDictionaryPaths noIndex{paths.table, paths.index + "-missing", paths.memo};
    EXPECT_EQ(WordSpace::ForAddition(noIndex, u"힣힣", 10), first);
}

TEST(WordSpaceTest, SizesAreShownRoundedUp) {
    const struct {
        int64_t bytes;
        const char16_t* text;
    } cases[] = {
        {0, u"0KB"},
        {1, u"1KB"},
        {1024, u"1KB"},
        {1025, u"2KB"},
        {1024 * 1024, u"1.0MB"},
        {4470436, u"4.3MB"},
        {int64_t{3} << 29, u"1.5GB"},
    };
    for (const auto& c : cases) EXPECT_EQ(WordSpace::SizeText(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(WordSpace::NeedLine(4470436, 3805184),
              u"이 등록에는 저장 공간이 약 4.3MB 필요합니다(남은 공간 3.7MB).");
    EXPECT_EQ(WordSpace::NeedLine(4470436, -1), u"이 등록에는 저장 공간이 약 4.3MB 필요합니다.");
}

}  // namespace
}  // namespace soldaon
