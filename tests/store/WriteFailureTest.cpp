// SPDX-License-Identifier: MIT
// Every engine operation that writes, run with the file layer refusing its n-th change for
// every n in turn, alone (the disk takes the later ones again) or with every later one: an
// operation reports success only when none of its writes was refused, and a refused one
// reports kWriteError (or the code of what the refusal stopped), never success.
#include <cerrno>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "StoreFixture.h"
#include "index/Compare.h"
#include "index/EngineError.h"
#include "platform/FileFaults.h"
#include "store/DbTable.h"
#include "store/MemoFile.h"

namespace soldaon {
namespace {

using test::Bytes;

// A table of words (a 16-byte text and a memo address) with one index by text and a memo
// file, holding kWords records of which every third has been deleted.
class WriteFailureTest : public test::TempDirTest {
  protected:
    static constexpr int kWords = 12;
    bool deleteSome_ = true;  // Make deletes every third word, so that the table has free slots

    void TearDown() override {
        faults::AllowAllChanges();
        test::TempDirTest::TearDown();
    }

    struct Dictionary {
        std::unique_ptr<DbTable> table;
        std::unique_ptr<MemoFile> memo;
        DbField* text = nullptr;
        DbField* memoAddress = nullptr;
        DbIndex* index() const { return table->Index(0); }
    };

    static std::string Word(int i) { return "w" + std::to_string(100 + i); }

    // Makes the files afresh with every change allowed, then opens them.
    Dictionary Make() {
        faults::AllowAllChanges();
        for (const char* name : {"t.dat", "t.idx", "t.mem", "t.idy", "t.dau"}) {
            std::remove(Path(name).c_str());
        }
        WriteFile(Path("t.dat"), {});
        WriteFile(Path("t.mem"), {});
        Dictionary d = Open();
        for (int i = 0; i < kWords; ++i) {
            d.table->ClearRec();
            d.text->SetText(Word(i));
            d.memoAddress->SetInt32(d.memo->AddText("text of " + Word(i)));
            const int32_t address = d.table->AddRec();
            EXPECT_GE(address, DbTable::kHeaderSize);
            EXPECT_EQ(d.index()->InsertEntry(address), kOk);
        }
        for (int i = kWords - 1; deleteSome_ && i >= 0; i -= 3) {
            int32_t first = -1;
            int32_t last = -1;
            const std::string key = Word(i);
            EXPECT_EQ(d.index()->FindRange(reinterpret_cast<const uint8_t*>(key.data()),
                                           static_cast<int32_t>(key.size()), first, last),
                      0);
            const int32_t address = d.index()->ReadEntry(first);
            EXPECT_EQ(d.table->GotoRec(address), kOk);
            EXPECT_EQ(d.memo->DelText(d.memoAddress->GetInt32()), kOk);
            EXPECT_EQ(d.table->DelRec(address), kOk);
        }
        return d;
    }

    Dictionary Open() {
        Dictionary d;
        d.table = std::make_unique<DbTable>(Path("t.dat"), 2);
        d.text = d.table->AddField(1, 16);
        d.memoAddress = d.table->AddField(9, 1);
        EXPECT_EQ(d.table->Open(), kOk);
        EXPECT_EQ(d.table->AttachIndex(Path("t.idx"), 0, 16, d.text->Value(), CompareWideText),
                  kOk);
        d.memo = std::make_unique<MemoFile>(Path("t.mem"));
        d.memo->SetBlockSize(16);
        EXPECT_EQ(d.memo->Open(MemoFile::kTextMode), kOk);
        return d;
    }

