// The audio service's clip playback for word clips, measured at the sink: from the call (lookup,
// Temp/Sound.mp3, load, play on player 2) to the clip's first audible sample on the test
// server's null sink, and how long each clip sounds there against its own length.
//
//   cmake --build build --target course bench_playsound   (configured with -DHOSHI_VOICE=tone)
//   source scripts/test-audio.sh; start_test_audio
//   HOSHI_HOME=build/program QT_QPA_PLATFORM=offscreen build/bench/bench_playsound [plays]
//   stop_test_audio
//
// Plays the word clips of the course with sound, one after another: each call comes the
// clip's length plus a short gap (so that the clips stay apart at the sink) after the one
// before. The sink's monitor is recorded through the default source; a clip's own leading
// silence is not counted as latency. Prints the first play and the plays after the tenth
// separately: median and p95 of call -> first audible sample, and the played lengths.
#include "MonitorCapture.h"
#include "app/Application.h"
#include "audio/AudioClip.h"
#include "audio/AudioService.h"
#include "audio/SoundPlay.h"
#include "content/ContentDatabases.h"
#include "content/ProgramFolder.h"
#include "content/Query.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace hoshi;

namespace {

constexpr float Audible = 0.02f;
constexpr int GapMs = 250;

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// First and last audible frame of a decoded clip (any channel), in frames.
std::pair<qint64, qint64> audibleSpan(const AudioClip &clip)
{
    qint64 first = -1, last = -1;
    for (qint64 f = 0; f < clip.frames(); ++f)
        for (int c = 0; c < clip.channels; ++c)
            if (std::fabs(clip.samples[size_t(f * clip.channels + c)]) >= Audible) {
                if (first < 0)
                    first = f;
                last = f;
            }
    return {first, last + 1};
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size()) * p))];
}

struct Play
{
    double latencyMs = NAN;     // call -> first audible sample, less the clip's own leading silence
    double lengthErrorMs = NAN; // played audible length minus the clip's own
    int segments = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    setupApplication(app);
    const int plays = argc > 1 ? std::max(12, atoi(argv[1])) : 40;
    AudioService audio;
    SoundPlay *player = &audio.player();

    Query codes(dbname::WordText);
    codes.setSql({QStringLiteral("select SoundCode"), QStringLiteral("From DanCi")});
    codes.open();
    QStringList list;
    for (codes.first(); !codes.eof(); codes.next())
        list << codes.fieldText(QStringLiteral("SoundCode"));
    if (list.isEmpty()) {
        std::fprintf(stderr, "no words in the course at HOSHI_HOME\n");
        return 1;
    }

    QElapsedTimer clock;
    clock.start();
    testing::MonitorCapture capture;
    if (!capture.start(clock)) {
        std::fprintf(stderr, "no input device: start the test sound server (scripts/test-audio.sh)\n");
        return 1;
    }
    while (!capture.settled())
        runFor(50);

    std::vector<Play> results;
    bool device = false;
    for (int i = 0; i < plays; ++i) {
        const double callNs = double(clock.nsecsElapsed());
        audio.playClip(list[i % list.size()], 0, false);
        device = device || !player->isSilent(2);
        AudioClip own;
        const bool decoded = decodeAudioFile(programPath(QStringLiteral("Temp\\Sound.mp3")), own);
        const qint64 lengthMs = player->soundLengthMs(2);
        runFor(int(lengthMs) + GapMs);
        // Let the monitor deliver what the sink played up to now.
        const qint64 until = capture.sampleAtNs(double(clock.nsecsElapsed()));
        while (capture.sampleCount() < until)
            runFor(5);

        Play play;
        const auto heard = capture.segments(capture.sampleAtNs(callNs), until, Audible, 60);
        play.segments = int(heard.size());
        if (decoded && !heard.empty()) {
            const auto [first, end] = audibleSpan(own);
            const double leadMs = first * 1000.0 / own.rate;
            const double ownMs = (end - first) * 1000.0 / own.rate;
            play.latencyMs = (capture.nsOfSample(heard.front().first) - callNs) / 1e6 - leadMs;
            play.lengthErrorMs =
                (heard.back().second - heard.front().first) * 1000.0 / capture.rate() - ownMs;
        }
        results.push_back(play);
    }

    auto report = [&](const char *what, int from, int to) {
        std::vector<double> latency, error;
        int offTarget = 0, split = 0;
        for (int i = from; i < to; ++i) {
            latency.push_back(results[size_t(i)].latencyMs);
            error.push_back(std::fabs(results[size_t(i)].lengthErrorMs));
            offTarget += !(error.back() <= 20.0);
            split += results[size_t(i)].segments != 1;
        }
        std::printf(
            "%s (%d): call -> first audible sample on the sink median %.2f ms, p95 %.2f ms, max %.2f ms;"
            " played length vs own: median |error| %.1f ms, max %.1f ms, %d outside +-20 ms, %d not one"
            " piece\n",
            what, to - from, percentile(latency, 0.5), percentile(latency, 0.95), percentile(latency, 1.0),
            percentile(error, 0.5), percentile(error, 1.0), offTarget, split);
    };
    std::printf("word clips of the course, with sound (%s)\n", device ? "device" : "silent, no device");
    report("first play", 0, 1);
    report("plays after the tenth", 10, plays);
    return 0;
}
