// SPDX-License-Identifier: MIT
// Fuzz target: the checker of soldaon-dict check on arbitrary bytes as the files of the two
// dictionaries and the read-me.
//
// Input: one selector byte (which check: the hanja dictionary, the word dictionary or the
// read-me; bits 2-7 mark files as missing), then little-endian 16-bit lengths and the bytes
// of each file of that check.
//
// Beyond "no crash, no hang, no leak, no access outside a buffer" it checks that the checker
// reports a line exactly when it counts a fault, never more lines than faults, and that every
// line names its file.
#include <string>
#include <vector>

#include "../FuzzInput.h"
#include "tools/soldaon-dict/DictionaryChecker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace soldaon;
    using namespace soldaon::fuzz;
    FuzzInput in(data, size);
    const uint8_t selector = in.Byte();
    const int check = selector % 3;
    const int fileCount = check == 0 ? 5 : check == 1 ? 3 : 1;
    size_t lengths[5];
    for (int i = 0; i < fileCount; ++i) lengths[i] = in.U16();
    std::string bytes[5];
    FileImage images[5];
    for (int i = 0; i < fileCount; ++i) {
        bytes[i] = in.Bytes(lengths[i]);
        const bool missing = ((selector >> (2 + i)) & 1) != 0;
        images[i] = {!missing,
                     missing ? nullptr : reinterpret_cast<const uint8_t*>(bytes[i].data()),
                     missing ? 0 : bytes[i].size()};
    }
    std::vector<std::string> lines;
    DictionaryChecker checker([&](const std::string& line) { lines.push_back(line); });
    if (check == 0) {
        checker.CheckHanja(images[0], images[1], images + 2);
    } else if (check == 1) {
        checker.CheckWords(images[0], images[1], images[2]);
    } else {
        checker.CheckReadme(images[0]);
    }
    FUZZ_CHECK(checker.FaultCount() >= 0);
    // Each kind of fault gives at most its line limit and one line counting the rest, so never
    // more lines than faults.
    FUZZ_CHECK(lines.size() <= static_cast<size_t>(checker.FaultCount()));
    FUZZ_CHECK((checker.FaultCount() == 0) == lines.empty());
    for (const std::string& line : lines) FUZZ_CHECK(line.find(": ") != std::string::npos);
    return 0;
}
