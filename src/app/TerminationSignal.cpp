#include "app/TerminationSignal.h"

#include "app/MainForm.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace hoshi {

namespace {

int signalPipe[2] = {-1, -1};

// Only async-signal-safe work here: one byte into the pipe.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

// Closes the main window without the question once, at the first request that comes while it
// is still open; a request to quit the application is taken over, so that Qt does not close
// the windows one by one (the strip would show the main window again, the main window would
// ask its question).
class SessionEnd : public QObject
{
public:
    explicit SessionEnd(MainForm *main) : QObject(main), m_main(main)
    {
        connect(main, &MainForm::closed, this, [this] { m_closed = true; });
        qApp->installEventFilter(this);
    }
    ~SessionEnd() override
    {
        if (qApp)
            qApp->removeEventFilter(this);
    }

    void end()
    {
        if (!m_closed && m_main)
            m_main->closeWithoutQuestion();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == qApp && event->type() == QEvent::Quit && !m_closed && m_main) {
            end();
            return true;
        }
        return false;
    }

private:
    QPointer<MainForm> m_main;
    bool m_closed = false;
};

} // namespace

void closeWithTheSession(MainForm *main)
{
    auto *session = new SessionEnd(main);
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, session,
                     [session](QSessionManager &) { session->end(); });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, session, [session] { session->end(); });

    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        signalPipe[0] = signalPipe[1] = -1;
        return;
    }
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, session);
    QObject::connect(notifier, &QSocketNotifier::activated, session, [session] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &byte, 1);
        session->end();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

} // namespace hoshi
