#include "platform/SettingsStore.h"

#include <QSettings>
#include <QString>

namespace soldaon {

namespace {

QSettings OpenStore() { return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                                         QStringLiteral("Norvik"), QStringLiteral("Taviresk")); }

QString ToQ(const std::u16string& s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

std::optional<std::u16string> ReadSetting(const std::u16string& name) {
    QSettings store = OpenStore();
    QVariant v = store.value(ToQ(name));
    if (!v.isValid()) return std::nullopt;
    return v.toString().toStdU16String();
}

bool WriteSetting(const std::u16string& name, const std::u16string& value) {
    QSettings store = OpenStore();
    store.setValue(ToQ(name), ToQ(value));
    store.sync();
    return store.status() == QSettings::NoError;
}

void RemoveSetting(const std::u16string& name) {
    QSettings store = OpenStore();
    store.remove(ToQ(name));
    store.sync();
}

void SetSettingsFolder(const std::string& dir) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(dir));
}

}  // namespace soldaon
