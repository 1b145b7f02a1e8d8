#pragma once
#include <QApplication>

namespace hoshi {

// The application object: catches exceptions thrown from any handler and shows them in
// the standard error box; the program goes on.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Sets up Chinese translations, fonts and names (also used by tests).
void setupApplication(QApplication &app);

// The program: splash window, then the main window and the message loop.
int runProgram(int argc, char **argv);

// Window creators for the long-lived windows other subsystems add (full screen, mini,
// export, settings, folder chooser); called once after the main window exists.
using WindowCreator = void (*)();
void addWindowCreator(WindowCreator creator);

} // namespace hoshi
