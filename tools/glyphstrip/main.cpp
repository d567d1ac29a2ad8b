// SPDX-License-Identifier: MIT
// glyphstrip FONT_FAMILY OUT.bmp: paints the radical glyph strip from the radical table
// compiled into the build tool, with the given font, and saves it as a monochrome BMP.
// Run with QT_QPA_PLATFORM=offscreen on a machine without a display.

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRawFont>
#include <cstdio>
#include <vector>

#include "tools/builder/RadicalForms.h"
#include "tools/glyphstrip/RadicalGlyphStrip.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: glyphstrip FONT_FAMILY OUT.bmp\n");
        return 2;
    }
    const auto& forms = soldaon::builder::RadicalForms::Builtin();
    if (forms.entries().size() != soldaon::builder::RadicalForms::kEntryCount) {
        std::fprintf(stderr, "glyphstrip: the compiled radical table is damaged\n");
        return 2;
    }
    QFont font(QString::fromLocal8Bit(argv[1]));
    font.setStyleStrategy(QFont::NoFontMerging);
    QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid() || raw.familyName() != font.family()) {
        std::fprintf(stderr, "glyphstrip: font \"%s\" is not installed\n", argv[1]);
        return 2;
    }
    std::vector<char32_t> pictures;
    for (const auto& f : forms.entries()) {
        if (!raw.supportsCharacter(static_cast<uint>(f.picture))) {
            std::fprintf(stderr, "glyphstrip: font \"%s\" lacks U+%04X (entry %d)\n", argv[1],
                         static_cast<unsigned>(f.picture), f.index);
            return 1;
        }
        pictures.push_back(f.picture);
    }
    QImage strip = RadicalGlyphStrip(font).Draw(pictures);
    if (!strip.save(QString::fromLocal8Bit(argv[2]), "BMP")) {
        std::fprintf(stderr, "glyphstrip: cannot write %s\n", argv[2]);
        return 2;
    }
    return 0;
}
