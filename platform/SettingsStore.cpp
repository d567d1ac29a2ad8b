// SPDX-License-Identifier: MIT
#include "platform/SettingsStore.h"

#include "platform/SettingsFile.h"
#include "platform/Utf8.h"

namespace soldaon {

namespace {

std::string StorePath() {
    return UserSettingsPath(kSettingsOrganisation, kSettingsApplication);
}

}  // namespace

std::optional<std::u16string> ReadSetting(const std::u16string& name) {
    SettingsFile file;
    if (!file.Load(StorePath())) return std::nullopt;
    std::optional<std::string> value = file.Value(Utf16ToUtf8(name));
    if (!value) return std::nullopt;
    return Utf8ToUtf16(*value);
}

bool WriteSetting(const std::u16string& name, const std::u16string& value) {
    return SettingsFile::Change(StorePath(), [&](SettingsFile& file) {
        file.SetValue(Utf16ToUtf8(name), Utf16ToUtf8(value));
        return true;
    });
}

void RemoveSetting(const std::u16string& name) {
    SettingsFile::Change(StorePath(), [&](SettingsFile& file) {
        file.Remove(Utf16ToUtf8(name));
        return true;
    });
}

void SetSettingsFolder(const std::string& dir) {
    SetSettingsRoot(dir);
}

std::string SettingsFilePath() {
    return StorePath();
}

}  // namespace soldaon
