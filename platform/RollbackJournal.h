// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/File.h"

namespace soldaon {

// A rollback journal: makes one change of a few files happen wholly or not at all, whatever
// write fails and whenever the program or the machine stops.
//
// Before a byte of a guarded file changes for the first time within the change, the bytes it
// replaces are appended to the journal file and synced (the first time together with the
// journal's folder when the journal is new, so that its name lasts too); only then may the
// write reach the file. Bytes past a file's length at the start are never kept: undoing cuts
// the file back to that length. Commit syncs every guarded file and then empties and syncs the
// journal: that sync is the moment the change is done. The empty journal stays for the next
// change, whose first write then needs no sync of the folder. A change that does not get there
// is undone, by Rollback in the program that made it or by Recover at the next opening (the
// journal is then "hot"): the old bytes are written back, the lengths restored and the files
// synced before the journal is emptied. Both are safe to repeat when they are themselves
// stopped part-way.
//
// Journal file layout (integers little-endian):
//   header:  "SDJ2" (4 bytes), nonce (4), file count n (4), then per file its length at the
//            start (8), the most length it may reach during the change (8) and the check of
//            its sample (4); CRC-32 of the header bytes before it (4);
//   records: slot (4), offset (8), byte count c (4), the c old bytes, CRC-32 of the record's
//            bytes before it, begun with the nonce (4).
//   the replacement mark: slot (4), offset -1 (8), byte count 0 (4), CRC-32 as above (4).
//   a shifted range: slot (4), offset -2 (8), byte count c (4), then from (8), to (8), shift
//            (4, signed) and per unit of kShiftUnit bytes from from (the last one up to to):
//            CRC-32 of its old bytes (4) and the min(|shift|, unit) old bytes that move out
//            of it (the last ones for a positive shift, the first for a negative); CRC-32 as
//            above (4).
//
// Replacement. A change that rewrites one guarded file whole (the index of a bulk merge) may
// write the new content into a replacement file instead, named by ReplacementPath, so that no
// old byte of that file needs keeping. The first record appended then carries the
// replacement mark of its slot, and the replacement's name lasts with the journal's (one
// folder sync, before any guarded file changes). Commit syncs the replacement, swaps the two
// names (File::Exchange) and syncs the folder before the journal is emptied; the old content
// is then removed under the replacement's name. Undoing swaps back when the swap happened,
// which shows in the lengths: the file's name then holds other than its length at the start
// and the replacement's name holds that length (a merge always adds entries). Where names
// cannot be swapped, Commit copies the replacement into the file in place, its old bytes
// kept as for any write.
//
// Identity. A journal only undoes the change of the files it was written for: a copy of other
// files put in their place (a backup restored) must not be cut back to the lengths and bytes
// of the old ones. The header therefore records of each file what the change itself cannot
// alter: the most length the file may reach (LimitLength; unlimited unless the change says),
// and a CRC-32 of its sample, the first and the last 4 KB (or the whole, when shorter) of its
// bytes at the start. At recovery the sample is rebuilt from the file as it is with the kept
// old bytes laid over it, which gives back exactly the bytes at the start whatever part of
// the change reached the file, since every byte inside the length at the start is kept before
// it changes. A file longer than its limit, or whose rebuilt sample does not check, is not
// the file the journal guards: the journal is then set aside under SetAsidePath (its records
// are never played back) and the files are used as they are. Devices and inode numbers are
// not compared: a restore that copies over the files keeps them, and one that puts new files
// in place changes the samples too.
//
// An empty journal, or one whose header does not check, is not hot: no guarded file was
// changed while it was being written. Records are taken up to the first that does not check;
// each record is synced before the write it covers, so a record cut off by a stop covers no
// write that happened, and the nonce keeps the bytes of an older journal from passing.
//
// The journal owns its own file and the copies of the old bytes; it does not own the guarded
// files, which must stay open from Begin to Commit. Nothing throws.
class RollbackJournal {
  public:
    static constexpr int kMaxFiles = 8;
    enum class Recovery { kNone, kRolledBack, kSetAside, kFailed };

    explicit RollbackJournal(std::string journalPath);
    ~RollbackJournal();
    RollbackJournal(const RollbackJournal&) = delete;
    RollbackJournal& operator=(const RollbackJournal&) = delete;

