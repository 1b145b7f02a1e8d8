#pragma once
#include <QString>
#include <QStringList>

namespace hoshi {

// What the command line asks for. Parsed before the application object exists, so --help and
// --version work without a display.
struct CommandLine
{
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    QString home;   // --home FOLDER
    QString output; // the text for --help, --version or the error
};

// `arguments` starts with the program name. Qt's own window-system options (-platform NAME,
// -style NAME, ...) are let through for QApplication.
CommandLine parseCommandLine(const QStringList &arguments);

// Exit code for an unusable command line.
inline constexpr int CommandLineErrorExitCode = 2;

} // namespace hoshi
