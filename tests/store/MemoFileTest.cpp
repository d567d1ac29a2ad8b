// SPDX-License-Identifier: MIT
#include "StoreFixture.h"
#include "store/MemoFile.h"

namespace soldaon {
namespace {

using test::Bytes;
using test::PutBytes;
using test::PutWord;
using test::Words;

// Memo files with 32-byte blocks (28-byte payloads), as the dictionaries use them.
class MemoFileTest : public test::TempDirTest {
  protected:
    std::string MemoPath() const { return Path("m.mem"); }

    // The payload is filled out to 28 bytes, so with the link each block is 32 bytes long and the
    // blocks of a file lie at 4, 36, 68, 100 and so on. The literal addresses in the tests rest on
    // this.
    static void PutBlock(Bytes& out, int32_t link, const std::string& payload) {
        PutWord(out, link);
        PutBytes(out, payload, 28);
    }
    // A memo file: head, then blocks given as (link, payload).
    static Bytes MemoBytes(int32_t head,
                           std::initializer_list<std::pair<int32_t, std::string>> blocks) {
        Bytes out = Words({head});
        for (const auto& [link, payload] : blocks) PutBlock(out, link, payload);
        return out;
    }
    // The order matters: Open does not create a file, so the bytes are written first, and the
    // block size can no longer be changed once the file is open. Each call overwrites the same
    // path, so an earlier MemoFile has to be gone before the next call.
    std::unique_ptr<MemoFile> OpenMemo(const Bytes& file, uint8_t mode = MemoFile::kTextMode) {
        WriteFile(MemoPath(), file);
        auto memo = std::make_unique<MemoFile>(MemoPath());
        memo->SetBlockSize(32);
        EXPECT_EQ(memo->Open(mode), 0);
        return memo;
    }
    // The letters repeat with period 26, so Text(29) ends in "abc" and its 29th byte is 'c'. A
    // shorter Text is a prefix of a longer one with the same first letter, which lets the tests
    // compare cut texts with Text(n). Starting at 'A' tells new bytes from old ones in a reused
    // block.
    static std::string Text(int n, char first = 'a') {
        std::string s;
        for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(first + i % 26));
        return s;
    }
    // Reads the text at address through a buffer of the given size, with guard bytes after
    // it that must stay untouched.
    static std::pair<int32_t, std::string> Read(MemoFile& memo, int32_t address, int32_t size) {
        std::vector<char> buffer(static_cast<size_t>(size) + 16, '#');
        int32_t result = memo.ReadText(address, buffer.data(), size);
        for (size_t i = static_cast<size_t>(size); i < buffer.size(); ++i) {
            EXPECT_EQ(buffer[i], '#') << "byte " << i << " past the buffer was written";
        }
        // The result ends at the first zero byte. If ReadText left out the terminator, the search
        // would run on into the '#' guard bytes and the comparison with the expected text would
        // fail.
        return {result, std::string(buffer.data(), strnlen(buffer.data(), buffer.size()))};
    }
};

// A head equal to the file's length means that no block is free. The file of 4 bytes with head 4
// is therefore an empty memo: the text goes to 4 and the head moves on to 36, the new length.
TEST_F(MemoFileTest, TenByteTextTakesOneBlock) {
    auto memo = OpenMemo(Words({4}));
    // In text mode a length of 0 means that the text runs to its zero byte; it does not mean an
    // empty text.
    EXPECT_EQ(memo->AddText("0123456789", 0), 4);
    EXPECT_EQ(memo->FreeHead(), 36);
    EXPECT_EQ(ReadFile(MemoPath()), MemoBytes(36, {{0, "0123456789"}}));
    EXPECT_EQ(Read(*memo, 4, 64), std::make_pair(10, std::string("0123456789")));
}

// A text that fills its payload is stored without a terminator: 28 bytes take one block, and the
// link of 0 ends the text. Byte 29 starts a second block. 60 bytes are 28 + 28 + 4, so three
// blocks and a head of 4 + 3 * 32 = 100. An empty text still takes one block, so that it has an
// address.
TEST_F(MemoFileTest, BlockBoundaryTexts) {
    struct Case {
        const char* name;
        std::string text;
        Bytes file;
    } cases[] = {
        {"empty text", "", MemoBytes(36, {{0, ""}})},
        {"fills one payload", Text(28), MemoBytes(36, {{0, Text(28)}})},
        {"one byte more", Text(29), MemoBytes(68, {{36, Text(28)}, {0, Text(29).substr(28)}})},
        {"three blocks", Text(60),
         MemoBytes(100, {{36, Text(28)}, {68, Text(60).substr(28, 28)}, {0, Text(60).substr(56)}})},
    };
    for (const Case& c : cases) {
        auto memo = OpenMemo(Words({4}));
        EXPECT_EQ(memo->AddText(c.text), 4) << c.name;
        EXPECT_EQ(ReadFile(MemoPath()), c.file) << c.name;
        EXPECT_EQ(Read(*memo, 4, 100), std::make_pair(static_cast<int32_t>(c.text.size()), c.text))
            << c.name;
    }
}

TEST_F(MemoFileTest, FreedChainIsReusedBeforeTheFileGrows) {
    auto memo = OpenMemo(Words({4}));
    ASSERT_EQ(memo->AddText(Text(29)), 4);
    EXPECT_EQ(memo->DelText(4), 0);
    EXPECT_EQ(memo->FreeHead(), 4);
    Bytes afterDelete = ReadFile(MemoPath());
    EXPECT_EQ(WordAt(afterDelete, 0), 4);
    // The head was 68, the file's length, so there was no free block to link on to. The freed
    // chain 4 -> 36 therefore ends in 0 and not in 68.
    EXPECT_EQ(WordAt(afterDelete, 36), 0);
    EXPECT_EQ(afterDelete.size(), 68u);

    // 40 bytes need two blocks, just what the free chain holds. With the chain used up the head
    // goes back to the file's length, 68. The comparison of the whole file below also shows that
    // the rest of block 36 is zeroed.
    EXPECT_EQ(memo->AddText(Text(40, 'A')), 4);
    EXPECT_EQ(memo->FreeHead(), 68);
    EXPECT_EQ(ReadFile(MemoPath()),
              MemoBytes(68, {{36, Text(28, 'A')}, {0, Text(40, 'A').substr(28)}}));
}

// A freed chain is put in front of the list whole: its last block is linked to the old head and
// its first block becomes the new head. Its own links stay as they were, so freeing 4 -> 36
// rewrites the link at 36 and the head.
TEST_F(MemoFileTest, FreedChainsStackInFrontOfTheFreeList) {
    auto memo = OpenMemo(Words({4}));
    ASSERT_EQ(memo->AddText(Text(29)), 4);   // blocks 4, 36
    ASSERT_EQ(memo->AddText(Text(5)), 68);   // block 68
    ASSERT_EQ(memo->AddText(Text(3)), 100);  // block 100
    EXPECT_EQ(memo->DelText(68), 0);
    EXPECT_EQ(memo->DelText(4), 0);  // free list: 4 -> 36 -> 68
    Bytes file = ReadFile(MemoPath());
    EXPECT_EQ(WordAt(file, 0), 4);
    EXPECT_EQ(WordAt(file, 36), 68);
    EXPECT_EQ(WordAt(file, 68), 0);
    // 70 bytes are 28 + 28 + 14, so three blocks, exactly the free list. The file stays at 132
    // bytes and the live text in block 100 is not touched.
    EXPECT_EQ(memo->AddText(Text(70, 'A')), 4);  // takes 4, 36, 68
    EXPECT_EQ(memo->FreeHead(), 132);
    EXPECT_EQ(ReadFile(MemoPath()).size(), 132u);
    EXPECT_EQ(Read(*memo, 4, 100).second, Text(70, 'A'));
    EXPECT_EQ(Read(*memo, 100, 100).second, Text(3));
}

// Block boundaries are worked out from the block size, so a change while the file is open would
// make the addresses already handed out point into the middle of blocks. The call on an open file
// is ignored without an error. A size of 5 becomes 8.
TEST_F(MemoFileTest, BlockSizeIsSetOnlyWhileClosed) {
    MemoFile memo(MemoPath());
    EXPECT_EQ(memo.BlockSize(), 128);
    memo.SetBlockSize(5);
    EXPECT_EQ(memo.BlockSize(), 8);
    memo.SetBlockSize(32);
    WriteFile(MemoPath(), Words({4}));
    ASSERT_EQ(memo.Open(0), 0);
    memo.SetBlockSize(64);
    EXPECT_EQ(memo.BlockSize(), 32);
}

TEST_F(MemoFileTest, ReadTextRefusesBadAddresses) {
    // The file is 36 bytes long with one block at 4. Address 2 lies in the header, 5 is not of the
    // form 4 + 32k, and 68 is on a boundary but past the end. 36 is the one address that passes
    // these checks and fails at the read itself, hence its different code.
    auto memo = OpenMemo(MemoBytes(36, {{0, "abc"}}));
    EXPECT_EQ(Read(*memo, 2, 64).first, kBadAddress);
    EXPECT_EQ(Read(*memo, 5, 64).first, kOffBoundary);
    EXPECT_EQ(Read(*memo, 68, 64).first, kBadAddress);
    EXPECT_EQ(Read(*memo, 36, 64).first, kReadError) << "at the file's end";
    memo->Close();
    EXPECT_EQ(Read(*memo, 4, 64).first, kFileNotOpen);
    EXPECT_EQ(memo->AddText("x", 0), kFileNotOpen);
    EXPECT_EQ(memo->DelText(4), kFileNotOpen);
    EXPECT_EQ(ReadFile(MemoPath()), MemoBytes(36, {{0, "abc"}}));
}

// The terminator counts against the buffer, so 40 bytes of text need 41. One byte less gives 39
// characters and a zero. A cut text returns kTextCut in place of a length, and the caller still
// gets a terminated string.
TEST_F(MemoFileTest, LongTextIsCutToTheCallersBuffer) {
    auto memo = OpenMemo(Words({4}));
    ASSERT_EQ(memo->AddText(Text(40)), 4);
    struct Case {
        int32_t size;
        int32_t result;
        std::string text;
    } cases[] = {
        {41, 40, Text(40)},       {40, kTextCut, Text(39)},
        {29, kTextCut, Text(28)},  // cut on the block boundary
        {16, kTextCut, Text(15)}, {1, kTextCut, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(*memo, 4, c.size), std::make_pair(c.result, c.text)) << c.size;
    }
    // A buffer of size 0 has no room even for the terminator, so nothing may be written to it.
    char untouched = '#';
    EXPECT_EQ(memo->ReadText(4, &untouched, 0), kTextCut);
    EXPECT_EQ(untouched, '#');
}

// The first payloads are 28 bytes without a zero, so the text cannot end before the bad link is
// followed. The bad links fail in different ways: 1000 is past the end, 40 is not of the form 4 +
// 32k, and 2 lies in the header.
TEST_F(MemoFileTest, CorruptChainsEndReadsAndDeletes) {
    struct Case {
        const char* name;
        Bytes file;
        std::string readBack;  // what the buffer holds after the failed read
    } cases[] = {
        {"a block linked to itself", MemoBytes(68, {{4, "abcdefghijklmnopqrstuvwxyzAB"}, {0, ""}}),
         ""},
        {"two blocks in a loop", MemoBytes(68, {{36, Text(28)}, {4, Text(28, 'A')}}), ""},
        {"a link past the end", MemoBytes(36, {{1000, Text(28)}}), Text(28)},
        {"a link off the blocks", MemoBytes(68, {{40, Text(28)}, {0, "x"}}), Text(28)},
        {"a link into the header", MemoBytes(36, {{2, Text(28)}}), Text(28)},
    };
    for (const Case& c : cases) {
        auto memo = OpenMemo(c.file);
        // 4096 bytes hold far more than the two blocks of the longest file here, so a loop has to
        // be noticed as such and is not hidden by the buffer filling up.
        auto [result, text] = Read(*memo, 4, 4096);
        EXPECT_EQ(result, kBrokenChain) << c.name;
        // An empty readBack means that the text is not checked: how much of a loop is copied
        // before it is noticed is left open. For a bad link the first payload must be there,
        // terminated.
        if (!c.readBack.empty()) {
            EXPECT_EQ(text, c.readBack) << c.name;
        }
        // DelText has to follow the chain to its end before it writes anything. If it wrote as it
        // went, a broken chain would leave the file half changed.
        EXPECT_EQ(memo->DelText(4), kBrokenChain) << c.name;
        EXPECT_EQ(ReadFile(MemoPath()), c.file) << c.name << ": DelText changed the file";
    }
}

// An AddText stopped after its new last block's link reached the disk leaves the file short of
// a block boundary; Open makes that block whole, so that texts can be appended again.
TEST_F(MemoFileTest, IncompleteLastBlockIsMadeWholeAtOpen) {
    Bytes file = MemoBytes(68, {{36, Text(28)}, {0, "xyz"}});
    // 42 is 36 + 4 bytes of link + 2 of payload. The head already says 68, which is past the
    // shortened file. Once Open has filled the block with zeros, the head equals the file's length
    // again and the next text can go there.
    file.resize(42);  // the second block's payload stops after "xy"
    auto memo = OpenMemo(file);
    EXPECT_EQ(ReadFile(MemoPath()), MemoBytes(68, {{36, Text(28)}, {0, "xy"}}));
    EXPECT_EQ(Read(*memo, 4, 100), std::make_pair(30, Text(28) + "xy"));
    EXPECT_EQ(memo->AddText("new", 0), 68);
    EXPECT_EQ(Read(*memo, 68, 100), std::make_pair(3, std::string("new")));
}

// The free list is 4 -> 36 -> 68 after the two deletions. Linking a chain into it a second time
// would close a loop or cut blocks off, and the same block could then be given to two texts. The
// first, middle and last block of the list are each tried.
TEST_F(MemoFileTest, TextFreedTwiceIsFreedOnce) {
    auto memo = OpenMemo(Words({4}));
    ASSERT_EQ(memo->AddText(Text(29)), 4);
    ASSERT_EQ(memo->AddText(Text(3)), 68);
    EXPECT_EQ(memo->DelText(68), 0);
    EXPECT_EQ(memo->DelText(4), 0);
    Bytes once = ReadFile(MemoPath());
    EXPECT_EQ(memo->DelText(4), kBrokenChain);
    // Block 68 ends the list with a link of 0, which is also what a live text of one block has.
    // Its link alone does not show that it is free.
    EXPECT_EQ(memo->DelText(68), kBrokenChain);
    EXPECT_EQ(memo->DelText(36),
              kBrokenChain);  // the middle of a free chain that reaches the head's block
    EXPECT_EQ(ReadFile(MemoPath()), once);
}

TEST_F(MemoFileTest, CorruptHeadNeverMakesAddTextWriteOutsideTheBlocks) {
    struct Case {
        const char* name;
        // The file is 36 bytes long. -28 is 4 - 32 and so lies on the block grid; a check of the
        // boundary alone would let it through, and the range has to be checked as well.
        int32_t head;
    } cases[] = {
        {"past the end", 1000}, {"off a boundary", 10}, {"in the header", 0}, {"negative", -28}};
    for (const Case& c : cases) {
        Bytes file = MemoBytes(c.head, {{0, "abc"}});
        auto memo = OpenMemo(file);
        // The first AddText fails but also repairs the head, setting it to the file's length. The
        // same call therefore succeeds the second time and appends at 36. Open itself accepts the
        // file with its bad head.
        EXPECT_EQ(memo->AddText("new", 0), kBadAddress) << c.name;
        // The free list could not be followed and is dropped; the blocks are untouched.
        Bytes repaired = MemoBytes(36, {{0, "abc"}});
        EXPECT_EQ(ReadFile(MemoPath()), repaired) << c.name;
        EXPECT_EQ(memo->AddText("new", 0), 36) << c.name;
        EXPECT_EQ(Read(*memo, 4, 64).second, "abc");
        EXPECT_EQ(Read(*memo, 36, 64).second, "new");
    }
}

TEST_F(MemoFileTest, UnfollowableFreeLinkEndsTheFreeList) {
    // Free list 4 -> 9999 (corrupt); a three-block text takes block 4, then grows the file.
    auto memo = OpenMemo(MemoBytes(4, {{9999, "old"}, {0, "keep"}}));
    // The text needs three blocks. Block 4 comes from the free list, and as 9999 cannot be
    // followed the other two are appended at 68 and 100. Block 36 is live and has to be passed
    // over.
    ASSERT_EQ(memo->AddText(Text(60)), 4);
    EXPECT_EQ(memo->FreeHead(), 132);
    Bytes file = ReadFile(MemoPath());
    EXPECT_EQ(file.size(), 132u);
    EXPECT_EQ(WordAt(file, 4), 68);
    EXPECT_EQ(WordAt(file, 68), 100);
    EXPECT_EQ(Read(*memo, 4, 100).second, Text(60));
    EXPECT_EQ(Read(*memo, 36, 100).second, "keep");
}

// With fewer than 4 bytes there is no whole head word to read. The leftover bytes are thrown away
// and the file becomes an empty memo, whose head is its own length, 4.
TEST_F(MemoFileTest, FileTooShortForItsHeadBecomesEmpty) {
    for (size_t length : {size_t{0}, size_t{2}}) {
        auto memo = OpenMemo(Bytes(length, 0x99));
        EXPECT_EQ(memo->FreeHead(), 4);
        EXPECT_EQ(ReadFile(MemoPath()), Words({4}));
        EXPECT_EQ(memo->AddText("a", 0), 4);
    }
}

TEST_F(MemoFileTest, OpenNeverCreatesAndDropDeletes) {
    MemoFile memo(MemoPath());
    EXPECT_EQ(memo.Open(0), kCannotOpen);
    EXPECT_FALSE(File::Exists(MemoPath()));
    WriteFile(MemoPath(), Words({4}));
    ASSERT_EQ(memo.Open(0), 0);
    ASSERT_EQ(memo.Drop(), 0);
    EXPECT_FALSE(memo.IsOpen());
    EXPECT_FALSE(File::Exists(MemoPath()));
}

// The length given is an upper limit: the text ends at the first zero byte or at that length,
// whichever comes first. Each of the three texts takes one block, hence the addresses 4, 36 and
// 68.
TEST_F(MemoFileTest, TextModeEndsAtTheFirstZeroByte) {
    auto memo = OpenMemo(Words({4}));
    EXPECT_EQ(memo->AddText("ab\0cd", 5), 4);
    EXPECT_EQ(memo->AddText(std::string_view("xy\0z", 4)), 36);
    EXPECT_EQ(memo->AddText("long text", 4), 68) << "never past a positive length";
    EXPECT_EQ(Read(*memo, 4, 64).second, "ab");
    EXPECT_EQ(Read(*memo, 36, 64).second, "xy");
    EXPECT_EQ(Read(*memo, 68, 64), std::make_pair(4, std::string("long")));
}

// The length of a counted text is not stored. ReadText gives back whole payloads and returns 0,
// not a length, so the caller has to know how many bytes are its own. Here 35 bytes take two
// blocks, and the last 21 of the 56 payload bytes are zero.
TEST_F(MemoFileTest, CountedModeStoresBytesAndReadsWholePayloads) {
    auto memo = OpenMemo(Words({4}), MemoFile::kCountedMode);
    std::string bytes("a\0b\0c", 5);
    bytes += Text(30);
    ASSERT_EQ(memo->AddText(bytes.data(), static_cast<int32_t>(bytes.size())), 4);
    std::string payloads = bytes + std::string(56 - bytes.size(), '\0');
    EXPECT_EQ(ReadFile(MemoPath()),
              MemoBytes(68, {{36, payloads.substr(0, 28)}, {0, payloads.substr(28)}}));
    std::vector<char> buffer(56, '#');
    EXPECT_EQ(memo->ReadText(4, buffer.data(), 56), 0);
    EXPECT_EQ(std::string(buffer.data(), 56), payloads);
    std::vector<char> small(40 + 8, '#');
    // A cut in counted mode fills the whole buffer, 28 + 12 bytes, and adds no terminator, unlike
    // text mode.
    EXPECT_EQ(memo->ReadText(4, small.data(), 40), kTextCut);
    EXPECT_EQ(std::string(small.data(), 40), payloads.substr(0, 40));
    EXPECT_EQ(std::string(small.data() + 40, 8), std::string(8, '#'));
    // The refused length takes no block, so the next text still goes to 68, right behind the two
    // blocks at 4 and 36.
    EXPECT_EQ(memo->AddText("x", -1), kBadAddress);
    EXPECT_EQ(memo->AddText(nullptr, 0), 68) << "zero bytes take one zeroed block";
}

// Counted texts of every length around the payload's boundaries, with zero bytes where a text
// would end (the last byte of a payload, the first of the next): each takes its whole blocks
// and no more, reads back whole into a buffer of those payloads and is cut by one byte less;
// added together (AddTexts) they make the same file as one AddText after another.
TEST_F(MemoFileTest, CountedTextsTakeWholeBlocksAndKeepTheirZeroBytes) {
    struct Case {
        int32_t length;
        int32_t blocks;
    };
    const Case cases[] = {{0, 1}, {1, 1}, {27, 1}, {28, 1}, {29, 2}, {55, 2}, {56, 2}, {57, 3}};
    std::vector<std::string> texts;
    for (const Case& c : cases) {
        std::string bytes = Text(c.length, 'A');
        // 27 and 55 are the last bytes of the first and second payload, and 28 is the first byte
        // of the second. The text of 29 bytes gets zeros at 27 and 28, so its whole second block
        // is zero and must still be stored.
        for (int32_t at : {27, 28, 55}) {
            if (at < c.length) bytes[static_cast<size_t>(at)] = '\0';
        }
        texts.push_back(bytes);
    }
    auto memo = OpenMemo(Words({4}), MemoFile::kCountedMode);
    int32_t next = 4;
    for (size_t k = 0; k < texts.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.length);
        const std::string& bytes = texts[k];
        ASSERT_EQ(memo->AddText(bytes.data(), c.length), next);
        const int32_t whole = c.blocks * 28;
        std::vector<char> buffer(static_cast<size_t>(whole) + 8, '#');
        EXPECT_EQ(memo->ReadText(next, buffer.data(), whole), 0);
        EXPECT_EQ(std::string(buffer.data(), static_cast<size_t>(c.length)), bytes);
        EXPECT_EQ(std::string(buffer.data() + c.length, static_cast<size_t>(whole - c.length)),
                  std::string(static_cast<size_t>(whole - c.length), '\0'))
            << "the rest of the last payload is zero";
        EXPECT_EQ(std::string(buffer.data() + whole, 8), std::string(8, '#'));
        std::vector<char> short_(static_cast<size_t>(whole) + 8, '#');
        // One byte less than the payloads counts as cut even when the text itself would fit, such
        // as 1 byte in a buffer of 27, because the reader cannot tell text from filling.
        EXPECT_EQ(memo->ReadText(next, short_.data(), whole - 1), kTextCut);
        EXPECT_EQ(std::string(short_.data() + whole - 1, 9), std::string(9, '#'));
        next += c.blocks * 32;
        EXPECT_EQ(memo->FreeHead(), next);
    }
    const Bytes oneByOne = ReadFile(MemoPath());
    // The next OpenMemo writes to the same path, so the first MemoFile is destroyed before its
    // file is replaced.
    memo.reset();

    auto together = OpenMemo(Words({4}), MemoFile::kCountedMode);
    // The views point into the strings of texts, which must stay alive and unchanged until
    // AddTexts returns.
    std::vector<std::string_view> views(texts.begin(), texts.end());
    std::vector<int32_t> addresses;
    ASSERT_EQ(together->AddTexts(views, addresses), 0);
    EXPECT_EQ(ReadFile(MemoPath()), oneByOne);
    EXPECT_EQ(addresses.front(), 4);
    EXPECT_EQ(addresses.size(), texts.size());

    // Freed, a counted text's blocks are reused as any other's.
    ASSERT_EQ(together->DelText(addresses[7]), 0);
    EXPECT_EQ(together->FreeHead(), addresses[7]);
    // The first seven texts take 10 blocks, so the last one lies at 4 + 10 * 32 = 324. Its three
    // freed blocks are taken again in their old order and the head returns to 420, so the file is
    // the same byte for byte.
    EXPECT_EQ(together->AddText(texts[7].data(), 57), addresses[7]);
    EXPECT_EQ(ReadFile(MemoPath()), oneByOne);
}

}  // namespace
}  // namespace soldaon
