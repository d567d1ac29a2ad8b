// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// The user's own files of the program (history, favourites) in the XDG data folder, and the
// one way they are written: whole, through DurableFile (platform/DurableFile.h). A program or
// system that stops at any point leaves the old file or the new one, never a mixture and
// never none.
namespace soldaon {

// "$XDG_DATA_HOME/soldaon" (by default "~/.local/share/soldaon"), as a host path; empty when
// neither variable names a folder.
std::string UserDataFolder();

// Writes bytes as the whole of the file at hostPath, as above; creates the folder. False
// when any step fails (the old file is then untouched).
bool WriteFileAtomically(const std::string& hostPath, std::string_view bytes);

// The whole of the file at hostPath; false when it cannot be read (bytes empty).
bool ReadWholeFile(const std::string& hostPath, std::string& bytes);

}  // namespace soldaon
