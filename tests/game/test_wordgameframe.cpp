// The word matching game driven as a learner plays it (mouse, keyboard, accessibility) inside
// a main window, against the game's own small course and the real sound output.

#include "GameSession.h"
#include "TestMain.h"

#include "game/Drills.h"
#include "game/GameWords.h"
#include "stats/ReviewLog.h"
#include "stats/StudyService.h"
#include "widgets/BalloonHint.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QSlider>

using namespace hoshi;
using namespace hoshi::game;
using namespace hoshi::gametest;

// Each slot builds its own Session and opens the frame through it. The frame's parts are then
// reached by object name (Timer1 to Timer4, Image1, sTrackBar1, sPanel1, CnHintWindow1,
// SelLessonLabel), so renaming any of them breaks these lookups.
class TestWordGameFrame : public QObject
{
    Q_OBJECT

private slots:
    // The first lesson's words come in two rounds, seven pairs and then two. Joining every pair of
    // the second round wins the game.
    void nineWordsPlayTwoRoundsThenWin();
    void clicksJoinSpeakAndSound();
    void everyClickedWordIsSpokenAndLogged();
    void optionsAreShownAndStored();
    void timeOutAtTheTickAfterGameTimeRestarts();
    void unlimitedTimeStopsTheCountdownUntilReload();
    void tableOrderWithShuffledPositionsAndIcons();
    void linesFollowTheRowCentresOnResize();
    void lessonChoiceAndHint();
    void firstUseHintCoversNoControl();
    void everyBuiltInWordFitsAtMinimumSize();
};

// The win is seen as one entry in s.asked, the message boxes the session records, with Win.wav as
// the last effect sound. After that the board is left empty and the countdown stopped.
void TestWordGameFrame::nineWordsPlayTwoRoundsThenWin()
{
    Session s;
    WordGameFrame *f = s.open();
    QVERIFY(f);
    // The frame's own name is checked, because the main window and the other tests find it by this
    // name.
    QCOMPARE(f->objectName(), QStringLiteral("GameFrame1"));
    QCOMPARE(f->board().pairCount(), 7);
    QCOMPARE(wordTexts(f), Lesson9.mid(0, 7));
    // Meanings are dealt together with the words, not only once a word is clicked.
    QVERIFY(!cell(f, {Side::Meaning, 0})->dealtText().isEmpty());

    // The spy is created before any join, so a finished signal for pass.wav is caught even if it
    // comes while the second round is still being dealt.
    QSignalSpy ends(s.audio.get(), &AudioService::finished);
    joinAll(f);
    QCOMPARE(f->board().joins().size(), 7);
    // There is one OK.wav per join, seven in all for the first round.
    QCOMPARE(s.sound->fileNames().count(QStringLiteral("OK.wav")), 7);
    // Between rounds "pass.wav" plays on the clip channel, to its end on the real output.
    QCOMPARE(s.sound->files.last().first, Channel::Effect);
    // This is checked with contains, not last, because the last entry is on the effect channel.
    QVERIFY(s.sound->files.contains(qMakePair(Channel::Clip, QStringLiteral("pass.wav"))));
    // The second round is dealt later, not at the seventh join, so this polls until its two pairs
    // are on the board.
    QTRY_COMPARE(f->board().pairCount(), 2);
    QCOMPARE(wordTexts(f), Lesson9.mid(7, 2));
    QVERIFY(f->board().joins().isEmpty());
    // Each spy entry is the argument list of one finished signal, and its first argument is the
    // channel. Any Clip entry shows that pass.wav played to its end.
    QTRY_VERIFY_WITH_TIMEOUT(
        std::any_of(ends.cbegin(), ends.cend(),
                    [](const QList<QVariant> &a) { return a[0].value<Channel>() == Channel::Clip; }),
        5000);

    // No message box appears between rounds; the only one comes with the win.
    QVERIFY(s.asked.isEmpty());
    joinAll(f);
    QTRY_COMPARE(s.asked.size(), 1);
    QCOMPARE(s.asked[0].caption, QStringLiteral("提示"));
    QCOMPARE(s.asked[0].text, QStringLiteral("恭喜顺利过关，继续努力哦！\n\n请选择单词内容，继续进行游戏。"));
    QCOMPARE(s.asked[0].icon, QMessageBox::Information);
    QCOMPARE(s.sound->files.last(), qMakePair(Channel::Effect, QStringLiteral("Win.wav")));
    // The board stays empty until a lesson is chosen.
    QCOMPARE(f->board().pairCount(), 0);
    // After the win, the word cell holds neither dealt text nor label text.
    QVERIFY(cell(f, {Side::Word, 0})->dealtText().isEmpty()
            && cell(f, {Side::Word, 0})->textLabel()->text().isEmpty());
    // Image1 draws the join lines, and it is cleared together with the board.
    QVERIFY(f->findChild<LineStrip *>(QStringLiteral("Image1"))->lines().isEmpty());
    // Timer4 is the countdown, and it stops once the game is won.
    QVERIFY(!f->findChild<QTimer *>(QStringLiteral("Timer4"))->isActive());
    // This session sets no GameTime and the gauge shows 60. Where GameTime is set, the gauge
    // starts at that value instead.
    QCOMPARE(gauge(f)->value(), 60);
}

