#pragma once

#include <cstdint>

// Crash stops and read counts for tests. The tests' build of the file layer (the object library
// soldaon_file_faults, File.cpp compiled with SOLDAON_FILE_FAULTS) counts every change it
// asks of the operating system: each write that leaves its buffer, each length change, each
// create (which may truncate), remove and rename. Once armed with StopChangesAfter(n), it lets
// the first n changes happen and refuses every later one without touching the disk, as if the
// program had died right after the n-th. Reads still work, so the program runs on to its end
// with failed writes; what is on the disk then is what a crash at that point leaves.
//
// The program's own build of the file layer has none of this. Process-wide; one thread.
namespace soldaon::faults {

// Lets n more changes happen, then refuses all (n = 0 refuses the very next one).
void StopChangesAfter(int64_t n);
// Lets n changes happen, refuses the next one only, and lets every later one happen again, as
// a disk that refuses one write does (n = 0 refuses the very next one).
void RefuseOnlyChange(int64_t n);
// Lets every change happen again and clears the stop.
void AllowAllChanges();
// Changes let through since the last StopChangesAfter, RefuseOnlyChange or AllowAllChanges.
int64_t ChangesSoFar();
// True when a change was refused since the last StopChangesAfter or RefuseOnlyChange.
bool ChangesStopped();

// Reads asked of the operating system (each pread, whatever its size) since the last
// CountReadsFromZero, so that a test can tell what an action costs.
void CountReadsFromZero();
int64_t ReadsSoFar();

// For the file layer: counts one change and says whether it may happen.
bool MayChange();
// For the file layer: counts one read.
void CountRead();

}  // namespace soldaon::faults