    // Runs action on a fresh dictionary with the n-th change refused, for every n until the
    // action runs whole; expects a failure exactly when a change was refused.
    void EveryWriteRefused(const char* name, const std::function<int32_t(Dictionary&)>& action) {
        for (bool onlyOne : {true, false}) EveryWriteRefused(name, action, onlyOne);
    }
    void EveryWriteRefused(const char* name, const std::function<int32_t(Dictionary&)>& action,
                           bool onlyOne) {
        bool ranWhole = false;
        for (int64_t n = 0; n < 1000 && !ranWhole; ++n) {
            Dictionary d = Make();
            if (onlyOne) {
                faults::RefuseOnlyChange(n);
            } else {
                faults::StopChangesAfter(n);
            }
            const int32_t result = action(d);
            const bool refused = faults::ChangesStopped();
            faults::AllowAllChanges();
            ranWhole = !refused;
            if (refused) {
                EXPECT_LT(result, 0) << name << ": success after refused change " << n;
                EXPECT_EQ(LastError(), static_cast<int16_t>(result)) << name << " at " << n;
            } else {
                EXPECT_GE(result, 0) << name << " with every change allowed";
            }
        }
        EXPECT_TRUE(ranWhole) << name;
    }
};

TEST_F(WriteFailureTest, NoOperationReportsSuccessAfterARefusedWrite) {
    const std::string word = "new";
    EveryWriteRefused("AddRec into a free slot", [&](Dictionary& d) {
        d.text->SetText(word);
        return d.table->AddRec();
    });
    deleteSome_ = false;
    EveryWriteRefused("AddRec at the end", [&](Dictionary& d) {
        d.text->SetText(word);
        return d.table->AddRec();
    });
    deleteSome_ = true;
    EveryWriteRefused("DelRec",
                      [](Dictionary& d) { return d.table->DelRec(d.index()->ReadEntry(2)); });
    EveryWriteRefused("UpdateRec", [](Dictionary& d) {
        const int32_t address = d.index()->ReadEntry(1);
        if (d.table->GotoRec(address) != kOk) return int32_t{-100};
        return static_cast<int32_t>(d.table->UpdateRec(address));
    });
    EveryWriteRefused("InsertEntry at the start", [](Dictionary& d) {
        d.text->SetText("a");
        return static_cast<int32_t>(d.index()->InsertEntry(8));
    });
    EveryWriteRefused("AppendEntry", [](Dictionary& d) {
        return static_cast<int32_t>(d.index()->AppendEntry(8));
    });
    EveryWriteRefused("RemoveEntry", [](Dictionary& d) {
        return static_cast<int32_t>(d.index()->RemoveEntry(d.index()->ReadEntry(0)));
    });
    EveryWriteRefused("SortEntries",
                      [](Dictionary& d) { return static_cast<int32_t>(d.index()->SortEntries()); });
    EveryWriteRefused("RewriteEntry", [](Dictionary& d) {
        EXPECT_GE(d.index()->ReadEntry(3), 0);
        return static_cast<int32_t>(d.index()->RewriteEntry());
    });
    EveryWriteRefused("Reindex", [](Dictionary& d) {
        return static_cast<int32_t>(d.table->Reindex(0, d.table->RecCount()));
    });
    EveryWriteRefused("WriteHeader",
                      [](Dictionary& d) { return static_cast<int32_t>(d.table->WriteHeader()); });
    EveryWriteRefused("AddText of three blocks",
                      [](Dictionary& d) { return d.memo->AddText(std::string(30, 'x')); });
    EveryWriteRefused("DelText", [](Dictionary& d) {
        if (d.table->GotoRec(d.index()->ReadEntry(0)) != kOk) return int32_t{-100};
        return static_cast<int32_t>(d.memo->DelText(d.memoAddress->GetInt32()));
    });
}

// An opening whose index must be rebuilt, or whose table must be repaired, fails when the
// rebuild or the repair cannot be written.
TEST_F(WriteFailureTest, AnOpeningFailsWhenItsRepairCannotBeWritten) {
    for (int64_t n = 0; n < 200; ++n) {
        { Dictionary d = Make(); }
        // A stale index (one entry short) and a table cut inside its last slot.
        Bytes index = ReadFile(Path("t.idx"));
        index.resize(index.size() - 20);
        WriteFile(Path("t.idx"), index);
        Bytes table = ReadFile(Path("t.dat"));
        table.resize(table.size() - 3);
        WriteFile(Path("t.dat"), table);

        DbTable reopened(Path("t.dat"), 2);
        DbField* text = reopened.AddField(1, 16);
        EXPECT_NE(reopened.AddField(9, 1), nullptr);
        faults::StopChangesAfter(n);
        int16_t result = reopened.Open();
        if (result == kOk) {
            result = reopened.AttachIndex(Path("t.idx"), 0, 16, text->Value(), CompareWideText);
        }
        const bool refused = faults::ChangesStopped();
        faults::AllowAllChanges();
        if (!refused) {
            EXPECT_EQ(result, kOk);
            return;
        }
        EXPECT_LT(result, 0) << "success after refused change " << n;
    }
    ADD_FAILURE() << "the opening never ran whole";
}

// The words the index names, read through the table: what a reader of the table finds.
std::multiset<std::string> WordsOf(DbTable& table, DbField& text) {
    std::multiset<std::string> words;
    DbIndex* index = table.Index(0);
    for (int32_t n = 0; index != nullptr && n < index->EntryCount(); ++n) {
        const int32_t address = index->ReadEntry(n);
        if (address < 0 || table.GotoRec(address) != kOk) {
            words.insert("<unreadable>");
            continue;
        }
        words.insert(text.GetText());
    }
    return words;
}

// A pack cut short by a power failure anywhere, or followed by one, leaves every record under
// the table's name: the old table or the packed one, never a packed file whose bytes had not
// reached the disk when its name did. Each trial stops the pack's changes after a random
// count (or lets it run whole), then drops a random part of what was not synced.
TEST_F(WriteFailureTest, PackLosesNoRecordToAPowerCut) {
    std::mt19937 rng(20270101);
    int64_t dropped = 0;
    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        std::multiset<std::string> before;
        {
            Dictionary d = Make();
            before = WordsOf(*d.table, *d.text);
            ASSERT_EQ(before.size(), 8u);
            ASSERT_TRUE(d.table->SyncFile() && d.index()->file().Sync() && d.memo->SyncFile());
        }
        faults::WatchFolder(dir_);
        {
            Dictionary d = Open();
            if (trial % 3 != 0) faults::StopChangesAfter(static_cast<int64_t>(rng() % 12));
            (void)d.table->Pack(0);  // stopped or whole: the files are what this test checks
            faults::AllowAllChanges();
        }
        dropped += faults::LosePower(static_cast<uint32_t>(rng()));
        Dictionary after = Open();
        EXPECT_EQ(WordsOf(*after.table, *after.text), before);
        if (HasFailure()) return;
    }
    EXPECT_GT(dropped, 0);
}

// A header that cannot be read fails the opening, with the system's reason and the file. It
// was taken for an empty header, which the next change then wrote over the sound one: every
// record was lost to one failed read.
TEST_F(WriteFailureTest, AnUnreadableHeaderFailsTheOpeningAndIsNeverWrittenOver) {
    {
        Dictionary d = Make();
        ASSERT_EQ(d.table->RecCount(), 8);
    }
    DbTable table(Path("t.dat"), 2);
    DbField* text = table.AddField(1, 16);
    ASSERT_NE(table.AddField(9, 1), nullptr);
    // Call 0 opens the file, call 1 reads its header.
    faults::FailOnlyCall(1);
    const int16_t opened = table.Open();
    ASSERT_TRUE(faults::FaultStruck());
    ASSERT_EQ(faults::StruckCall(), faults::Call::kRead);
    faults::AllowAllChanges();
    if (opened == kOk) {
        // What a writer did next with the header it believed.
        table.ClearRec();
        text->SetText("after");
        (void)table.AddRec();  // the count on the disk is what this test checks
    }
    EXPECT_EQ(opened, kReadError);
    EXPECT_EQ(LastError(), kReadError);
    EXPECT_FALSE(table.IsOpen());
    EXPECT_EQ(table.Failure().code(), kReadError);
    EXPECT_EQ(table.Failure().systemError(), EIO);
    EXPECT_EQ(table.Failure().path(), Path("t.dat"));
    table.Close();
    Dictionary again = Open();
    EXPECT_EQ(again.table->RecCount(), 8);
}

// A counted text whose chain loops is reported as a broken chain, not read round and round
// until the caller's buffer is full.
TEST_F(WriteFailureTest, ALoopingCountedChainIsBroken) {
    Bytes file(4 + 3 * 16, 0);
    file[0] = 4 + 3 * 16;  // no free block
    file[4] = 20;          // block 4 links to 20
    file[20] = 4;          // and 20 back to 4
    WriteFile(Path("c.mem"), file);
    MemoFile memo(Path("c.mem"));
    memo.SetBlockSize(16);
    ASSERT_EQ(memo.Open(MemoFile::kCountedMode), kOk);
    std::vector<uint8_t> out(4096);
    EXPECT_EQ(memo.ReadText(4, out.data(), static_cast<int32_t>(out.size())), kBrokenChain);
    EXPECT_EQ(memo.DelText(4), kBrokenChain);
    EXPECT_EQ(ReadFile(Path("c.mem")), file);
}

}  // namespace
}  // namespace soldaon
