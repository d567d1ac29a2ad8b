// SPDX-License-Identifier: MIT
#include "widgets/DeviceFonts.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QRawFont>
#include <QStringList>
#include <cmath>

#include "platform/DevicePath.h"
#include "platform/ui/FaceFont.h"

namespace soldaon {

namespace {

// Turns the device's font names and cell heights into desktop fonts. InstallDeviceFonts registers
// the name substitutions and writes the loaded family into the static string returned here by
// reference; HanjaFontFamily and HanjaFont read it later. Until that call, or when nothing was
// loaded, the string is empty and HanjaFont gives the same font as DeviceFont with Tahoma.
QString& LoadedHanjaFamily() {
    static QString family;
    return family;
}

// The pixel size whose character cell is cellHeight pixels high.
int PixelSizeForCell(QFont font, int cellHeight) {
    // A pixel size sets the em square, not ascent plus descent, so the ratio is measured at 100
    // pixels and scaled. If the probe cell is 125 high, a wanted cell of 44 gives 44 * 100 / 125 =
    // 35.2, rounded to 35. The result is at least 1 because Qt rejects a pixel size of 0.
    constexpr int kProbe = 100;
    font.setPixelSize(kProbe);
    const int probeCell = QFontMetrics(font).height();
    if (probeCell <= 0) return cellHeight;
    return std::max(1, static_cast<int>(std::lround(double(cellHeight) * kProbe / probeCell)));
}

}  // namespace

QString KoreanFontFamily() {
    for (const char* family : {"NanumGothic", "Noto Sans CJK KR", "Noto Sans KR"}) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(family)))
            return QString::fromLatin1(family);
    }
    // With none of the families installed a name is still returned, and Qt's font matching picks a
    // replacement.
    return QStringLiteral("NanumGothic");
}

bool InstalledFontHasHanja() {
    for (const char* family : {"NanumGothic", "Noto Sans CJK KR", "Noto Sans KR"}) {
        const QString name = QString::fromLatin1(family);
        // A font made from a missing family would resolve to some other font, and the glyph test
        // would then describe the wrong one.
        if (!QFontDatabase::hasFamily(name)) continue;
        // Two hanja of the standard set, one common and one rare.
        const QRawFont raw = QRawFont::fromFont(QFont(name));
        if (raw.isValid() && raw.supportsCharacter(U'字') && raw.supportsCharacter(U'龠')) {
            return true;
        }
    }
    return false;
}

QString HanjaFontFamily() {
    return LoadedHanjaFamily();
}

QString InstallDeviceFonts() {
    const QString korean = KoreanFontFamily();
    for (const char* face : {"Tahoma", "System"}) {
        // insertSubstitutions appends to the list already kept for the name, so clearing it first
        // leaves just these families.
        QFont::removeSubstitutions(QString::fromLatin1(face));
        QFont::insertSubstitutions(QString::fromLatin1(face),
                                   {korean, QStringLiteral("Noto Sans CJK KR")});
    }
    const QString path = QString::fromStdString(DevicePathToHost(kHanjaFontFile));
    // A cut-short copy of a full font still names its hanja, but draws them blank.
    const QFileInfo file(path);
    const int id = file.exists() && file.size() >= kHanjaFontMinLength
                       ? QFontDatabase::addApplicationFont(path)
                       : -1;
    // A missing file, a short file and a failed load all end with id -1, and so with an empty
    // family.
    const QStringList families =
        id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    LoadedHanjaFamily() = families.isEmpty() ? QString() : families.first();
    return LoadedHanjaFamily();
}

QFont DeviceFont(const QString& face, int cellHeight, int weight) {
    QFont font = ui::FaceFont(face);
    font.setWeight(weight >= 700 ? QFont::Bold : QFont::Normal);
    // Measured after the weight is set, because bold and normal faces can differ in height.
    font.setPixelSize(PixelSizeForCell(font, cellHeight));
    return font;
}

QFont HanjaFont(int cellHeight) {
    QFont font = DeviceFont(QStringLiteral("Tahoma"), cellHeight);
    if (!LoadedHanjaFamily().isEmpty()) {
        font.setFamilies({LoadedHanjaFamily(), KoreanFontFamily()});
        // The new family list can have other metrics than the font DeviceFont measured, so the
        // size is worked out again for the same cell.
        font.setPixelSize(PixelSizeForCell(font, cellHeight));
    }
    return font;
}

}  // namespace soldaon
