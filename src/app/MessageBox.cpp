/*
 * Routes every message box through one place. showMessage trims the text with
 * displayedMessageText, then either hands a MessageRequest to the handler set by setMessageHandler
 * or runs a modal QMessageBox and returns the button it ended with. The handler lives in a
 * function-local static, and an empty one means real dialogs.
 */
#include "app/MessageBox.h"

#include "app/Strings.h"

#include <QApplication>
#include <QPointer>

namespace hoshi {

static MessageHandler &handler()
{
    static MessageHandler h;
    return h;
}

MessageHandler setMessageHandler(MessageHandler h)
{
    // Moving the old handler out lets the caller keep it and restore it later.
    MessageHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

QString displayedMessageText(const QString &text, QString *detail, int maxLines, int maxChars)
{
    QString shown = text;
    shown.replace(QChar(0), QChar(0xFFFD));
    const QString whole = shown;
    if (shown.size() > maxChars)
        shown.truncate(maxChars);
    qsizetype at = -1;
    for (int line = 0; line < maxLines; ++line) {
        at = shown.indexOf(QLatin1Char('\n'), at + 1);
        if (at < 0)
            break;
    }
    if (at >= 0)
        shown.truncate(at);
    if (detail)
        detail->clear();
    // Any cut, by characters or by lines, leaves shown shorter than whole, so the note is added
    // and the uncut text (NULs already replaced) goes to detail.
    if (shown.size() < whole.size()) {
        shown += QStringLiteral("\n……（全文见“详细信息”）");
        if (detail)
            *detail = whole;
    }
    return shown;
}

QMessageBox::StandardButton showMessage(const QString &caption, const QString &text, QMessageBox::Icon icon,
                                        QMessageBox::StandardButtons buttons, QWidget *parent, bool topmost,
                                        const QString &given)
{
    QString whole;
    const QString shown = displayedMessageText(text, &whole);
    // A handler gets the full text rather than the cut one, and only the caller's own detail.
    if (handler())
        return handler()(
            MessageRequest{caption, whole.isEmpty() ? shown : whole, icon, buttons, topmost, given});
    QString detail = whole;
    if (!given.isEmpty())
        detail = detail.isEmpty() ? given : detail + QStringLiteral("\n\n") + given;
    // On the heap: a parent deleted while the box is open takes the box with it, never a
    // stack object.
    QPointer<QMessageBox> box =
        new QMessageBox(icon, caption, shown, buttons, parent ? parent : QApplication::activeWindow());
    // Plain text: a message never becomes markup, and a long one scrolls in the details.
    box->setTextFormat(Qt::PlainText);
    if (!detail.isEmpty())
        box->setDetailedText(detail);
    if (topmost)
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
    // exec runs a nested event loop; if the parent is destroyed meanwhile, the QPointer turns null
    // and the delete does nothing.
    const int answer = box->exec();
    delete box;
    return QMessageBox::StandardButton(answer);
}

void showInfo(const QString &text, QWidget *parent)
{
    showMessage(QStringLiteral("提示"), text, QMessageBox::Information, QMessageBox::Ok, parent);
}

bool askYesNo(const QString &text, QWidget *parent)
{
    return showMessage(QStringLiteral("提示"), text, QMessageBox::Question,
                       QMessageBox::Yes | QMessageBox::No, parent)
           == QMessageBox::Yes;
}

void showError(const QString &text, QWidget *parent)
{
    showMessage(AppTitle, text, QMessageBox::Critical, QMessageBox::Ok, parent);
}

void showError(const QString &text, const QString &detail, QWidget *parent)
{
    showMessage(AppTitle, text, QMessageBox::Critical, QMessageBox::Ok, parent, false, detail);
}

} // namespace hoshi
