// SPDX-License-Identifier: MIT
#include "platform/FileFaults.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace soldaon::faults {

namespace {

using Bytes = std::vector<uint8_t>;
using Inode = uint64_t;
// A file as the watch knows it. The system may give a freed inode number to a new file while a
// name that is not yet durably gone still stands for the old one, so each create gets an id.
using Id = uint64_t;

// One operation the system holds in memory only, on one file's contents or on the folder.
struct Pending {
    enum class Kind { kWrite, kLength, kCreate, kRename, kExchange, kRemove };
    Kind kind = Kind::kWrite;
    Id file = 0;          // kWrite, kLength, kCreate
    int64_t offset = 0;   // kWrite: where; kLength: the new length
    Bytes data;           // kWrite
    std::string name;     // kCreate, kRemove: the name; kRename: the old name; kExchange: one
    std::string newName;  // kRename; kExchange: the other name
};

// Holds two layers: the durable maps are what a power loss is sure to leave, and pending is what
// has happened since. Synced and FolderSynced move work from the second layer to the first;
// LosePower replays a random part of the second over the first.
struct Watch {
    bool on = false;
    std::string folder;
    std::map<Inode, Id> live;  // the id of each inode's current file
    Id lastId = 0;
    // Names and contents are kept apart, joined by the id, because a file's sync and its folder's
    // sync make them last independently: contents may be durable under no name yet.
    std::map<std::string, Id> durableNames;
    std::map<Id, Bytes> durableContents;
    std::vector<Pending> pending;  // in the order they happened
};

struct State {
    // Crash stops.
    int64_t passed = 0;
    int64_t allowed = -1;  // -1: no stop armed
    bool onlyOne = false;  // the stop refuses one change, not every later one
    bool stopped = false;
    // Single faults.
    int64_t operations = 0;
    int64_t failAt = -1;     // -1: none armed
    bool everyCall = false;  // openings and reads are counted too (FailOnlyCall)
    bool struck = false;
    Call struckCall = Call::kOperation;
    std::string struckPath;
    bool noSwaps = false;
    Watch watch;
    // Read counts, and what each file saw; the host path that each descriptor was opened on.
    int64_t reads = 0;
    std::map<std::string, FileUse> uses;
    std::map<int, std::string> opened;
};

// The one state that all functions here share, made at the first call, so that it is ready however
// early that call comes.
State& Current() {
    static State state;
    return state;
}

bool InodeOf(int fd, Inode& inode) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    inode = static_cast<Inode>(st.st_ino);
    return true;
}

// The watched file open on fd, if any.
bool WatchedFile(int fd, Id& file) {
    // The lookup goes by inode rather than by path, so a file is still found after a rename or an
    // exchange has given it another name.
    const Watch& w = Current().watch;
    Inode inode = 0;
    if (!w.on || !InodeOf(fd, inode)) return false;
    auto it = w.live.find(inode);
    if (it == w.live.end()) return false;
    file = it->second;
    return true;
}

bool ReadWhole(int fd, Bytes& out) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    out.assign(static_cast<size_t>(st.st_size), 0);
    size_t done = 0;
    while (done < out.size()) {
        ssize_t n = ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(done));
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // The size was taken before the reading; if fewer bytes came, the zeros that stood for the
    // rest must not pass for contents.
    out.resize(done);
    return true;
}

// The name of hostPath inside the watched folder, or empty when it lies elsewhere.
std::string NameInWatch(const std::string& hostPath) {
    const Watch& w = Current().watch;
    if (!w.on) return {};
    const size_t slash = hostPath.rfind('/');
    // The folder is compared as text, so WatchFolder must be given the same spelling that the host
    // paths use, with no slash at the end. With the folder /tmp/w, /tmp/w/a gives a, while
    // /tmp/w/sub/a gives the empty name.
    if (slash == std::string::npos || hostPath.substr(0, slash) != w.folder) return {};
    return hostPath.substr(slash + 1);
}

