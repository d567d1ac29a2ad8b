// 솔다온: the hanja dictionary's program.
#include <QApplication>

#include "core/HanjaResults.h"
#include "core/Notices.h"
#include "hanja/RadicalTable.h"
#include "platform/ui/InformationBox.h"
#include "platform/ui/ResourceImages.h"
#include "resources/ResourceIds.h"
#include "shell/DictionaryApp.h"
#include "shell/DisplayScale.h"
#include "shell/QtTranslations.h"
#include "shell/SingleInstance.h"
#include "widgets/DeviceFonts.h"

int main(int argc, char** argv) {
    soldaon::ApplyDisplayScale(argc, argv);
    QApplication qtApp(argc, argv);
    // A second start hands its arguments to the running program and ends.
    soldaon::SingleInstance instance;
    if (instance.HandOver(QApplication::arguments())) return 0;
    instance.Listen();
    soldaon::InstallQtTranslations();
    QApplication::setWindowIcon(soldaon::ui::LoadIconResource(soldaon::res::kAppIcon));

    // The program-wide objects, in the order the program builds them: the result list, the
    // radical names (constant data), then the application.
    soldaon::HanjaResults().clear();
    (void)soldaon::RadicalName(0);

    soldaon::InstallDeviceFonts();
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(12);
    QApplication::setFont(font);
    soldaon::SetNoticeSink(soldaon::ui::ShowInformationBox);

    soldaon::DictionaryApp app;
    return app.Run(QApplication::arguments(), &instance);
}
