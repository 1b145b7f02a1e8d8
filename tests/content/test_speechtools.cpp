// The course builder's speech helpers: reading comparison, loudness levelling and the reading
// and accent phrases taken from an Open JTalk trace.

#include "tools/coursebuilder/Loudness.h"
#include "tools/coursebuilder/OpenJTalk.h"
#include "tools/coursebuilder/Reading.h"

#include <QtTest>

#include <cmath>
#include <numbers>

using namespace hoshi::course;

class tst_SpeechTools : public QObject
{
    Q_OBJECT
private slots:
    void readings_data();
    void readings();
    void levelling_data();
    void levelling();
    void traceGivesReadingAndAccent();
    void spokenKanaRomanised_data();
    void spokenKanaRomanised();
};

void tst_SpeechTools::readings_data()
{
    // Each row pairs the hiragana reading the course expects with the katakana reading the speech
    // engine used. The mora count is taken from the expected reading.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("used");
    QTest::addColumn<bool>("match");
    QTest::addColumn<int>("morae");
    // A long-vowel mark matches the spelled vowel: the ー in センセー stands for the い of せんせい.
    QTest::newRow("long ei") << "せんせい"
                             << "センセー" << true << 4;
    QTest::newRow("long ou") << "おとうさん"
                             << "オトーサン" << true << 5;
    // Small kana join the kana before them, so りゅ is one mora and りゅうがくせい counts six.
    QTest::newRow("long mark after small kana") << "りゅうがくせい"
                                                << "リューガクセー" << true << 6;
    QTest::newRow("katakana word") << "ビール"
                                   << "ビール" << true << 3;
    QTest::newRow("short and long differ") << "ビル"
                                           << "ビール" << false << 2;
    QTest::newRow("particle wa written wa") << "りさんわ"
                                            << "リサンワ" << true << 4;
    // The spelt particles は and へ match the heard ワ and エ. The comma and the engine's ’ mark are
    // ignored and not counted, so にほんへ、ほんを counts seven.
    QTest::newRow("particle ha spelt") << "わたしは"
                                       << "ワタシワ" << true << 4;
    QTest::newRow("particle he and wo") << "にほんへ、ほんを"
                                        << "ニホンエホンヲ" << true << 7;
    QTest::newRow("punctuation and devoicing mark") << "です。"
                                                    << "デス’、" << true << 2;
    // Other spellings are not forgiven: a different reading, わ read as ハ, or a long vowel the
    // expected reading lacks all fail.
    QTest::newRow("other reading") << "にほん"
                                   << "ニッポン" << false << 3;
    QTest::newRow("wa is not ha") << "わたし"
                                  << "ハタシ" << false << 3;
    QTest::newRow("name") << "りさん"
                          << "リーサン" << false << 3;
}

void tst_SpeechTools::readings()
{
    QFETCH(QString, expected);
    QFETCH(QString, used);
    QFETCH(bool, match);
    QFETCH(int, morae);
    QCOMPARE(readingsMatch(expected, used), match);
    QCOMPARE(moraCount(expected), morae);
}

void tst_SpeechTools::levelling_data()
{
    QTest::addColumn<double>("amplitude");
    QTest::addColumn<double>("silenceShare"); // of the clip, before and after the sound
    QTest::addColumn<double>("crest");        // 1 = square wave, sqrt(2) = sine
    QTest::newRow("quiet sine") << 0.01 << 0.0 << std::sqrt(2.0);
    QTest::newRow("loud sine with long pauses") << 0.9 << 0.6 << std::sqrt(2.0);
    QTest::newRow("square") << 0.5 << 0.2 << 1.0;
}

void tst_SpeechTools::levelling()
{
    QFETCH(double, amplitude);
    QFETCH(double, silenceShare);
    QFETCH(double, crest);
    // One second of samples at 44100 Hz holds a 220 Hz tone, with the silence split evenly before
    // and after it. For a share of 0.6 the tone runs from sample 13230 to 30870.
    const int rate = 44100, n = rate;
    std::vector<float> s(size_t(n), 0.0f);
    const int begin = int(n * silenceShare / 2), end = n - begin;
    for (int i = begin; i < end; ++i) {
        const double v = std::sin(2 * std::numbers::pi * 220.0 * i / rate);
        s[size_t(i)] = float(amplitude * (crest == 1.0 ? (v >= 0 ? 1.0 : -1.0) : v));
    }
    // The sounding part is measured, whatever the pauses around it.
    const double expected = 20 * std::log10(amplitude / crest);
    QVERIFY2(std::fabs(activeRmsDb(s, rate) - expected) < 0.2,
             qPrintable(QString::number(activeRmsDb(s, rate))));
    levelTo(s, rate, SpeechLevelDb);
    // After levelling, the sounding part must sit within 0.1 dB of SpeechLevelDb.
    QVERIFY(std::fabs(activeRmsDb(s, rate) - SpeechLevelDb) < 0.1);
    // A clip whose peak would clip is levelled only up to the ceiling.
    std::vector<float> spiky(size_t(n), 0.001f);
    // A single 0.5 peak among samples of 0.001 means the gain stops where the peak reaches the
    // 0.98 ceiling. The 0.9801 bound allows for float rounding.
    spiky[100] = 0.5f;
    levelTo(spiky, rate, SpeechLevelDb, 0.98);
    QVERIFY(*std::max_element(spiky.begin(), spiky.end()) <= 0.9801f);
    std::vector<float> silent(100, 0.0f);
    // A clip with no sound has no level and is reported as an infinite decibel value.
    QVERIFY(std::isinf(activeRmsDb(silent, rate)));
}