// This slot covers the click rules. A meaning clicked first stays silent, and a word speaks either
// at once or when it is joined. Clicks on matched cells are ignored, a second click on the
// selected cell cancels it, and a clip that fails is reported while the pair is still joined.
void TestWordGameFrame::clicksJoinSpeakAndSound()
{
    Session s;
    // The tempo is written before open(), and the first clip below carries it as 20.0.
    settings().WriteInteger(QStringLiteral("System"), QStringLiteral("Tempo"), 20);
    WordGameFrame *f = s.open();
    QVERIFY(f);
    QTimer *countdown = f->findChild<QTimer *>(QStringLiteral("Timer4"));
    // Meanings are dealt in shuffled rows, so the meaning of word row 0 is looked up rather than
    // assumed to be in row 0.
    const int m0 = meaningRowOf(f, 0);
    const int m1 = meaningRowOf(f, 1);

    // The countdown does not start when the board is dealt, only at the first click.
    QVERIFY(!countdown->isActive());

    // Meaning first: silent; its word joins and is spoken at the second click.
    click(f, {Side::Meaning, m0});
    QVERIFY(countdown->isActive());
    QVERIFY(s.sound->clips.isEmpty());
    QCOMPARE(cell(f, {Side::Meaning, m0})->state(), MatchBoard::CellState::Selected);
    QVERIFY(cell(f, {Side::Meaning, m0})->textLabel()->font().bold());
    click(f, {Side::Word, 0});
    QCOMPARE(s.sound->clips.size(), 1);
    // This is the recording code of the lesson's first word, the one dealt in word row 0.
    QCOMPARE(s.sound->clips[0].code, QStringLiteral("KZ1D0901001"));
    QCOMPARE(s.sound->clips[0].tempo, 20.0);
    QVERIFY(!s.sound->clips[0].mute);
    QCOMPARE(s.sound->files.last(), qMakePair(Channel::Effect, QStringLiteral("OK.wav")));
    // A join is stored as a pair of word row and meaning row.
    QCOMPARE(f->board().joins(), (QList<Join>{{0, m0}}));
    QCOMPARE(cell(f, {Side::Word, 0})->accessibleDescription(), QStringLiteral("已连线"));

    // Word first (by keyboard): spoken at once; a click on a matched cell keeps the selection.
    cell(f, {Side::Word, 1})->setFocus();
    // Space on the focused cell acts as a click. The word is selected and its clip is queued at
    // once.
    QTest::keyClick(cell(f, {Side::Word, 1}), Qt::Key_Space);
    QCOMPARE(s.sound->clips.size(), 2);
    QCOMPARE(s.sound->clips[1].code, QStringLiteral("KZ1D0901002"));
    const int filesBefore = int(s.sound->files.size());
    click(f, {Side::Word, 0});
    click(f, {Side::Meaning, m0});
    // Neither matched cell adds a sound, because clicks on joined cells do nothing.
    QCOMPARE(s.sound->files.size(), filesBefore);
    QCOMPARE(f->board().selection(), std::optional<CellRef>(CellRef{Side::Word, 1}));

    // The same cell again (here its icon) cancels with the failure sound.
    QTest::mouseClick(cell(f, {Side::Word, 1})->iconLabel(), Qt::LeftButton);
    QVERIFY(!f->board().selection());
    QCOMPARE(s.sound->files.last(), qMakePair(Channel::Effect, QStringLiteral("Fail.wav")));
    QVERIFY(!cell(f, {Side::Word, 1})->textLabel()->font().bold());
    QCOMPARE(s.sound->clips.size(), 2);

    // Without speech and sounds: an accessibility press joins silently.
    box(f, 1)->click();
    box(f, 2)->click();
    const int clips = int(s.sound->clips.size());
    const int files = int(s.sound->files.size());
    // The press goes through the accessibility action interface, the path a screen reader takes.
    // Its effects are polled with QTRY rather than checked at once.
    auto press = [&](CellRef ref) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(cell(f, ref));
        QVERIFY(a && a->actionInterface());
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    press({Side::Word, 1});
    QTRY_VERIFY(f->board().selection().has_value());
    press({Side::Meaning, m1});
    QTRY_COMPARE(f->board().joins().size(), 2);
    QCOMPARE(s.sound->clips.size(), clips);
    QCOMPARE(s.sound->files.size(), files);

    // A recording that cannot be played is reported; the pair is joined all the same.
    box(f, 1)->click();
    // With failClips set, the fake audio fails every clip from here on.
    s.sound->failClips = true;
    click(f, {Side::Meaning, meaningRowOf(f, 2)});
    click(f, {Side::Word, 2});
    QCOMPARE(f->board().joins().size(), 3);
    // The failure is shown as one message box, whose text contains the decoder's error.
    QCOMPARE(s.asked.size(), 1);
    QVERIFY(s.asked[0].text.contains(QStringLiteral("clip cannot be decoded")));
}

