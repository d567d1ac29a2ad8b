// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Faults and read counts for tests. The tests' build of the file layer (the object library
// soldaon_file_faults, File.cpp compiled with SOLDAON_FILE_FAULTS) asks this module before
// every operation that changes the disk or puts data on it, and tells it what each one did.
// Three kinds of fault, and a count:
//
// - Crash stops. Armed with StopChangesAfter(n), the first n changes (each write that leaves
//   its buffer, each length change, each create, which may truncate, remove and rename)
//   happen and every later one, and every later sync, is refused without touching the disk,
//   as if the program had died right after the n-th. Reads still work, so the program runs
//   on to its end with failed writes; what is on the disk then is what a crash there leaves.
// - Single faults. Armed with FailOnly(n), the n-th operation (counting changes, syncs of
//   files and syncs of folders) fails as a full disk or an I/O error would make it fail, and
//   every other one succeeds: the program goes on and must cope with that one failure.
// - Failed calls. Armed with FailOnlyCall(n), the n-th call counted (every operation a single
//   fault counts, and also every opening of a file and every read asked of the system) fails
//   as an I/O error or a full disk would make it fail, and every other one succeeds.
// - Power loss. WatchFolder(folder) starts to keep apart what has reached the disk for good
//   (file contents as of their last sync, names as of the folder's last sync) from what the
//   system only holds in memory (every later write, length change, create, rename and
//   remove). LosePower(seed) then rewrites the folder as a power cut would leave it: the
//   durable state with a random subset of the pending operations, each kept or dropped by
//   the toss of a coin seeded by seed, applied in their order.
//
// - Read counts: every read the file layer asks of the system is counted (CountReadsFromZero,
//   ReadsSoFar), so that a test can tell what an action costs; so is every opening, and both
//   per file (UseOf).
//
// The tests' build never asks the system itself to sync: what a sync makes last is what the
// watch records. The program's own build of the file layer has none of this. Process-wide;
// one thread.
namespace soldaon::faults {

enum class Operation { kWrite, kLength, kCreate, kRemove, kRename, kSync, kFolderSync };

// Crash stops: lets n more changes happen, then refuses all (n = 0 refuses the very next one).
void StopChangesAfter(int64_t n);
// Lets n changes happen, refuses the next one only, and lets every later one happen again, as
// a disk that refuses one write does (n = 0 refuses the very next one).
void RefuseOnlyChange(int64_t n);
// Lets every operation happen again and clears the stop and the single fault.
void AllowAllChanges();
// Changes let through since the last StopChangesAfter, RefuseOnlyChange or AllowAllChanges.
int64_t ChangesSoFar();
// True when a change was refused since the last StopChangesAfter or RefuseOnlyChange.
bool ChangesStopped();

// Read counts: the reads asked of the operating system (each pread, whatever its size) since
// the last CountReadsFromZero, so that a test can tell what an action costs.
void CountReadsFromZero();
int64_t ReadsSoFar();
// What the file layer did with one file since the last CountReadsFromZero: its openings (all,
// and those for reading and writing) and the reads asked of the system through them.
struct FileUse {
    int64_t opens = 0;
    int64_t writableOpens = 0;
    int64_t reads = 0;
};
// hostPath as the file layer opened it (a host path, DevicePath.h).
FileUse UseOf(const std::string& hostPath);

// Single faults: operation n (0 = the very next) fails, all others succeed.
void FailOnly(int64_t n);
// Failed calls: call n (0 = the very next) fails, counting openings and reads as well as the
// operations of FailOnly; OperationsSoFar and FaultStruck then count and tell these calls.
void FailOnlyCall(int64_t n);
// What kind of call the single fault struck, once FaultStruck(), and for an opening or a read
// the host path of its file.
enum class Call { kOperation, kOpen, kRead };
Call StruckCall();
std::string StruckPath();
// Operations counted since the last FailOnly, FailOnlyCall or AllowAllChanges.
int64_t OperationsSoFar();
// True when the single fault has struck since the last FailOnly.
bool FaultStruck();

// Power loss: starts watching the host folder (its regular files), forgetting any earlier one.
void WatchFolder(const std::string& hostFolder);
// Rewrites the watched folder as a power cut leaves it, then stops watching. Returns the
// number of pending operations that were dropped. Every file of the folder must be closed.
int64_t LosePower(uint32_t seed);
// Pending operations recorded since the watch began or the last sync that settled them.
int64_t PendingOperations();

// Makes File::Exchange answer that names cannot be swapped here, as on a file system without
// the swap (on: until set off again; AllowAllChanges leaves it as it is).
void SwapsUnsupported(bool on);
bool SwapsAreUnsupported();

// For the file layer: counts one operation and says whether it may happen.
bool May(Operation op);
// For the file layer: counts one opening, or one read asked of the system, and says whether
// it may happen (always, unless FailOnlyCall is armed).
bool MayOpen(const std::string& hostPath);
bool MayRead(int fd);
// For the file layer: counts one opening of hostPath on fd, and one read through fd.
void CountOpen(const std::string& hostPath, int fd, bool writable);
void CountRead(int fd);
// For the file layer: what an operation that happened did (each ignored when unwatched).
void Wrote(int fd, int64_t offset, const uint8_t* data, size_t count);
void LengthSet(int fd, int64_t length);
void Opened(const std::string& hostPath, int fd, bool created);
void Synced(int fd);
void Renamed(const std::string& fromHost, const std::string& toHost);
void NamesExchanged(const std::string& aHost, const std::string& bHost);
void Removed(const std::string& hostPath);
void FolderSynced(const std::string& hostFolder);

}  // namespace soldaon::faults
