// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "core/words/HanjaWordLog.h"
#include "core/words/WordDictionaryPaths.h"
#include "platform/FileLock.h"

namespace soldaon {

// Where the words-with index lives and how a new one is published, so that any number of
// programs may look it up, change the dictionary and make it again at once.
//
// The folder is the word dictionary's when that folder can be written (or already holds the
// index), else the user's cache folder "$XDG_CACHE_HOME/soldaon". In it:
// - WordHanja.cur, the pointer: which generation is current and the stamp it was made for
//   (docs/file-formats.md). It is replaced in one step (DurableFile), and that replacement is
//   the publication of a new index;
// - WordHanja-G.dat and WordHanja-G.idx, the table and index of generation G. They are built
//   under names of their own (SideFile.h) and renamed to these names just before the pointer
//   names them; they are never written again;
// - WordHanja.log, the changes made to the dictionary (HanjaWordLog.h): a generation takes the
//   steps that chain from its stamp. Every committed change is appended while an index is
//   there or being made, so that the changes made while one is made reach it; a publication
//   cuts the log to what the new generation lacks;
// - WordHanja.lock, taken shared to read the pointer and open a generation, exclusively to
//   publish one (and remove the others) or to append to the log;
// - WordHanja.build, taken exclusively for a whole build, so that programs that find the
//   index stale at once build it once, the others waiting and then using that one.
// What a stopped build leaves (side files, a generation no pointer names) is removed by the
// next publication.
class HanjaWordFiles {
  public:
    struct Generation {
        std::string name;
        int32_t stamp = 0;
        std::string table;
        std::string index;
        std::string log;
    };
    static constexpr std::chrono::milliseconds kLockWait{5000};
    static constexpr std::chrono::milliseconds kBuildWait{60000};

    explicit HanjaWordFiles(const WordDictionaryPaths& words);

    // The folder, as a device path without the final separator.
    const std::string& folder() const { return folder_; }
    // The stems of a build's side files.
    std::string TableStem() const { return folder_ + "/WordHanja.dat.new"; }
    std::string IndexStem() const { return folder_ + "/WordHanja.idx.new"; }

    // The current generation as the pointer names it; false when there is none or the pointer
    // cannot be read. Take the lock (shared at least) first.
    bool Current(Generation& generation) const;
    // A generation of a name no other has, for stamp.
    Generation Fresh(int32_t stamp) const;

    // The lock of the pointer, and the build lock; false when busy or unavailable.
    bool Lock(FileLock& lock, FileLock::Mode mode, std::chrono::milliseconds wait) const;
    bool LockBuild(FileLock& lock, std::chrono::milliseconds wait) const;

    // Under the exclusive lock, with generation's table and index in place: makes it current
    // and removes the files of every other generation and the leftovers of older layouts.
    bool Publish(const Generation& generation) const;

    // For the word dictionary's change path, after a change is committed (before and after the
    // dictionary's stamps around it): appends the change to the log while an index is there
    // or being made. Otherwise (or when the lock is busy) nothing is written, and the next
    // lookup finds the index out of step and makes it again.
    void Follow(int32_t before, int32_t after, const std::vector<WordChange>& changes) const;

  private:
    std::string PathOf(const std::string& generation, const char* extension) const;
    bool LockOn(const char* name, FileLock& lock, FileLock::Mode mode,
                std::chrono::milliseconds wait) const;

    std::string folder_;
};

}  // namespace soldaon