// A whole lesson of accented words (and one of unknown accent), played with a wrong pairing
// before most right ones: every click on a word speaks that word's recording, and every
// pairing of a word with a meaning is one row of the review log.
void TestWordGameFrame::everyClickedWordIsSpokenAndLogged()
{
    // The review log is started on a database in the session's home before the frame opens, so
    // every answer made below is recorded in it.
    Session s;
    stats::StudyService log(s.home.file(QStringLiteral("ReviewLog.db")));
    log.start();
    WordGameFrame *f = s.open();
    QVERIFY(f);

    QStringList spoken;
    QList<QPair<QString, bool>> answers;
    int dealt = 0;
    // Two rounds cover the lesson, seven pairs and then two. With n = 2 in the second round, row 0
    // takes the wrong-pair path and row 1 is the last.
    for (int round = 0; round < 2; ++round) {
        // The second round is dealt after a delay, so this waits for a fresh board with no joins.
        if (round > 0)
            QTRY_VERIFY(f->board().pairCount() > 0 && f->board().joins().isEmpty());
        const int n = f->board().pairCount();
        QCOMPARE(wordTexts(f), Lesson9.mid(dealt, n));
        for (int row = 0; row < n; ++row) {
            const QString code = Lesson9Codes[dealt + row];
            const int right = meaningRowOf(f, row);
            const bool last = row == n - 1;
            // The last row has no row + 1 whose meaning could serve as the wrong one, so it is
            // joined at once with a single right answer.
            if (last) {
                click(f, {Side::Word, row});
                click(f, {Side::Meaning, right});
                spoken << code;
                answers.append({code, true});
            } else if (row % 2 == 0) {
                // Word first, a wrong meaning, then the word again and its meaning.
                click(f, {Side::Word, row});
                click(f, {Side::Meaning, meaningRowOf(f, row + 1)});
                click(f, {Side::Word, row});
                click(f, {Side::Meaning, right});
                // Each click on the word speaks it, so its code is expected twice. The wrong
                // meaning is logged as a wrong answer before the right one.
                spoken << code << code;
                answers.append({code, false});
                answers.append({code, true});
            } else {
                // Meaning first: a wrong one, then the right one; the word speaks when joined.
                click(f, {Side::Meaning, meaningRowOf(f, row + 1)});
                click(f, {Side::Word, row});
                click(f, {Side::Meaning, right});
                click(f, {Side::Word, row});
                // The wrong pairing joins nothing and so stays silent, and the word speaks only at
                // the second, right pairing. The code is therefore expected once, with two
                // answers.
                spoken << code;
                answers.append({code, false});
                answers.append({code, true});
            }
            // Wrong pairings leave no join, so each row adds exactly one.
            QCOMPARE(f->board().joins().size(), row + 1);
        }
        dealt += n;
    }
    // The two rounds together deal every word of the lesson.
    QCOMPARE(dealt, int(Lesson9Codes.size()));

    QStringList played;
    for (const FakeAudio::Clip &c : std::as_const(s.sound->clips))
        played << c.code;
    // The clips must match the expected codes one for one and in order, so an extra or a missing
    // clip fails here.
    QCOMPARE(played, spoken);
    QList<QPair<QString, bool>> logged;
    for (const stats::Answer &a : log.log().answers()) {
        // Every row of the log belongs to the matching drill.
        QVERIFY(a.drill == game::drills::Match);
        logged.append({a.item, a.right});
    }
    QCOMPARE(logged, answers);
    QTRY_COMPARE(s.asked.size(), 1); // the game is won
}

