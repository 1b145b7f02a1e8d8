// MP3 export of the largest lesson (its words and its texts, SpeakTimes 1, JGTime 1) against
// the lame command-line encoder (`lame -b 128`) on the same audio: the PCM of the exported
// files, decoded to 44100 Hz stereo WAV. Runs are interleaved; medians and the speed ratio
// (lame time / export time; 1.0 = as fast as lame) are printed.
//
//   HOSHI_HOME=<program folder with built course> bench_export [runs]
//
// Needs `lame` on the PATH (Debian package lame; not a build dependency).
#include "content/ContentDatabases.h"
#include "content/ProgramFolder.h"
#include "content/Query.h"
#include "export/ExportNames.h"
#include "export/ExportSources.h"
#include "export/Mp3ExportJob.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sndfile.h>

#include <algorithm>
#include <cstdio>

using namespace hoshi;
using namespace hoshi::exporter;

namespace {

QStringList codesOf(Content content, const QString &lesson)
{
    QStringList codes;
    for (const ExportItem &item : exportItems(content, lesson))
        codes << item.code;
    return codes;
}

// The lesson with the most recordings, words and texts together.
QString largestLesson()
{
    QString best;
    qsizetype most = -1;
    for (const QString &lesson : lessonNames(Content::Words)) {
        const qsizetype n = codesOf(Content::Words, lesson).size() + codesOf(Content::Texts, lesson).size();
        if (n > most) {
            most = n;
            best = lesson;
        }
    }
    return best;
}

// Seconds spent exporting both files; false on a failure.
bool exportLesson(const QString &lesson, const QString &folder, double &seconds)
{
    QElapsedTimer timer;
    timer.start();
    for (Content content : {Content::Words, Content::Texts}) {
        Mp3ExportJob::Options o;
        o.outputPath = outputFilePath(folder, lesson, content);
        o.speakTimes = 1;
        o.pauseSeconds = 1;
        o.silencePath = programPath(QStringLiteral("MuteData\\1.MP3"));
        o.scratchPath = programPath(QStringLiteral("Temp\\C_Temp.MP3"));
        Mp3ExportJob job(codesOf(content, lesson), o, &fetchClip);
        if (!job.start())
            return false;
        while (job.step()) {
        }
        if (job.state() != Mp3ExportJob::State::Finished)
            return false;
    }
    seconds = timer.nsecsElapsed() / 1e9;
    return true;
}

// Decodes an MP3 into a 16-bit WAV; its length in seconds (-1 on failure).
double decodeToWav(const QString &mp3, const QString &wav)
{
    SF_INFO in{};
    SNDFILE *src = sf_open(QFile::encodeName(mp3).constData(), SFM_READ, &in);
    if (!src)
        return -1;
    SF_INFO out{};
    out.samplerate = in.samplerate;
    out.channels = in.channels;
    out.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *dst = sf_open(QFile::encodeName(wav).constData(), SFM_WRITE, &out);
    if (!dst) {
        sf_close(src);
        return -1;
    }
    std::vector<float> block(size_t(in.samplerate) * size_t(in.channels));
    sf_count_t frames = 0;
    for (sf_count_t got; (got = sf_readf_float(src, block.data(), in.samplerate)) > 0; frames += got)
        sf_writef_float(dst, block.data(), got);
    sf_close(dst);
    sf_close(src);
    return double(frames) / in.samplerate;
}

double lameSeconds(const QStringList &wavs, const QString &folder)
{
    QElapsedTimer timer;
    timer.start();
    for (const QString &wav : wavs) {
        QProcess lame;
        lame.start(QStringLiteral("lame"),
                   {QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("128"), wav,
                    QDir(folder).filePath(QFileInfo(wav).baseName() + ".lame.mp3")});
        if (!lame.waitForFinished(-1) || lame.exitCode() != 0)
            return -1;
    }
    return timer.nsecsElapsed() / 1e9;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    if (QStandardPaths::findExecutable(QStringLiteral("lame")).isEmpty()) {
        std::fprintf(stderr, "lame not found on the PATH\n");
        return 1;
    }
    ContentDatabases::instance().configure();
    QDir().mkpath(programPath(QStringLiteral("Temp")));
    QTemporaryDir dir;
    const QString lesson = largestLesson();

    // The audio both encoders get: the exported files, decoded.
    double seconds = 0;
    if (!exportLesson(lesson, dir.path(), seconds)) {
        std::fprintf(stderr, "export failed\n");
        return 1;
    }
    QStringList wavs;
    double audioSeconds = 0;
    for (Content content : {Content::Words, Content::Texts}) {
        const QString wav = dir.filePath(QStringLiteral("%1.wav").arg(int(content)));
        audioSeconds += decodeToWav(outputFilePath(dir.path(), lesson, content), wav);
        wavs << wav;
    }

    std::vector<double> ours, lame;
    for (int i = 0; i < runs; ++i) {
        double t = 0;
        if (!exportLesson(lesson, dir.path(), t))
            return 1;
        ours.push_back(t);
        const double l = lameSeconds(wavs, dir.path());
        if (l < 0) {
            std::fprintf(stderr, "lame failed\n");
            return 1;
        }
        lame.push_back(l);
    }
    const double o = median(ours), l = median(lame);
    std::printf("lesson %s: %d words + %d sentences, %.1f s of audio, %d runs\n", qPrintable(lesson),
                int(codesOf(Content::Words, lesson).size()), int(codesOf(Content::Texts, lesson).size()),
                audioSeconds, runs);
    std::printf("export       median %.3f s (%.0fx real time)\n", o, audioSeconds / o);
    std::printf("lame -b 128  median %.3f s (%.0fx real time)\n", l, audioSeconds / l);
    std::printf("speed ratio (lame time / export time): %.2f\n", l / o);
    return 0;
}
