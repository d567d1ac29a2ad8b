#include "platform/DevicePath.h"

#include <cstdlib>

namespace soldaon {

std::string DeviceRoot() {
    if (const char* root = std::getenv("SOLDAON_DEVICE_ROOT"); root != nullptr && *root != 0) {
        return root;
    }
    std::string base;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != 0) {
        base = data;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != 0) {
        base = std::string(home) + "/.local/share";
    } else {
        base = ".";
    }
    return base + "/soldaon/device";
}

std::string DevicePathToHost(const std::string& devicePath) {
    std::string host;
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
