// SPDX-License-Identifier: MIT
// Start-up: the hanja font file rule, the device fonts, the display scale.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QTest>
#include <QTextLayout>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/app/Messages.h"
#include "core/app/Notices.h"
#include "platform/DevicePath.h"
#include "platform/ui/FaceFont.h"
#include "shell/DictionaryApp.h"
#include "shell/DisplayScale.h"
#include "shell/FirstFrame.h"
#include "tests/support/TempDir.h"
#include "widgets/DeviceFonts.h"

namespace soldaon {
namespace {

std::string FontPath() {
    return DeviceRoot() + "/Velmot.ttf";
}

// The file rule, on a system without any installed font that has the hanja; with one, a
// short file warns of nothing, since the hanja are drawn all the same.
// A window that counts its paints.
class CountingWindow : public QWidget {
  public:
    int paints = 0;

  protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(FirstFrame, TheTaskRunsOnceAfterTheFirstPaintAndNeverForAWindowGoneBefore) {
    CountingWindow window;
    window.resize(100, 100);
    window.show();
    int runs = 0;
    int paintsBefore = -1;
    AfterFirstFrame(window, [&] {
        ++runs;
        paintsBefore = window.paints;
    });
    EXPECT_EQ(runs, 0) << "the task waits for the event loop";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(runs, 1);
    EXPECT_GE(paintsBefore, 1);
    window.update();
    QTest::qWait(50);
    EXPECT_EQ(runs, 1);

    bool ran = false;
    {
        CountingWindow gone;
        gone.show();
        AfterFirstFrame(gone, [&ran] { ran = true; });
    }
    QTest::qWait(50);
    EXPECT_FALSE(ran);
}

TEST(HanjaFontCheck, WarnsOnlyForAFileShorterThanTheFullFont) {
    struct Case {
        const char* what;
        long long length;  // -1: no file
        bool installedFontHasHanja;
        bool warned;
    };
    const Case cases[] = {
        {"missing", -1, false, false},
        {"empty", 0, false, true},
        {"one byte short", DictionaryApp::kHanjaFontMinLength - 1, false, true},
        {"exact length", DictionaryApp::kHanjaFontMinLength, false, false},
        {"longer", DictionaryApp::kHanjaFontMinLength + 1, false, false},
        {"empty, an installed font has hanja", 0, true, false},
        {"one byte short, an installed font has hanja", DictionaryApp::kHanjaFontMinLength - 1,
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(FontPath());
        if (c.length >= 0) {
            test::WriteFile(FontPath(), std::string());
            std::filesystem::resize_file(FontPath(), static_cast<uintmax_t>(c.length));
        }
        NoticeRecorder notices;
        EXPECT_EQ(DictionaryApp::CheckHanjaFont(c.installedFontHasHanja ? +[] { return true; }
                                                                        : +[] { return false; }),
                  c.warned);
        if (c.warned) {
            ASSERT_EQ(notices.notices().size(), 1u);
            EXPECT_EQ(notices.notices()[0], msg::kNoHanjaFont);
        } else {
            EXPECT_TRUE(notices.notices().empty());
        }
    }
    std::filesystem::remove(FontPath());
}

// NanumGothic (fonts-nanum, which the build installs) has the hanja; a Latin-only world has
// none of the Korean fonts the check knows.
TEST(HanjaFontCheck, NanumGothicCountsAsAnInstalledFontWithHanja) {
    if (!QFontDatabase::hasFamily(QStringLiteral("NanumGothic"))) {
        GTEST_SKIP() << "fonts-nanum is not installed";
    }
    EXPECT_TRUE(InstalledFontHasHanja());
}

// Every character of text is drawn from a real glyph of some font in the fallback chain.
bool NoMissingGlyphs(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (quint32 index : run.glyphIndexes()) {
            if (index == 0) return false;
            ++glyphs;
        }
    }
    return glyphs == text.size();
}

const QString kSample = QStringLiteral("가힣漢字龠家一乶闖郞");

TEST(DeviceFonts, TahomaAndSystemMapToAKoreanFontWithHangulAndHanja) {
    for (const char* face : {"Tahoma", "System"}) {
        SCOPED_TRACE(face);
        // Asked for by the face's name, and by the families it maps to (ui::FaceFont).
        for (QFont font :
             {QFont(QString::fromLatin1(face)), ui::FaceFont(QString::fromLatin1(face))}) {
            font.setPixelSize(12);
            EXPECT_EQ(QFontInfo(font).family(), KoreanFontFamily());
            EXPECT_TRUE(NoMissingGlyphs(font, kSample));
        }
    }
    EXPECT_EQ(ui::FaceFont(QStringLiteral("Courier")).families(), QStringList{"Courier"});
    EXPECT_TRUE(NoMissingGlyphs(HanjaFont(44), kSample));
}

TEST(DeviceFonts, CellHeightIsAscentPlusDescent) {
    for (int height : {22, 44}) {
        const int cell = QFontMetrics(DeviceFont(QStringLiteral("Tahoma"), height)).height();
        EXPECT_NEAR(cell, height, 1) << height;
    }
}

TEST(DeviceFonts, TheFontFileIsLoadedAndDrawnFirstForHanja) {
    // A font without hanja stands in for the file: the hanja then come from the Korean font.
    const std::string myeongjo = "/usr/share/fonts/truetype/nanum/NanumMyeongjo.ttf";
    if (!std::filesystem::exists(myeongjo)) GTEST_SKIP() << "fonts-nanum is not installed";
    std::filesystem::copy_file(myeongjo, FontPath(),
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(InstallDeviceFonts(), QStringLiteral("NanumMyeongjo"));
    EXPECT_EQ(HanjaFontFamily(), QStringLiteral("NanumMyeongjo"));
    const QFont hanja = HanjaFont(44);
    EXPECT_EQ(QFontInfo(hanja).family(), QStringLiteral("NanumMyeongjo"));
    EXPECT_TRUE(NoMissingGlyphs(hanja, kSample));

    std::filesystem::remove(FontPath());
    QFontDatabase::removeAllApplicationFonts();
    EXPECT_EQ(InstallDeviceFonts(), QString());
    EXPECT_EQ(QFontInfo(HanjaFont(44)).family(), KoreanFontFamily());
}

// Black pixels of text drawn in font, black on white.
int InkOf(const QFont& font, const QString& text) {
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignTop, text);
    }
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) ink += image.pixelColor(x, y) != Qt::white;
    }
    return ink;
}

