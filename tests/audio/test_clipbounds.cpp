// Sound files that declare absurd formats or sizes are refused before anything is reserved.
#include "TestMain.h"
#include "audio/AudioClip.h"
#include "audio/AudioFile.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace hoshi;

namespace {

// A PCM WAV file: `dataBytes` of silence, with `declaredData` in the data chunk header
// (-1: the real size).
QByteArray wav(quint32 rate, quint16 channels, quint16 bits, qint64 dataBytes, qint64 declaredData = -1)
{
    // The parameter is overwritten with its little-endian form so its own bytes can be copied.
    auto u32 = [](quint32 v) {
        return QByteArray(reinterpret_cast<const char *>(&(v = qToLittleEndian(v))), 4);
    };
    auto u16 = [](quint16 v) {
        return QByteArray(reinterpret_cast<const char *>(&(v = qToLittleEndian(v))), 2);
    };
    // The declared size goes into both the RIFF size and the data chunk header, while dataBytes
    // alone sets how many bytes actually follow.
    const quint32 declared = quint32(declaredData < 0 ? dataBytes : declaredData);
    const quint16 align = quint16(channels * bits / 8);
    // A 44-byte header: format tag 1 (PCM), byte rate rate times block align, block align channels
    // times bits / 8.
    QByteArray b = "RIFF" + u32(36 + declared) + "WAVEfmt " + u32(16) + u16(1) + u16(channels) + u32(rate)
                   + u32(rate * align) + u16(align) + u16(bits) + "data" + u32(declared);
    b.append(QByteArray(dataBytes, '\0'));
    return b;
}

} // namespace

class TestClipBounds : public QObject
{
    Q_OBJECT

private slots:
    void damagedClipsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("sane 8 kHz mono") << wav(8000, 1, 16, 16000) << true;
        QTest::newRow("sane 48 kHz stereo") << wav(48000, 2, 16, 192000) << true;
        QTest::newRow("1 Hz rate") << wav(1, 1, 16, 16000) << false;
        QTest::newRow("rate above 192 kHz") << wav(400000, 1, 16, 16000) << false;
        QTest::newRow("three channels") << wav(8000, 3, 16, 48000) << false;
        // 8000 bytes a second at 8-bit mono makes 660 s, while headerBounds accepts exactly 600 s.
        QTest::newRow("eleven minutes") << wav(8000, 1, 8, 8000 * 660) << false;
        // The claimed data far exceeds the file yet the clip is accepted; the capacity check below
        // bounds what gets reserved.
        QTest::newRow("huge declared data") << wav(8000, 1, 16, 16000, 0x7fff0000) << true;
    }
    void damagedClipsAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        AudioClip clip;
        QString error;
        // The error text must be empty exactly when decoding succeeds.
        QCOMPARE(decodeAudioMemory(bytes, clip, &error), accepted);
        QCOMPARE(error.isEmpty(), accepted);
        // A declared size beyond the file never gives more than the file holds.
        QVERIFY(clip.samples.capacity() <= size_t(bytes.size()));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("clip.wav"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        // The same bytes are checked through the file decoder and then the block reader, which
        // must agree with the memory decoder.
        QCOMPARE(decodeAudioFile(path, clip), accepted);
        AudioFileReader reader;
        bool readerAccepts = reader.OpenFile(path);
        // The loop only drains blocks; a fault met while reading shows in the error number checked
        // next.
        while (readerAccepts && !reader.ReadFile().empty()) {
        }
        readerAccepts = readerAccepts && reader.GetLastErrorNum() == 0;
        QCOMPARE(readerAccepts, accepted);
    }

    void headerBounds_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<qint64>("frames");
        QTest::addColumn<int>("sampleBytes");
        QTest::addColumn<qint64>("byteSize");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("pcm fits") << 44100 << 2 << qint64(44100) << 2 << qint64(176400 + 44) << true;
        QTest::newRow("pcm declares more than the file")
            << 44100 << 2 << qint64(44100) << 2 << qint64(1000) << false;
        QTest::newRow("ten minutes exactly")
            << 8000 << 1 << qint64(8000 * 600) << 1 << qint64(8000 * 600) << true;
        // 2^40 frames against a 1000-byte file.
        QTest::newRow("huge frame count") << 44100 << 2 << (qint64(1) << 40) << 2 << qint64(1000) << false;
        QTest::newRow("negative frames") << 44100 << 1 << qint64(-5) << 2 << qint64(1000) << false;
        // Rows with zero sample bytes: 5 s in 80000 bytes passes, 500 s in 2000 bytes does not.
        QTest::newRow("mp3 plausible") << 44100 << 2 << qint64(44100 * 5) << 0 << qint64(80000) << true;
        QTest::newRow("mp3 tiny file, long claim")
            << 44100 << 2 << qint64(44100 * 500) << 0 << qint64(2000) << false;
        QTest::newRow("zero rate") << 0 << 1 << qint64(0) << 2 << qint64(100) << false;
    }
    void headerBounds()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(qint64, frames);
        QFETCH(int, sampleBytes);
        QFETCH(qint64, byteSize);
        QFETCH(bool, accepted);
        // An empty problem text means the header is accepted.
        QCOMPARE(clipHeaderProblem({rate, channels, frames, sampleBytes, byteSize}).isEmpty(), accepted);
    }
};

HOSHI_TEST_GUILESS_MAIN(TestClipBounds)
#include "test_clipbounds.moc"