// Stored settings are written before opening, and the check boxes and slider must show them
// without writing them back. Each later click must store its box at once, while the tempo slider
// is not stored.
void TestWordGameFrame::optionsAreShownAndStored()
{
    Session s;
    s.set(QStringLiteral("SpeakForeignlanguage"), 0);
    s.set(QStringLiteral("ICOTS"), 0);
    settings().WriteInteger(QStringLiteral("System"), QStringLiteral("Tempo"), -30);
    WordGameFrame *f = s.open();
    QVERIFY(f);
    QVERIFY(!box(f, 1)->isChecked());
    QVERIFY(box(f, 2)->isChecked());
    QVERIFY(!box(f, 3)->isChecked());
    // Box 4 is the unlimited time option. It starts unchecked and can be changed before the
    // countdown runs.
    QVERIFY(!box(f, 4)->isChecked() && box(f, 4)->isEnabled());
    QCOMPARE(f->findChild<QSlider *>(QStringLiteral("sTrackBar1"))->value(), -30);
    // ICOTS is 0, so the icons are hidden.
    QVERIFY(cell(f, {Side::Word, 0})->iconLabel()->isHidden());
    // Showing the stored values wrote nothing back.
    QCOMPARE(s.get(QStringLiteral("SoundTS")), QStringLiteral("<none>"));

    box(f, 3)->click();
    QCOMPARE(s.get(QStringLiteral("ICOTS")), QStringLiteral("1"));
    // Turning the icons on also gives each icon label a pixmap, not only makes it visible.
    QVERIFY(!cell(f, {Side::Word, 0})->iconLabel()->isHidden());
    QVERIFY(!cell(f, {Side::Word, 0})->iconLabel()->pixmap().isNull());
    box(f, 1)->click();
    QCOMPARE(s.get(QStringLiteral("SpeakForeignlanguage")), QStringLiteral("1"));
    box(f, 2)->click();
    QCOMPARE(s.get(QStringLiteral("SoundTS")), QStringLiteral("0"));
    // The tempo is the learner's for this session only.
    f->findChild<QSlider *>(QStringLiteral("sTrackBar1"))->setValue(10);
    // The read default of 99 would show if the key were missing. Reading -30 shows that the slider
    // change wrote nothing.
    QCOMPARE(settings().ReadInteger(QStringLiteral("System"), QStringLiteral("Tempo"), 99), -30);
}