    // Starts a change of the given files: open, with nothing buffered, each with the device
    // path it was opened by. File i becomes slot i and is guarded (File::Guard) from now on.
    // Writes nothing yet. False when a change is already under way or a file is not open.
    [[nodiscard]] bool Begin(const std::vector<File*>& files,
                             const std::vector<std::string>& paths);
    [[nodiscard]] bool Active() const { return active_; }
    // The most length slot's file may reach during this change (its length at the start when
    // less); a journal whose file is found longer at recovery guards other files. Call it
    // before the first write. False when no change is under way or the journal has begun.
    bool LimitLength(int slot, int64_t most);

    // For the file layer: keeps the bytes [offset, offset + length) of slot's file, read
    // through fd, unless they are kept already or lie past the file's length at the start;
    // the first call writes the journal's header, whatever the range.
    // False when they cannot be kept; the change then cannot go on, and every later call
    // fails too.
    [[nodiscard]] bool Protect(int slot, int fd, int64_t offset, int64_t length);

    // Bytes of a guarded file, [offset, offset + length) of slot.
    struct Range {
        int slot;
        int64_t offset;
        int64_t length;
    };
    // A range of slot's file that the change moves by shift bytes, |shift| < kShiftUnit: each
    // byte b of [from, to) gets the byte that was at b - shift (an insertion into a sorted
    // array of entries moves what follows it up by one entry, shift = E; a removal down,
    // shift = -E). from is a multiple of kShiftUnit, to lies inside the file's length at the
    // start, and the change writes the range in writes that begin and end at multiples of
    // kShiftUnit or at to, so that every unit of kShiftUnit bytes from from is, at any stop,
    // wholly as it was or wholly moved.
    static constexpr int64_t kShiftUnit = 512;
    struct Shift {
        int slot;
        int64_t from;
        int64_t to;
        int32_t shift;
    };
    // Keeps the ranges at once, with one sync of the journal, before the change writes them:
    // a change that knows what it will touch saves a sync per write. Ranges past a file's
    // length, or kept already, cost nothing. A shifted range is kept as what undoing the move
    // needs rather than its bytes: per unit, the CRC-32 of its old bytes and the |shift| old
    // bytes that move out of it (about 5% of the range); undoing tells a moved unit by its
    // CRC and moves it back. A shift that does not meet the terms above, or overlaps what is
    // kept, is kept as its bytes. False as for Protect.
    [[nodiscard]] bool KeepAhead(const std::vector<Range>& ranges,
                                 const std::vector<Shift>& shifts = {});

    // Makes slot's file one that this change replaces whole (see above): returns the
    // replacement, created empty with the file's permissions and owned by the journal, into
    // which the change writes the file's new content instead of into the file. Null when the
    // file is not a regular file with one name, the replacement cannot be made, or the
    // journal has begun writing: the change then writes the file in place. Call it before the
    // first KeepAhead or write, at most once per change.
    [[nodiscard]] File* Replace(int slot);
    // The name of a file's replacement.
    [[nodiscard]] static std::string ReplacementPath(const std::string& path);
    // Starts every guarded file's (and the replacement's) writeback at once, puts the
    // replacement in its file's place, syncs every guarded file, then empties and syncs the
    // journal. True: the change is done and on the disk. False: it is not done;
    // call Rollback.
    [[nodiscard]] bool Commit();
    // Why the journal's own files (the journal, a replacement) could not be made, written,
    // synced or removed in the change under way, with the system's reason and the file; a
    // success when nothing failed.
    Status Failure() const;
    // Undoes the change from the copies held in memory, through new openings of the paths
    // (the guarded files must be closed first, so that nothing they buffer reaches the disk
    // afterwards). True when the files are as at Begin and the journal is empty; false leaves a
    // hot journal for Recover.
    [[nodiscard]] bool Rollback();
    // Ends the change without undoing it or committing it (the guarded files must be closed
    // first, which ends their guard). The journal on the disk, if any, stays hot.
    void Abandon();

    // At an opening, before anything reads the files: undoes the change that a hot journal at
    // journalPath records on the files named by paths, in slot order. kNone when there is no
    // hot journal (a cold one is removed), kRolledBack when one was played back, kSetAside
    // when the files are not the ones it guards (it is then renamed to SetAsidePath, and the
    // replacement it names is removed, the files untouched), kFailed when the journal cannot
    // be read or a file cannot be restored (the journal then stays).
    [[nodiscard]] static Recovery Recover(const std::string& journalPath,
                                          const std::vector<std::string>& paths);
    // What lies at journalPath, read without changing anything: nothing (or a cold journal),
    // a hot journal of these files, a hot journal of other files (which Recover sets aside),
    // or something that cannot be read.
    enum class Found { kNone, kHot, kStale, kUnreadable };
    [[nodiscard]] static Found Examine(const std::string& journalPath,
                                       const std::vector<std::string>& paths);
    // True when a file that is not empty (hot or not) lies at journalPath, or something that is
    // not a file; looked at without opening it.
    [[nodiscard]] static bool Present(const std::string& journalPath);
    // Where Recover keeps a journal of other files: journalPath with "-stale" added.
    [[nodiscard]] static std::string SetAsidePath(const std::string& journalPath);
    // Removes the replacements of the paths that a finished or undone change left behind (a
    // removal that failed, or did not last through a power cut). Only with no hot journal, and
    // with the files locked against every other change.
    static void RemoveLeftovers(const std::vector<std::string>& paths);

