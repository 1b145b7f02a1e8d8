// The settings file parser: any bytes as Config.ini are read without harm, and a write keeps
// every other setting's value and reads back what was written.
#include "AllSettingKeys.h"
#include "FuzzInput.h"

#include "app/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace hoshi;

namespace {

// A few settings of the program's table, read before and after a write elsewhere.
QStringList readSome(const SettingsFile &settings)
{
    QStringList values;
    const auto table = allSettingKeys();
    for (size_t i = 0; i < table.size(); i += 7)
        values << settings.ReadString(QString::fromLatin1(table[i].section),
                                      QString::fromLatin1(table[i].key), QStringLiteral("<absent>"));
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    (void)decodeSettingsText(bytes);

    const QString path = fuzz::scratchPath(QStringLiteral("Config.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(bytes);
    file.close();

    SettingsFile settings(path);
    const QStringList before = readSome(settings);
    (void)settings.ReadInteger(QStringLiteral("Text"), QStringLiteral("JGTime"), 1);
    (void)settings.ReadBool(QStringLiteral("System"), QStringLiteral("SkinColor"), false);

    const QString value = QStringLiteral("第一课 ☆ x=y");
    const bool written =
        settings.WriteString(QStringLiteral("FuzzSection"), QStringLiteral("FuzzKey"), value);
    // Bytes that did not all decode were copied aside, unchanged, before the rewrite. The copy
    // is removed so that the next input starts from an empty folder.
    const QDir folder = QFileInfo(path).dir();
    for (const QString &kept : folder.entryList({QStringLiteral("Config.ini.damaged-*")}, QDir::Files)) {
        QFile copy(folder.filePath(kept));
        if (!copy.open(QIODevice::ReadOnly) || copy.readAll() != bytes)
            fuzz::propertyFailed("the copy kept aside differs from the original");
        copy.close();
        copy.remove();
    }
    if (!written)
        return 0;
    if (settings.ReadString(QStringLiteral("FuzzSection"), QStringLiteral("FuzzKey"), {}) != value)
        fuzz::propertyFailed("a written setting does not read back");
    if (readSome(settings) != before)
        fuzz::propertyFailed("a write changed another setting");
    // A fresh reader of the rewritten file sees the same.
    if (readSome(SettingsFile(path)) != before)
        fuzz::propertyFailed("the rewritten file reads differently");
    return 0;
}
