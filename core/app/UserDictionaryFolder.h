// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace soldaon {

// The user's own dictionary folder, made from the installed data, for a program that finds
// no InstallDir setting.
//
// The installed data (the shipped folder) is read-only: the built hanja dictionary, the
// shipped word dictionary and Readme.txt. The user's folder holds what the program opens:
// - the word dictionary, copied from the shipped one once, when the user's folder has no
//   WordDic.dat; from then on it is the user's and is never replaced, so the words a user
//   registers survive reinstalling or upgrading the program;
// - the hanja dictionary with its side table HanjaLevels.dat, and Readme.txt, copied whenever the
// shipped HanjaDic.dat or
//   HanjaDic.mem differs from the copy (in length or modification time), so that an upgrade
//   reaches the user; an index found stale is rebuilt by the engine in this folder, never in
//   the shipped one.
// Each dictionary's table is copied last, through a temporary name and one rename, so that an
// interrupted preparation leaves the table missing or different and is done again at the next
// start, never half done. Two programs preparing at once take turns on a lock file in the
// folder.
class UserDictionaryFolder {
  public:
    enum class Result {
        kReady,          // the folder holds both dictionaries
        kNoShippedData,  // the shipped folder holds no dictionaries: nothing was made
        kFailed,         // a folder or file could not be made or copied
    };

    UserDictionaryFolder(std::string shippedFolder, std::string userFolder);

    // Brings the user's folder up to date as above.
    Result Prepare() const;

    const std::string& Path() const { return user_; }
    const std::string& ShippedPath() const { return shipped_; }

    // PROGRAM/../share/soldaon for the running program, so that an installed tree works
    // wherever it is put; the path is formed, not checked.
    static std::string DefaultShippedFolder();
    // UserDataFolder()/dict (UserDataFile.h): $XDG_DATA_HOME/soldaon/dict, by default
    // ~/.local/share/soldaon/dict; empty when neither variable names a folder.
    static std::string DefaultUserFolder();

  private:
    std::string shipped_;
    std::string user_;
};

}  // namespace soldaon
