// SPDX-License-Identifier: MIT
#include "about/CPageAbout.h"

#include <QPlainTextEdit>
#include <optional>
#include <string>

#include "core/app/Messages.h"
#include "core/app/Settings.h"
#include "platform/File.h"
#include "resources/ControlIds.h"
#include "resources/ResourceIds.h"
#include "widgets/ShellControls.h"

namespace soldaon {

namespace {

using namespace ctl::about;

// The whole file as UTF-16 code units (an odd last byte is not a unit); nullopt when it
// cannot be opened.
std::optional<std::u16string> ReadUtf16File(const std::string& devicePath) {
    File file;
    if (!file.OpenReadOnly(devicePath)) return std::nullopt;
    uint8_t buffer[4096];
    std::string bytes;
    for (;;) {
        const int32_t got = file.Read(buffer, sizeof buffer);
        if (got <= 0) break;
        bytes.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(got));
    }
    (void)file.Close();  // read-only: there is nothing to lose in closing
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                              (static_cast<uint8_t>(bytes[i + 1]) << 8)));
    }
    return units;
}

}  // namespace

CPageAbout::CPageAbout(QWidget* parent) : SheetPage(res::kAboutPage, parent) {}

QString CPageAbout::ReadmeText() {
    const std::optional<std::u16string> dir = ReadInstallDir();
    const std::optional<std::u16string> units =
        dir ? ReadUtf16File(DictionaryPath(*dir, u"\\Readme.txt")) : std::nullopt;
    if (!units) return QString::fromUtf16(msg::kNoReadme);
    // substr(1) throws on an empty string, hence the check. An empty file therefore shows empty
    // text, not the message, which is kept for a missing directory or a file that cannot be
    // opened.
    std::u16string text = units->empty() ? std::u16string() : units->substr(1);
    if (const size_t zero = text.find(u'\0'); zero != std::u16string::npos) text.resize(zero);
    return QString::fromStdU16String(text);
}

void CPageAbout::Initialize() {
    if (auto* readme = ItemAs<QPlainTextEdit>(kReadme)) {
        SetBlueOnWhite(*readme);
        // The file breaks lines with "\r\n"; the edit breaks them at "\n".
        readme->setPlainText(ReadmeText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    if (QWidget* icon = Item(kIcon)) icon->setFocus(Qt::OtherFocusReason);
}

}  // namespace soldaon
