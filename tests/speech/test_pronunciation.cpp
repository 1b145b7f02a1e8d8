// The pronunciation judge on a small set of spoken kana: the verdicts the learner sees.

#include "TestMain.h"
#include "audio/AudioClip.h"
#include "speech/PronunciationJudge.h"

#include <QTest>
#include <SoundTouch.h>

using namespace hoshi;
using namespace hoshi::speech;

namespace {

// Pairs the name of a fixture recording with the kana that the judge models it as; the roman part
// builds the file name in load and the kana part is the model key.
struct Spoken
{
    const char *roman;
    const char *kana;
};
// Five vowels and the k-row make ten models, and initTestCase checks that modelCount is exactly
// 10, so that check has to change with this table.
const Spoken voices[] = {{"a", "あ"},  {"i", "い"},  {"u", "う"},  {"e", "え"},  {"o", "お"},
                         {"ka", "か"}, {"ki", "き"}, {"ku", "く"}, {"ke", "け"}, {"ko", "こ"}};

// Reads <roman>.wav from the source tree's fixtures; a decode failure stops the whole run with
// qFatal, because every test depends on these models.
AudioClip load(const char *roman)
{
    AudioClip clip;
    const QString path = QStringLiteral(HOSHI_SOURCE_DIR "/tests/fixtures/kana-voice/%1.wav").arg(roman);
    if (!decodeAudioFile(path, clip))
        qFatal("cannot read %s", qPrintable(path));
    return clip;
}

// The clip at another tempo (pitch kept), as a slower or faster speaker says it.
std::vector<float> tempo(const AudioClip &clip, double percent)
{
    // setTempoChange takes a change in percent, so -20 gives a clip about 1.25 times as long while
    // the pitch stays the same; only mono audio is fed in.
    soundtouch::SoundTouch st;
    st.setSampleRate(uint(clip.rate));
    st.setChannels(1);
    st.setTempoChange(percent);
    st.putSamples(clip.samples.data(), uint(clip.samples.size()));
    // flush makes SoundTouch give out the samples it still holds, so the end of the kana is not
    // cut off before receiveSamples.
    st.flush();
    // The room for output is twice the input plus 4096 samples, which covers the 1.25-times length
    // of a -20 % tempo together with the flushed tail.
    std::vector<float> out(clip.samples.size() * 2 + 4096);
    // receiveSamples returns how many samples it really wrote, and out is cut down to that count.
    const uint n = st.receiveSamples(out.data(), uint(out.size()));
    out.resize(n);
    return out;
}

} // namespace

class TestPronunciation : public QObject
{
    Q_OBJECT

    PronunciationJudge m_judge;
    // Holds the rate of the last fixture that was loaded; silenceAndNoiseScoreNothing uses it to
    // build buffers of one second.
    int m_rate = 0;

private slots:
    // Runs once before the other slots, so every test that uses m_judge shares these ten models.
    void initTestCase()
    {
        for (const Spoken &v : voices) {
            const AudioClip clip = load(v.roman);
            m_rate = clip.rate;
            m_judge.addModel(QString::fromUtf8(v.kana), QString::fromLatin1(v.roman), clip.samples,
                             clip.rate);
        }
        QCOMPARE(m_judge.modelCount(), 10);
    }

