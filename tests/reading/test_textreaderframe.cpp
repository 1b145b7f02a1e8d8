// The text reader driven as a learner drives it (buttons, list, options, lesson menu) inside
// a main window, against the test course.

#include "MonitorCapture.h"
#include "ReadingSession.h"
#include "TestMain.h"
#include "TestNeeds.h"

#include "app/MainForm.h"
#include "widgets/BalloonHint.h"

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>

using namespace hoshi;

namespace {

// Returns the centre of the row's first-column cell in viewport coordinates, the point a mouse
// click on that row needs.
QPoint rowCentre(QTableView *view, int row)
{
    return view->visualRect(view->model()->index(row, 0)).center();
}

bool enabled(ReadingSession &s, const char *name)
{
    return s.find<QWidget>(name)->isEnabled();
}

} // namespace

class TestTextReaderFrame : public QObject
{
    Q_OBJECT

private slots:
    void openingShowsStoredOptionsAndKeepsThem();
    void partsSelectTheirSentences_data();
    void partsSelectTheirSentences();
    void everyMoveReadsTheSentenceOnce();
    void cycleAtTheLastSentence_data();
    void cycleAtTheLastSentence();
    void pauseInThePauseLeavesTheStepIdle();
    void pauseEndingUnderAnotherViewsModeReadsNothing();
    void loopToggleReloadsToTheFirstSentence();
    void lessonChoiceReloadsAndEndsTheCycle();
    void pausesRunFromEachEndOfSound_data();
    void pausesRunFromEachEndOfSound();
    void readingsAndPausesAtTheSink();
    void everySentenceFitsAtTheMinimumWindow();
};

