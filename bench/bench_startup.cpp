// Start-up to the main window shown, without the 4 s splash: application set-up, the
// splash window's create step (settings, skin, shared player and recorder), the main
// window's creation and its first paint.
//
//   HOSHI_HOME=<program folder> bench_startup        (any QT_QPA_PLATFORM)
#include "app/AboutForm.h"
#include "app/Application.h"
#include "app/MainForm.h"
#include "app/Shell.h"
#include "audio/AudioService.h"

#include <QElapsedTimer>
#include <QtTest/QTest>
#include <cstdio>

using namespace hoshi;

int main(int argc, char **argv)
{
    QElapsedTimer timer;
    timer.start();
    Application app(argc, argv);
    setupApplication(app);
    const double appReady = timer.nsecsElapsed() / 1e6;
    AboutForm about; // its create step; the splash itself is not shown
    AudioService audio;
    Shell shell(audio);
    const double splashCreated = timer.nsecsElapsed() / 1e6;
    MainForm main(shell);
    main.show();
    const bool exposed = QTest::qWaitForWindowExposed(&main, 5000);
    main.repaint();
    const double shown = timer.nsecsElapsed() / 1e6;
    std::printf("application %.1f ms, splash create step %.1f ms, main window shown %.1f ms%s\n", appReady,
                splashCreated - appReady, shown, exposed ? "" : " (not exposed)");
    return 0;
}
