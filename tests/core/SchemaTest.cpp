// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include "core/hanja/HanjaSchema.h"
#include "core/words/WordSchema.h"

// The schemas against the bytes the shipped files hold (docs/file-formats.md): a change to a
// schema that would move a byte of either dictionary fails here.
namespace soldaon {
namespace {

// Holds the record layouts as literal numbers, so the expected values do not move along with the
// schema. Both tests pass their record through ExpectLayout, then check the memo, key and index
// values separately.
struct Layout {
    std::vector<int> offsets;
    std::vector<int> lengths;
    int recordSize;
};

void ExpectLayout(const RecordSchema& schema, const Layout& expected) {
    // Returns on a mismatch, before the loop could index past the expected offsets. Give lengths
    // as many values as offsets, since its size is not checked.
    ASSERT_EQ(schema.FieldCount(), static_cast<int>(expected.offsets.size()));
    for (int i = 0; i < schema.FieldCount(); ++i) {
        EXPECT_EQ(schema.Offset(i), expected.offsets[static_cast<size_t>(i)]) << "field " << i;
        EXPECT_EQ(schema.Length(i), expected.lengths[static_cast<size_t>(i)]) << "field " << i;
    }
    EXPECT_EQ(schema.RecordSize(), expected.recordSize);
}

TEST(SchemaTest, HanjaDictionaryLayout) {
    ExpectLayout(HanjaSchema::kRecord, {{0, 3, 6, 10, 13, 16}, {3, 3, 4, 3, 3, 4}, 20});
    EXPECT_EQ(HanjaSchema::kFields[HanjaSchema::kMeaning].type, FieldType::kMemo);
    const int keyOffsets[] = {0, 6, 13};
    // Each size is the key field's length plus 4: 3 + 4, 4 + 4 and 3 + 4 for the fields at 0, 6
    // and 13.
    const int entrySizes[] = {7, 8, 7};
    for (int k = 0; k < HanjaSchema::kIndexCount; ++k) {
        EXPECT_EQ(HanjaSchema::KeyOffset(k), keyOffsets[k]) << "index " << k;
        EXPECT_EQ(HanjaSchema::EntrySize(k), entrySizes[k]) << "index " << k;
    }
    EXPECT_EQ(HanjaSchema::kMemoBlockSize, 32);
    EXPECT_EQ(HanjaSchema::kMaxMeaningBytes, 255);
    EXPECT_EQ(HanjaSchema::kRadicalCount, 234);
}

TEST(SchemaTest, WordDictionaryLayout) {
    ExpectLayout(WordSchema::kRecord, {{0, 15}, {15, 4}, 19});
    EXPECT_EQ(WordSchema::kFields[WordSchema::kText].type, FieldType::kMemo);
    EXPECT_EQ(WordSchema::kKeyOffset, 0);
    EXPECT_EQ(WordSchema::kEntrySize, 19);
    EXPECT_EQ(WordSchema::kMemoBlockSize, 32);
    // One less than the 15 bytes of the field at offset 0.
    EXPECT_EQ(WordSchema::kMaxWordBytes, 14);
    EXPECT_EQ(WordSchema::kMaxTextBytes, 511);
}

}  // namespace
}  // namespace soldaon
