#pragma once
// What a test needs of the machine, and what becomes of the test when it is missing. A case that
// needs the private sound server of scripts/test-audio.sh fails without it, so that a server that
// did not start cannot pass as skipped (or silently clocked) cases. A developer without sound may
// opt out with HOSHI_TEST_WITHOUT_SOUND=1; under CI the opt-out is refused.

#include <QFile>
#include <QString>
#include <QThread>
#include <QtTest>

namespace hoshi::testing {

// The run has the test sound server: its null sink and the loopback source of its monitor.
inline bool haveSoundServer()
{
    return qgetenv("HOSHI_TEST_AUDIO") == "1";
}

inline bool underCi()
{
    const QByteArray ci = qgetenv("CI").toLower();
    return !ci.isEmpty() && ci != "0" && ci != "false";
}

inline bool soundOptedOut()
{
    return qgetenv("HOSHI_TEST_WITHOUT_SOUND") == "1" && !underCi();
}

inline const char *noSoundServerMessage()
{
    return underCi() ? "needs the test sound server, which is not running (under CI there is no opt-out)"
                     : "needs the test sound server, which is not running: run the tests through "
                       "scripts/test.sh or start_test_audio of scripts/test-audio.sh; on a machine "
                       "without sound set HOSHI_TEST_WITHOUT_SOUND=1 to skip such cases";
}

// The machine's load when a timing check fails: "load average 1.52 1.20 0.80 on 2 cores".
inline QString machineLoad()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    const QString load = file.open(QIODevice::ReadOnly)
                             ? QString::fromLatin1(file.readAll()).section(u' ', 0, 2)
                             : QStringLiteral("unknown");
    return QStringLiteral("load average %1 on %2 cores").arg(load).arg(QThread::idealThreadCount());
}

} // namespace hoshi::testing

// Ends the test function unless the sound server runs: skipped when the developer opted out,
// failed otherwise.
#define REQUIRE_SOUND_SERVER()                                                                               \
    do {                                                                                                     \
        if (!hoshi::testing::haveSoundServer()) {                                                            \
            if (hoshi::testing::soundOptedOut())                                                             \
                QSKIP("no test sound server (HOSHI_TEST_WITHOUT_SOUND=1)");                                  \
            QFAIL(hoshi::testing::noSoundServerMessage());                                                   \
        }                                                                                                    \
    } while (false)
