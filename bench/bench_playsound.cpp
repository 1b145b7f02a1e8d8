// Main window's PlaySound for word clips: from the call (lookup, Temp/Sound.mp3, load)
// to the first samples handed to the output device.
//
//   HOSHI_HOME=<program folder with built course> bench_playsound [iterations]
//
// Cycles through the word codes of the course; prints median, p95 and max in ms.
#include "app/Application.h"
#include "audio/AudioService.h"
#include "audio/SoundPlay.h"
#include "content/ContentDatabases.h"
#include "content/Query.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <algorithm>
#include <cstdio>

using namespace hoshi;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    setupApplication(app);
    const int iterations = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    AudioService audio;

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

    std::vector<double> ms;
    QElapsedTimer timer;
    double started = -1;
    QObject::connect(&audio.player(), &SoundPlay::playbackStarted, [&](int player) {
        if (player == 2)
            started = timer.nsecsElapsed() / 1e6;
    });
    for (int i = 0; i < iterations; ++i) {
        started = -1;
        timer.start();
        audio.playClip(list[i % list.size()], 0, true);
        if (started < 0)
            started = timer.nsecsElapsed() / 1e6; // not reported synchronously: count to the return
        ms.push_back(started);
        QCoreApplication::processEvents();
    }
    std::sort(ms.begin(), ms.end());
    std::printf("PlaySound word clip -> first samples: median %.2f ms, p95 %.2f ms, max %.2f ms (%d calls)\n",
                ms[ms.size() / 2], ms[size_t(ms.size() * 0.95)], ms.back(), iterations);
    return 0;
}
