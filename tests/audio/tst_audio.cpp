#include "MonitorCapture.h"
#include "audio/AudioClip.h"
#include "audio/AudioFile.h"
#include "audio/SoundPlay.h"
#include "audio/SoundRecorder.h"
#include "widgets/FrequencyBarsView.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <sndfile.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <tuple>

using namespace hoshi;

namespace {

bool envIs(const char *name, const char *value)
{
    return qgetenv(name) == value;
}
bool haveTestServer()
{
    return envIs("HOSHI_TEST_AUDIO", "1");
}
bool noServer()
{
    return envIs("HOSHI_TEST_NO_SERVER", "1");
}

std::vector<float> tone(int rate, int channels, double seconds, double freq, float amplitude = 0.5f)
{
    const qint64 frames = qint64(std::llround(rate * seconds));
    std::vector<float> s(size_t(frames * channels));
    for (qint64 f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            s[size_t(f * channels + c)] = amplitude * float(std::sin(2 * std::numbers::pi * freq * f / rate));
    return s;
}

bool writeFile(const QString &path, int format, int rate, int channels, const std::vector<float> &samples)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE *f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!f)
        return false;
    const sf_count_t frames = sf_count_t(samples.size()) / channels;
    const bool ok = sf_writef_float(f, samples.data(), frames) == frames;
    sf_close(f);
    return ok;
}