// Settings are stored before open, so the test can check that showing them in the widgets triggers
// no writes of its own.
void TestTextReaderFrame::openingShowsStoredOptionsAndKeepsThem()
{
    ReadingSession s;
    s.set(QStringLiteral("SpeakTimes"), 3);
    s.set(QStringLiteral("JGTime"), 2);
    s.set(QStringLiteral("Loop"), 1);
    s.set(QStringLiteral("Mute"), 1);
    settings().WriteInteger(QStringLiteral("System"), QStringLiteral("Tempo"), 10);
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第6课"));
    // The raw bytes of the settings file are snapshotted before open, for comparison after the
    // widgets have been filled.
    const QByteArray before = [] {
        QFile f(settings().fileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QVERIFY(s.open(QStringLiteral("Hoshi第6课")));

    // After open the frame owns the shared auto-play cycle.
    QVERIFY(s.autoPlay().owns(s.frame));
    QCOMPARE(s.find<QSpinBox>("sSpinEdit1")->value(), 3);
    QCOMPARE(s.find<QSpinBox>("sSpinEdit2")->value(), 2);
    QVERIFY(s.find<QCheckBox>("sCheckBox1")->isChecked());
    QVERIFY(s.find<QCheckBox>("sCheckBox2")->isChecked());
    QCOMPARE(s.find<QSlider>("sTrackBar1")->value(), 10);
    QCOMPARE(s.text("SelLessonLabel"), QStringLiteral("Hoshi第6课"));
    auto *parts = s.find<QComboBox>("sComboBox1");
    // Lesson 6 has three parts plus the all-parts entry.
    QCOMPARE(parts->count(), 4);
    QCOMPARE(parts->currentText(), QStringLiteral("前文"));
    QCOMPARE(s.text("LL_DispLabel"), QStringLiteral("私は駅へ行きます。"));
    QCOMPARE(s.text("LL_ChineseLabel"), QStringLiteral("我去车站。"));
    // The position panel reads current/total, and the accessible name is kept in step with the
    // text.
    QCOMPARE(s.text("LL_JSPanel"), QStringLiteral("1/2"));
    QCOMPARE(s.find<QLabel>("LL_JSPanel")->accessibleName(), QStringLiteral("1/2"));
    QCOMPARE(s.find<QPushButton>("sBitBtn1")->text(), QStringLiteral("播 放"));
    QVERIFY(!enabled(s, "sBitBtn3"));
    QVERIFY(!enabled(s, "sBitBtn4"));
    QVERIFY(enabled(s, "sBitBtn5"));
    QVERIFY(s.noted().clips.isEmpty()); // loading shows the first sentence without reading it
    {
        QFile f(settings().fileName());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before); // showing the stored values wrote nothing
    }

    // Changes are written at once.
    s.find<QSpinBox>("sSpinEdit1")->setValue(5);
    s.find<QSpinBox>("sSpinEdit2")->setValue(4);
    s.find<QCheckBox>("sCheckBox2")->click();
    s.find<QSlider>("sTrackBar1")->setValue(-20);
    QCOMPARE(s.get(QStringLiteral("SpeakTimes")), QStringLiteral("5"));
    QCOMPARE(s.get(QStringLiteral("JGTime")), QStringLiteral("4"));
    QCOMPARE(s.get(QStringLiteral("Mute")), QStringLiteral("0"));
    QCOMPARE(settings().ReadInteger(QStringLiteral("System"), QStringLiteral("Tempo"), 0), -20);

    // The first-use hint points at the lesson label.
    auto *hint = s.frame->findChild<BalloonHint *>(QStringLiteral("CnHintWindow1"));
    // The hint shows after a delay, so the check waits up to four seconds for it.
    QTRY_VERIFY_WITH_TIMEOUT(hint->isVisible(), 4000);
    QCOMPARE(hint->title(), QStringLiteral("提示："));
    QCOMPARE(hint->text(), QStringLiteral("点击这里，选择学习课程！"));
}

void TestTextReaderFrame::partsSelectTheirSentences_data()
{
    QTest::addColumn<QString>("lesson");
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("canPlay");
    QTest::addColumn<bool>("canGoOn");
    // For lesson 2, part 2 is the all-parts entry, since the lesson has only two parts.
    QTest::newRow("lesson 2, all parts") << "Hoshi第2课" << 2 << "1/8"
                                         << "これは本です。" << true << true;
    QTest::newRow("lesson 6, 读解文") << "Hoshi第6课" << 2 << "1/2"
                                      << "朝、駅へ行きました。" << true << true;
    QTest::newRow("one sentence") << "Hoshi第15课" << 2 << "1/1"
                                  << "富士山は高いです。" << true << false;
    // An empty part shows 0/0 and disables start and next.
    QTest::newRow("empty part") << "Hoshi第8课" << 2 << "0/0"
                                << "" << false << false;
}

void TestTextReaderFrame::partsSelectTheirSentences()
{
    QFETCH(QString, lesson);
    QFETCH(int, part);
    QFETCH(QString, position);
    QFETCH(QString, first);
    QFETCH(bool, canPlay);
    QFETCH(bool, canGoOn);
    ReadingSession s;
    QVERIFY(s.open(lesson, part));
    QCOMPARE(s.text("LL_JSPanel"), position);
    QCOMPARE(s.text("LL_DispLabel"), first);
    QCOMPARE(enabled(s, "sBitBtn1"), canPlay);
    QVERIFY(!enabled(s, "sBitBtn4"));
    QCOMPARE(enabled(s, "sBitBtn5"), canGoOn);
    // section('/', 1) takes the total from the position text, so "1/8" gives 8 rows expected in
    // the grid.
    QCOMPARE(s.find<QTableView>("DBGridEh1")->model()->rowCount(), position.section('/', 1).toInt());
}

void TestTextReaderFrame::everyMoveReadsTheSentenceOnce()
{
    ReadingSession s;
    // The stored tempo is handed to each clip as a floating-point value, so 15 arrives as 15.0.
    settings().WriteInteger(QStringLiteral("System"), QStringLiteral("Tempo"), 15);
    s.set(QStringLiteral("Mute"), 1);
    QVERIFY(s.open());
    auto *list = s.find<QTableView>("DBGridEh1");
    auto &clips = s.noted().clips;

    // Next moves to the second sentence and reads it exactly once.
    s.find<QPushButton>("sBitBtn5")->click();
    QCOMPARE(s.noted().codes(), QStringList{"KZ1K0201002"});
    QCOMPARE(clips[0].tempo, 15.0);
    QVERIFY(clips[0].mute);
    QCOMPARE(s.text("LL_JSPanel"), QStringLiteral("2/4"));
    QVERIFY(enabled(s, "sBitBtn4"));

    // A click on another row moves there and reads it once; a click on the shown row reads it again.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, 3));
    // mid(1) skips the clip already checked, so only the reading caused by this click is compared.
    QCOMPARE(s.noted().codes().mid(1), QStringList{"KZ1K0201004"});
    QCOMPARE(s.text("LL_DispLabel"), QStringLiteral("これは私の雑誌です。"));
    // Row index 3 is the last of four, so next becomes disabled.
    QVERIFY(!enabled(s, "sBitBtn5"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, 3));
    QCOMPARE(s.noted().codes().mid(2), QStringList{"KZ1K0201004"});

    // The keyboard in the list moves too.
    list->setFocus();
    // Up moves from row index 3 to row index 2 and reads that sentence.
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(s.noted().codes().mid(3), QStringList{"KZ1K0201003"});
    QCOMPARE(list->currentIndex().row(), 2);

    // Previous down to the first sentence; there it is disabled.
    s.find<QPushButton>("sBitBtn4")->click();
    s.find<QPushButton>("sBitBtn4")->click();
    // Two clicks on previous give two readings in order, ending at the first sentence.
    QCOMPARE(s.noted().codes().mid(4), (QStringList{"KZ1K0201002", "KZ1K0201001"}));
    QVERIFY(!enabled(s, "sBitBtn4"));
    QCOMPARE(list->currentIndex().row(), 0);
}

void TestTextReaderFrame::cycleAtTheLastSentence_data()
{
    QTest::addColumn<bool>("loop");
    QTest::newRow("loop") << true;
    QTest::newRow("no loop") << false;
}

void TestTextReaderFrame::cycleAtTheLastSentence()
{
    QFETCH(bool, loop);
    ReadingSession s;
    s.set(QStringLiteral("Loop"), loop ? 1 : 0);
    QVERIFY(s.open(QStringLiteral("Hoshi第6课"), 2));
    // The main window's handler is replaced with one that forwards a finished clip to the current
    // frame only while the cycle plays, so each endClip advances the cycle directly.
    QObject::disconnect(s.audio.get(), &AudioService::finished, s.main, nullptr);
    QObject::connect(s.audio.get(), &AudioService::finished, s.main, [&s] {
        if (s.autoPlay().isPlaying() && g::currentFrame)
            g::currentFrame->autoPlayClipDone();
    });
    auto *start = s.find<QPushButton>("sBitBtn1");
    start->click();
    QVERIFY(s.autoPlay().isPlaying());
    QVERIFY(start->isHidden());
    QVERIFY(!s.find<QWidget>("sBitBtn2")->isHidden());
    QVERIFY(!enabled(s, "sPanel1"));
    QVERIFY(!enabled(s, "sBitBtn4"));
    QVERIFY(!enabled(s, "sBitBtn5"));
    QCOMPARE(s.noted().codes(), QStringList{"KZ1K0603001"});

    // Each sentence is read once here, so ending the first clip leads to the second sentence after
    // the pause.
    s.endClip();
    QTRY_COMPARE(s.noted().clips.size(), 2);
    QCOMPARE(s.text("LL_JSPanel"), QStringLiteral("2/2"));
    // Ending the last sentence's clip makes the loop setting decide between going back to the
    // first sentence and stopping.
    s.endClip();
    if (loop) {
        QTRY_COMPARE(s.noted().clips.size(), 3);
        QCOMPARE(s.noted().codes().last(), QStringLiteral("KZ1K0603001"));
        QCOMPARE(s.text("LL_JSPanel"), QStringLiteral("1/2"));
        QVERIFY(s.autoPlay().isPlaying());
        // A looping cycle never stops by itself, so the stop button ends it.
        s.find<QPushButton>("sBitBtn3")->click();
    } else {
        QTRY_VERIFY(!s.autoPlay().isPlaying());
        QCOMPARE(s.noted().clips.size(), 2);
        QCOMPARE(s.text("LL_JSPanel"), QStringLiteral("2/2"));
    }
    // Stopped: "播放" again, stop disabled, options back, previous by position.
    QVERIFY(!s.autoPlay().isPlaying());
    QVERIFY(!start->isHidden());
    QCOMPARE(start->text(), QStringLiteral("播放"));
    QVERIFY(!enabled(s, "sBitBtn3"));
    QVERIFY(enabled(s, "sPanel1"));
    // After a loop the cycle stopped at the first sentence, where previous is off. Without loop it
    // stopped at the second, where previous is on.
    QCOMPARE(enabled(s, "sBitBtn4"), !loop);

    // Releasing the frame ends everything it ran.
    start->click();
    QVERIFY(s.autoPlay().isPlaying());
    // Closing the frame must stop the cycle and release its ownership.
    s.closeFrame();
    QVERIFY(!s.autoPlay().isPlaying());
    QVERIFY(!s.autoPlay().owner());
}

void TestTextReaderFrame::pauseInThePauseLeavesTheStepIdle()
{
    ReadingSession s;
    s.set(QStringLiteral("SpeakTimes"), 2);
    QVERIFY(s.open(QStringLiteral("Hoshi第6课"), 2));
    auto *start = s.find<QPushButton>("sBitBtn1");
    start->click();
    // The first of two readings ends, so the pause timer starts before any step is taken.
    s.endClip(); // the pause after the first reading begins
    QVERIFY(s.find<QTimer>("Timer_AutoSpeak")->isActive());
    s.find<QPushButton>("sBitBtn2")->click();
    QVERIFY(!s.autoPlay().isPlaying());
    QCOMPARE(start->text(), QStringLiteral("继续"));
    QVERIFY(enabled(s, "sBitBtn3"));
    QVERIFY(enabled(s, "sPanel1"));
    // Previous and next stay as they were while playing.
    QVERIFY(!enabled(s, "sBitBtn4"));
    QVERIFY(!enabled(s, "sBitBtn5"));
    // Only one clip after a wait longer than the pause shows that the pending step was dropped.
    QTest::qWait(1300); // longer than the pause
    QCOMPARE(s.noted().clips.size(), 1);

    // "继续" reads the sentence again from its first reading: two readings, then the next.
    start->click();
    QCOMPARE(s.noted().codes(), (QStringList{"KZ1K0603001", "KZ1K0603001"}));
    s.endClip();
    QTRY_COMPARE(s.noted().clips.size(), 3);
    QCOMPARE(s.noted().codes().last(), QStringLiteral("KZ1K0603001"));
    // The second reading completes the count, and the next sentence follows.
    s.endClip();
    QTRY_COMPARE(s.noted().clips.size(), 4);
    QCOMPARE(s.noted().codes().last(), QStringLiteral("KZ1K0603002"));

    // Paused at the last sentence; a move in the list reads the sentence it moves to and
    // sets previous and next by the new position.
    s.find<QPushButton>("sBitBtn2")->click();
    QVERIFY(!enabled(s, "sBitBtn4"));
    QVERIFY(!enabled(s, "sBitBtn5"));
    auto *list = s.find<QTableView>("DBGridEh1");
    list->setFocus();
    // A move while paused reads the target sentence but leaves the caption "继续", so the cycle
    // stays paused.
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(s.noted().codes().last(), QStringLiteral("KZ1K0603001"));
    QCOMPARE(s.text("LL_JSPanel"), QStringLiteral("1/2"));
    QVERIFY(!enabled(s, "sBitBtn4"));
    QVERIFY(enabled(s, "sBitBtn5"));
    QCOMPARE(start->text(), QStringLiteral("继续"));
}

// A pause that ends after another view (the word strip) took the study mode reads nothing.
void TestTextReaderFrame::pauseEndingUnderAnotherViewsModeReadsNothing()
{
    ReadingSession s;
    s.set(QStringLiteral("SpeakTimes"), 2);
    QVERIFY(s.open(QStringLiteral("Hoshi第6课"), 2));
    s.find<QPushButton>("sBitBtn1")->click();
    s.endClip();
    QVERIFY(s.find<QTimer>("Timer_AutoSpeak")->isActive());
    // Another host takes over the shared cycle while the frame's pause timer is running.
    AutoPlayHost strip;
    s.autoPlay().take(&strip);
    // The timer may run out rather than being stopped, so the check allows up to four seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!s.find<QTimer>("Timer_AutoSpeak")->isActive(), 4000);
    // The short extra wait gives any late reading time to show up in the noted clips.
    QTest::qWait(100);
    QCOMPARE(s.noted().clips.size(), 1);
}

void TestTextReaderFrame::loopToggleReloadsToTheFirstSentence()
{
    ReadingSession s;
    QVERIFY(s.open());
    s.find<QPushButton>("sBitBtn5")->click();
    s.find<QPushButton>("sBitBtn5")->click();
    QCOMPARE(s.text("LL_JSPanel"), QStringLiteral("3/4"));
    // The clip count is recorded so that the reload can be shown to add no reading.
    const int read = int(s.noted().clips.size());
    s.find<QCheckBox>("sCheckBox1")->click();
    QCOMPARE(s.get(QStringLiteral("Loop")), QStringLiteral("1"));
    QTRY_COMPARE(s.text("LL_JSPanel"), QStringLiteral("1/4"));
    QCOMPARE(s.text("LL_DispLabel"), QStringLiteral("これは本です。"));
    QCOMPARE(s.noted().clips.size(), read); // the reload shows without reading
    QVERIFY(!enabled(s, "sBitBtn4"));
}

void TestTextReaderFrame::lessonChoiceReloadsAndEndsTheCycle()
{
    ReadingSession s;
    QVERIFY(s.open());
    s.find<QPushButton>("sBitBtn1")->click();
    QVERIFY(s.autoPlay().isPlaying());
    QAction *lesson8 = nullptr;
    // The lesson is found by its menu text, the way a learner would choose it.
    for (QAction *a : s.main->lessonMenu()->actions())
        if (a->text() == QStringLiteral("Hoshi第8课"))
            lesson8 = a;
    QVERIFY(lesson8);
    lesson8->trigger();
    QVERIFY(s.waitLoaded());
    QVERIFY(!s.autoPlay().isPlaying());
    QCOMPARE(s.text("SelLessonLabel"), QStringLiteral("Hoshi第8课"));
    QCOMPARE(s.get(QStringLiteral("Lesson")), QStringLiteral("Hoshi第8课"));
    QCOMPARE(s.find<QComboBox>("sComboBox1")->count(), 4);
    QCOMPARE(s.text("LL_DispLabel"), QStringLiteral("この部屋は広いです。"));
    QCOMPARE(s.text("LL_JSPanel"), QStringLiteral("1/2"));
    // The caption "播放" without the space is the Stopped form. A reload therefore ends the running
    // cycle rather than making it fresh.
    QCOMPARE(s.find<QPushButton>("sBitBtn1")->text(), QStringLiteral("播放"));
    QVERIFY(!enabled(s, "sBitBtn3"));
}

void TestTextReaderFrame::pausesRunFromEachEndOfSound_data()
{
    QTest::addColumn<int>("readings");
    QTest::addColumn<int>("pause");
    QTest::addColumn<bool>("mute");
    QTest::newRow("three readings, two seconds") << 3 << 2 << false;
    QTest::newRow("muted keeps the pace of the clips") << 1 << 1 << true;
}

void TestTextReaderFrame::pausesRunFromEachEndOfSound()
{
    // Each sentence read `readings` times with `pause` seconds after every reading, through
    // the real player: each pause is timed from the player's end of sound to the next clip the
    // frame asks for (what the sink hears is readingsAndPausesAtTheSink); without loop the
    // cycle ends after the pause that follows the last.
    QFETCH(int, readings);
    QFETCH(int, pause);
    QFETCH(bool, mute);
    // The true argument runs the session with the real player, as the test's own comment says.
    ReadingSession s(true);
    s.set(QStringLiteral("SpeakTimes"), readings);
    s.set(QStringLiteral("JGTime"), pause);
    s.set(QStringLiteral("Mute"), mute ? 1 : 0);
    QVERIFY(s.open(QStringLiteral("Hoshi第6课"), 2));
    QList<qint64> ends;
    // Clip-channel ends are stamped on the same clock as the noted clips, so the two can be
    // subtracted directly.
    QObject::connect(s.audio.get(), &AudioService::finished, s.main, [&](AudioService::Channel c) {
        if (c == AudioService::Channel::Clip)
            ends << s.noted().clock.elapsed();
    });
    s.find<QPushButton>("sBitBtn1")->click();
    // The whole cycle, two sentences with up to three readings each and pauses of up to two
    // seconds, must finish within 40 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!s.autoPlay().isPlaying(), 40000);

    QStringList expected;
    for (const char *code : {"KZ1K0603001", "KZ1K0603002"})
        for (int i = 0; i < readings; ++i)
            expected << QString::fromLatin1(code);
    QCOMPARE(s.noted().codes(), expected);
    const QList<FakeAudio::Clip> clips = s.noted().clips;
    const int n = int(expected.size());
    QCOMPARE(ends.size(), n);
    for (int i = 0; i < n; ++i) {
        // An end less than 200 ms after its clip began would mean the player reported the end too
        // early.
        QVERIFY2(ends[i] > clips[i].atMs + 200, "a reading ends after its clip has played");
        QCOMPARE(clips[i].mute, mute);
        // The pause after the last reading ends at the final stop, since no further clip is
        // requested.
        const qint64 pauseEnd = i + 1 < n ? clips[i + 1].atMs : s.noted().stops.last();
        // With a pause of 2, the gap between a reading's end and the next request must be 2000 ms
        // within 200 ms.
        QVERIFY2(qAbs(pauseEnd - ends[i] - pause * 1000) <= 200,
                 qPrintable(QStringLiteral("pause %1 after reading %2").arg(pauseEnd - ends[i]).arg(i + 1)));
    }
    QCOMPARE(s.text("LL_JSPanel"), QStringLiteral("2/2"));
}

void TestTextReaderFrame::readingsAndPausesAtTheSink()
{
    // The cycle as the learner hears it, recorded from the null sink's monitor: every reading
    // of the part's two sentences, and silence of the chosen pause between them.
    if (qgetenv("HOSHI_TEST_SINK") != "1")
        QSKIP("runs as test_textreaderframe_sink, alone at the test server's null sink");
    // The capture needs a running sound server; the macro handles the case where there is none.
    REQUIRE_SOUND_SERVER();
    QElapsedTimer clock;
    clock.start();
    testing::MonitorCapture capture;
    QVERIFY(capture.start(clock));
    // Recording starts only after the capture has settled, so start-up noise is not counted as
    // sound.
    QTRY_VERIFY_WITH_TIMEOUT(capture.settled(), 5000);

    ReadingSession s(true);
    s.set(QStringLiteral("SpeakTimes"), 2);
    s.set(QStringLiteral("JGTime"), 1);
    s.set(QStringLiteral("Mute"), 0);
    QVERIFY(s.open(QStringLiteral("Hoshi第6课"), 2));
    // Counting samples from just before start ignores anything recorded earlier.
    const qint64 from = capture.sampleCount();
    s.find<QPushButton>("sBitBtn1")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!s.autoPlay().isPlaying(), 20000);
    const qint64 endAt = capture.sampleCount();
    // Another half second of samples (rate / 2) is collected after the stop, so the last tone's
    // tail is in the capture.
    QTRY_VERIFY_WITH_TIMEOUT(capture.sampleCount() > endAt + capture.rate() / 2, 5000);
    QCOMPARE(s.noted().codes(), (QStringList{"KZ1K0603001", "KZ1K0603001", "KZ1K0603002", "KZ1K0603002"}));

    // The test course's clips are single tones of 500 and 600 ms.
    const auto heard = capture.segments(from, capture.sampleCount());
    QStringList described;
    // Sample offsets become milliseconds as count * 1000 / rate. At an assumed rate of 48000,
    // 24000 samples would give 500 ms.
    for (const auto &[start, end] : heard)
        described << QStringLiteral("%1 ms at %2 ms")
                         .arg((end - start) * 1000 / capture.rate())
                         .arg((start - from) * 1000 / capture.rate());
    const QString report = described.join(QStringLiteral(", ")) + QStringLiteral(" (")
                           + testing::machineLoad() + QStringLiteral(")");
    qInfo() << "heard" << report;
    QVERIFY2(heard.size() == 4, qPrintable(report));
    // Two readings of each sentence give the 500 ms tone twice, then the 600 ms tone twice.
    const qint64 lengths[] = {500, 500, 600, 600};
    for (size_t i = 0; i < heard.size(); ++i) {
        const qint64 lengthMs = (heard[i].second - heard[i].first) * 1000 / capture.rate();
        QVERIFY2(qAbs(lengthMs - lengths[i]) <= 30, qPrintable(report));
        if (i > 0) {
            const qint64 silenceMs = (heard[i].first - heard[i - 1].second) * 1000 / capture.rate();
            // JGTime was set to 1, so each gap between tones should be 1000 ms within 200 ms.
            QVERIFY2(qAbs(silenceMs - 1000) <= 200, qPrintable(report));
        }
    }
}

