// SPDX-License-Identifier: MIT
#include "core/words/HanjaWordLog.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/hanja/HanjaCodes.h"
#include "platform/ByteOrder.h"
#include "platform/CodePage949.h"
#include "platform/DevicePath.h"
#include "platform/DurableFile.h"
#include "platform/File.h"
#include "platform/Utf8.h"

namespace soldaon {

namespace {

// Eight bytes without a terminating zero, so sizeof kMagic is exactly the header's length and the
// offset of the first step.
constexpr char kMagic[8] = {'S', 'D', 'W', 'H', 'L', 'O', 'G', '1'};
constexpr uint8_t kAdded = 1;
constexpr uint8_t kRemoved = 2;
// A step larger than this is not a step of this log (an import of every word of a very large
// file still fits).
constexpr uint32_t kMaxPayload = 1u << 28;

// Takes the value's eight bytes lowest first, whatever its size, so each value mixed in has a
// fixed width and the order of the calls affects the result.
uint32_t Mix(uint32_t hash, uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        hash ^= static_cast<uint8_t>(value >> (8 * i));
        hash *= 16777619u;  // FNV-1a
    }
    return hash;
}

// The cast to zlib's uInt loses nothing here: both callers hold size to kMaxPayload before they
// call.
uint32_t Crc(const uint8_t* data, size_t size) {
    return static_cast<uint32_t>(::crc32(0, data, static_cast<uInt>(size)));
}

}  // namespace

// Hashes size and modification time of the three dictionary files, then the word count. A size or
// time that cannot be read counts as 0, so a missing file still gives a usable stamp.
int32_t HanjaWordLog::Stamp(const WordDictionaryPaths& paths, int32_t wordCount) {
    uint32_t hash = 2166136261u;
    for (const std::string* path : {&paths.table, &paths.index, &paths.memo}) {
        std::error_code error;
        const std::filesystem::path host = DevicePathToHost(*path);
        const auto size = std::filesystem::file_size(host, error);
        hash = Mix(hash, error ? 0 : size);
        const auto time = std::filesystem::last_write_time(host, error);
        hash = Mix(hash, error ? 0 : static_cast<uint64_t>(time.time_since_epoch().count()));
    }
    hash = Mix(hash, static_cast<uint64_t>(wordCount));
    // 0 means "no stamp".
    return static_cast<int32_t>(hash == 0 ? 1 : hash);
}

// Codes come in order of first appearance, each once. A form that holds one hanja twice yields one
// code, so Apply moves that hanja's count by 1 for the word, not 2.
std::vector<uint16_t> HanjaWordLog::CodesOf(std::u16string_view form) {
    std::vector<uint16_t> codes;
    for (char32_t c : CodePoints(std::u16string(form))) {
        const char32_t unified = Unified(c);
        // EncodeChar takes a single char16_t; a larger code point would be cut to a different
        // character.
        if (!IsHanjaCode(unified) || unified >= 0x10000) continue;
        const uint16_t code = cp949::EncodeChar(static_cast<char16_t>(unified));
        if (code < 0x100 || std::find(codes.begin(), codes.end(), code) != codes.end()) continue;
        codes.push_back(code);
    }
    return codes;
}

