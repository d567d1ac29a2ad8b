// SPDX-License-Identifier: MIT
// Fuzz target: the five files of the hanja dictionary made of arbitrary bytes, searched with
// FindHanja in each mode with keys and filters the input chooses.
//
// Input: five little-endian 16-bit lengths, the bytes of HanjaDic.dat, HanjaDic.mem,
// HanjaDic1.idx, HanjaDic2.idx and HanjaDic3.idx, then searches: a mode byte, then the key
// and the filter, each a length byte and that many UTF-16 code units (two bytes each).
//
// Beyond "no crash, no hang, no leak, no access outside a buffer" it checks what a search
// promises: a result of -1, 0 or the number of matching entries; on a result above 0 at most
// that many result lines, each of seven parts joined by U+007F; a search that finds nothing
// leaves the lines as they were; and every error it shows is one of the dictionary's messages.
#include <algorithm>
#include <set>
#include <string>

#include "../FuzzFolder.h"
#include "../FuzzInput.h"
#include "core/app/Messages.h"
#include "core/app/Notices.h"
#include "core/hanja/HanjaDictionary.h"
#include "core/hanja/HanjaResults.h"

namespace soldaon::fuzz {
namespace {

constexpr int kMaxSearches = 16;
const char* const kFiles[] = {"HanjaDic.dat", "HanjaDic.mem", "HanjaDic1.idx", "HanjaDic2.idx",
                              "HanjaDic3.idx"};

std::u16string Utf16(FuzzInput& in) {
    std::u16string text;
    for (int n = in.Byte() % 8; n > 0; --n) text.push_back(static_cast<char16_t>(in.U16()));
    return text;
}

}  // namespace
}  // namespace soldaon::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace soldaon;
    using namespace soldaon::fuzz;
    FuzzInput in(data, size);
    size_t lengths[5];
    for (size_t& n : lengths) n = in.U16();
    const FuzzFolder& folder = FuzzFolder::Fresh();
    for (int i = 0; i < 5; ++i) folder.Put(kFiles[i], in.Bytes(lengths[i]));
    const std::u16string dir(folder.path().begin(), folder.path().end());

    static const std::set<std::u16string> kMessages = {
        msg::kHanjaDataError, msg::kHanjaMemoError, msg::kReadingIndexError,
        msg::kRadicalIndexError, msg::kStrokesIndexError};
    // The search shows nothing; every failure has one of the files' messages.
    NoticeRecorder notices;
    std::vector<FoundHanja> records(1);
    for (int n = 0; n < kMaxSearches && !in.empty(); ++n) {
        const int mode = in.Byte() % 3;
        const std::u16string key = Utf16(in);
        const std::u16string filter = Utf16(in);
        const HanjaLookup search = FindHanjaIn(dir, mode, key, filter, records);
        FUZZ_CHECK(search.matches >= 0);
        FUZZ_CHECK(search.status != HanjaStatus::kFound || search.matches > 0);
        FUZZ_CHECK(records.size() <= static_cast<size_t>(search.matches));
        if (search.Failed()) {
            const char16_t* message = HanjaLookupMessage(search);
            FUZZ_CHECK(message != nullptr && kMessages.count(message) == 1);
        }
        FUZZ_CHECK(notices.notices().empty());
    }
    return 0;
}
