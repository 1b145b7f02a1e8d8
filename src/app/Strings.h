#pragma once
#include <QString>

namespace hoshi {

// Fixed texts of the program shown in more than one place.
inline const QString AppTitle = QStringLiteral("Fuyo—Hoshi修订本「第一册」");
inline const QString MainCaption = QStringLiteral("Fuyo—Hoshi修订本「第一册」v3.0");
inline const QString AppVersion = QStringLiteral("3.0 Build 2017.11.17");
inline const QString StartPageTitle = QStringLiteral("Hoshi修订本「第一册」");
// The hint of a button whose tool is not in this version.
inline const QString NotAvailableHint = QStringLiteral("此功能在本版本中尚未提供");

} // namespace hoshi
