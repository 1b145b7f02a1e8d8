// What the players put on the test server's null sink, recorded from its monitor, and what the
// recorder takes from the loopback source of that monitor. These cases run alone (RUN_SERIAL):
// any other sound at the sink, or load beside them, would be measured with them.
#include "AudioSignals.h"
#include "MonitorCapture.h"
#include "TestMain.h"
#include "TestNeeds.h"
#include "audio/AudioClip.h"
#include "audio/SoundPlay.h"
#include "audio/SoundRecorder.h"
#include "widgets/FrequencyBarsView.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <sndfile.h>

#include <algorithm>
#include <cmath>

using namespace hoshi;
using namespace hoshi::testing;

namespace {

// What the monitor heard, with the machine's load, for a failure message.
QString report(const MonitorCapture &capture, const std::vector<std::pair<qint64, qint64>> &segments)
{
    return describe(capture, segments) + QStringLiteral(" (") + machineLoad() + QStringLiteral(")");
}

} // namespace

class TestAudioSink : public QObject
{
    Q_OBJECT
    // What a recording may lack at its end: the samples still on their way from the server.
    static constexpr qint64 RecordingShortfallMs = 100;
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(writeFile(path("khz.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1,
                          tone(44100, 1, 1.5, 1000, 0.7f)));
    }

    // Interrupted clips leave nothing behind: after many plays that cut each other off, one
    // play puts exactly one clip on the sink, shaped like the clip, and then silence.
    void interruptedClipsDoNotPileUp()
    {
        REQUIRE_SOUND_SERVER();
        QElapsedTimer clock;
        clock.start();
        MonitorCapture capture;
        QVERIFY(capture.start(clock));
        QTRY_VERIFY_WITH_TIMEOUT(capture.settled(), 5000);

        const AudioClip clip = shapedClip();
        SoundPlay play;
        QVERIFY(play.LoadSoundFromSamples(2, clip));
        QSignalSpy done(&play, &SoundPlay::soundDone);
        // Ten presses 0.2 s apart, each stopping the clip before it.
        int presses = 0;
        QTimer presser;
        presser.setInterval(200);
        connect(&presser, &QTimer::timeout, this, [&] {
            play.PlaySound(2);
            if (++presses == 10)
                presser.stop();
        });
        presser.start();
        QTRY_COMPARE_WITH_TIMEOUT(presses, 10, 5000);
        QVERIFY(done.wait(3000)); // the last press plays to its end
        QCOMPARE(done.count(), 1);
        // From the end of that clip (allowing the monitor's delivery delay) nothing plays by itself.
        const qint64 idleFrom = capture.sampleCount() + capture.rate() / 10;
        QTRY_VERIFY_WITH_TIMEOUT(capture.sampleCount() > idleFrom + capture.rate(), 3000);
        const auto idle = capture.segments(idleFrom, capture.sampleCount());
        QVERIFY2(idle.empty(), qPrintable(report(capture, idle)));

        const qint64 from = capture.sampleCount();
        done.clear();
        play.PlaySound(2);
        QVERIFY(done.wait(3000));
        const qint64 doneAt = capture.sampleCount();
        QTRY_VERIFY_WITH_TIMEOUT(capture.sampleCount() > doneAt + capture.rate(), 3000);
        const auto heard = capture.segments(from, capture.sampleCount());
        QVERIFY2(heard.size() == 1, qPrintable(report(capture, heard)));
        const auto [start, end] = heard.front();
        const qint64 lengthMs = (end - start) * 1000 / capture.rate();
        QVERIFY2(std::abs(lengthMs - 500) <= 20, qPrintable(report(capture, heard)));

        const qint64 frames = clip.frames();
        const double ratio =
            energy(capture.samples(), start, start + frames) / energy(clip.samples, 0, frames);
        QVERIFY2(ratio > 0.8 && ratio < 1.25, qPrintable(QString::number(ratio)));
        const std::vector<float> heardEnvelope = capture.envelope(start, start + frames);
        std::vector<float> clipEnvelope;
        for (qint64 w = 0; w + 441 <= frames; w += 441)
            clipEnvelope.push_back(float(std::sqrt(energy(clip.samples, w, w + 441) / 441)));
        const double match = testing::correlation(heardEnvelope, clipEnvelope);
        QVERIFY2(match > 0.95, qPrintable(QString::number(match)));
    }

