// SPDX-License-Identifier: MIT
#include "core/app/Settings.h"

#include <climits>

#include "core/app/UserDictionaryFolder.h"
#include "platform/File.h"
#include "platform/SettingsStore.h"
#include "platform/Utf8.h"

namespace soldaon {

namespace {

// Decides which folder the dictionaries are read from and reads small dictionary files whole. The
// InstallDir setting comes first, and only when it is missing is the user's own folder prepared
// and used. Callers pass the folder they were given back in when they want a file from it.
constexpr size_t kBufferBytes = 260;

// The user's folder, prepared at the first call of the program that needs it.
const std::optional<std::u16string>& PreparedUserFolder() {
    // The static keeps the first outcome for the life of the program, a failure included: after
    // nullopt, preparation is not tried again until the next start.
    static const std::optional<std::u16string> folder = []() -> std::optional<std::u16string> {
        const UserDictionaryFolder user(UserDictionaryFolder::DefaultShippedFolder(),
                                        UserDictionaryFolder::DefaultUserFolder());
        if (user.Prepare() != UserDictionaryFolder::Result::kReady) return std::nullopt;
        return Utf8ToUtf16(user.Path());
    }();
    return folder;
}

// The value and its terminating zero must fit the buffer.
bool FitsBuffer(const std::u16string& value) {
    // With 2-byte characters, 129 of them and the zero take 260 bytes and fit; 130 would take 262
    // and are refused.
    return (value.size() + 1) * sizeof(char16_t) <= kBufferBytes;
}

}  // namespace

std::optional<std::u16string> ReadInstallDirSetting() {
    std::optional<std::u16string> value = ReadSetting(u"InstallDir");
    if (value && !FitsBuffer(*value)) return std::nullopt;
    return value;
}

std::optional<std::u16string> ReadInstallDir() {
    std::optional<std::u16string> value = ReadSetting(u"InstallDir");
    if (!value) return PreparedUserFolder();
    // A setting that is present but too long ends here and does not fall back to the user's
    // folder.
    if (!FitsBuffer(*value)) return std::nullopt;
    return value;
}

std::string DictionaryPath(const std::u16string& installDir, const char16_t* name) {
    return Utf16ToUtf8(installDir + name);
}

bool ReadDictionaryFile(const std::u16string& installDir, const char16_t* name, std::string& text) {
    text.clear();
    File file;
    if (!file.OpenReadOnly(DictionaryPath(installDir, name))) return false;
    const int64_t length = file.Length();
    // The upper bound keeps the length within the int32_t that Read takes, so the casts below lose
    // nothing.
    bool ok = length > 0 && length < INT32_MAX;
    if (ok) {
        text.resize(static_cast<size_t>(length));
        // A short read counts as a failure, and the part already read is cleared below.
        ok = file.Read(text.data(), static_cast<int32_t>(length)) == static_cast<int32_t>(length);
    }
    (void)file.Close();  // read-only: there is nothing to lose in closing
    if (!ok) text.clear();
    return ok;
}

}  // namespace soldaon