// Strength of `freq` in the samples relative to their total energy (Goertzel), 0..1.
double toneShare(const std::vector<float> &s, int rate, double freq)
{
    const double w = 2 * std::numbers::pi * freq / rate;
    const double coeff = 2 * std::cos(w);
    double s1 = 0, s2 = 0, energy = 0;
    for (float x : s) {
        const double s0 = x + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
        energy += double(x) * x;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return energy > 0 ? 2.0 * power / (double(s.size()) * energy) : 0.0;
}

// 440 Hz whose loudness swells three times a second, so that its envelope is recognisable
// at the sink; half a second unless told.
AudioClip shapedClip(int ms = 500)
{
    AudioClip clip{44100, 1, {}};
    for (int i = 0; i < 44100 * ms / 1000; ++i) {
        const double t = i / 44100.0;
        const double swell = 0.3 + 0.7 * std::fabs(std::sin(2 * std::numbers::pi * 3 * t));
        clip.samples.push_back(float(0.5 * swell * std::sin(2 * std::numbers::pi * 440 * t)));
    }
    return clip;
}

double energy(const std::vector<float> &s, qint64 from, qint64 to)
{
    double e = 0;
    for (qint64 i = std::max<qint64>(0, from); i < std::min<qint64>(to, qint64(s.size())); ++i)
        e += double(s[size_t(i)]) * s[size_t(i)];
    return e;
}

QString describe(const testing::MonitorCapture &capture,
                 const std::vector<std::pair<qint64, qint64>> &segments)
{
    QStringList parts;
    for (const auto &[from, to] : segments)
        parts << QStringLiteral("%1 ms at sample %2").arg((to - from) * 1000 / capture.rate()).arg(from);
    return parts.join(QStringLiteral(", "));
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestAudio : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // How late soundDone may come: the test server's null sink holds about 2 s.
    qint64 lateness(const SoundPlay &play, int player) const { return play.isSilent(player) ? 300 : 3000; }

    // Plays player 1 and returns the time to soundDone (-1 if none came).
    qint64 playAndTime(SoundPlay &play, int player = 1)
    {
        QSignalSpy done(&play, &SoundPlay::soundDone);
        QElapsedTimer t;
        t.start();
        play.PlaySound(player);
        const int limit = int(play.soundLengthMs(player) + lateness(play, player) + 1000);
        if (!done.wait(limit))
            return -1;
        const qint64 elapsed = t.elapsed();
        qInfo() << "sound of" << play.soundLengthMs(player) << "ms done after" << elapsed << "ms";
        return done.count() == 1 && done.first().first().toInt() == player ? elapsed : -2;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const int wav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        const int mp3 = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
        QVERIFY(writeFile(path("tone1s.wav"), wav, 44100, 1, tone(44100, 1, 1.0, 440)));
        QVERIFY(writeFile(path("tone1s.mp3"), mp3, 44100, 2, tone(44100, 2, 1.0, 440)));
        QVERIFY(writeFile(path("tone22k.wav"), wav, 22050, 2, tone(22050, 2, 1.0, 440)));
        QVERIFY(writeFile(path("tone1200.wav"), wav, 44100, 2, tone(44100, 2, 1.2, 440)));
        QVERIFY(writeFile(path("short.wav"), wav, 44100, 1, tone(44100, 1, 0.3, 440)));
        QVERIFY(writeFile(path("long.wav"), wav, 44100, 1, tone(44100, 1, 6.0, 440)));
        QVERIFY(writeFile(path("khz.wav"), wav, 44100, 1, tone(44100, 1, 1.5, 1000, 0.7f)));
        QVERIFY(writeFile(path("noise.txt"), 0, 0, 0, {}) == false);
        QFile junk(path("junk.mp3"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a sound at all");
    }

    void decode_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("fromMemory");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("minFrames");
        QTest::addColumn<int>("maxFrames");
        QTest::newRow("wav file") << "tone1s.wav" << false << 44100 << 1 << 44100 << 44100;
        QTest::newRow("wav memory") << "tone22k.wav" << true << 22050 << 2 << 22050 << 22050;
        // MP3 adds encoder delay and padding.
        QTest::newRow("mp3 file") << "tone1s.mp3" << false << 44100 << 2 << 44100 << 44100 + 3000;
        QTest::newRow("mp3 memory") << "tone1s.mp3" << true << 44100 << 2 << 44100 << 44100 + 3000;
    }
    void decode()
    {
        QFETCH(QString, file);
        QFETCH(bool, fromMemory);
        AudioClip clip;
        QVERIFY(fromMemory ? decodeAudioMemory(readAll(path(file)), clip)
                           : decodeAudioFile(path(file), clip));
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, minFrames);
        QFETCH(int, maxFrames);
        QCOMPARE(clip.rate, rate);
        QCOMPARE(clip.channels, channels);
        QVERIFY2(clip.frames() >= minFrames && clip.frames() <= maxFrames,
                 qPrintable(QString::number(clip.frames())));
        float peak = 0;
        for (float s : clip.samples)
            peak = std::max(peak, std::fabs(s));
        QVERIFY(peak > 0.4f && peak < 0.6f);
    }

    void decodeRejectsJunk()
    {
        AudioClip clip;
        QVERIFY(!decodeAudioFile(path("junk.mp3"), clip));
        QVERIFY(!decodeAudioFile(path("missing.wav"), clip));
        QVERIFY(!decodeAudioMemory(QByteArray("RIFF....WAVE"), clip));
        QVERIFY(!decodeAudioMemory(QByteArray(), clip));
        SoundPlay play;
        QVERIFY(!play.LoadSound(1, path("junk.mp3")));
        QVERIFY(!play.LoadSound(4, path("tone1s.wav"))); // players are 1..3
        play.PlaySound(1);
        QCOMPARE(play.GetPlayerStatus(1), 0);
    }

    void resampleAndMapChannels()
    {
        AudioClip mono{22050, 1, tone(22050, 1, 0.5, 440)};
        const AudioClip out = convertClip(mono, 44100, 2);
        QCOMPARE(out.channels, 2);
        QVERIFY(std::abs(out.frames() - 22050) <= 2);
        for (qint64 f = 0; f < out.frames(); f += 997)
            QCOMPARE(out.samples[size_t(2 * f)], out.samples[size_t(2 * f + 1)]);
        // The interpolated tone keeps its frequency: it is all at 440 Hz.
        std::vector<float> left(size_t(out.frames()));
        for (qint64 f = 0; f < out.frames(); ++f)
            left[size_t(f)] = out.samples[size_t(2 * f)];
        QVERIFY(toneShare(left, 44100, 440) > 0.9);

        // Cut into blocks, the stream resamples exactly as in one piece.
        LinearResampler whole, blocks;
        whole.reset(22050, 44100, 1);
        blocks.reset(22050, 44100, 1);
        std::vector<float> a, b;
        whole.process(mono.samples.data(), mono.frames(), a);
        for (qint64 pos = 0; pos < mono.frames(); pos += 1000)
            blocks.process(mono.samples.data() + pos, std::min<qint64>(1000, mono.frames() - pos), b);
        QCOMPARE(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
            QVERIFY(std::fabs(a[i] - b[i]) < 1e-5f);
    }

    void playEndsAfterDuration_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("fromMemory");
        QTest::addColumn<int>("volume");
        QTest::newRow("wav file") << "tone1s.wav" << false << 100;
        QTest::newRow("mp3 memory, muted") << "tone1s.mp3" << true << 0;
        QTest::newRow("other rate") << "tone22k.wav" << false << 60;
    }
    void playEndsAfterDuration()
    {
        QFETCH(QString, file);
        QFETCH(bool, fromMemory);
        QFETCH(int, volume);
        SoundPlay play(3);
        QVERIFY(fromMemory ? play.LoadSoundFromMemory(2, readAll(path(file)))
                           : play.LoadSound(2, path(file)));
        play.SetPlayerVolume(2, volume);
        play.PlayListSetLoop(2, false);
        const qint64 length = play.soundLengthMs(2);
        QVERIFY(length >= 1000 && length < 1100);
        QSignalSpy started(&play, &SoundPlay::playbackStarted);
        const qint64 elapsed = playAndTime(play, 2);
        QCOMPARE(started.count(), 1);
        if (haveTestServer())
            QVERIFY(!play.isSilent(2));
        if (noServer())
            QVERIFY(play.isSilent(2));
        QVERIFY2(elapsed >= length - 20 && elapsed <= length + lateness(play, 2),
                 qPrintable(QString::number(elapsed)));
        QCOMPARE(play.GetPlayerStatus(2), 0);
    }

    void tempoChangesDuration_data()
    {
        QTest::addColumn<double>("tempo");
        QTest::addColumn<double>("factor");
        QTest::newRow("+50") << 50.0 << 2.0 / 3.0;
        QTest::newRow("-50") << -50.0 << 2.0;
    }
    void tempoChangesDuration()
    {
        QFETCH(double, tempo);
        QFETCH(double, factor);
        SoundPlay play;
        QVERIFY(play.LoadSound(2, path("tone1200.wav")));
        play.SetTempoPerc(2, tempo);
        const qint64 expected = qint64(1200 * factor);
        QVERIFY(std::abs(play.soundLengthMs(2) - expected) <= 5);
        const qint64 elapsed = playAndTime(play, 2);
        QVERIFY2(elapsed >= expected - 20 && elapsed <= expected + lateness(play, 2),
                 qPrintable(QString::number(elapsed)));
    }

    void stopOrCloseCancelsSoundDone_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("stop") << false;
        QTest::newRow("close") << true;
    }
    void stopOrCloseCancelsSoundDone()
    {
        QFETCH(bool, close);
        SoundPlay play;
        QVERIFY(play.LoadSound(2, path("short.wav")));
        QSignalSpy done(&play, &SoundPlay::soundDone);
        play.PlaySound(2);
        QCOMPARE(play.GetPlayerStatus(2), 1);
        if (close)
            play.CloseSound(2);
        else
            play.StopSound(2);
        QCOMPARE(play.GetPlayerStatus(2), 0);
        QVERIFY(!done.wait(int(play.soundLengthMs(2) + lateness(play, 2) + 300)));
        // A stopped sound plays again from its start; a closed one is gone.
        play.PlaySound(2);
        QCOMPARE(play.GetPlayerStatus(2), close ? 0 : 1);
    }

    void secondLoadReplacesFirst()
    {
        SoundPlay play;
        QSignalSpy done(&play, &SoundPlay::soundDone);
        QVERIFY(play.LoadSound(2, path("long.wav")));
        play.PlaySound(2);
        QElapsedTimer t;
        t.start();
        QVERIFY(play.LoadSound(2, path("short.wav")));
        play.PlaySound(2);
        QVERIFY(done.wait(int(300 + lateness(play, 2) + 1000)));
        QVERIFY2(t.elapsed() >= 280 && t.elapsed() < 6000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(done.count(), 1);
        QCOMPARE(play.GetPlayerStatus(2), 0);
    }

    void playersAreIndependent()
    {
        SoundPlay play;
        QSignalSpy done(&play, &SoundPlay::soundDone);
        QVERIFY(play.LoadSound(1, path("short.wav")));
        QVERIFY(play.LoadSound(3, path("tone1s.wav")));
        play.PlaySound(3);
        play.PlaySound(1);
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 2, int(1000 + lateness(play, 3) + 1000));
        QCOMPARE(done.at(0).first().toInt(), 1);
        QCOMPARE(done.at(1).first().toInt(), 3);
    }

    // Interrupted clips leave nothing behind: after many plays that cut each other off, one
    // play puts exactly one clip on the sink, shaped like the clip, and then silence.
    void interruptedClipsDoNotPileUp()
    {
        if (!haveTestServer())
            QSKIP("needs the test sound server's null sink and its monitor");
        QElapsedTimer clock;
        clock.start();
        testing::MonitorCapture capture;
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
        QVERIFY2(idle.empty(), qPrintable(describe(capture, idle)));

        const qint64 from = capture.sampleCount();
        done.clear();
        play.PlaySound(2);
        QVERIFY(done.wait(3000));
        const qint64 doneAt = capture.sampleCount();
        QTRY_VERIFY_WITH_TIMEOUT(capture.sampleCount() > doneAt + capture.rate(), 3000);
        const auto heard = capture.segments(from, capture.sampleCount());
        QVERIFY2(heard.size() == 1, qPrintable(describe(capture, heard)));
        const auto [start, end] = heard.front();
        const qint64 lengthMs = (end - start) * 1000 / capture.rate();
        QVERIFY2(std::abs(lengthMs - 500) <= 20, qPrintable(describe(capture, heard)));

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
        if (!haveTestServer())
            QSKIP("needs the test sound server's null sink and its monitor");
        QFETCH(int, pauseSeconds);
        QFETCH(int, blockMs);
        QFETCH(int, clipMs);
        QFETCH(int, stallMs);
        QElapsedTimer clock;
        clock.start();
        testing::MonitorCapture capture;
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
        QVERIFY2(int(heard.size()) == readings, qPrintable(describe(capture, heard)));
        // Every reading is heard whole (a stalled one with its gap).
        for (const auto &[start, end] : heard) {
            const qint64 lengthMs = (end - start) * 1000 / capture.rate();
            QVERIFY2(lengthMs >= clipMs - 20 && (stallMs > 0 || lengthMs <= clipMs + 20),
                     qPrintable(describe(capture, heard)));
        }
        for (size_t i = 1; i < heard.size(); ++i) {
            const qint64 silenceMs = (heard[i].first - heard[i - 1].second) * 1000 / capture.rate();
            qInfo() << "silence between readings" << silenceMs << "ms";
            QVERIFY2(std::abs(silenceMs - pauseSeconds * 1000) <= 200, qPrintable(describe(capture, heard)));
        }
    }

    // Closing a device stream runs the event loop; the players close theirs only from the
    // event loop, so that no handler (a click, a recorder's event) runs half-way through a
    // change of a player. One that did could leave a play running without a stream, and the
    // next turn of the feed would use that stream.
    void playerCallsRunNoHandlers()
    {
        SoundPlay play(1);
        const auto playing = [&] {
            play.LoadSoundFromSamples(1, shapedClip(2000));
            play.PlaySound(1);
            QTest::qWait(50);
        };
        const auto ended = [&] { // its stream lingers for the next play
            play.LoadSoundFromSamples(1, shapedClip(100));
            QSignalSpy done(&play, &SoundPlay::soundDone);
            play.PlaySound(1);
            done.wait(int(lateness(play, 1)) + 2000);
            play.LoadSoundFromSamples(1, shapedClip(2000));
        };
        const std::array<std::tuple<const char *, std::function<void()>, std::function<void()>>, 6> cases = {{
            {"play again", playing, [&] { play.PlaySound(1); }},
            {"play after an ended sound", ended, [&] { play.PlaySound(1); }},
            {"stop", playing, [&] { play.StopSound(1); }},
            {"load", playing, [&] { play.LoadSoundFromSamples(1, shapedClip(2000)); }},
            {"close", playing, [&] { play.CloseSound(1); }},
            {"recording", playing, [&] { play.loadRecording(1, std::vector<float>(44100, 0.1f)); }},
        }};
        for (const auto &[name, before, call] : cases) {
            before();
            bool ran = false;
            // A handler due at once, as a recorder's finalisation or a queued click is.
            QTimer::singleShot(0, &play, [&] {
                ran = true;
                play.StopSound(1);
            });
            call();
            QVERIFY2(!ran, name);
            QTRY_VERIFY2(ran, name);
            QCOMPARE(play.GetPlayerStatus(1), 0);
            QTest::qWait(50); // the feed runs on a stopped player
            // The player is whole: it plays again and ends.
            play.LoadSoundFromSamples(1, shapedClip(200));
            QSignalSpy done(&play, &SoundPlay::soundDone);
            play.PlaySound(1);
            QVERIFY2(done.wait(int(lateness(play, 1)) + 2000), name);
        }
    }

    void waveform()
    {
        SoundPlay play;
        QSignalSpy analysed(&play, &SoundPlay::waveAnalysisStop);
        play.RequestSoundWaveAnalysis(1);
        QVERIFY(analysed.wait(1000));
        QCOMPARE(analysed.takeFirst(), (QVariantList{1, 0}));

        QVERIFY(play.LoadSound(1, path("tone1s.wav")));
        play.RequestSoundSilenceDetection(1, 1000, 1000);
        play.RequestSoundWaveAnalysis(1);
        QCOMPARE(analysed.count(), 0); // reported from the event loop
        QVERIFY(analysed.wait(1000));
        QCOMPARE(analysed.takeFirst(), (QVariantList{1, 100})); // 10 ms per peak

        const QColor wave(Qt::red), background(Qt::black);
        const QImage image = play.renderWaveform(1, QSize(300, 80), wave, background);
        QCOMPARE(image.size(), QSize(300, 80));
        QCOMPARE(image.pixelColor(50, 40), wave);  // inside the peaks, on the middle line
        QCOMPARE(image.pixelColor(50, 0), wave);   // a full-scale peak reaches the edge
        QCOMPARE(image.pixelColor(299, 40), wave); // the whole sound spans the width
        // More peaks than columns squeeze into the width.
        const QImage narrow = play.renderWaveform(1, QSize(40, 20), wave, background);
        QCOMPARE(narrow.pixelColor(39, 10), wave);
        // Fewer peaks than columns stretch: 100 peaks reach across 1000 columns.
        const QImage wide = play.renderWaveform(1, QSize(1000, 40), wave, background);
        QCOMPARE(wide.pixelColor(0, 20), wave);
        QCOMPARE(wide.pixelColor(999, 20), wave);
    }

    void recordingCapturesPlayback()
    {
        if (!haveTestServer())
            QSKIP("needs the test sound server's loopback source");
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
        QVERIFY(finished.wait(1000));
        QCOMPARE(finished.first().first().toInt(), 0);
        QVERIFY(duration.count() >= 10);
        QVERIFY(duration.last().first().toInt() >= 1400);

        const std::vector<float> &rec = recorder.recordedSamples();
        QVERIFY(rec.size() >= size_t(44100));
        QVERIFY2(toneShare(rec, 44100, 1000) > 0.5, qPrintable(QString::number(toneShare(rec, 44100, 1000))));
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

    void recorderRefusesBadDevice()
    {
        SoundRecorder recorder;
        const int count = recorder.GetInputDevicesCount();
        QVERIFY(recorder.RecorderChangeInputDevice(-1) != 0);
        QVERIFY(recorder.RecorderChangeInputDevice(count) != 0);
        QVERIFY(recorder.StartFromDirectSoundDevice(count, 0) != 0);
        QCOMPARE(recorder.status(), int(SoundRecorder::Idle));
        QSignalSpy finished(&recorder, &SoundRecorder::recordingFinalizationDone);
        recorder.RecorderStop(); // nothing running: no finalisation
        QVERIFY(!finished.wait(100));
        if (noServer()) {
            QCOMPARE(count, 0);
        }
    }

    void mp3RoundTrip()
    {
        AudioFileWriter writer;
        writer.SetFormatMP3(44100, 128, 2);
        QVERIFY(writer.CreateFile(path("out.mp3")));
        QCOMPARE(writer.GetLastErrorNum(), 0);
        // One second of mono at 22050 Hz in half-second blocks, then one of stereo at 44100 Hz.
        const std::vector<float> mono = tone(22050, 1, 0.5, 440);
        QVERIFY(writer.WriteFile(mono, 22050, 1));
        QVERIFY(writer.WriteFile(mono, 22050, 1));
        QVERIFY(writer.WriteFile(tone(44100, 2, 1.0, 440), 44100, 2));
        writer.CloseFile();
        // 128 kbit/s constant: 16000 bytes a second.
        const qint64 size = QFileInfo(path("out.mp3")).size();
        QVERIFY2(size > 30000 && size < 36000, qPrintable(QString::number(size)));

        AudioFileReader reader;
        QVERIFY(reader.OpenFile(path("out.mp3")));
        QCOMPARE(reader.GetLastErrorNum(), 0);
        QCOMPARE(reader.GetArrayFrequency(), 44100);
        QCOMPARE(reader.channels(), 2);
        qint64 frames = 0;
        double energy = 0;
        int blocks = 0;
        for (std::vector<float> block = reader.ReadFile(); !block.empty(); block = reader.ReadFile()) {
            QVERIFY(block.size() <= size_t(2 * 44100));
            if (block.size() < size_t(2 * 44100))
                QVERIFY(reader.ReadFile().empty()); // only the last block is short
            frames += qint64(block.size()) / 2;
            for (float s : block)
                energy += double(s) * s;
            ++blocks;
        }
        QVERIFY2(frames >= 88200 - 2 && frames <= 88200 + 3000, qPrintable(QString::number(frames)));
        QVERIFY(blocks >= 2);
        QVERIFY(std::sqrt(energy / double(2 * frames)) > 0.25); // a 0.5 tone has RMS 0.35
        reader.CloseFile();
        QVERIFY(reader.ReadFile().empty());
    }

    void audioFileErrors()
    {
        AudioFileReader reader;
        QVERIFY(!reader.OpenFile(path("missing.mp3")));
        QVERIFY(reader.GetLastErrorNum() != 0);
        QVERIFY(reader.ReadFile().empty());
        QVERIFY(reader.OpenFile(path("tone1s.wav")));
        QCOMPARE(reader.GetLastErrorNum(), 0);

        AudioFileWriter writer;
        writer.SetFormatMP3(44100, 128, 2);
        QVERIFY(!writer.CreateFile(path("no/such/folder/out.mp3")));
        QVERIFY(writer.GetLastErrorNum() != 0);
        QVERIFY(!writer.WriteFile(tone(44100, 2, 0.1, 440), 44100, 2));
    }
};

QTEST_MAIN(TestAudio)
#include "tst_audio.moc"
