// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

// The system's one setting: InstallDir, the folder that holds the dictionaries.
namespace soldaon {

// The folder of the dictionaries: the setting InstallDir, read anew at every call, or, when
// it is not set, the user's dictionary folder made from the installed data
// (UserDictionaryFolder.h; prepared once per program). nullopt when the setting does not fit the
// 260-byte buffer the system reads it into (at most 129 UTF-16 characters), or is missing
// and there is no installed data or the user's folder cannot be prepared.
std::optional<std::u16string> ReadInstallDir();

// The setting InstallDir alone, with the same limit; nullopt when it is missing.
std::optional<std::u16string> ReadInstallDirSetting();

// The path of a dictionary file: the directory as read, followed by name (which begins
// with "\"), as UTF-8 device path for the file layer.
std::string DictionaryPath(const std::u16string& installDir, const char16_t* name);

// The whole of the dictionary file name (a side table such as WordRank.txt) through the file
// layer. False (text empty) when it is missing, empty, 2 GB or more, or cannot be read whole.
bool ReadDictionaryFile(const std::u16string& installDir, const char16_t* name, std::string& text);

}  // namespace soldaon
