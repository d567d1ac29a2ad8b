// SPDX-License-Identifier: MIT
#include "core/app/UserDataFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/DurableFile.h"

namespace soldaon {

// Finds the user's data folder from the environment and reads or replaces whole files by host
// path. Reading gives the complete content or nothing; writing first makes the folder and then
// leaves the replacement to DurableFile.
std::string UserDataFolder() {
    // Only an absolute path is accepted; an unset, empty or relative value falls through to HOME.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
        return std::string(data) + "/soldaon";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        return std::string(home) + "/.local/share/soldaon";
    }
    return {};
}

bool WriteFileAtomically(const std::string& hostPath, std::string_view bytes) {
    const std::filesystem::path path(hostPath);
    const std::filesystem::path folder = path.parent_path();
    std::error_code error;
    // A folder that already exists is no error here, so repeated writes pass.
    std::filesystem::create_directories(folder, error);
    if (error) return false;
    return DurableFile::Write(hostPath, bytes);
}

bool ReadWholeFile(const std::string& hostPath, std::string& bytes) {
    bytes.clear();
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal arrived before any data was read; the same read is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        // Zero is the end of the file and leaves ok true; a negative count has just set it false.
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    // Drops what was read before the error, so a caller cannot take a part for the whole.
    if (!ok) bytes.clear();
    return ok;
}

}  // namespace soldaon
