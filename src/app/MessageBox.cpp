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
    MessageHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

QMessageBox::StandardButton showMessage(const QString &caption, const QString &text, QMessageBox::Icon icon,
                                        QMessageBox::StandardButtons buttons, QWidget *parent, bool topmost)
{
    if (handler())
        return handler()(MessageRequest{caption, text, icon, buttons, topmost});
    // On the heap: a parent deleted while the box is open takes the box with it, never a
    // stack object.
    QPointer<QMessageBox> box =
        new QMessageBox(icon, caption, text, buttons, parent ? parent : QApplication::activeWindow());
    if (topmost)
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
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

} // namespace hoshi
