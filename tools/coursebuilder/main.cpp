// hoshi-coursebuilder --source <course dir> --out <program dir> --voice tone|speech [--jobs N]
//                     [--htsvoice FILE] [--speech-cache DIR] [--clip-copies DIR]
// hoshi-coursebuilder --loudness FILE...   (dB RMS of the sounding part, as the builder levels)
// hoshi-coursebuilder --print-schema   (the course layout as JSON, for the course checkers)

#include "AudioMaker.h"
#include "CourseBuilder.h"
#include "Loudness.h"
#include "Tsv.h"

#include "content/CourseSchema.h"
#include "content/Sql.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QTextStream>

#include <cstdio>

// Three modes, tested in order: --print-schema prints JSON, --loudness measures the files named,
// and otherwise a course is built from --source into --out. It returns 0 on success, 1 when a
// measurement or the build fails, and 2 for a missing --source or --out or a bad --voice.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("hoshi-coursebuilder"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Builds the course data files of a program folder."));
    parser.addHelpOption();
    const QCommandLineOption source(QStringLiteral("source"), QStringLiteral("Course source folder."),
                                    QStringLiteral("dir"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Program folder to write."),
                                 QStringLiteral("dir"));
    // The default makes --voice optional; only tone and speech pass the check further down.
    const QCommandLineOption voice(QStringLiteral("voice"), QStringLiteral("Recordings: tone or speech."),
                                   QStringLiteral("kind"), QStringLiteral("speech"));
    // The text becomes a number only later, through toInt, which gives 0 for anything not numeric,
    // the same as this default.
    const QCommandLineOption jobs(QStringLiteral("jobs"), QStringLiteral("Parallel recording jobs."),
                                  QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption htsVoice(QStringLiteral("htsvoice"),
                                      QStringLiteral("Open JTalk voice file (speech; else espeak-ng)."),
                                      QStringLiteral("file"));
    const QCommandLineOption speechCache(QStringLiteral("speech-cache"),
                                         QStringLiteral("Folder for the compiled speech dictionary."),
                                         QStringLiteral("dir"));
    const QCommandLineOption clipCopies(QStringLiteral("clip-copies"),
                                        QStringLiteral("Also write every recording there as CODE.mp3."),
                                        QStringLiteral("dir"));
    const QCommandLineOption loudness(
        QStringLiteral("loudness"), QStringLiteral("Print the loudness (dB RMS of the sounding part) of the "
                                                   "sound files given and exit."));
    const QCommandLineOption printSchema(QStringLiteral("print-schema"),
                                         QStringLiteral("Print the course layout as JSON and exit."));
    parser.addOptions({source, out, voice, jobs, htsVoice, speechCache, clipCopies, loudness, printSchema});
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Sound files (with --loudness)."));
    // process answers --help itself and ends the program on an unknown option.
    parser.process(app);

    if (parser.isSet(printSchema)) {
        const QByteArray json = QJsonDocument(hoshi::schema::toJson()).toJson(QJsonDocument::Indented);
        // The indented JSON is written as raw UTF-8 bytes, bypassing QTextStream.
        std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
        return 0;
    }

    QTextStream err(stderr);
    if (parser.isSet(loudness)) {
        QTextStream out(stdout);
        // Each file prints its dB with one decimal, a tab and the path; the first file that cannot
        // be read stops the run with exit 1, after the lines already printed.
        for (const QString &file : parser.positionalArguments()) {
            try {
                const hoshi::course::Pcm pcm = hoshi::course::readSoundFile(file);
                out << QString::number(hoshi::course::activeRmsDb(pcm.samples, pcm.rate), 'f', 1) << "\t"
                    << file << "\n";
            } catch (const std::exception &e) {
                err << "error: " << e.what() << "\n";
                return 1;
            }
        }
        return 0;
    }
    // Only --source and --out are demanded; the other options have defaults or may stay empty.
    if (!parser.isSet(source) || !parser.isSet(out)) {
        err << "usage: hoshi-coursebuilder --source <course dir> --out <program dir> --voice tone|speech\n";
        return 2;
    }
    hoshi::course::BuildOptions options;
    options.source = parser.value(source);
    options.out = parser.value(out);
    const QString v = parser.value(voice);
    if (v == QLatin1String("tone"))
        options.voice = hoshi::course::Voice::Tone;
    else if (v == QLatin1String("speech"))
        options.voice = hoshi::course::Voice::Speech;
    else {
        err << "unknown --voice '" << v << "' (tone or speech)\n";
        return 2;
    }
    options.jobs = parser.value(jobs).toInt();
    options.htsVoice = parser.value(htsVoice);
    options.speechCache = parser.value(speechCache);
    options.clipCopies = parser.value(clipCopies);

    // SourceError derives from std::runtime_error, so it must be caught before std::exception; its
    // text already holds file:line and gets no error: prefix.
    try {
        const hoshi::course::BuildSummary summary = hoshi::course::buildCourse(options);
        // The summary goes to stdout and every error to stderr.
        QTextStream(stdout) << summary.text() << "\n";
        return 0;
    } catch (const hoshi::course::SourceError &e) {
        err << e.text() << "\n";
    } catch (const hoshi::DbError &e) {
        err << "error: " << e.message() << "\n";
    } catch (const std::exception &e) {
        err << "error: " << QString::fromUtf8(e.what()) << "\n";
    }
    return 1;
}
