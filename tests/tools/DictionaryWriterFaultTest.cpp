// SPDX-License-Identifier: MIT
// The writer of the shipped files, with the file layer refusing one change, or every change
// from the n-th on, for every n in turn: it reports success only when every write of the
// dictionary reached the files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FileFaults.h"
#include "tests/support/TempDir.h"
#include "tools/builder/DictionaryWriter.h"

namespace soldaon::builder {
namespace {

TEST(DictionaryWriterFaults, ARefusedWriteFailsTheDictionary) {
    test::TempDir dir;
    const DictionaryWriter writer(dir.path());
    // Given in reverse order, so that the index is written back sorted by its last write.
    const std::vector<WordRecord> words = {{"\xC7\xD1\xB1\xB9", "\xF9\xDB\xEA\xA1@"},
                                           {"\xB3\xAA\xB6\xF3", "x@"},
                                           {"\xB0\xA1\xB0\xA1", "\xE5\xFC\xE5\xFC@song"}};
    // Every run replaces the files of a whole earlier build.
    std::string firstError;
    ASSERT_TRUE(writer.WriteWords(words, &firstError)) << firstError;
    for (bool onlyOne : {true, false}) {
        bool ranWhole = false;
        for (int64_t n = 0; n < 500 && !ranWhole; ++n) {
            if (onlyOne) {
                faults::RefuseOnlyChange(n);
            } else {
                faults::StopChangesAfter(n);
            }
            std::string error;
            const bool ok = writer.WriteWords(words, &error);
            const bool refused = faults::ChangesStopped();
            faults::AllowAllChanges();
            ranWhole = !refused;
            EXPECT_EQ(ok, !refused)
                << "change " << n << (onlyOne ? " alone" : " on") << ": " << error;
            if (!ok) {
                EXPECT_FALSE(error.empty());
            }
        }
        EXPECT_TRUE(ranWhole);
    }
}

}  // namespace
}  // namespace soldaon::builder
