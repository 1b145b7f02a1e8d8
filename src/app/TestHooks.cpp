#include "app/TestHooks.h"

#include "app/Desktop.h"
#include "app/MainForm.h"
#include "app/MessageBox.h"
#include "app/Shell.h"

#include <QTimer>
#include <cstdio>

namespace hoshi {

namespace {

// One line per event, so a test can read them apart.
void writeLine(QString line)
{
    line.replace(QLatin1Char('\n'), QLatin1String(" / "));
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

} // namespace

bool testHooksEnabled()
{
    return qEnvironmentVariableIntValue("HOSHI_TEST_HOOKS") == 1;
}

void installTestHooks()
{
    if (!testHooksEnabled())
        return;
    setMessageHandler([](const MessageRequest &request) {
        writeLine(QStringLiteral("hoshi-message: %1: %2").arg(request.caption, request.text));
        for (QMessageBox::StandardButton b :
             {QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Retry, QMessageBox::No, QMessageBox::Cancel})
            if (request.buttons.testFlag(b))
                return b;
        return QMessageBox::NoButton;
    });
    setUrlOpener([](const QUrl &url) {
        writeLine(QStringLiteral("hoshi-url: %1").arg(url.toString()));
        return true;
    });
}

void openTestSlot(MainForm &main)
{
    if (!testHooksEnabled())
        return;
    for (const QString &entry : qEnvironmentVariable("HOSHI_TEST_OPEN").split(QLatin1Char(','))) {
        const QStringList slot = entry.split(QLatin1Char(':'));
        if (slot.size() != 2)
            continue;
        QTimer::singleShot(0, &main, [&main, group = slot[0].toInt(), button = slot[1]] {
            writeLine(QStringLiteral("hoshi-open: %1:%2").arg(group).arg(button));
            // A frame that fails to open throws; its error box is written like any other. A
            // slot without a frame runs its command (e.g. the word strip).
            bool opened = main.openFrame({group, button});
            if (const auto *command = opened ? nullptr : main.shell().commandAt({group, button})) {
                (*command)();
                opened = true;
            }
            writeLine(QStringLiteral("hoshi-opened: %1")
                          .arg(opened ? QStringLiteral("yes") : QStringLiteral("no")));
        });
    }
}

} // namespace hoshi
