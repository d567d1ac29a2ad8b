// SPDX-License-Identifier: MIT
#include "index/FoldTable.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "platform/File.h"

namespace soldaon {

namespace {

constexpr uint8_t kFoldHigh1[] = "CUEAAAACEEEIIIAAEAAOOOUUYOU";  // 0x80-0x9A
constexpr uint8_t kFoldHigh2[] = "AIOUNN";                       // 0xA0-0xA5

constexpr FoldBytes MakeFoldTable() {
    FoldBytes t{};
    for (size_t b = 0; b < 256; ++b) t[b] = static_cast<uint8_t>(b);
    for (size_t b = 'a'; b <= 'z'; ++b) t[b] = static_cast<uint8_t>(b - 'a' + 'A');
    for (size_t i = 0; i < 27; ++i) t[0x80 + i] = kFoldHigh1[i];
    for (size_t i = 0; i < 6; ++i) t[0xA0 + i] = kFoldHigh2[i];
    return t;
}

constexpr FoldBytes kBuiltIn = MakeFoldTable();

std::atomic<const FoldBytes*> g_inForce{&kBuiltIn};

// The loaded tables, kept for the program's life: a reader may still hold one that a later
// load replaced. A deque never moves its elements when it grows.
std::mutex g_loadedMutex;
std::deque<FoldBytes>& Loaded() {
    static std::deque<FoldBytes> loaded;
    return loaded;
}

}  // namespace

const FoldBytes& FoldTable() {
    return *g_inForce.load(std::memory_order_acquire);
}

const FoldBytes& BuiltInFoldTable() {
    return kBuiltIn;
}

int LoadFoldTable(const std::string& devicePath) {
    File file;
    if (!file.OpenReadOnly(devicePath)) return 0;
    FoldBytes table = FoldTable();
    // Up to 256 bytes: a shorter file replaces only the start.
    const int32_t read = file.Read(table.data(), static_cast<int32_t>(table.size()));
    // Read-only: closing has nothing to write, so its result says nothing about the table.
    (void)file.Close();
    if (read < 0) return 0;
    std::lock_guard<std::mutex> lock(g_loadedMutex);
    const FoldBytes& kept = Loaded().emplace_back(table);
    g_inForce.store(&kept, std::memory_order_release);
    return 1;
}

void RestoreBuiltInFoldTable() {
    g_inForce.store(&kBuiltIn, std::memory_order_release);
}

}  // namespace soldaon