void TestTextReaderFrame::everySentenceFitsAtTheMinimumWindow()
{
    ReadingSession s;
    // The window is shrunk to its minimum size before the frame is opened in it.
    s.main->resize(s.main->minimumSize());
    s.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.main));
    QVERIFY(s.open(QStringLiteral("Hoshi第6课")));
    QWidget *frame = s.frame;
    // The wait lasts until the frame has grown to at least its minimum size hint in both
    // directions.
    QTRY_COMPARE(frame->size(), frame->size().expandedTo(frame->minimumSizeHint()));
    // Every text of the built-in course in the two large labels.
    auto *japanese = s.find<QLabel>("LL_DispLabel");
    auto *chinese = s.find<QLabel>("LL_ChineseLabel");
    const auto sentences = courseSentences();
    // The check that there are more than 300 sentences guards against an empty or truncated course
    // passing trivially.
    QVERIFY(sentences.size() > 300);
    for (const auto &[sentence, translation] : sentences) {
        japanese->setText(sentence);
        chinese->setText(translation);
        QVERIFY2(fits(japanese), qPrintable(sentence));
        QVERIFY2(fits(chinese), qPrintable(translation));
    }
    // The controls keep their own sizes.
    for (QWidget *w : frame->findChildren<QWidget *>()) {
        // Only named, visible widgets with a valid hint are checked. Qt's internal "qt_" children
        // and table views are skipped.
        if (w->isVisible() && !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))
            && !qobject_cast<QTableView *>(w) && w->minimumSizeHint().isValid())
            QVERIFY2(w->width() >= w->minimumSizeHint().width(), qPrintable(w->objectName()));
    }
}

HOSHI_TEST_MAIN(TestTextReaderFrame)
#include "test_textreaderframe.moc"