// GameTime is the number of countdown ticks in a round. Timer4's interval is shortened here so
// that the two ticks pass in about 60 ms.
void TestWordGameFrame::timeOutAtTheTickAfterGameTimeRestarts()
{
    Session s;
    s.set(QStringLiteral("GameTime"), 2);
    WordGameFrame *f = s.open();
    QVERIFY(f);
    QCOMPARE(gauge(f)->maximum(), 2);
    QTimer *countdown = f->findChild<QTimer *>(QStringLiteral("Timer4"));
    // The interval is set after open() but before the first click, so the countdown runs at this
    // pace.
    countdown->setInterval(30);
    QSignalSpy ticks(countdown, &QTimer::timeout);
    QList<int> shown;
    // This records the gauge value at each tick of the countdown.
    connect(countdown, &QTimer::timeout, f, [&] { shown << gauge(f)->value(); });

    click(f, {Side::Word, 0});
    // After one join the board waits, and the countdown runs out.
    click(f, {Side::Meaning, meaningRowOf(f, 0)});
    QTRY_COMPARE(s.asked.size(), 1);
    // Worked through with GameTime 2: the gauge reads 1 after the first tick and 0 after the
    // second. The third tick is the time-out itself, so there are three ticks and one message.
    QCOMPARE(ticks.size(), 3);
    QCOMPARE(shown.mid(0, 2), (QList<int>{1, 0}));
    QCOMPARE(s.asked[0].caption, QStringLiteral("提示"));
    QCOMPARE(s.asked[0].text, QStringLiteral("到时间了，要加油哦！确定后将会重新开始。"));
    QCOMPARE(s.asked[0].icon, QMessageBox::Warning);
    QCOMPARE(s.sound->files.last(), qMakePair(Channel::Effect, QStringLiteral("WRONG.wav")));
    QVERIFY(!countdown->isActive());
    // The lesson starts again from its first round.
    QTRY_VERIFY(f->board().joins().isEmpty() && f->board().pairCount() == 7);
    QCOMPARE(wordTexts(f), Lesson9.mid(0, 7));
    // The gauge is full again, at 2, for the restarted lesson.
    QCOMPARE(gauge(f)->value(), 2);
    // The board is not started, so the countdown waits for the next first click.
    QVERIFY(!f->board().started());

    // A round won in its last second does not time out in the pause before the next round.
    // (The whole round takes less than the two seconds of 150 ms; the pause is longer.)
    box(f, 1)->click();
    // At 150 ms a second, the two seconds last 300 ms, which is less than the pause of Timer3 set
    // next.
    countdown->setInterval(150);
    f->findChild<QTimer *>(QStringLiteral("Timer3"))->setInterval(1000);
    joinAll(f);
    // Winning the round stops the countdown at once, so the 1000 ms pause cannot reach a time-out.
    QVERIFY(!countdown->isActive());
    QTRY_COMPARE(f->board().pairCount(), 2);
    // s.asked still holds only the earlier time-out message.
    QCOMPARE(s.asked.size(), 1);
}

