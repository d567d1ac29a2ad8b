#pragma once

#include <optional>
#include <string>

// The system's one setting: InstallDir, the folder that holds the dictionaries.
namespace soldaon {

// Reads InstallDir anew at every call. nullopt when the value is missing or does not fit the
// 260-byte buffer the system reads it into (at most 129 UTF-16 characters).
std::optional<std::u16string> ReadInstallDir();

// The path of a dictionary file: the directory as read, followed by name (which begins
// with "\"), as UTF-8 device path for the file layer.
std::string DictionaryPath(const std::u16string& installDir, const char16_t* name);

}  // namespace soldaon
