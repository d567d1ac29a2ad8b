// SPDX-License-Identifier: MIT
#include "index/FoldTable.h"

#include "platform/File.h"

namespace soldaon {

namespace {

constexpr uint8_t kFoldHigh1[] = "CUEAAAACEEEIIIAAEAAOOOUUYOU";  // 0x80-0x9A
constexpr uint8_t kFoldHigh2[] = "AIOUNN";                       // 0xA0-0xA5

std::array<uint8_t, 256> MakeFoldTable() {
    std::array<uint8_t, 256> t{};
    // Starting from identity leaves every byte that the later steps do not cover unchanged.
    for (size_t b = 0; b < 256; ++b) t[b] = static_cast<uint8_t>(b);
    for (size_t b = 'a'; b <= 'z'; ++b) t[b] = static_cast<uint8_t>(b - 'a' + 'A');
    // Byte 0x87 takes letter 7, "C". The bound of 27 leaves out the literal's closing zero, which
    // would otherwise overwrite the entry of 0x9B.
    for (size_t i = 0; i < 27; ++i) t[0x80 + i] = kFoldHigh1[i];
    for (size_t i = 0; i < 6; ++i) t[0xA0 + i] = kFoldHigh2[i];
    return t;
}

}  // namespace

std::array<uint8_t, 256> FoldTable = MakeFoldTable();

int LoadFoldTable(const std::string& devicePath) {
    File file;
    if (!file.OpenReadOnly(devicePath)) return 0;
    file.Read(FoldTable.data(), static_cast<int32_t>(FoldTable.size()));
    file.Close();
    return 1;
}

}  // namespace soldaon