// Checking box 4 during a round refills the gauge, keeps the timer firing without counting down,
// and disables the box. Reloading the lesson enables the box again, keeping its state.
void TestWordGameFrame::unlimitedTimeStopsTheCountdownUntilReload()
{
    Session s;
    s.set(QStringLiteral("GameTime"), 8);
    WordGameFrame *f = s.open();
    QVERIFY(f);
    QTimer *countdown = f->findChild<QTimer *>(QStringLiteral("Timer4"));
    countdown->setInterval(30);
    QSignalSpy ticks(countdown, &QTimer::timeout);
    click(f, {Side::Word, 0});
    // The first click starts the countdown, and at least one tick has lowered the gauge.
    QTRY_VERIFY(ticks.size() >= 1);
    QVERIFY(gauge(f)->value() < 8);
    box(f, 4)->click();
    QVERIFY(box(f, 4)->isChecked());
    QVERIFY(!box(f, 4)->isEnabled());
    QCOMPARE(gauge(f)->value(), 8);
    const int left = f->secondsLeft();
    QVERIFY(left > 0);
    // Twelve ticks at one second each would be more than the eight seconds of GameTime.
    // secondsLeft is unchanged and no message came, so the ticks no longer count.
    QTRY_VERIFY(ticks.size() >= 12);
    QCOMPARE(f->secondsLeft(), left);
    QVERIFY(s.asked.isEmpty());

    // Loading the lesson again offers the box again, still checked.
    QAction *lesson9 = nullptr;
    for (QAction *a : s.main->lessonMenu()->actions())
        if (a->text() == QStringLiteral("Hoshi第9课"))
            lesson9 = a;
    QVERIFY(lesson9);
    lesson9->trigger();
    QTRY_VERIFY(box(f, 4)->isEnabled());
    QVERIFY(box(f, 4)->isChecked());
    box(f, 4)->click();
    QVERIFY(!box(f, 4)->isChecked());
}

// Meaning rows and icons are shuffled at each load. Every load keeps the words in table order, and
// each meaning shares its word's icon.
void TestWordGameFrame::tableOrderWithShuffledPositionsAndIcons()
{
    Session s;
    WordGameFrame *f = s.open();
    QVERIFY(f);
    bool positionsMoved = false;
    bool iconsMoved = false;
    // Shuffling is random, so up to six loads are allowed before the test requires that some
    // meaning sat off its word's row and some icon differed from row + 1.
    for (int load = 0; load < 6 && !(positionsMoved && iconsMoved); ++load) {
        if (load > 0) {
            f->selectLesson(QStringLiteral("Hoshi第9课"), {});
            // Timer1 and Timer2 drive the dealing. Once both are idle, the new board is complete.
            QTRY_VERIFY(!f->findChild<QTimer *>(QStringLiteral("Timer1"))->isActive()
                        && !f->findChild<QTimer *>(QStringLiteral("Timer2"))->isActive());
        }
        QCOMPARE(wordTexts(f), Lesson9.mid(0, 7));
        QSet<int> icons;
        for (int row = 0; row < 7; ++row) {
            const MatchBoard::Cell &word = f->board().cell({Side::Word, row});
            const MatchBoard::Cell &meaning = f->board().cell({Side::Meaning, meaningRowOf(f, row)});
            // Each word and its meaning share one icon number.
            QCOMPARE(meaning.icon, word.icon);
            QVERIFY(!cell(f, {Side::Meaning, meaningRowOf(f, row)})->iconLabel()->pixmap().isNull());
            icons.insert(word.icon);
            positionsMoved = positionsMoved || meaningRowOf(f, row) != row;
            iconsMoved = iconsMoved || word.icon != row + 1;
        }
        // The seven icons are the numbers 1 to 7, each used once.
        QCOMPARE(icons, (QSet<int>{1, 2, 3, 4, 5, 6, 7}));
    }
    QVERIFY(positionsMoved);
    QVERIFY(iconsMoved);
}

// Each join line starts at x = 0 at its word cell's centre and ends at the strip's width at its
// meaning cell's centre. Both ends are in strip coordinates and must follow the cells when the
// window is resized.
void TestWordGameFrame::linesFollowTheRowCentresOnResize()
{
    Session s;
    WordGameFrame *f = s.open();
    QVERIFY(f);
    joinAll(f);
    auto *strip = f->findChild<LineStrip *>(QStringLiteral("Image1"));
    // The lines are indexed by word row here, with one line for each of the seven joins.
    auto check = [&] {
        const QList<QLineF> lines = strip->lines();
        if (lines.size() != 7)
            return false;
        for (int row = 0; row < 7; ++row) {
            const MatchCell *w = cell(f, {Side::Word, row});
            const MatchCell *m = cell(f, {Side::Meaning, meaningRowOf(f, row)});
            const int wy = strip->mapFromGlobal(w->mapToGlobal(w->rect().center())).y();
            const int my = strip->mapFromGlobal(m->mapToGlobal(m->rect().center())).y();
            if (lines[row].p1() != QPointF(0, wy) || lines[row].p2() != QPointF(strip->width(), my))
                return false;
        }
        return true;
    };
    QVERIFY(check());
    const QList<QLineF> before = strip->lines();
    s.main->resize(1300, 900);
    // The lines are redrawn after the layout settles, so this polls until they have changed and
    // still meet the new centres.
    QTRY_VERIFY(strip->lines() != before && check());
}