    // The auto-play cycle: soundDone, then a one-shot timer of the pause, then the clip again.
    // The silence at the sink between two readings is the pause, whatever the sink buffers,
    // also when the program could not feed the device for a while during a reading (a loaded
    // machine: the stream runs dry and starts again) and for a clip shorter than the device's
    // buffer: the end of each reading is found from the device, not after a hang timeout.
    void pauseBetweenReadingsAtTheSink_data()
    {
        QTest::addColumn<int>("pauseSeconds");
        QTest::addColumn<int>("blockMs");
        QTest::addColumn<int>("clipMs");
        QTest::addColumn<int>("stallMs"); // the event loop blocked during the first reading
        QTest::newRow("1 s") << 1 << 20 << 500 << 0;
        QTest::newRow("2 s") << 2 << 20 << 500 << 0;
        QTest::newRow("1 s, sink at its own latency") << 1 << 2000 << 500 << 0;
        QTest::newRow("1 s, writer stalled 300 ms") << 1 << 20 << 500 << 300;
        QTest::newRow("1 s, clip shorter than the buffer") << 1 << 20 << 100 << 0;
    }
    void pauseBetweenReadingsAtTheSink()
    {
        REQUIRE_SOUND_SERVER();
        QFETCH(int, pauseSeconds);
        QFETCH(int, blockMs);
        QFETCH(int, clipMs);
        QFETCH(int, stallMs);
        QElapsedTimer clock;
        clock.start();
        MonitorCapture capture;
        QVERIFY(capture.start(clock, blockMs));
        QTRY_VERIFY_WITH_TIMEOUT(capture.settled(), 5000);

        SoundPlay play;
        QVERIFY(play.LoadSoundFromSamples(2, shapedClip(clipMs)));
        if (stallMs > 0) {
            // Late in the reading: the stream runs dry with only the clip's tail left to write.
            QTimer::singleShot(clipMs * 3 / 5, this, [stallMs] {
                QElapsedTimer busy;
                busy.start();
                while (busy.elapsed() < stallMs) {
                }
            });
        }
        const int readings = 3;
        int played = 0;
        QTimer pause;
        pause.setSingleShot(true);
        pause.setTimerType(Qt::PreciseTimer); // a coarse timer may be 5 % late
        pause.setInterval(pauseSeconds * 1000);
        connect(&pause, &QTimer::timeout, this, [&] {
            play.PlaySound(2);
            ++played;
        });
        connect(&play, &SoundPlay::soundDone, this, [&](int player) {
            if (player == 2 && played < readings)
                pause.start();
        });
        const qint64 from = capture.sampleCount();
        play.PlaySound(2);
        played = 1;
        QSignalSpy done(&play, &SoundPlay::soundDone);
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), readings, readings * (pauseSeconds * 1000 + 3000));
        const qint64 doneAt = capture.sampleCount();
        QTRY_VERIFY_WITH_TIMEOUT(capture.sampleCount() > doneAt + capture.rate() / 2 + blockMs * 44, 5000);
        // A reading the stall broke up is one reading: gaps shorter than half the pause join.
        const auto heard = capture.segments(from, capture.sampleCount(), 0.02f, stallMs > 0 ? 500 : 60);
        qInfo() << "heard" << describe(capture, heard);
        QVERIFY2(int(heard.size()) == readings, qPrintable(report(capture, heard)));
        // Every reading is heard whole (a stalled one with its gap).
        for (const auto &[start, end] : heard) {
            const qint64 lengthMs = (end - start) * 1000 / capture.rate();
            QVERIFY2(lengthMs >= clipMs - 20 && (stallMs > 0 || lengthMs <= clipMs + 20),
                     qPrintable(report(capture, heard)));
        }
        for (size_t i = 1; i < heard.size(); ++i) {
            const qint64 silenceMs = (heard[i].first - heard[i - 1].second) * 1000 / capture.rate();
            qInfo() << "silence between readings" << silenceMs << "ms";
            QVERIFY2(std::abs(silenceMs - pauseSeconds * 1000) <= 200, qPrintable(report(capture, heard)));
        }
    }

    void recordingCapturesPlayback()
    {
        REQUIRE_SOUND_SERVER();
        SoundPlay play;
        SoundRecorder recorder(&play);
        QVERIFY(recorder.GetInputDevicesCount() > 0);
        const int dev = recorder.currentDevice();
        QCOMPARE(recorder.GetInputDeviceChannelsCount(dev), 1);
        QCOMPARE(recorder.GetInputDeviceChannelDesc(dev, 0), QStringLiteral("默认"));
        QCOMPARE(recorder.SetInputDeviceChannelDefault(dev, recorder.GetInputDeviceChannelDefault(dev)), 0);
        QCOMPARE(recorder.SetInputDeviceChannelVolume(dev, 0, 100), 0);
        QCOMPARE(recorder.GetInputDeviceChannelVolume(dev, 0), 100);
        QCOMPARE(recorder.RecorderChangeInputDevice(dev), 0);

        QWidget panel;
        panel.resize(200, 60);
        panel.show();
        auto *view = new FrequencyBarsView(&panel, Qt::black, Qt::green, Qt::white);
        view->follow(&recorder);
        panel.resize(240, 70);
        QCOMPARE(view->geometry(), QRect(0, 0, 240, 70));

        QSignalSpy duration(&recorder, &SoundRecorder::recordingDuration);
        QSignalSpy finished(&recorder, &SoundRecorder::recordingFinalizationDone);
        QSignalSpy done(&play, &SoundPlay::soundDone);
        QCOMPARE(recorder.StartFromDirectSoundDevice(dev, 0, QString()), 0);
        QCOMPARE(recorder.status(), int(SoundRecorder::Recording));
        QVERIFY(play.LoadSound(2, path("khz.wav")));
        play.PlaySound(2);
        // The spectrum shows the tone in one band while it plays.
        QTRY_VERIFY_WITH_TIMEOUT(*std::max_element(view->levels().begin(), view->levels().end()) > 0.5f,
                                 4000);
        QVERIFY(done.wait(5000));
        recorder.RecorderStop();
        QCOMPARE(recorder.status(), int(SoundRecorder::Idle));
        QCOMPARE(finished.count(), 0); // finalisation is reported from the event loop
        QVERIFY(finished.wait(5000));  // once the source has handed over the recorded time
        QCOMPARE(finished.first().first().toInt(), 0);
        QVERIFY(duration.count() >= 10);
        QVERIFY(duration.last().first().toInt() >= 1400);

        const std::vector<float> &rec = recorder.recordedSamples();
        QVERIFY(rec.size() >= size_t(44100));
        // The recording holds the whole 1.5 s tone, unbroken, and nothing of another pitch. How
        // much silence surrounds it depends on when the server starts the streams, which the
        // pause and end cases above measure at the sink.
        const auto isLoud = [](float x) { return std::abs(x) > 0.1f; };
        const auto first = std::find_if(rec.begin(), rec.end(), isLoud);
        const auto last = std::find_if(rec.rbegin(), rec.rend(), isLoud).base();
        QVERIFY(first < last);
        const std::vector<float> loud(first, last);
        QVERIFY2(loud.size() >= size_t(44100 * 1.4), qPrintable(QString::number(loud.size())));
        QVERIFY2(toneShare(loud, 44100, 1000) > 0.9,
                 qPrintable(QString::number(toneShare(loud, 44100, 1000))));
        QVERIFY(toneShare(rec, 44100, 1500) < 0.05);

        // The recording plays back through player 1 and ends with soundDone.
        done.clear();
        recorder.RecordedSoundPlay();
        QCOMPARE(recorder.status(), int(SoundRecorder::PlayingRecording));
        QCOMPARE(play.GetPlayerStatus(1), 1);
        recorder.RecordedSoundStop();
        QCOMPARE(play.GetPlayerStatus(1), 0);
        recorder.releasePreviousRecording();
        QVERIFY(recorder.recordedSamples().empty());
        recorder.RecordedSoundPlay();
        QCOMPARE(play.GetPlayerStatus(1), 0);
    }

    // A recording of N seconds holds about N seconds of samples, take after take, however the
    // source's stream starts: short and long takes in a row at the loopback source (the sink
    // plays nothing; its monitor still delivers silence at the sample rate).
    void recordingKeepsItsLength_data()
    {
        QTest::addColumn<int>("ms");
        QTest::newRow("0.3 s") << 300;
        QTest::newRow("2 s") << 2000;
    }
    void recordingKeepsItsLength()
    {
        REQUIRE_SOUND_SERVER();
        QFETCH(int, ms);
        SoundRecorder recorder;
        const int dev = recorder.currentDevice();
        for (int take = 1; take <= 4; ++take) {
            QSignalSpy finished(&recorder, &SoundRecorder::recordingFinalizationDone);
            QCOMPARE(recorder.StartFromDirectSoundDevice(dev, 0), 0);
            QElapsedTimer clock;
            clock.start();
            qint64 heldMs = -1;
            QTimer::singleShot(ms, Qt::PreciseTimer, this, [&] {
                heldMs = clock.elapsed();
                recorder.RecorderStop();
            });
            QVERIFY(finished.wait(ms + 5000));
            const qint64 recordedMs = recorder.recordedDurationMs();
            qInfo() << "take" << take << "held" << heldMs << "ms, recorded" << recordedMs << "ms";
            QVERIFY2(recordedMs >= heldMs - RecordingShortfallMs && recordedMs <= heldMs + 20,
                     qPrintable(QStringLiteral("take %1: %2 ms recorded in %3 ms (%4)")
                                    .arg(take)
                                    .arg(recordedMs)
                                    .arg(heldMs)
                                    .arg(machineLoad())));
        }
    }
};

HOSHI_TEST_MAIN(TestAudioSink)
#include "tst_audio_sink.moc"
