// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "core/words/WordDictionaryPaths.h"

namespace soldaon {

// What the word dictionary's files look like before an action touches them, read straight
// from the files (the engine's opening would repair what it finds, and so hide it).
//
// Sound: the table's length lies on a slot boundary, its free chain runs from the head through
// distinct slots to the end and its count is its slots less those on the chain; the memo file
// is whole blocks after its head, and its free chain runs from the head through distinct
// blocks to its end; and the index holds one entry per record. A sound table and memo file
// with an index out of step (missing, or of another count) only need the index rebuilt, which
// opening does. Anything else is broken: a change would rely on what is broken, so it is
// refused, and the dictionary must be repaired (soldaon-dict repair).
//
// Reads the two headers, the chains' links and the lengths; each walk stops after as many
// links as its file has slots or blocks. Changes nothing.
class WordSoundness {
  public:
    enum class Verdict { kSound, kIndexStale, kBroken };
    struct Finding {
        Verdict verdict = Verdict::kSound;
        std::string file;  // the device path of the broken file, for kBroken
    };

    // withMemo false leaves the memo file out, for an action that does not open it.
    static Finding Inspect(const WordDictionaryPaths& paths, bool withMemo = true);
};

}  // namespace soldaon