// True means the log was readable, not that the chain is complete: end tells how far it got, and
// OpenCurrent compares it with the dictionary's stamp. A damaged or unlinked step ends the chain
// but keeps the steps before it.
bool HanjaWordLog::ReadChain(const std::string& path, int32_t base,
                             std::vector<WordChange>& changes, int32_t& end) {
    changes.clear();
    end = base;
    File file;
    // No log at all is a valid empty chain with end at base; a log that exists but cannot be
    // opened is a failure.
    if (!file.OpenReadOnly(path)) return !File::Exists(path);
    const int64_t length = file.Length();
    if (length < static_cast<int64_t>(sizeof kMagic) || length > int64_t{1} << 30) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (!file.ReadAt(0, bytes.data(), length)) return false;
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
    size_t at = sizeof kMagic;
    while (bytes.size() - at >= 8) {
        const uint32_t size = LoadU32(&bytes[at]);
        const uint32_t crc = LoadU32(&bytes[at + 4]);
        // 12 is the fixed part of a payload: before, after and count. The loop condition leaves at
        // least 8 bytes, so the last subtraction cannot wrap.
        if (size < 12 || size > kMaxPayload || size > bytes.size() - at - 8) break;
        const uint8_t* p = &bytes[at + 8];
        if (Crc(p, size) != crc) break;  // a step cut short
        // Moves on before the stamps are compared, so that the continue below reaches the next
        // step.
        at += 8 + size;
        const int32_t before = LoadI32(p);
        const int32_t after = LoadI32(p + 4);
        const uint32_t count = LoadU32(p + 8);
        if (before != end) {
            // Steps before the index's own stamp belong to an older index; a step that begins
            // elsewhere once the chain has begun means a change was not logged.
            if (changes.empty() && end == base) continue;
            break;
        }
        // Collected apart, so that a malformed step adds nothing to changes.
        std::vector<WordChange> step;
        size_t q = 12;
        bool sound = true;
        for (uint32_t n = 0; n < count && sound; ++n) {
            // q never passes size, as each advance is checked first, so this unsigned subtraction
            // cannot wrap.
            if (size - q < 6) {
                sound = false;
                break;
            }
            WordChange change;
            change.address = LoadI32(p + q);
            change.added = p[q + 4] == kAdded;
            const uint8_t codes = p[q + 5];
            q += 6;
            // q is already past the six fixed bytes, so p[q - 2] is the added/removed byte: for
            // the first change q is 18 and the byte is at 16.
            if ((p[q - 2] != kAdded && p[q - 2] != kRemoved) || size - q < size_t{codes} * 2) {
                sound = false;
                break;
            }
            for (uint8_t k = 0; k < codes; ++k, q += 2) change.codes.push_back(LoadU16(p + q));
            step.push_back(std::move(change));
        }
        if (!sound || q != size) break;
        changes.insert(changes.end(), step.begin(), step.end());
        end = after;
    }
    return true;
}

namespace {

// One step as the log holds it (length, check, payload); empty when it is too large.
std::vector<uint8_t> EncodeStep(int32_t before, int32_t after,
                                const std::vector<WordChange>& changes) {
    // Eight bytes for length and check, filled in last, then the fixed 12 of the payload. One
    // change with two codes makes 20 + 6 + 4 = 30 bytes, a payload of 22.
    std::vector<uint8_t> record(8 + 12);
    StoreI32(&record[8], before);
    StoreI32(&record[12], after);
    StoreU32(&record[16], static_cast<uint32_t>(changes.size()));
    for (const WordChange& change : changes) {
        // The number of codes is stored in one byte.
        const size_t codes = std::min<size_t>(change.codes.size(), 255);
        const size_t at = record.size();
        record.resize(at + 6 + 2 * codes);
        StoreI32(&record[at], change.address);
        record[at + 4] = change.added ? kAdded : kRemoved;
        record[at + 5] = static_cast<uint8_t>(codes);
        for (size_t k = 0; k < codes; ++k) StoreU16(&record[at + 6 + 2 * k], change.codes[k]);
    }
    const size_t payload = record.size() - 8;
    if (payload > kMaxPayload) return {};
    StoreU32(&record[0], static_cast<uint32_t>(payload));
    StoreU32(&record[4], Crc(&record[8], payload));
    return record;
}

}  // namespace

// The step is encoded before the file is touched, so one that is too large leaves the log as it
// was. An empty list of changes still writes a step, which links before to after.
bool HanjaWordLog::Append(const std::string& path, int32_t before, int32_t after,
                          const std::vector<WordChange>& changes) {
    const std::vector<uint8_t> record = EncodeStep(before, after, changes);
    if (record.empty()) return false;
    if (!DurableFile::WritableTarget(path)) return false;
    File file;
    if (!file.Open(path)) {
        if (!file.CreateNew(path) || file.Write(kMagic, static_cast<int32_t>(sizeof kMagic)) !=
                                         static_cast<int32_t>(sizeof kMagic)) {
            return false;
        }
    }
    const int32_t size = static_cast<int32_t>(record.size());
    return file.Seek(0, File::Origin::kEnd) >= 0 && file.Write(record.data(), size) == size &&
           file.Close();
}

// Puts all the changes into a single step from before to after in place of the old log. Without
// changes the file is removed, which ReadChain reads as an empty chain.
bool HanjaWordLog::Replace(const std::string& path, int32_t before, int32_t after,
                           const std::vector<WordChange>& changes) {
    if (changes.empty()) return !File::Exists(path) || File::Remove(path);
    const std::vector<uint8_t> record = EncodeStep(before, after, changes);
    if (record.empty()) return false;
    std::string bytes(kMagic, sizeof kMagic);
    bytes.append(record.begin(), record.end());
    return DurableFile::Write(path, bytes);
}

}  // namespace soldaon
