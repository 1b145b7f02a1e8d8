/*
 * Turns the raw arguments into one CommandLine without needing a QApplication. A
 * QCommandLineParser knows the program's own options plus Qt's window-system options. The checks
 * run in a fixed order: a parse error or a stray argument wins over --help, --help over --version,
 * and --version over --home.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace hoshi {

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Hoshi: 日语课程第一册（二十课）学习程序"));
    // Single-dash words such as -platform or -help are read as long options, the way QApplication
    // reads its own options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("显示此帮助并退出 (show this help and exit)"));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("显示版本并退出 (show the version and exit)"));
    const QCommandLineOption home(
        QStringLiteral("home"),
        QStringLiteral("便携模式：程序文件和数据都在此文件夹 (portable: program files "
                       "and data in FOLDER; the same as HOSHI_HOME)"),
        QStringLiteral("FOLDER"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(home);
    // Options QApplication takes for itself.
    for (const char *name :
         {"platform", "platformpluginpath", "platformtheme", "plugin", "style", "stylesheet",
          "qwindowgeometry", "qwindowicon", "qwindowtitle", "display", "session"}) {
        // Each takes a value, so the word after it is consumed and not reported as an unexpected
        // positional argument.
        QCommandLineOption qtOption(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qtOption);
    }
    // Unlike the options above, this one takes no value.
    QCommandLineOption reverse(QStringLiteral("reverse"));
    reverse.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(reverse);

    CommandLine result;
    // An empty list still yields a program name for the messages, and a one-entry list for the
    // parser, which treats the first entry as the program.
    const QString program = arguments.isEmpty() ? QStringLiteral("hoshi") : arguments.first();
    if (!parser.parse(arguments.isEmpty() ? QStringList{program} : arguments)) {
        result.action = CommandLine::Action::Error;
        result.output = QStringLiteral("%1: %2\n请用 --help 查看可用的选项 (try --help).\n")
                            .arg(program, parser.errorText());
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.action = CommandLine::Action::Error;
        result.output =
            QStringLiteral(
                "%1: 多余的参数 (unexpected argument): %2\n请用 --help 查看可用的选项 (try --help).\n")
                .arg(program, parser.positionalArguments().join(QLatin1Char(' ')));
        return result;
    }
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::Help;
        // The usage line names the program as it was called, with or without an application object.
        QString usage = parser.helpText();
        const qsizetype lineEnd = usage.indexOf(QLatin1Char('\n'));
        // Qt's first help line is replaced by one with the bare file name; e.g. a program called
        // as /usr/bin/hoshi gives "Usage: hoshi [options]".
        usage.replace(0, lineEnd, QStringLiteral("Usage: %1 [options]").arg(QFileInfo(program).fileName()));
        result.output =
            usage
            + QStringLiteral("\n不带 --home 且未设置 HOSHI_HOME 时：可执行文件所在的文件夹含 data/ "
                             "且可写入则为便携模式，否则设置和学习数据保存在用户的 XDG 文件夹。\n");
        return result;
    }
    if (parser.isSet(version)) {
        result.action = CommandLine::Action::Version;
        result.output = QStringLiteral("hoshi %1\n").arg(QStringLiteral(HOSHI_VERSION));
        return result;
    }
    if (parser.isSet(home)) {
        result.home = parser.value(home);
        // An explicit empty value is an error. Otherwise the action stays Run and home carries the
        // folder.
        if (result.home.isEmpty()) {
            result.action = CommandLine::Action::Error;
            result.output =
                QStringLiteral("%1: --home 需要一个文件夹 (--home needs a folder)\n").arg(program);
        }
    }
    return result;
}

} // namespace hoshi
