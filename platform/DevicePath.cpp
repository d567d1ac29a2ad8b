// SPDX-License-Identifier: MIT
#include "platform/DevicePath.h"

#include <cstdlib>

namespace soldaon {

std::string DeviceRoot() {
    // A variable that is set but empty counts as unset, here and below.
    if (const char* root = std::getenv("SOLDAON_DEVICE_ROOT"); root != nullptr && *root != 0) {
        return root;
    }
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != 0) {
        return std::string(data) + "/soldaon/device";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != 0) {
        return std::string(home) + "/.local/share/soldaon/device";
    }
    // The last resort depends on the process's current directory.
    return std::string("./soldaon/device");
}

std::string DevicePathToHost(const std::string& devicePath) {
    std::string host;
    // With the root "/r", "\a\b" becomes "/r/a/b"; "a\b" gets no root and stays relative as "a/b".
    if (!devicePath.empty() && devicePath[0] == '\\') {
        host = DeviceRoot();
    }
    host.reserve(host.size() + devicePath.size());
    for (char c : devicePath) {
        host.push_back(c == '\\' ? '/' : c);
    }
    return host;
}

}  // namespace soldaon