// The regular files of the folder by name, with their inodes.
std::map<std::string, Inode> ScanNames(const std::string& folder) {
    std::map<std::string, Inode> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (dirent* e = ::readdir(dir)) {
        const std::string path = folder + "/" + e->d_name;
        struct stat st {};
        // lstat does not follow links, so a symbolic link is left out even when it points to a
        // regular file, as are the folder's own dot entries.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            names[e->d_name] = static_cast<Inode>(st.st_ino);
        }
    }
    ::closedir(dir);
    return names;
}

// The folder's names with the ids of their files; names of files the watch has not seen are
// left out.
std::map<std::string, Id> DurableNamesNow() {
    const Watch& w = Current().watch;
    std::map<std::string, Id> names;
    for (const auto& [name, inode] : ScanNames(w.folder)) {
        if (auto it = w.live.find(inode); it != w.live.end()) names[name] = it->second;
    }
    return names;
}

}  // namespace

void StopChangesAfter(int64_t n) {
    State& s = Current();
    s.passed = 0;
    // With n = 2 the changes that find passed at 0 and 1 go through, and the third finds 2 and is
    // refused. Zero, or a negative n, refuses the very first.
    s.allowed = n < 0 ? 0 : n;
    s.onlyOne = false;
    s.stopped = false;
}

void RefuseOnlyChange(int64_t n) {
    StopChangesAfter(n);
    Current().onlyOne = true;
}

void AllowAllChanges() {
    State& s = Current();
    s.passed = 0;
    s.allowed = -1;
    s.onlyOne = false;
    s.stopped = false;
    s.operations = 0;
    s.failAt = -1;
    s.everyCall = false;
    s.struck = false;
}

// Changes are counted even with no stop armed, so a full run after AllowAllChanges tells how many
// there are to stop at.
int64_t ChangesSoFar() {
    return Current().passed;
}

bool ChangesStopped() {
    return Current().stopped;
}

void FailOnly(int64_t n) {
    State& s = Current();
    s.operations = 0;
    s.failAt = n < 0 ? 0 : n;
    s.everyCall = false;
    s.struck = false;
}

void FailOnlyCall(int64_t n) {
    FailOnly(n);
    Current().everyCall = true;
}

int64_t OperationsSoFar() {
    return Current().operations;
}

bool FaultStruck() {
    return Current().struck;
}

void CountReadsFromZero() {
    // The paths in opened are kept, so reads through a descriptor opened before this call are
    // still credited to its file, though that opening no longer shows in the file's opens.
    Current().reads = 0;
    Current().uses.clear();
}

int64_t ReadsSoFar() {
    return Current().reads;
}

FileUse UseOf(const std::string& hostPath) {
    const State& s = Current();
    const auto it = s.uses.find(hostPath);
    // Looked up with find, so that asking about a path that was not used adds no entry for it.
    return it != s.uses.end() ? it->second : FileUse{};
}

void CountOpen(const std::string& hostPath, int fd, bool writable) {
    State& s = Current();
    // A descriptor number is given again once closed: the latest opening owns it.
    s.opened[fd] = hostPath;
    FileUse& use = s.uses[hostPath];
    ++use.opens;
    if (writable) ++use.writableOpens;
}

void CountRead(int fd) {
    State& s = Current();
    ++s.reads;
    // The read goes to the path the descriptor was opened on, even if the file has been renamed
    // since.
    if (const auto it = s.opened.find(fd); it != s.opened.end()) ++s.uses[it->second].reads;
}

void SwapsUnsupported(bool on) {
    Current().noSwaps = on;
}

bool SwapsAreUnsupported() {
    return Current().noSwaps;
}

namespace {

// Counts one call under FailOnlyCall; false for the one that is to fail.
bool MayCall(Call call, const std::string& hostPath) {
    State& s = Current();
    if (!s.everyCall || s.failAt < 0) return true;
    if (s.operations++ == s.failAt) {
        s.struck = true;
        s.struckCall = call;
        s.struckPath = hostPath;
        return false;
    }
    return true;
}

}  // namespace

bool MayOpen(const std::string& hostPath) {
    return MayCall(Call::kOpen, hostPath);
}

bool MayRead(int fd) {
    const State& s = Current();
    const auto it = s.opened.find(fd);
    return MayCall(Call::kRead, it != s.opened.end() ? it->second : std::string());
}