// A file one byte short of the full length counts as a font without the hanja, and the user
// is warned of it; a cut-short copy of a real font still names its hanja but draws them
// blank, so it is not used and the hanja come from the Korean font.
TEST(DeviceFonts, AFontFileTooShortToHoldTheHanjaIsNotUsedForThem) {
    const std::string gothic = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
    if (!std::filesystem::exists(gothic)) GTEST_SKIP() << "fonts-nanum is not installed";
    std::filesystem::copy_file(gothic, FontPath(),
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::resize_file(FontPath(), static_cast<uintmax_t>(kHanjaFontMinLength - 1));
    QFontDatabase::removeAllApplicationFonts();
    EXPECT_EQ(InstallDeviceFonts(), QString());
    EXPECT_EQ(QFontInfo(HanjaFont(44)).family(), KoreanFontFamily());
    EXPECT_GT(InkOf(HanjaFont(44), QStringLiteral("家")), 20);

    std::filesystem::remove(FontPath());
    QFontDatabase::removeAllApplicationFonts();
    InstallDeviceFonts();
}

TEST(DisplayScale, CommandLineOptionInBothSpellings) {
    struct Case {
        std::vector<const char*> args;
        std::optional<double> scale;
    };
    const Case cases[] = {
        {{"soldaon"}, std::nullopt},
        {{"soldaon", "--scale", "2.5"}, 2.5},
        {{"soldaon", "--scale=3"}, 3.0},
        {{"soldaon", "--scale"}, std::nullopt},
        {{"soldaon", "--scale", "zwei"}, std::nullopt},
        {{"soldaon", "--scale", "0"}, std::nullopt},
        {{"soldaon", "--scale", "100"}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScaleFromArguments(static_cast<int>(c.args.size()), c.args.data()), c.scale)
            << (c.args.size() > 2 ? c.args[2] : c.args.back());
    }
}

// The command line beats the environment's QT_SCALE_FACTOR, which beats the stored setting;
// the factor chosen is also the one left in QT_SCALE_FACTOR for the application object.
TEST(DisplayScale, CommandLineBeatsEnvironmentBeatsSetting) {
    struct Case {
        std::vector<const char*> args;
        const char* environment;  // nullptr: not set
        std::optional<double> setting;
        double chosen;
    };
    const Case cases[] = {
        {{"soldaon", "--scale", "2.5"}, "1.5", 3.0, 2.5},
        {{"soldaon", "--scale=2"}, nullptr, 3.0, 2.0},
        {{"soldaon"}, "1.5", 3.0, 1.5},
        {{"soldaon"}, "1.5", std::nullopt, 1.5},
        {{"soldaon"}, nullptr, 3.0, 3.0},
        // A factor outside 0.5 to 8 on the command line counts as none given.
        {{"soldaon", "--scale", "100"}, "1.5", 3.0, 1.5},
    };
    const QByteArray saved = qgetenv("QT_SCALE_FACTOR");
    const bool wasSet = qEnvironmentVariableIsSet("QT_SCALE_FACTOR");
    for (const Case& c : cases) {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Norvik"),
                           QStringLiteral("Taviresk"));
        if (c.setting) {
            settings.setValue(QStringLiteral("Scale"), *c.setting);
        } else {
            settings.remove(QStringLiteral("Scale"));
        }
        settings.sync();
        if (c.environment != nullptr) {
            qputenv("QT_SCALE_FACTOR", c.environment);
        } else {
            qunsetenv("QT_SCALE_FACTOR");
        }
        std::vector<char*> argv;
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        const std::string what = std::string(c.args.size() > 1 ? c.args[1] : "no option") + ", " +
                                 (c.environment != nullptr ? c.environment : "no variable");
        EXPECT_EQ(ApplyDisplayScale(static_cast<int>(argv.size()), argv.data()), c.chosen) << what;
        EXPECT_EQ(qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(), c.chosen) << what;
    }
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Norvik"),
              QStringLiteral("Taviresk"))
        .remove(QStringLiteral("Scale"));
    if (wasSet) {
        qputenv("QT_SCALE_FACTOR", saved);
    } else {
        qunsetenv("QT_SCALE_FACTOR");
    }
}

TEST(DisplayScale, DefaultFitsTheSheetIntoTheScreenInHalfSteps) {
    EXPECT_EQ(DefaultScale(QSize(1920, 1080)), 2.0);
    EXPECT_EQ(DefaultScale(QSize(2560, 1440)), 3.0);
    EXPECT_EQ(DefaultScale(QSize(3840, 2160)), 4.5);
    EXPECT_EQ(DefaultScale(QSize(1024, 600)), 1.0);
    EXPECT_EQ(DefaultScale(QSize()), 1.0);
}

}  // namespace
}  // namespace soldaon
