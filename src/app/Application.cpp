#include "app/Application.h"
#include "app/ErrorText.h"

#include "app/AboutForm.h"
#include "app/CommandLine.h"
#include "app/Globals.h"
#include "app/MainForm.h"
#include "app/MessageBox.h"
#include "app/SettingsFile.h"
#include "app/Shell.h"
#include "app/TerminationSignal.h"
#include "app/TestHooks.h"
#include "audio/AudioService.h"
#include "content/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <exception>
#include <functional>
#include <vector>

namespace hoshi {

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        showException(e);
    } catch (...) {
        showError(QStringLiteral("未知错误"));
    }
    return false;
}

namespace {

// Shows a message box from the event loop, once it runs again.
void showLater(std::function<void()> show)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(show), Qt::QueuedConnection);
}

} // namespace

void setupApplication(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("hoshi"));
    QApplication::setOrganizationName(QStringLiteral("Hoshi"));
    QApplication::setApplicationVersion(QStringLiteral(HOSHI_VERSION));
    auto *qt = new QTranslator(&app);
    if (qt->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qt);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(13);
    QApplication::setFont(font);
}

int runProgram(int argc, char **argv, std::initializer_list<ModuleRegistration> modules)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine command = parseCommandLine(arguments);
    if (command.action != CommandLine::Action::Run) {
        const bool error = command.action == CommandLine::Action::Error;
        std::fputs(command.output.toLocal8Bit().constData(), error ? stderr : stdout);
        return error ? CommandLineErrorExitCode : 0;
    }

    Application app(argc, argv);
    setupApplication(app);
    installTestHooks();
    // Where files are read and written is decided once, before anything opens them.
    setDataLocation(decideDataLocation(command.home, qEnvironmentVariable("HOSHI_HOME"),
                                       QCoreApplication::applicationDirPath()));
    QDir().mkpath(programPath(QStringLiteral("Temp")));

    auto *about = new AboutForm;
    // What the settings file reports is said from the event loop: the report comes from inside
    // a write, which may run in the middle of any other step.
    settings().setWriteFailureHandler([](const QString &path, const QString &reason) {
        showLater([path, reason] {
            showError(QStringLiteral(
                          "设置文件无法保存：\n%1\n原因：%2\n本次运行中更改的设置和学习进度将不会被保存。"
                          "请检查该文件是否为只读，或者是否有同名的文件夹。")
                          .arg(QDir::toNativeSeparators(path), reason));
        });
    });
    settings().setKeptAsideHandler([](const QString &path, const QString &keptAs) {
        showLater([path, keptAs] {
            showInfo(QStringLiteral(
                         "设置文件中有无法识别的内容：\n%1\n已按可读的部分继续使用，原文件已另存为：\n%2")
                         .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(keptAs)));
        });
    });
    // Start-up tests shorten the splash.
    bool splashOk = false;
    if (const int splashMs = qEnvironmentVariableIntValue("HOSHI_SPLASH_MS", &splashOk); splashOk)
        about->splashTimer.setInterval(splashMs);
    // The shared players and recorder live for the whole run. Declared after the application
    // object, they are destroyed before it: no sound stream or device outlives it (the main
    // window, which uses them, is deleted before them).
    AudioService audio;
    Shell shell(audio);
    for (ModuleRegistration registerModule : modules)
        registerModule(shell);
    if (about->exec() != QDialog::Accepted)
        return 0;
    auto *main = new MainForm(shell);
    main->setAttribute(Qt::WA_DeleteOnClose, false);
    shell.createWindows();
    main->show();
    closeWithTheSession(main);
    // The message loop runs until the main window closes, whatever other window still shows.
    QObject::connect(main, &MainForm::closed, &app, [] { QCoreApplication::exit(0); });
    openTestSlot(*main);
    if (fellBackToUserFolder())
        showInfo(QStringLiteral("程序文件夹不可写入，设置和学习进度将保存在：\n%1")
                     .arg(QFileInfo(writablePath(QStringLiteral("Config.ini"))).absolutePath()),
                 main);
    const int rc = app.exec();
    settings().setWriteFailureHandler({});
    settings().setKeptAsideHandler({});
    delete main;
    delete about;
    return rc;
}

} // namespace hoshi
