// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "index/EngineError.h"
#include "platform/File.h"

namespace soldaon {

// One memo file: variable-length texts stored as chains of fixed-size blocks.
//
// Layout (integers little-endian): a 4-byte free-chain head, then blocks of BlockSize()
// bytes from offset 4. Each block starts with a 4-byte link to the next block of its chain
// (0 in the last block), followed by its payload. A memo address is the offset of a chain's
// first block. Free blocks form one chain through the same links; the head equals the file
// length when no block is free. The block size is not stored: every user of a file must use
// the same one.
//
// Guarantees:
// - Every walk along a chain is bounded by the number of blocks in the file and never leaves
//   the file: a chain that loops or links outside the file is reported, never followed.
// - ReadText never writes past the caller's buffer.
// - No block is handed out by AddText unless it lies inside the file on a block boundary (or
//   is appended at the end), so a corrupt head or free chain cannot make it write elsewhere.
// - A program stopped between two writes of AddText or DelText leaves at most the blocks of
//   the text being stored or freed outside both the free chain and every text (unreachable,
//   but harmless); no other text and no other free block is lost.
// - Nothing throws. Work buffers are allocated without throwing; a failed allocation gives
//   kNoMemory.
// - Results are the engine's (EngineError.h): 0, an address or a count for success, a negative
//   engine code for failure, also stored as the last error. A write the system refuses fails
//   the operation with kWriteError.
//
// The object owns its file and its name.
class MemoFile {
  public:
    static constexpr int32_t kHeaderSize = 4;
    static constexpr int32_t kLinkSize = 4;
    static constexpr int32_t kDefaultBlockSize = 128;
    static constexpr int32_t kMinBlockSize = 8;

    // Open modes: text mode stores texts up to their first zero byte (the dictionaries use
    // it); any other mode stores a given number of bytes.
    static constexpr uint8_t kTextMode = 0;
    static constexpr uint8_t kCountedMode = 1;

    explicit MemoFile(std::string fileName);
    ~MemoFile();
    MemoFile(const MemoFile&) = delete;
    MemoFile& operator=(const MemoFile&) = delete;

    // Works only while the file is closed; a value of 8 or less gives 8.
    void SetBlockSize(int32_t size);
    [[nodiscard]] int32_t BlockSize() const { return blockSize_; }

    // Opens the existing file for reading and writing (never creates it) and reads the head.
    // A file shorter than its 4-byte head is made an empty memo file (head 4, length 4); an
    // incomplete last block (left by an interrupted AddText) is made whole with zero bytes.
    // Returns 0; kCannotOpen when the file cannot be opened; kReadError; kWriteError when a
    // repair cannot be written (the file is then closed).
    [[nodiscard]] int16_t Open(uint8_t mode);
    // Opens the existing file for reading only; writes nothing, ever, and reads nothing yet: the
    // head, which only changes use, is not read (FreeHead() is 0). A file shorter than its head
    // or ending inside a block is reported as kDamagedFile (and closed), since only a writer may
    // repair it. Returns 0, kCannotOpen or kDamagedFile.
    [[nodiscard]] int16_t OpenReadOnly(uint8_t mode);
    void Close();
    [[nodiscard]] bool IsOpen() const { return file_.IsOpen(); }
    // Puts the memo file's data on the disk. False when the file is not open, the sync fails,
    // or any write since Open was lost.
    [[nodiscard]] bool SyncFile() { return file_.IsOpen() && file_.Sync(); }
    // The memo file itself, for a journal that guards its changes.
    File& file() { return file_; }
    // True once a write since Open was refused or cut short.
    [[nodiscard]] bool WriteFailed() const { return file_.WriteFailed(); }
    // Why the opening could not open the file, with the system's reason and the file; else why
    // a write of this opening failed (File::Failure); else a success.
    [[nodiscard]] Status Failure() const { return failure_ ? file_.Failure() : failure_; }
    [[nodiscard]] int32_t FreeHead() const { return freeHead_; }
    [[nodiscard]] uint8_t Mode() const { return mode_; }