    // Each row gives the kana to aim at, the fixture that is spoken, a tempo change (0 keeps the
    // recording as it is), the expected kind as an int, the verdict text, and an inclusive score
    // range; slowed rows accept 60 and up instead of 95, and a wrong kana must score 49 or less.
    void verdicts_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<double>("tempoPercent");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minScore");
        QTest::addColumn<int>("maxScore");
        using K = PronunciationJudge::Verdict::Kind;
        QTest::newRow("model itself") << "あ"
                                      << "a" << 0.0 << int(K::Good) << "很好" << 95 << 100;
        QTest::newRow("model itself, two kana") << "き"
                                                << "ki" << 0.0 << int(K::Good) << "很好" << 95 << 100;
        QTest::newRow("20 % slower") << "あ"
                                     << "a" << -20.0 << int(K::Good) << "很好" << 60 << 100;
        QTest::newRow("20 % slower, consonant") << "か"
                                                << "ka" << -20.0 << int(K::Good) << "很好" << 60 << 100;
        QTest::newRow("another kana") << "あ"
                                      << "ka" << 0.0 << int(K::SoundsLike) << "听起来像「か」" << 0 << 49;
        QTest::newRow("another vowel") << "い"
                                       << "u" << 0.0 << int(K::SoundsLike) << "听起来像「う」" << 0 << 49;
    }
    void verdicts()
    {
        QFETCH(QString, target);
        QFETCH(QString, spoken);
        QFETCH(double, tempoPercent);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(int, minScore);
        QFETCH(int, maxScore);
        const AudioClip clip = load(qPrintable(spoken));
        // A tempo of 0 skips SoundTouch, so the "model itself" rows judge exactly the samples that
        // the model was built from.
        const std::vector<float> said = tempoPercent == 0.0 ? clip.samples : tempo(clip, tempoPercent);
        // clip.rate is still right for audio with a changed tempo, because a tempo change keeps
        // the sample rate.
        const PronunciationJudge::Verdict v = m_judge.judge(target, said, clip.rate);
        QCOMPARE(int(v.kind), kind);
        QCOMPARE(v.text(), text);
        // If the check fails, the message shows the real score.
        QVERIFY2(v.score >= minScore && v.score <= maxScore, qPrintable(QString::number(v.score)));
    }

    void silenceAndNoiseScoreNothing()
    {
        // One second of pure zeros must score 0 and ask for more practice.
        const std::vector<float> silence(size_t(m_rate), 0.0f);
        PronunciationJudge::Verdict v = m_judge.judge(QStringLiteral("あ"), silence, m_rate);
        QCOMPARE(v.score, 0);
        QCOMPARE(v.text(), QStringLiteral("再练习"));
        // A faint hiss under the silence level, and a click too short to be a kana.
        std::vector<float> faint(static_cast<size_t>(m_rate));
        // Every seventh sample is 0.001 and the rest are -0.0005, so the signal never gets louder
        // than 0.001.
        for (size_t i = 0; i < faint.size(); ++i)
            faint[i] = (i % 7 == 0 ? 0.001f : -0.0005f);
        QCOMPARE(m_judge.judge(QStringLiteral("あ"), faint, m_rate).score, 0);
        std::vector<float> click(size_t(m_rate), 0.0f);
        // 200 samples at 0.8 starting at sample 1000: loud, but too short to count as a kana.
        std::fill_n(click.begin() + 1000, 200, 0.8f);
        QCOMPARE(m_judge.judge(QStringLiteral("あ"), click, m_rate).text(), QStringLiteral("再练习"));
    }

    // Kana that share one recording (お and を) are heard the same: neither counts against the other.
    void soundAlikeModelsCountAsTheTarget()
    {
        // Uses a judge of its own so that the extra "wo" model never reaches the shared m_judge;
        // here the models are keyed by their roman names.
        PronunciationJudge judge;
        for (const char *r : {"a", "o", "ka"}) {
            const AudioClip c = load(r);
            judge.addModel(QString::fromLatin1(r), QString::fromLatin1(r), c.samples, c.rate);
        }
        const AudioClip o = load("o");
        // "wo" is built from the "o" recording and gets "o" as its second argument, so two models
        // share one sound.
        judge.addModel(QStringLiteral("wo"), QStringLiteral("o"), o.samples, o.rate);
        // The same samples judged against either target must give 很好, so the matching twin must
        // not push the verdict to SoundsLike.
        QCOMPARE(judge.judge(QStringLiteral("wo"), o.samples, o.rate).text(), QStringLiteral("很好"));
        QCOMPARE(judge.judge(QStringLiteral("o"), o.samples, o.rate).text(), QStringLiteral("很好"));
    }

    // A recording has silence around the sound and another loudness than the model.
    void silenceAroundAndLoudnessDoNotMatter()
    {
        for (const char *roman : {"a", "ki", "o"}) {
            const AudioClip clip = load(roman);
            // Half a second of silence plus 37 samples goes in front of the clip, and a third of a
            // second goes after it; the extra 37 keeps the start off a round offset.
            std::vector<float> padded(size_t(clip.rate / 2) + 37, 0.0f);
            padded.insert(padded.end(), clip.samples.begin(), clip.samples.end());
            padded.resize(padded.size() + size_t(clip.rate / 3), 0.0f);
            // Scaling every sample by 0.3 makes the recording quieter than the model it was built
            // from.
            for (float &s : padded)
                s *= 0.3f;
            QString target;
            // m_judge is keyed by kana, so the kana is looked up from the roman name in voices.
            for (const Spoken &v : voices)
                if (qstrcmp(v.roman, roman) == 0)
                    target = QString::fromUtf8(v.kana);
            const PronunciationJudge::Verdict v = m_judge.judge(target, padded, clip.rate);
            QVERIFY2(v.text() == QStringLiteral("很好"),
                     qPrintable(roman + (" " + v.text()) + QString::number(v.score)));
            QVERIFY2(v.score >= 60, qPrintable(QString::number(v.score)));
        }
    }
};

HOSHI_TEST_GUILESS_MAIN(TestPronunciation)
#include "test_pronunciation.moc"