// The first-use hint shows at start. Return on the lesson label opens the lesson menu and hides
// the hint, and choosing a lesson stores it and deals that lesson's words.
void TestWordGameFrame::lessonChoiceAndHint()
{
    Session s;
    WordGameFrame *f = s.open();
    QVERIFY(f);
    auto *hint = f->findChild<QWidget *>(QStringLiteral("CnHintWindow1"));
    QTRY_VERIFY(hint->isVisible());
    auto *label = f->findChild<QLabel *>(QStringLiteral("SelLessonLabel"));
    QCOMPARE(label->text(), QStringLiteral("Hoshi第9课"));
    QVERIFY(label->accessibleName().contains(QStringLiteral("Hoshi第9课")));

    // Keyboard on the lesson label opens the lesson menu; a choice reloads the game.
    label->setFocus();
    QTest::keyClick(label, Qt::Key_Return);
    QVERIFY(!hint->isVisible());
    QTRY_VERIFY(s.main->lessonMenu()->isVisible());
    // The menu is hidden before its action is triggered directly, so no popup stays open for the
    // rest of the test.
    s.main->lessonMenu()->hide();
    QAction *lesson4 = nullptr;
    for (QAction *a : s.main->lessonMenu()->actions())
        if (a->text() == QStringLiteral("Hoshi第4课"))
            lesson4 = a;
    QVERIFY(lesson4);
    lesson4->trigger();
    QCOMPARE(s.get(QStringLiteral("Lesson")), QStringLiteral("Hoshi第4课"));
    // A UnitName is stored together with the chosen lesson.
    QVERIFY(s.get(QStringLiteral("UnitName")) != QStringLiteral("<none>"));
    QCOMPARE(label->text(), QStringLiteral("Hoshi第4课"));
    QVERIFY(label->accessibleName().contains(QStringLiteral("Hoshi第4课")));
    // The new lesson is dealt after a delay, and it has five words.
    QTRY_COMPARE(f->board().pairCount(), 5);
    QCOMPARE(wordTexts(f), (QStringList{QStringLiteral("朝 『あさ①』"), QStringLiteral("晩 『ばん⓪』"),
                                        QStringLiteral("いま①"), QStringLiteral("こんばんは⓪"),
                                        QStringLiteral("時 『じ』")}));
}