    // Every change of a file opened with OpenReadOnly gives kWriteError before anything else.
    //
    // Stores a text and returns its memo address (at least 4); kFileNotOpen; kBadAddress when
    // the head names no block of the file (the free chain is then dropped) or the file cannot
    // grow; kNoMemory; kWriteError. Text mode: the text ends at its first zero byte, and never
    // runs past length bytes when length is positive (the dictionaries pass 0). Counted mode:
    // length bytes are stored (a negative length fails with kBadAddress).
    [[nodiscard]] int32_t AddText(const void* text, int32_t length);
    // The same for a text held in a view: in text mode it ends at its first zero byte or at
    // the end of the view; in counted mode the whole view is stored.
    [[nodiscard]] int32_t AddText(std::string_view text);
    // Adds the texts as one AddText after another would, with the same bytes in the file:
    // texts go into free blocks while there are any, and the rest, appended at the end, are
    // written in one write and the head once. addresses receives each text's first block.
    // Returns 0, or AddText's failure (addresses then holds the texts added before it). The
    // appended texts reach the file together: run it under a rollback journal, which undoes
    // an addition stopped part-way.
    [[nodiscard]] int32_t AddTexts(const std::vector<std::string_view>& texts,
                                   std::vector<int32_t>& addresses);

    // Reads the text at address into buffer, which holds bufferSize bytes. Text mode: returns
    // the number of text bytes read, and the buffer holds them followed by a zero byte.
    // Counted mode: copies each block's whole payload in turn and returns 0. Failures:
    // kFileNotOpen; kBadAddress (below 4 or beyond the file); kOffBoundary; kReadError (a read
    // returned no data); kTextCut (the text does not fit: the buffer holds as much of it as
    // fits, followed by a zero byte in text mode); kBrokenChain (the chain links outside the
    // file, off a block boundary, or loops: the buffer holds the bytes read up to there,
    // followed by a zero byte in text mode).
    [[nodiscard]] int32_t ReadText(int32_t address, void* buffer, int32_t bufferSize);

    // Puts the whole chain at address in front of the free chain. Returns 0; and, changing
    // nothing: kFileNotOpen; kBadAddress when address is not a block of the file; kBrokenChain
    // when the chain loops, leaves the file or shares a block with the free chain (a text
    // freed twice); kReadError. kWriteError when a write fails.
    [[nodiscard]] int16_t DelText(int32_t address);

    // Closes the file if it is open and deletes it.
    [[nodiscard]] int16_t Drop();

  private:
    [[nodiscard]] int16_t OpenWith(uint8_t mode, bool writable);
    // Maps the free chain's blocks into freeMap_ (null without memory for it).
    void MapFreeChain(int64_t length);
    [[nodiscard]] bool IsMarkedFree(int64_t block) const;
    // Keeps freeMap_ true after a block joined (free) or left the free chain.
    void MarkFree(int64_t block, bool free);
    [[nodiscard]] int16_t WriteHeader();
    // Takes one block for AddText as the format prescribes; returns its offset, kBadAddress
    // when the head is not a usable block (the free chain is then dropped) or the file cannot
    // grow, or kWriteError.
    [[nodiscard]] int32_t TakeBlock();
    [[nodiscard]] int32_t StoreBytes(const uint8_t* bytes, size_t count);
    // True when offset is the start of a block that begins inside a file of this length.
    [[nodiscard]] bool IsBlockStart(int64_t offset, int64_t length) const;
    [[nodiscard]] int64_t BlocksIn(int64_t length) const;
    [[nodiscard]] int32_t ReadTextChain(int32_t address, uint8_t* out, int32_t size,
                                        int64_t length);
    [[nodiscard]] int32_t ReadCountedChain(int32_t address, uint8_t* out, int32_t size,
                                           int64_t length);

    int32_t freeHead_ = 0;
    std::string fileName_;
    File file_;
    Status failure_;  // why the last opening of the file failed
    int32_t blockSize_ = kDefaultBlockSize;
    uint8_t mode_ = kTextMode;
    bool readOnly_ = false;  // opened with OpenReadOnly: every change gives kWriteError
    // One bit per block of the first freeMapBlocks_, set for the blocks on the free chain; made
    // by the first DelText of an opening, null until then and after any change it cannot follow.
    std::unique_ptr<uint8_t[]> freeMap_;
    int64_t freeMapBlocks_ = 0;
};

}  // namespace soldaon
