// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "IndexFixture.h"
#include "index/FoldTable.h"

namespace soldaon {
namespace {

TEST(FoldTable, FoldsLettersAndAccentsOnly) {
    // Each pair is a byte and its expected fold. 0x61 and 0x7A go to 0x41 and 0x5A, while their
    // outer neighbours 0x60 and 0x7B stay as they are.
    const std::pair<int, int> cases[] = {
        {0x61, 0x41}, {0x7A, 0x5A}, {0x7B, 0x7B}, {0x80, 'C'},  {0x82, 0x45}, {0x8E, 'A'},
        {0x9A, 0x55}, {0x9B, 0x9B}, {0xA0, 'A'},  {0xA4, 0x4E}, {0xA5, 'N'},  {0xA6, 0xA6},
        {0x00, 0x00}, {0x41, 0x41}, {0x60, 0x60}, {0xFF, 0xFF}, {0x9F, 0x9F},
    };
    for (auto [from, to] : cases)
        EXPECT_EQ(FoldTable()[static_cast<size_t>(from)], to) << std::hex << from;
}

class LoadFoldTableTest : public test::TempDirTest {};

TEST_F(LoadFoldTableTest, ReplacesTheStartOfTheTableOrNothing) {
    const FoldBytes& before = FoldTable();
    EXPECT_EQ(LoadFoldTable(Path("missing.bin")), 0);
    // Compares addresses, not contents: a failed load must leave the very same table in force, not
    // an equal copy.
    EXPECT_EQ(&FoldTable(), &before);

    WriteFile(Path("fold.bin"), {'x', 'y', 'z'});  // only entries 0 to 2 change
    EXPECT_EQ(LoadFoldTable(Path("fold.bin")), 1);
    const FoldBytes& loaded = FoldTable();
    EXPECT_EQ(loaded[0], 'x');
    EXPECT_EQ(loaded[2], 'z');
    EXPECT_EQ(loaded[3], before[3]);
    EXPECT_EQ(loaded[0x61], 0x41);
    // The table a reader holds never changes under it: a later load puts a new one in force.
    WriteFile(Path("fold2.bin"), {'q'});
    EXPECT_EQ(LoadFoldTable(Path("fold2.bin")), 1);
    EXPECT_EQ(loaded[0], 'x');
    EXPECT_EQ(FoldTable()[0], 'q');
    // The second file holds one byte, so entry 2 still has the first file's 'z': a load builds on
    // the table in force, not on the built-in one.
    EXPECT_EQ(FoldTable()[2], 'z');
    EXPECT_EQ(before, BuiltInFoldTable());

    // The table in force outlives the test, so without this later tests in the process would fold
    // with 'q', 'y' and 'z' in entries 0 to 2.
    RestoreBuiltInFoldTable();
    EXPECT_EQ(&FoldTable(), &BuiltInFoldTable());
}

}  // namespace
}  // namespace soldaon