// At the minimum window size the first-use balloon stays inside the window beside the lesson
// choice and covers no control: not the options, the gauge, the board's cells nor the side bar.
void TestWordGameFrame::firstUseHintCoversNoControl()
{
    Session s;
    s.main->resize(s.main->minimumSize());
    // The main window's minimum size is 1002 x 666.
    QTRY_COMPARE(s.main->size(), QSize(1002, 666));
    WordGameFrame *f = s.open();
    QVERIFY(f);
    auto *hint = f->findChild<BalloonHint *>(QStringLiteral("CnHintWindow1"));
    QVERIFY(hint);
    QTRY_VERIFY(hint->isVisible());
    QCOMPARE(hint->title(), QStringLiteral("提示："));
    QCOMPARE(hint->text(), QStringLiteral("点击这里，选择学习课程！"));

    const auto globalRect = [](const QWidget *w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    auto *label = f->findChild<QLabel *>(QStringLiteral("SelLessonLabel"));
    const QRect balloon = hint->frameGeometry();
    QVERIFY2(s.main->geometry().contains(balloon), "the balloon stays inside the window");
    // The balloon counts as beside the label when it comes within 16 pixels of it.
    QVERIFY2(balloon.adjusted(-16, -16, 16, 16).intersects(globalRect(label)),
             "the balloon is at the lesson choice");
    // The lesson's name stays readable.
    const QRect name(
        label->mapToGlobal(label->contentsRect().topLeft()),
        QSize(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().height()));
    QVERIFY2(!balloon.intersects(name), "the lesson's name is covered");
    int controls = 0;
    for (QWidget *w : s.main->findChildren<QWidget *>()) {
        // A control is any widget that can take focus, plus progress bars, since the gauge takes
        // no focus.
        const bool control = w->focusPolicy() != Qt::NoFocus || qobject_cast<QProgressBar *>(w);
        // The label itself is skipped because the balloon sits beside it. Widgets in other
        // top-level windows are skipped as well.
        if (!control || !w->isVisible() || w == label || w->window() != s.main)
            continue;
        ++controls;
        QVERIFY2(!balloon.intersects(globalRect(w)),
                 qPrintable(w->objectName() + QStringLiteral(" is covered")));
    }
    // More than 20 controls must have been checked, so the loop cannot pass because it found none.
    QVERIFY(controls > 20);
}

void TestWordGameFrame::everyBuiltInWordFitsAtMinimumSize()
{
    Session s;
    WordGameFrame *f = s.open();
    QVERIFY(f);
    s.main->resize(s.main->minimumSize());
    QTRY_COMPARE(s.main->size(), QSize(1002, 666));
    // Events are processed so the layout at the minimum size is applied before any widths are
    // read.
    QApplication::processEvents();

    // The option row.
    for (QWidget *w : f->findChild<QWidget *>(QStringLiteral("sPanel1"))->findChildren<QWidget *>()) {
        // A check box or label narrower than its size hint would clip its text.
        if (qobject_cast<QCheckBox *>(w) || qobject_cast<QLabel *>(w))
            QVERIFY2(w->width() >= w->sizeHint().width(),
                     qPrintable(w->objectName() + w->property("text").toString()));
    }

    // Every word and meaning of the built-in course, in the cells of both sides; each word with
    // an accent mark, as the speech build gives most of them.
    MatchCell *word = cell(f, {Side::Word, 0});
    MatchCell *meaning = cell(f, {Side::Meaning, 0});
    int items = 0;
    // Every .tsv file of the course is read in name order. The first line names the columns, and
    // empty lines and lines starting with # are skipped.
    for (const QFileInfo &file : QDir(QStringLiteral(HOSHI_SOURCE_DIR "/course/words"))
                                     .entryInfoList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name)) {
        QFile in(file.filePath());
        QVERIFY(in.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
        const QStringList header = lines[0].split(QLatin1Char('\t'));
        const int hanzi = int(header.indexOf(QStringLiteral("hanzi")));
        const int kana = int(header.indexOf(QStringLiteral("kana")));
        const int meaningColumn = int(header.indexOf(QStringLiteral("meaning")));
        for (const QString &line : lines.mid(1)) {
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList c = line.split(QLatin1Char('\t'));
            const QString display = wordDisplayForm(c[hanzi], c[kana], 3);
            // Each text is checked in both the idle and the matched state of the two cells.
            for (auto state : {MatchBoard::CellState::Idle, MatchBoard::CellState::Matched}) {
                word->display(display, {}, state);
                meaning->display(c[meaningColumn], {}, state);
                QVERIFY2(word->textFits(), qPrintable(display));
                QVERIFY2(meaning->textFits(), qPrintable(c[meaningColumn]));
                // The text must fit at 12 points or more, so shrinking the font below that does
                // not count as fitting.
                QVERIFY2(word->textLabel()->font().pointSizeF() >= 12, qPrintable(display));
                QVERIFY2(meaning->textLabel()->font().pointSizeF() >= 12, qPrintable(c[meaningColumn]));
            }
            ++items;
        }
    }
    // More than 500 items must have been checked, so a missing or empty course folder fails the
    // test.
    QVERIFY(items > 500);
}

HOSHI_TEST_MAIN(TestWordGameFrame)
#include "test_wordgameframe.moc"
