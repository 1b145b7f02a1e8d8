#pragma once
#include <QApplication>
#include <initializer_list>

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

class Shell;

// A subsystem's registration of its frames, windows and commands.
using ModuleRegistration = void (*)(Shell &);

// The program: the audio service, the modules' registrations, the splash window, then the
// main window, the modules' long-lived windows and the message loop.
int runProgram(int argc, char **argv, std::initializer_list<ModuleRegistration> modules);

} // namespace hoshi
