#pragma once
#include <QString>
#include <QUrl>
#include <functional>

namespace hoshi {

// Opens web pages, mail and help pages with the desktop; tests replace the opener.
bool openUrl(const QUrl &url);
std::function<bool(const QUrl &)> setUrlOpener(std::function<bool(const QUrl &)> opener);

// Opens the product home page.
void openHomePage();

// The addresses of the maker, kept in one place.
namespace contact {
inline const QString HomePage = QStringLiteral("https://hoshi.example.org/");
inline const QString SupportMail = QStringLiteral("support@hoshi.example.org");
inline const QString FeedbackMail = QStringLiteral("feedback@hoshi.example.org");
inline const QString Messaging = QStringLiteral("xmpp:hoshi@hoshi.example.org");
} // namespace contact

} // namespace hoshi
