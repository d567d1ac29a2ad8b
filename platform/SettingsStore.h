#pragma once

#include <optional>
#include <string>

// The settings store that plays the device's registry: the current user's key
// "Software\Norvik\Taviresk" is QSettings' native store for organisation "Norvik" and
// application "Taviresk" (on Linux a file under the user's configuration folder).
namespace soldaon {

// Reads a text value; nullopt when the store or the value is missing.
std::optional<std::u16string> ReadSetting(const std::u16string& name);
// Writes a text value (the set-up and the tests only; the system never writes).
bool WriteSetting(const std::u16string& name, const std::u16string& value);
// Removes a value (tests).
void RemoveSetting(const std::u16string& name);

// Points the store at a folder of its own (tests): the settings file then lives under dir.
void SetSettingsFolder(const std::string& dir);

}  // namespace soldaon