  private:
    struct Saved {
        int slot;
        int64_t offset;
        std::vector<uint8_t> bytes;
    };
    struct Shifted {
        Shift range;
        std::vector<uint32_t> checks;  // per unit
        std::vector<uint8_t> moved;    // per unit, the old bytes that move out of it
        [[nodiscard]] int64_t Units() const;
        // The old bytes of unit k, [from + k × unit, ...), rebuilt from the file as it is:
        // as they are when the unit was never written, else moved back. False when neither
        // gives the unit's check (a unit torn, or the file not this change's).
        [[nodiscard]] bool OldUnit(const File& file, int64_t k, std::vector<uint8_t>& bytes) const;
    };
    // A hot journal as read from its file.
    struct Contents {
        std::vector<int64_t> lengths;
        std::vector<int64_t> limits;
        std::vector<uint32_t> samples;
        std::vector<Saved> records;
        std::vector<Shifted> shifts;
        int replaced = -1;
    };
    enum class Read { kCold, kHot, kUnreadable };
    [[nodiscard]] static Read ReadJournal(File& journal, size_t files, Contents& contents);
    // Whether the files named by paths are the ones contents guards: kOther when any one is
    // not; kUnknown when none is known to be other but a moved unit of one cannot be told
    // (torn), so that the journal can neither be played back nor set aside.
    enum class Match { kSame, kOther, kUnknown };
    static Match Guards(const std::vector<std::string>& paths, const Contents& contents);
    static Match GuardsFile(const std::vector<std::string>& paths, const Contents& contents,
                            size_t slot);

    // The parts of [offset, offset + length) of slot inside its length at the start and not
    // kept yet.
    std::vector<std::pair<int64_t, int64_t>> Gaps(size_t slot, int64_t offset,
                                                  int64_t length) const;
    void MarkKept(size_t slot, int64_t from, int64_t to);
    // Reads the gaps of the ranges (through fd, or through the guarded files when fd is -1),
    // makes the records of the shifts, appends them and syncs.
    [[nodiscard]] bool Keep(const std::vector<Range>& ranges, const std::vector<Shift>& shifts,
                            int fd);
    // The record of a shift that meets its terms and overlaps nothing kept, read from the
    // guarded file; false leaves it to be kept as bytes.
    [[nodiscard]] bool MakeShifted(const Shift& shift, Shifted& shifted, bool* readFailed);
    [[nodiscard]] bool Append(const std::vector<Saved>& records,
                              const std::vector<Shifted>& shifts);
    void Unguard();
    [[nodiscard]] static bool Restore(const std::vector<std::string>& paths,
                                      const std::vector<int64_t>& lengths,
                                      const std::vector<Saved>& records,
                                      const std::vector<Shifted>& shifts);
    // Puts the replacement of slot's file in place: swapped names, or a copy in place.
    [[nodiscard]] bool PutReplacementInPlace();
    // Undoes what a replacement of slot's file did to the names: swaps back when the swap
    // happened, else removes the replacement. True when nothing of it is left.
    [[nodiscard]] static bool UndoReplacement(const std::string& path, int64_t startLength);
    [[nodiscard]] static bool Empty(File& journal, const std::string& journalPath);

    std::string path_;
    File file_;
    bool active_ = false;
    bool broken_ = false;  // a journal write failed: the change cannot go on
    bool created_ = false;
    uint32_t nonce_ = 0;
    std::vector<File*> files_;
    std::vector<std::string> paths_;
    std::vector<int64_t> lengths_;
    std::vector<int64_t> limits_;
    std::vector<uint32_t> samples_;
    std::vector<std::map<int64_t, int64_t>> kept_;  // per slot: start -> end of kept ranges
    std::vector<Saved> saved_;
    std::vector<Shifted> shifted_;
    int replaced_ = -1;  // the slot whose file is replaced whole, or -1
    File replacement_;
    Status failure_;  // why an opening, a create, a sync or a remove of its own files failed
};

}  // namespace soldaon
