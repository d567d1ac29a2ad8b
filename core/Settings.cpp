#include "core/Settings.h"

#include "platform/SettingsStore.h"
#include "platform/Utf8.h"

namespace soldaon {

namespace {
constexpr size_t kBufferBytes = 260;
}

std::optional<std::u16string> ReadInstallDir() {
    std::optional<std::u16string> value = ReadSetting(u"InstallDir");
    if (!value) return std::nullopt;
    // The value and its terminating zero must fit the buffer.
    if ((value->size() + 1) * sizeof(char16_t) > kBufferBytes) return std::nullopt;
    return value;
}

std::string DictionaryPath(const std::u16string& installDir, const char16_t* name) {
    return Utf16ToUtf8(installDir + name);
}

}  // namespace soldaon
