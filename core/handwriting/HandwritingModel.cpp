// SPDX-License-Identifier: MIT
#include "core/handwriting/HandwritingModel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/Utf8.h"

namespace soldaon {

namespace {

// Reads a handwriting model into memory and accepts it only after walking its whole structure.
// Load admits a regular file of limited size, reads it completely and hands it to Check, and keeps
// the bytes only if that passes. Check moves one position through the header and classes,
// comparing the bytes left with the bytes needed before each read.
constexpr uint32_t kMagic = 0x0EF71821;
constexpr size_t kHeaderSize = 12;
constexpr size_t kLabelSize = 16;
constexpr size_t kPairSize = 8;

// Built byte by byte, so neither the machine's byte order nor the alignment of p matters: 21 18 F7
// 0E gives 0x0EF71821. The unsigned type keeps bytes above 0x7F from being sign-extended.
uint32_t LoadU32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
           (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

float LoadFloat(const char* p) {
    const uint32_t bits = LoadU32(p);
    float f = 0;
    // Copies the bit pattern; reading the integer through a float pointer would break the
    // language's aliasing rules.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

}  // namespace

bool HandwritingModel::Check(const char* bytes, size_t size, std::string* error) {
    if (size < kHeaderSize) {
        *error = "shorter than its 12-byte header";
        return false;
    }
    // The size is mixed into the magic, so a file cut short or extended fails here: one of 12
    // bytes must begin with the value 0x0EF7182D.
    if ((LoadU32(bytes) ^ static_cast<uint32_t>(size)) != kMagic) {
        *error = "not a zinnia model, or not of the length its header gives";
        return false;
    }
    if (LoadU32(bytes + 4) != 1) {
        *error = "a zinnia model of version " + std::to_string(LoadU32(bytes + 4)) + ", not 1";
        return false;
    }
    const uint32_t count = LoadU32(bytes + 8);
    if (count == 0) {
        *error = "no character classes";
        return false;
    }
    size_t pos = kHeaderSize;
    for (uint32_t c = 0; c < count; ++c) {
        const std::string where = "class " + std::to_string(c + 1) + " of " + std::to_string(count);
        // pos moves only after a check like this one, so it stays at or below size and the
        // unsigned subtraction cannot wrap.
        if (size - pos < kLabelSize + 4) {
            *error = where + " is cut off by the end of the file";
            return false;
        }
        const size_t labelLength = strnlen(bytes + pos, kLabelSize);
        const std::string label(bytes + pos, labelLength);
        // A length of 16 means that no NUL was found in the label. The text counts as UTF-8 only
        // if converting it to UTF-16 and back gives the same bytes.
        if (labelLength == 0 || labelLength == kLabelSize ||
            Utf16ToUtf8(Utf8ToUtf16(label)) != label) {
            *error = where + ": its label is not a UTF-8 text ending within 16 bytes";
            return false;
        }
        if (!std::isfinite(LoadFloat(bytes + pos + kLabelSize))) {
            *error = where + " (" + label + "): its bias is not a finite number";
            return false;
        }
        pos += kLabelSize + 4;
        // Starting at -1 lets index 0 come first. Indexes must rise strictly: 0, 3, 3 fails at the
        // second 3, and -2 fails at once.
        for (int64_t last = -1;;) {
            if (size - pos < kPairSize) {
                *error = where + " (" + label + ") runs past the end of the file";
                return false;
            }
            const auto index = static_cast<int32_t>(LoadU32(bytes + pos));
            const float weight = LoadFloat(bytes + pos + 4);
            pos += kPairSize;
            // Tested before the weight is, because the closing pair may carry any bits there, even
            // those of a NaN.
            if (index == -1) break;
            if (index <= last || !std::isfinite(weight)) {
                *error = where + " (" + label + "): a feature weight out of order or not finite";
                return false;
            }
            last = index;
        }
    }
    if (pos != size) {
        *error = std::to_string(size - pos) + " bytes after the last class";
        return false;
    }
    return true;
}

bool HandwritingModel::Load(const std::filesystem::path& path, std::string* error) {
    // Emptied first, so that each failure leaves no model. A recogniser still open on the old
    // bytes must be closed before this call.
    bytes_.clear();
    // Opened without waiting, so that a FIFO or a device in the model's place is refused at
    // once rather than read until it ends.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    // The error text is taken before close, which may itself change errno.
    if (!ok || !S_ISREG(st.st_mode)) {
        *error = ok ? "not a regular file" : std::strerror(errno);
        ::close(fd);
        return false;
    }
    const auto size = static_cast<size_t>(st.st_size);
    // Checked before the resize, so an oversized file costs no memory.
    if (size > kMostBytes) {
        *error = "larger than " + std::to_string(kMostBytes >> 20) + " MB";
        ::close(fd);
        return false;
    }
    bytes_.resize(size);
    // pread may return less than asked, so reading goes on from done. Zero before size is reached
    // means the file shrank after fstat. An empty file skips the loop and is refused by Check.
    for (size_t done = 0; ok && done < size;) {
        const ssize_t n = ::pread(fd, bytes_.data() + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *error = n < 0 ? std::strerror(errno) : "cut short while it was read";
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    // Check runs only after a complete read, so it cannot overwrite the message of a read error.
    if (!ok || !Check(bytes_.data(), bytes_.size(), error)) {
        bytes_.clear();
        return false;
    }
    return true;
}

}  // namespace soldaon