void tst_SpeechTools::traceGivesReadingAndAccent()
{
    // Shortened from a trace of "李さんは雨。"
    const QByteArray trace = R"([Text analysis result]
李,名詞,固有名詞,人名,姓,*,*,李,リ,リ,1/1,C1,-1
さん,名詞,接尾,人名,*,*,*,さん,サン,サン,0/2,-1,1
は,助詞,係助詞,*,*,*,*,は,ハ,ワ,0/1,名詞%F1/動詞%F2@0/形容詞%F2@0,1
雨,名詞,一般,*,*,*,*,雨,アメ,アメ,1/2,C3,0
です,助動詞,*,*,*,特殊・デス,基本形,です,デス,デス’,1/2,名詞%F2@1,1
。,記号,句点,*,*,*,*,。,、,、,0/0,*,0

[Output label]
0 100 xx^xx-sil+r=i/A:xx+xx+xx/F:xx_xx#xx_xx@xx_xx|xx_xx/G:4_1
100 200 xx^sil-r+i=s/A:0+1+4/F:4_1#0_xx@1_2|1_4/G:4_1
200 300 sil^r-i+s=a/A:0+1+4/F:4_1#0_xx@1_2|1_4/G:4_1
300 400 a^w-a+a=m/A:3+4+1/F:4_1#0_xx@1_2|1_4/G:4_1
400 500 w^a-a+m=e/A:0+1+4/F:4_1#0_xx@2_1|5_8/G:xx
500 600 e^s-U+sil=xx/A:3+4+1/F:4_1#0_xx@2_1|5_8/G:xx
600 700 s^U-sil+xx=xx/A:xx+xx+xx/F:xx_xx#xx_xx@xx_xx|xx_xx/G:xx

[Global parameter]
Sampring frequency -> 48000(Hz)
)";
    const SpeechTrace t = parseOpenJTalkTrace(trace);
    // The reading uses each word's spoken form, the second kana column, so は gives ワ. It drops the
    // ’ mark and the punctuation row.
    QCOMPARE(t.reading, QStringLiteral("リサンワアメデス"));
    QCOMPARE(t.phrases.size(), 2);
    // The first phrase, リサンワ, has four morae with the accent on the first, as the 4_1 after F: in
    // its labels gives.
    QCOMPARE(t.phrases[0].morae, 4);
    QCOMPARE(t.phrases[0].accent, 1);

    // The phonemes come from the labels, pauses left out: a lone は as Open JTalk reads it.
    const QByteArray lone = R"([Text analysis result]
は,助詞,係助詞,*,*,*,*,は,ハ,ワ,0/1,名詞%F1/動詞%F2@0/形容詞%F2@0,-1

[Output label]
0 3950000 xx^xx-sil+w=a/A:xx+xx+xx/F:xx_xx#xx_xx@xx_xx|xx_xx
3950000 5300000 xx^sil-w+a=sil/A:0+1+1/F:1_1#0_xx@1_1|1_1
5300000 6450000 sil^w-a+sil=xx/A:0+1+1/F:1_1#0_xx@1_1|1_1
6450000 11700000 w^a-sil+xx=xx/A:xx+xx+xx/F:xx_xx#xx_xx@xx_xx|xx_xx
)";
    // Phonemes are taken from the part of each label between '-' and '+', with the sil labels at
    // both ends left out, so は comes out as w and a.
    QCOMPARE(parseOpenJTalkTrace(lone).phonemes, QStringList({QStringLiteral("w"), QStringLiteral("a")}));
}

void tst_SpeechTools::spokenKanaRomanised_data()
{
    QTest::addColumn<QString>("phonemes"); // as the labels name them, blank-separated
    QTest::addColumn<QString>("roma");
    QTest::newRow("は spoken as the particle") << "w a"
                                               << "wa";
    QTest::newRow("ハ") << "h a"
                        << "ha";
    QTest::newRow("を") << "o"
                        << "o";
    QTest::newRow("し ち つ ふ") << "sh i ch i ts u f u"
                                 << "shichitsufu";
    QTest::newRow("じ ぢ ず づ") << "j i j i z u z u"
                                 << "jijizuzu";
    QTest::newRow("contracted") << "ky a j o py u"
                                << "kyajopyu";
    QTest::newRow("ん and devoiced vowels") << "N k I s U"
                                            << "nkisu";
    // cl doubles the next consonant, except before ch, where it gives t: cl t e becomes tte and cl
    // ch i becomes tchi.
    QTest::newRow("closure") << "k i cl t e cl ch i"
                             << "kittetchi";
}

void tst_SpeechTools::spokenKanaRomanised()
{
    QFETCH(QString, phonemes);
    QFETCH(QString, roma);
    // The phonemes are split on single blanks, matching the space-separated rows.
    QCOMPARE(romanisedPhonemes(phonemes.split(QLatin1Char(' '))), roma);
}

QTEST_APPLESS_MAIN(tst_SpeechTools)
#include "test_speechtools.moc"
