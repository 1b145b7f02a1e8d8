// The players, decoding, the recorder's device handling and the audio files; run once with the
// test sound server (playing at its null sink beside other tests) and once with no server at all.
// What is measured at the sink runs alone in tst_audio_sink.
#include "AudioSignals.h"
#include "TestMain.h"
#include "TestNeeds.h"
#include "audio/AudioClip.h"
#include "audio/AudioFile.h"
#include "audio/SoundPlay.h"
#include "audio/SoundRecorder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <sndfile.h>

#include <array>
#include <cmath>
#include <functional>
#include <tuple>

using namespace hoshi;
using namespace hoshi::testing;

namespace {

bool noServer()
{
    return qgetenv("HOSHI_TEST_NO_SERVER") == "1";
}

} // namespace

class TestAudio : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // How long to wait for a soundDone that must come: the test server's null sink holds about
    // 2 s, and a loaded machine delays the event loop.
    static int waitLimit(const SoundPlay &play, int player) { return int(play.soundLengthMs(player) + 5000); }

    struct Timing
    {
        qint64 done = -1;      // soundDone after PlaySound, ms; -1 none came, -2 another player's
        qint64 yardstick = -1; // a one-shot timer of the sound's length started with it, ms
    };
    // Plays `player` and times its soundDone. A silent player ends on its clock, polled by the
    // event loop: the yardstick, a timer of the same length on the same loop, is late by as
    // much as the loop is on a loaded machine, so the end is judged against it.
    Timing playAndTime(SoundPlay &play, int player)
    {
        QSignalSpy done(&play, &SoundPlay::soundDone);
        Timing timing;
        QElapsedTimer clock;
        QTimer yardstick;
        yardstick.setSingleShot(true);
        yardstick.setTimerType(Qt::PreciseTimer);
        yardstick.setInterval(int(play.soundLengthMs(player)));
        connect(&yardstick, &QTimer::timeout, this, [&] { timing.yardstick = clock.elapsed(); });
        clock.start();
        play.PlaySound(player);
        yardstick.start();
        if (!done.wait(waitLimit(play, player)))
            return timing;
        timing.done = clock.elapsed();
        // A device player may end before its length's timer fires.
        static_cast<void>(QTest::qWaitFor([&] { return timing.yardstick >= 0; }, 5000));
        qInfo() << "sound of" << play.soundLengthMs(player) << "ms done after" << timing.done
                << "ms, its length's timer after" << timing.yardstick << "ms";
        if (done.count() != 1 || done.first().first().toInt() != player)
            timing.done = -2;
        return timing;
    }
    // The end of a play of `length` ms: never early; on the device within what the test
    // server's sink buffers; on the clock with the event loop's own lateness.
    static bool endsInTime(const SoundPlay &play, int player, const Timing &t, qint64 length, QString &why)
    {
        why = QStringLiteral("done after %1 ms, timer of the length after %2 ms, %3")
                  .arg(t.done)
                  .arg(t.yardstick)
                  .arg(machineLoad());
        if (t.done < length)
            return false;
        return play.isSilent(player) ? t.done <= t.yardstick + 50 : t.done <= length + 3000;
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
        // The entry with the server plays at the device; the one without, on the clock.
        if (!noServer())
            REQUIRE_SOUND_SERVER();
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
        const Timing timing = playAndTime(play, 2);
        QCOMPARE(started.count(), 1);
        QCOMPARE(play.isSilent(2), noServer());
        QString why;
        QVERIFY2(endsInTime(play, 2, timing, length, why), qPrintable(why));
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
        const Timing timing = playAndTime(play, 2);
        QString why;
        QVERIFY2(endsInTime(play, 2, timing, play.soundLengthMs(2), why), qPrintable(why));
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
        QVERIFY(!done.wait(int(play.soundLengthMs(2) + (play.isSilent(2) ? 300 : 3000))));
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
        QVERIFY(done.wait(waitLimit(play, 2)));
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
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 2, waitLimit(play, 3));
        QCOMPARE(done.at(0).first().toInt(), 1);
        QCOMPARE(done.at(1).first().toInt(), 3);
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
            done.wait(waitLimit(play, 1));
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
            QVERIFY2(done.wait(waitLimit(play, 1)), name);
        }
    }
};

HOSHI_TEST_MAIN(TestAudio)
#include "tst_audio.moc"
