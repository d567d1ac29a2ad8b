// SPDX-License-Identifier: MIT
#include "StoreFixture.h"
#include "store/DbTable.h"
#include "store/TableProbe.h"

namespace soldaon {
namespace {

using test::Bytes;
using test::Words;
using State = TableProbe::State;

class TableProbeTest : public test::TempDirTest {};

// Records of 4 bytes, so that every word after the header is one slot.
TEST_F(TableProbeTest, TellsWhetherOpeningWouldChangeTheFile) {
    struct Case {
        const char* name;
        Bytes file;
        State state;
        int32_t count;
    };
    const Case cases[] = {
        {"empty table", Words({8, 0}), State::kSound, 0},
        {"two live records", Words({16, 2, 0x41, 0x42}), State::kSound, 2},
        {"one free slot, linked to the end", Words({8, 1, 16, 0x42}), State::kSound, 1},
        {"two free slots", Words({12, 0, 16, 8}), State::kSound, 0},
        {"shorter than the header", Bytes{8, 0, 0}, State::kNeedsRepair, 0},
        {"no bytes", Bytes{}, State::kNeedsRepair, 0},
        {"count above the slots", Words({16, 3, 0x41, 0x42}), State::kNeedsRepair, 0},
        {"negative count", Words({16, -1, 0x41, 0x42}), State::kNeedsRepair, 0},
        {"a slot in flight", Words({16, 1, 0x41, 0x42}), State::kNeedsRepair, 0},
        {"length off a slot boundary", Bytes{12, 0, 0, 0, 1, 0, 0, 0, 0x41, 0x41, 0x41, 0x41, 7},
         State::kNeedsRepair, 0},
        {"head off a slot boundary", Words({9, 1, 0x41, 0x42}), State::kNeedsRepair, 0},
        {"head beyond the file", Words({24, 2, 0x41, 0x42}), State::kNeedsRepair, 0},
        {"chain that loops", Words({8, 0, 12, 8}), State::kChainBroken, 0},
        {"link into the header", Words({8, 1, 4, 0x42}), State::kChainBroken, 0},
        // The free slot links to the live record, whose bytes then lead out of the file.
        {"link into a live record", Words({8, 1, 12, 0x42}), State::kChainBroken, 0},
    };
    for (const Case& c : cases) {
        WriteFile(Path("t.dat"), c.file);
        const TableProbe::Result r = TableProbe::Probe(Path("t.dat"), 4);
        EXPECT_EQ(r.state, c.state) << c.name;

        // The probe agrees with what Open does: a sound file keeps its bytes.
        if (c.state == State::kSound) {
            EXPECT_EQ(r.recordCount, c.count) << c.name;
            DbTable table(Path("t.dat"), 1);
            ASSERT_NE(table.AddField(1, 4), nullptr);
            ASSERT_EQ(table.Open(), 0) << c.name;
            EXPECT_EQ(table.RecCount(), c.count) << c.name;
            table.Close();
            EXPECT_EQ(ReadFile(Path("t.dat")), c.file) << c.name;
        }
        // A broken chain leaves the table readable as it is: a read-only opening takes it and
        // writes nothing.
        if (c.state == State::kChainBroken) {
            DbTable table(Path("t.dat"), 1);
            ASSERT_NE(table.AddField(1, 4), nullptr);
            EXPECT_EQ(table.OpenReadOnly(), 0) << c.name;
            table.Close();
            EXPECT_EQ(ReadFile(Path("t.dat")), c.file) << c.name;
        }
    }
    EXPECT_EQ(TableProbe::Probe(Path("missing.dat"), 4).state, State::kUnreadable);
    EXPECT_EQ(ReadFile(Path("t.dat")), cases[std::size(cases) - 1].file) << "nothing written";
}

}  // namespace
}  // namespace soldaon
