#pragma once
#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

namespace hoshi {

// Every message box of the program goes through here, so that tests can answer them
// and read their texts.
struct MessageRequest
{
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    bool topmost = false; // shown on top of all windows
    QString detail;       // shown under "details" (such as the technical text of an error)
};

using MessageHandler = std::function<QMessageBox::StandardButton(const MessageRequest &)>;

QMessageBox::StandardButton showMessage(const QString &caption, const QString &text, QMessageBox::Icon icon,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QWidget *parent = nullptr, bool topmost = false,
                                        const QString &detail = {});

// The usual learner notices: caption "提示".
void showInfo(const QString &text, QWidget *parent = nullptr);
bool askYesNo(const QString &text, QWidget *parent = nullptr);

// The standard error box for errors that end a handler; `detail` goes under "details".
void showError(const QString &text, QWidget *parent = nullptr);
void showError(const QString &text, const QString &detail, QWidget *parent);

// The text a message box shows: a NUL becomes a visible mark instead of ending the text, and
// a text too long for the screen is cut at `maxLines` lines or `maxChars` characters with
// the whole text put into *detail (empty when nothing was cut).
QString displayedMessageText(const QString &text, QString *detail, int maxLines = 20, int maxChars = 1500);

// Replaces the dialogs (tests); an empty handler restores them. Returns the previous one.
MessageHandler setMessageHandler(MessageHandler handler);

} // namespace hoshi
