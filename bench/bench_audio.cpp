// Decoding time and memory of the shared player's word clips.
//
//   bench_audio [iterations]
//
// Times LoadSoundFromMemory (MP3 bytes of a 1 s mono word clip: decode, resample, keep) and
// measures the resident memory a player holds per loaded clip. No sound is played: what the
// learner hears, from the call to the first sample at the sink, is bench_playsound's measure.
#include "audio/SoundPlay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

using namespace hoshi;

namespace {

QByteArray makeWordClip(const QString &path)
{
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE *f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!f)
        return {};
    std::vector<float> s(44100);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * float(std::sin(2 * std::numbers::pi * 440 * double(i) / 44100));
    sf_writef_float(f, s.data(), sf_count_t(s.size()));
    sf_close(f);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

long residentKb()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

struct Stats
{
    std::vector<double> ms;
    double median()
    {
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    }
    double p95()
    {
        std::sort(ms.begin(), ms.end());
        return ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    }
    double max() { return *std::max_element(ms.begin(), ms.end()); }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int iterations = argc > 1 ? std::max(5, atoi(argv[1])) : 40;
    QTemporaryDir dir;
    const QByteArray clip = makeWordClip(dir.filePath("word.mp3"));
    if (clip.isEmpty()) {
        std::fprintf(stderr, "cannot make the test clip\n");
        return 1;
    }

    SoundPlay play(3);
    Stats load;
    QElapsedTimer clock;
    for (int i = 0; i < iterations + 3; ++i) {
        clock.start();
        play.LoadSoundFromMemory(2, clip);
        if (i >= 3) // the first loads warm the decoder's libraries
            load.ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("LoadSoundFromMemory of a 1 s MP3 clip: median %.2f ms, p95 %.2f ms, max %.2f ms\n",
                load.median(), load.p95(), load.max());

    // Resident memory per loaded clip: many players each holding the clip.
    const int players = 200;
    SoundPlay many(players);
    const long before = residentKb();
    for (int p = 1; p <= players; ++p)
        many.LoadSoundFromMemory(p, clip);
    const long after = residentKb();
    std::printf("memory: %.1f KiB per loaded 1 s clip (%d players), MP3 bytes %lld\n",
                double(after - before) / players, players, static_cast<long long>(clip.size()));
    return 0;
}
