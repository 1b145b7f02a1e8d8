// Measures the pronunciation judge on other voices than the models' (not a test: run by hand).
//   validate_judge <kana.tsv> <scratch folder> [htsvoice]
// Models: espeak-ng "ja" (as the course builder speaks the kana). Learners: (a) the model
// shifted −5 semitones and 15 % slower (SoundTouch); (b) Open JTalk with the given voice.
// Prints top-1 / top-3 nearness, the share of "很好" for the right kana and for a wrong one
// (every other kana of the group that does not sound alike), for a range of margins.

#include "audio/AudioClip.h"
#include "speech/PronunciationJudge.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <SoundTouch.h>

#include <cstdio>

using namespace hoshi;
using namespace hoshi::speech;

namespace {

struct Kana
{
    QString code, hiragana, roman, group;
    PronunciationJudge::Features model, shifted, stretched, other;
};

AudioClip readWav(const QString &path)
{
    AudioClip c;
    if (!decodeAudioFile(path, c))
        qFatal("cannot read %s", qPrintable(path));
    return c.channels == 1 ? c : convertClip(c, c.rate, 1);
}

bool run(const QString &program, const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    p.start(program, args);
    if (!input.isEmpty()) {
        p.write(input);
        p.closeWriteChannel();
    }
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

std::vector<float> shift(const AudioClip &clip, double semitones, double tempoPercent)
{
    soundtouch::SoundTouch st;
    st.setSampleRate(uint(clip.rate));
    st.setChannels(1);
    st.setPitchSemiTones(semitones);
    st.setTempoChange(tempoPercent);
    st.putSamples(clip.samples.data(), uint(clip.samples.size()));
    st.flush();
    std::vector<float> out(clip.samples.size() * 2 + 8192);
    out.resize(st.receiveSamples(out.data(), uint(out.size())));
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: validate_judge kana.tsv scratch [htsvoice]\n");
        return 2;
    }
    QDir scratch(args[2]);
    scratch.mkpath(QStringLiteral("."));
    const QString htsVoice = args.value(3);

    QFile tsv(args[1]);
    if (!tsv.open(QIODevice::ReadOnly))
        return 1;
    QVector<Kana> kana;
    QTextStream in(&tsv);
    in.readLine();
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(QLatin1Char('\t'));
        if (f.size() >= 5)
            kana.push_back({f[0], f[1], f[3], f[4], {}, {}, {}, {}});
    }

    for (Kana &k : kana) {
        const QString model = scratch.filePath(k.code + QStringLiteral("-espeak.wav"));
        if (!QFile::exists(model)
            && !run(QStringLiteral("espeak-ng"), {"-v", "ja", "-w", model, "--", k.hiragana}))
            qFatal("espeak-ng failed");
        const AudioClip m = readWav(model);
        k.model = PronunciationJudge::features(m.samples, m.rate);
        // (a) the same synthesiser, lower and 15 % slower: pitch 25 instead of 50 (about five
        // semitones lower), 149 instead of 175 words a minute.
        const QString lower = scratch.filePath(k.code + QStringLiteral("-espeak-low.wav"));
        if (!QFile::exists(lower)
            && !run(QStringLiteral("espeak-ng"),
                    {"-v", "ja", "-p", "25", "-s", "149", "-w", lower, "--", k.hiragana}))
            qFatal("espeak-ng failed");
        const AudioClip low = readWav(lower);
        k.shifted = PronunciationJudge::features(low.samples, low.rate);
        // (a') the model itself pitch-shifted by SoundTouch: formants move with the pitch.
        k.stretched = PronunciationJudge::features(shift(m, -5, -15), m.rate);
        if (!htsVoice.isEmpty()) {
            const QString other = scratch.filePath(k.code + QStringLiteral("-jtalk.wav"));
            if (!QFile::exists(other)
                && !run(QStringLiteral("open_jtalk"),
                        {"-x", "/var/lib/mecab/dic/open-jtalk/naist-jdic", "-m", htsVoice, "-ow", other},
                        k.hiragana.toUtf8() + '\n'))
                qFatal("open_jtalk failed for %s", qPrintable(k.hiragana));
            const AudioClip o = readWav(other);
            k.other = PronunciationJudge::features(o.samples, o.rate);
        }
    }

    // One judge per group, as the kana chart builds it.
    QMap<QString, PronunciationJudge> judges;
    for (const Kana &k : kana)
        judges[k.group].addModelFeatures(k.hiragana, k.roman, k.model);

    const QList<double> margins = {0.0, 0.02, 0.04, 0.06, 0.08, 0.10, 0.12, 0.15, 0.20, 0.25};
    const char *names[] = {
        "(a) course voice, pitch 25 (of 50), 15 % slower", "(b) Open JTalk",
        "(a') course recording -5 semitones by SoundTouch (formants shifted), 15 % slower"};
    for (int variant = 0; variant < 3; ++variant) {
        if (variant == 1 && htsVoice.isEmpty())
            continue;
        int top1 = 0, top3 = 0, n = 0;
        QVector<double> rightMargins, wrongMargins, worstWrong;
        for (const Kana &k : kana) {
            const auto &rec = variant == 0 ? k.shifted : variant == 1 ? k.other : k.stretched;
            const PronunciationJudge &judge = judges[k.group];
            const QStringList ranking = judge.ranking(rec);
            auto soundOf = [&](const QString &name) {
                for (const Kana &x : kana)
                    if (x.hiragana == name)
                        return x.roman;
                return QString();
            };
            ++n;
            int rank = 0;
            while (rank < ranking.size() && soundOf(ranking[rank]) != k.roman)
                ++rank;
            top1 += rank < 1;
            top3 += rank < 3;
            rightMargins << judge.compare(k.hiragana, rec).margin();
            double worst = -1.0;
            for (const Kana &y : kana)
                if (y.group == k.group && y.roman != k.roman) {
                    wrongMargins << judge.compare(y.hiragana, rec).margin();
                    worst = std::max(worst, wrongMargins.last());
                }
            worstWrong << worst;
        }
        std::printf("%s: %d kana, top-1 %d (%.0f %%), top-3 %d (%.0f %%)\n", names[variant], n, top1,
                    100.0 * top1 / n, top3, 100.0 * top3 / n);
        for (double m : margins) {
            const auto good = [m](const QVector<double> &v) {
                return 100.0 * std::count_if(v.begin(), v.end(), [m](double x) { return x >= m; }) / v.size();
            };
            std::printf("  margin %.2f: 很好 for the right kana %5.1f %%, for a wrong kana %5.2f %% of pairs,"
                        " some wrong kana praised for %5.1f %% of recordings\n",
                        m, good(rightMargins), good(wrongMargins), good(worstWrong));
        }
    }
    return 0;
}
