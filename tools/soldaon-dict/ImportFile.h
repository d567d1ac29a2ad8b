// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

// The word file an import reads: a regular file of UTF-8 text, read whole within limits, its
// byte-order mark dropped. What is refused is refused before anything is read into the
// dictionary, with a message that names what is wrong: a FIFO, a device or a folder (never
// waited on nor read until it ends), a file larger than the limit, a line longer than the
// limit, or a file in UTF-16 or in code page 949 (EUC-KR), which is named. A single line that
// is not UTF-8 in a UTF-8 file is left to the import, which refuses that line.
namespace soldaon::dict {

struct ImportLimits {
    size_t fileBytes = size_t{64} << 20;
    size_t lineBytes = size_t{64} << 10;
};

// Reads the file at hostPath into text (UTF-8, without a leading byte-order mark). False with
// why (the Korean message, naming the file) when it is refused.
bool ReadImportFile(const std::string& hostPath, std::string& text, std::u16string& why,
                    const ImportLimits& limits = {});

}  // namespace soldaon::dict
