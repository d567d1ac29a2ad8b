// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace soldaon {

// Turns a device path into a host path. The device writes "\" between directories; the host
// writes "/". A path that begins with a single "\" (not a host path) names the device root,
// which is the folder given by the environment variable SOLDAON_DEVICE_ROOT, or else
// "$XDG_DATA_HOME/soldaon/device" (by default "~/.local/share/soldaon/device").
// Host paths (beginning with "/") only have their "\" turned into "/"; doubled separators
// are kept as formed, since the host treats them as one.
std::string DevicePathToHost(const std::string& devicePath);

// The host folder that stands for the device root "\".
std::string DeviceRoot();

}  // namespace soldaon
