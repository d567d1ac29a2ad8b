// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

// The settings store that plays the device's registry: the current user's key
// "Software\Norvik\Taviresk" is the file QSettings keeps for organisation "Norvik" and
// application "Taviresk" in its native format ($XDG_CONFIG_HOME/Norvik/Taviresk.conf, by
// default ~/.config/Norvik/Taviresk.conf), read and written here without Qt (SettingsFile.h),
// so that the tool never loads Qt and the application's QSettings sees the same values.
// Every call reads the file anew.
namespace soldaon {

// The settings' identity: the organisation and the application of the store (and of every
// QSettings that opens the same file).
inline constexpr char kSettingsOrganisation[] = "Norvik";
inline constexpr char kSettingsApplication[] = "Taviresk";

// Reads a text value; nullopt when the store or the value is missing.
std::optional<std::u16string> ReadSetting(const std::u16string& name);
// Writes a text value under the writers' lock (SettingsFile::Change); the application's
// own settings are written here too, never through QSettings.
bool WriteSetting(const std::u16string& name, const std::u16string& value);
// Removes a value (tests).
void RemoveSetting(const std::u16string& name);

// Points the store at a folder of its own (tests): the settings file then lives under dir,
// where QSettings::setPath(NativeFormat, UserScope, dir) puts it.
void SetSettingsFolder(const std::string& dir);
// The settings file in use.
std::string SettingsFilePath();

}  // namespace soldaon
