#include "app/MessageBox.h"

#include "app/Strings.h"

#include <QApplication>

namespace hoshi {

static MessageHandler &handler()
{
    static MessageHandler h;
    return h;
}

MessageHandler setMessageHandler(MessageHandler h)
{
    MessageHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

QMessageBox::StandardButton showMessage(const QString &caption, const QString &text, QMessageBox::Icon icon,
                                        QMessageBox::StandardButtons buttons, QWidget *parent, bool topmost)
{
    if (handler())
        return handler()(MessageRequest{caption, text, icon, buttons, topmost});
    QMessageBox box(icon, caption, text, buttons, parent ? parent : QApplication::activeWindow());
    if (topmost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    return QMessageBox::StandardButton(box.exec());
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

} // namespace hoshi