Call StruckCall() {
    return Current().struckCall;
}

std::string StruckPath() {
    return Current().struckPath;
}

bool May(Operation op) {
    State& s = Current();
    const bool isSync = op == Operation::kSync || op == Operation::kFolderSync;
    if (s.failAt >= 0 && s.operations++ == s.failAt) {
        s.struck = true;
        s.struckCall = Call::kOperation;
        s.struckPath.clear();
        return false;
    }
    if (s.stopped) return false;
    if (isSync) return true;
    if (s.allowed >= 0 && s.passed >= s.allowed) {
        s.stopped = true;
        if (s.onlyOne) s.allowed = -1;
        return false;
    }
    ++s.passed;
    return true;
}

void WatchFolder(const std::string& hostFolder) {
    Watch& w = Current().watch;
    // An earlier watch is forgotten whole, pending operations included; whatever the folder holds
    // now counts as durable.
    w = Watch{};
    w.on = true;
    w.folder = hostFolder;
    for (const auto& [name, inode] : ScanNames(hostFolder)) {
        const int fd = ::open((hostFolder + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        const Id file = ++w.lastId;
        w.live[inode] = file;
        w.durableNames[name] = file;
        ReadWhole(fd, w.durableContents[file]);
        ::close(fd);
    }
}

int64_t PendingOperations() {
    return static_cast<int64_t>(Current().watch.pending.size());
}

// Each pending operation is kept or dropped by its own coin toss, and the kept ones are applied in
// the order they happened, so a later write may survive an earlier one that is lost. The same seed
// over the same pending list gives the same outcome. Returns how many were dropped.
int64_t LosePower(uint32_t seed) {
    Watch& w = Current().watch;
    if (!w.on) return 0;
    std::mt19937 rng(seed);
    auto keep = [&rng] { return (rng() & 1U) != 0; };

    std::map<std::string, Id> names = w.durableNames;
    std::map<Id, Bytes> contents = w.durableContents;
    int64_t dropped = 0;
    for (const Pending& p : w.pending) {
        if (!keep()) {
            ++dropped;
            continue;
        }
        switch (p.kind) {
            case Pending::Kind::kWrite: {
                Bytes& c = contents[p.file];
                const size_t end = static_cast<size_t>(p.offset) + p.data.size();
                // An earlier write or extension may have been dropped, leaving a gap that reads as
                // zeros: 4 bytes at offset 10 of a 3-byte file make it 14 long, with bytes 3 to 9
                // zero.
                if (c.size() < end) c.resize(end, 0);
                std::memcpy(c.data() + p.offset, p.data.data(), p.data.size());
                break;
            }
            case Pending::Kind::kLength:
                contents[p.file].resize(static_cast<size_t>(p.offset), 0);
                break;
            case Pending::Kind::kCreate:
                names[p.name] = p.file;
                break;
            case Pending::Kind::kRename:
                // The old name is missing when the create or rename that made it was dropped; this
                // rename then has nothing to move.
                if (auto it = names.find(p.name); it != names.end()) {
                    const Id moved = it->second;
                    names.erase(it);
                    names[p.newName] = moved;
                }
                break;
            case Pending::Kind::kExchange: {
                auto a = names.find(p.name);
                auto b = names.find(p.newName);
                if (a != names.end() && b != names.end()) std::swap(a->second, b->second);
                break;
            }
            case Pending::Kind::kRemove:
                names.erase(p.name);
                break;
        }
    }

    // The real folder is emptied and rebuilt from the model. Openings made before this still refer
    // to the unlinked files, so the files must be opened again to see what survived.
    for (const auto& [name, inode] : ScanNames(w.folder)) {
        ::unlink((w.folder + "/" + name).c_str());
    }
    for (const auto& [name, file] : names) {
        const int fd =
            ::open((w.folder + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) continue;
        const Bytes& c = contents[file];
        size_t done = 0;
        while (done < c.size()) {
            ssize_t n = ::write(fd, c.data() + done, c.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        ::close(fd);
    }
    // The watch ends here; another loss can be modelled only after a new WatchFolder.
    w = Watch{};
    return dropped;
}

void Wrote(int fd, int64_t offset, const uint8_t* data, size_t count) {
    Id file = 0;
    if (!WatchedFile(fd, file)) return;
    Pending p;
    p.kind = Pending::Kind::kWrite;
    p.file = file;
    p.offset = offset;
    // The bytes are copied, since the caller's buffer may be filled anew long before LosePower
    // replays them.
    p.data.assign(data, data + count);
    Current().watch.pending.push_back(std::move(p));
}

void LengthSet(int fd, int64_t length) {
    Id file = 0;
    if (!WatchedFile(fd, file)) return;
    Pending p;
    p.kind = Pending::Kind::kLength;
    p.file = file;
    p.offset = length;
    Current().watch.pending.push_back(std::move(p));
}

void Opened(const std::string& hostPath, int fd, bool created) {
    const std::string name = NameInWatch(hostPath);
    Inode inode = 0;
    if (name.empty() || !InodeOf(fd, inode)) return;
    Watch& w = Current().watch;
    if (created) {
        // A new file: its contents are empty for good at once, its name only once the folder
        // is synced.
        const Id file = ++w.lastId;
        // If the system reused the inode number, this takes it from the old file, whose id and
        // contents stay for the names that still refer to them.
        w.live[inode] = file;
        w.durableContents[file] = {};
        Pending p;
        p.kind = Pending::Kind::kCreate;
        p.file = file;
        p.name = name;
        w.pending.push_back(std::move(p));
    } else {
        LengthSet(fd, 0);
    }
}

void Synced(int fd) {
    Id file = 0;
    if (!WatchedFile(fd, file)) return;
    Watch& w = Current().watch;
    // The file as it stands already includes its pending writes and cuts, so they must go from the
    // list. Were they left, LosePower could replay an old write over newer bytes that were synced.
    // The file's create stays pending, since its name waits for the folder's sync.
    ReadWhole(fd, w.durableContents[file]);
    std::erase_if(w.pending, [file](const Pending& p) {
        return (p.kind == Pending::Kind::kWrite || p.kind == Pending::Kind::kLength) &&
               p.file == file;
    });
}

void Renamed(const std::string& fromHost, const std::string& toHost) {
    const std::string from = NameInWatch(fromHost);
    const std::string to = NameInWatch(toHost);
    // A move into or out of the watched folder is not recorded.
    if (from.empty() || to.empty()) return;
    Pending p;
    p.kind = Pending::Kind::kRename;
    p.name = from;
    p.newName = to;
    Current().watch.pending.push_back(std::move(p));
}

void NamesExchanged(const std::string& aHost, const std::string& bHost) {
    const std::string a = NameInWatch(aHost);
    const std::string b = NameInWatch(bHost);
    if (a.empty() || b.empty()) return;
    Pending p;
    p.kind = Pending::Kind::kExchange;
    p.name = a;
    p.newName = b;
    Current().watch.pending.push_back(std::move(p));
}

// Only the name is recorded as gone; the contents stay in the model, so that the file comes back
// whole if the removal is dropped.
void Removed(const std::string& hostPath) {
    const std::string name = NameInWatch(hostPath);
    if (name.empty()) return;
    Pending p;
    p.kind = Pending::Kind::kRemove;
    p.name = name;
    Current().watch.pending.push_back(std::move(p));
}

void FolderSynced(const std::string& hostFolder) {
    Watch& w = Current().watch;
    if (!w.on || hostFolder != w.folder) return;
    // The scan of the real folder already shows the outcome of the pending name operations, which
    // are therefore dropped below. Writes and length changes stay pending: after a rename and a
    // folder sync, the new name can still come back with contents that were not synced.
    w.durableNames = DurableNamesNow();
    std::erase_if(w.pending, [](const Pending& p) {
        return p.kind == Pending::Kind::kCreate || p.kind == Pending::Kind::kRename ||
               p.kind == Pending::Kind::kExchange || p.kind == Pending::Kind::kRemove;
    });
}

}  // namespace soldaon::faults
