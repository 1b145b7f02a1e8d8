// The mini word strip: its cycle bookkeeping and load, and the window driven as a learner
// drives it (side-bar command, popup menu, grip, keys) inside the program against the test
// course; one case follows the cycle at the test server's null sink.

#include "FakeAudio.h"
#include "MonitorCapture.h"
#include "ShellFixture.h"
#include "TestHome.h"
#include "TestMain.h"
#include "TestNeeds.h"

#include "app/AutoPlayCycle.h"
#include "app/Globals.h"
#include "app/MainForm.h"
#include "app/Settings.h"
#include "app/SideBar.h"
#include "app/WorkFrame.h"
#include "audio/AudioService.h"
#include "content/ContentDatabases.h"
#include "content/TableCursor.h"
#include "reading/MiniForm.h"
#include "reading/MiniWordCycle.h"
#include "reading/MiniWordList.h"
#include "reading/Module.h"
#include "reading/SettingKeys.h"
#include "widgets/BalloonHint.h"
#include "words/drill/WordList.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace hoshi;
using namespace hoshi::reading;

namespace {

// A work-area frame that owns auto-play with its own cycle, as the text reader does.
class CycleFrame : public WorkFrame
{
public:
    // The frame passes the object name TextFrame01 to WorkFrame.
    CycleFrame(Shell &shell, QWidget *parent) : WorkFrame(QStringLiteral("TextFrame01"), shell, parent) {}
    // Taking the shell's auto-play when the frame initializes makes clip ends reach
    // autoPlayClipDone for as long as this frame owns the cycle.
    void initializeFrame() override { shell().autoPlay().take(this); }
    // Counts the clip ends delivered to this frame, which the frame test uses to tell its clips
    // from the strip's.
    void autoPlayClipDone() override { ++readingsDone; }
    void play()
    {
        // The cycle is started before the clip plays, so the clip's end is reported through the
        // cycle to the owner.
        shell().autoPlay().start();
        audio().playClip(QStringLiteral("KZ1D0101001"), 0, false);
    }
    int readingsDone = 0;
};

// The program with the reading module; the strip is opened from the side bar.
struct Session : ShellFixture
{
    // Timed audio ends every clip after clipMs; `extra` runs before the reading module registers,
    // so a test can add its own tools first.
    explicit Session(
        std::unique_ptr<AudioService> audio = std::make_unique<FakeAudio>(FakeAudio::Clips::Timed),
        Registration extra = {})
        : ShellFixture(
            [extra](Shell &shell) {
                if (extra)
                    extra(shell);
                reading::registerModule(shell);
            },
            std::move(audio))
    {
        // A pause of 1 and one reading per word are the baseline every test starts from; some
        // tests overwrite them after construction and before opening the strip.
        cfg::WordMini::JGTime.write(1);
        cfg::WordMini::SpeakTimes.write(1);
        // A hint count of 3 keeps the balloon away; the hint test sets it back to 0.
        g::hintShowCount = 3; // no balloon unless a test asks for it
    }
    // Notes every clip and ends each after its clipMs, as a recording of that length would.
    FakeAudio &scripted() { return static_cast<FakeAudio &>(*audio); }
    // The strip is its own top-level window, so it is searched among all top-level widgets; null
    // until it has been opened once.
    MiniForm *form() const
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<MiniForm *>(w))
                return f;
        return nullptr;
    }
    // Presses 迷你单词 in the side bar's group 单词课文.
    MiniForm *openStrip()
    {
        // The main window is shown first so that the strip's hiding of it can be checked.
        main->show();
        main->sideBar()->openGroup(1);
        QToolButton *button = main->sideBar()->openFrame()->button(QStringLiteral("BarButton3"));
        // Null when the side-bar button is missing or disabled, so a failed open shows up in the
        // caller's QVERIFY.
        if (!button || !button->isEnabled())
            return nullptr;
        button->click();
        return form();
    }
    // These helpers dereference form(), so they need the strip to have been opened.
    QAction *action(const QString &name) const { return form()->findChild<QAction *>(name); }
    QMenu *menu() const { return form()->findChild<QMenu *>(QStringLiteral("MiniForm_PopupMenu")); }
    QMenu *lessons() const { return form()->findChild<QMenu *>(QStringLiteral("LessonMenu")); }
    QString word() const { return form()->findChild<QLabel *>(QStringLiteral("LearnDisp_Label"))->text(); }
    QString meaning() const
    {
        return form()->findChild<QLabel *>(QStringLiteral("ChineseDisp_Label"))->text();
    }
    // Opens the menu (its state is set on popup) and closes it again.
    void popup()
    {
        // The menu sets its captions and enabled state as it pops up, so tests call popup() before
        // they read them.
        menu()->popup(QPoint(10, 10));
        menu()->hide();
    }
    void chooseLesson(const QString &lesson)
    {
        // Triggers every action with that caption.
        for (QAction *a : lessons()->actions())
            if (a->text() == lesson)
                a->trigger();
    }
};

// Texts of a course word file: word and meaning as the strip shows them.
QList<QPair<QString, QString>> courseTexts(const QString &path)
{
    QList<QPair<QString, QString>> texts;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return texts;
    // The whole file is read as UTF-8 and split into lines.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QStringList p = line.split(QLatin1Char('\t'));
        // Skips short rows, comment lines and the header row whose first cell is "code".
        if (p.size() < 7 || line.startsWith(QLatin1Char('#')) || p[0] == QLatin1String("code"))
            continue;
        // Empty cells become null values, so the text builders see the same nulls as they would
        // for empty database columns.
        auto orNull = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
        // Cells 2 and 3 make the word, and cells 5 and 6 make the meaning.
        texts.append({words::wordText(orNull(p[2]), p[3]), words::meaningText(orNull(p[5]), orNull(p[6]))});
    }
    return texts;
}

} // namespace

class TestMiniForm : public QObject
{
    Q_OBJECT

private slots:
    void cycleSteps_data();
    void cycleSteps();
    void menuState_data();
    void menuState();
    void loadFillsWordMiniInPlayOrder();

    void opensAtTheTopAndClosesBackToTheMainWindow();
    void showsEachWordThenItsMeaningAndWraps();
    void meaningComesOneSecondAfterTheWord_data();
    void meaningComesOneSecondAfterTheWord();
    void readsEachWordSpeakTimesWithThePause();
    void countAndPauseNeverGoBelowOne();
    void stopAutoPlayRandomAndMute();
    void muteHoldsUntilTheNextLoad_data();
    void muteHoldsUntilTheNextLoad();
    void lessonChoiceWhilePlayingRestartsOnItsFirstWord();
    void reopeningRestartsOnTheStoredLesson();
    void frameAutoPlayFollowsItsClipsAfterTheStripCloses();
    void hintMenuByMouseAndKeysAndGrip();
    void everyCourseWordFitsTheStrip();

    void cycleAtTheSink();
};

void TestMiniForm::cycleSteps_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("endsPerPause"); // clip ends before each pause is over
    QTest::addColumn<QString>("steps");    // R read again, N next word
    QTest::newRow("once") << 1 << 1 << "NNN";
    QTest::newRow("three times") << 3 << 1 << "RRNRRN";
    // A stray end (two ends in one pause) never leaves the word read without end.
    QTest::newRow("stray end") << 2 << 2 << "NNN";
}

void TestMiniForm::cycleSteps()
{
    QFETCH(int, stored);
    QFETCH(int, endsPerPause);
    QFETCH(QString, steps);
    // The strip's use of the shared cycle: always looping, over three words.
    AutoPlayCycle cycle;
    // The stored count of readings per word is passed both here and to every afterPause call.
    cycle.start(stored);
    QString seen;
    int row = 1;
    // Runs until as many steps are seen as expected; `row` tracks the current word among three,
    // starting at 1.
    while (seen.size() < steps.size()) {
        // Simulates the clip ends that arrive before the pause ends; the "stray end" row sends two
        // per pause.
        for (int i = 0; i < endsPerPause; ++i)
            cycle.readingEnded();
        // Passes whether the current word is the last of the three, true for looping as the
        // comment above says, and the stored count.
        const AutoPlayCycle::Step step = cycle.afterPause(row == 3, true, stored);
        // While looping the cycle never goes idle or stops, so every step is a reading or a move.
        QVERIFY(step != AutoPlayCycle::Step::Idle && step != AutoPlayCycle::Step::Stop);
        if (step == AutoPlayCycle::Step::ReadAgain) {
            seen += QLatin1Char('R');
        } else {
            // The move from the last word is FirstRow, and from any other word NextRow.
            QCOMPARE(step, row == 3 ? AutoPlayCycle::Step::FirstRow : AutoPlayCycle::Step::NextRow);
            // Advances 1→2, 2→3, 3→1.
            row = row % 3 + 1; // the first after the last
            seen += QLatin1Char('N');
        }
    }
    QCOMPARE(seen, steps);
}

void TestMiniForm::menuState_data()
{
    QTest::addColumn<bool>("playing");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pause");
    QTest::addColumn<bool>("countDec");
    QTest::addColumn<bool>("pauseDec");
    QTest::newRow("playing, ones") << true << 1 << 1 << false << false;
    QTest::newRow("stopped, twos") << false << 2 << 2 << true << true;
    QTest::newRow("large") << true << 12 << 1 << true << false;
}

void TestMiniForm::menuState()
{
    QFETCH(bool, playing);
    QFETCH(int, count);
    QFETCH(int, pause);
    // The two fixed inputs surface as randomChecked true and muteChecked false below.
    const MiniMenuState s = miniMenuState(playing, true, false, count, pause);
    QCOMPARE(s.autoPlayEnabled, !playing);
    QCOMPARE(s.stopEnabled, playing);
    QVERIFY(s.randomChecked && !s.muteChecked);
    // A decrease is enabled only above 1, so count 12 enables it while pause 1 does not.
    QTEST(s.countDecreaseEnabled, "countDec");
    QTEST(s.pauseDecreaseEnabled, "pauseDec");
    QCOMPARE(s.countCaption, QStringLiteral("发音次数[%1]").arg(count));
    QCOMPARE(s.pauseCaption, QStringLiteral("间隔时间[%1]").arg(pause));
    // oneLess stops at 1, for example 12 → 11 and 1 → 1.
    QCOMPARE(oneLess(count), count > 1 ? count - 1 : 1);
}

void TestMiniForm::loadFillsWordMiniInPlayOrder()
{
    TestHome home;
    // Closing and configuring again gives this test freshly opened content databases.
    ContentDatabases::instance().closeAll();
    ContentDatabases::instance().configure();
    Database &memory = ContentDatabases::instance().database(dbname::Memory);
    TableCursor table(memory, WordMiniTable);

    // Both word groups of lesson 2, in table order.
    QCOMPARE(loadWordMini(memory, QStringLiteral("Hoshi第2课"), false), 8);
    table.open();
    QCOMPARE(table.text(QStringLiteral("SoundCode")), QStringLiteral("KZ1D0201001"));
    // Row 6 is a word with kana only, so HanZi is stored as null, not as an empty string.
    table.moveTo(6); // これ: kana only
    QCOMPARE(table.text(QStringLiteral("JapaneseFull")), QStringLiteral("これ"));
    QVERIFY(table.isNull(QStringLiteral("HanZi")));
    QCOMPARE(table.text(QStringLiteral("CiYi")), QStringLiteral("这个"));
    // The Lesson column carries the word group after the lesson name.
    QCOMPARE(table.text(QStringLiteral("Lesson")), QStringLiteral("Hoshi第2课 单词2"));

    // Random order: the drawn order (draws not below the numbers left are drawn again).
    QList<int> draws{4, 3, 0, 1, 0};
    // Hands out the listed draws in turn, and 0 once they run out.
    const words::RandomSource random = [&](int) { return draws.isEmpty() ? 0 : draws.takeFirst(); };
    QCOMPARE(loadWordMini(memory, QStringLiteral("Hoshi第20课"), true, random), 4);
    table.open();
    QStringList order;
    for (int row = 0; row < table.rowCount(); ++row)
        order << table.valueAt(row, QStringLiteral("SoundCode")).toString();
    // Traced through the table order 2001001, 2001002, 2002001, 2002002: draw 4 is rejected with 4
    // words left, 3 takes 2002002, 0 takes 2001001, 1 takes 2002001, and 0 takes the last one,
    // 2001002.
    QCOMPARE(order, (QStringList{"KZ1D2002002", "KZ1D2001001", "KZ1D2002001", "KZ1D2001002"}));

    // A lesson without words leaves an empty table.
    QCOMPARE(loadWordMini(memory, QStringLiteral("Hoshi第3课"), false), 0);
    table.open();
    QVERIFY(table.isEmpty());
    // Closing again leaves no databases open for the tests that follow.
    ContentDatabases::instance().closeAll();
}

void TestMiniForm::opensAtTheTopAndClosesBackToTheMainWindow()
{
    Session s;
    MiniForm *strip = s.openStrip();
    QVERIFY(strip);
    QVERIFY(strip->isVisible());
    // Opening the strip hides the main window.
    QVERIFY(!s.main->isVisible());
    QVERIFY(strip->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(strip->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const QRect screen = s.main->screen()->availableGeometry();
    QCOMPARE(strip->y(), screen.top());
    // The strip is centred horizontally on the screen's available area within 1 px and sits at its
    // top.
    QVERIFY(qAbs(strip->x() + strip->width() / 2 - screen.center().x()) <= 1);
    // Opening the strip gives it the auto-play cycle and starts the cycle.
    QVERIFY(s.autoPlay().owns(strip));
    QVERIFY(s.autoPlay().isPlaying());
    QTRY_COMPARE(s.scripted().clips.size(), 1); // the cycle starts at once

    // The lessons of D_Lesson, inserted once as the fourth item, the stored one checked.
    QList<QAction *> items = s.menu()->actions();
    // The lesson sub-menu sits at index 3 of the strip's menu.
    QCOMPARE(items.value(3), s.lessons()->menuAction());
    QCOMPARE(s.lessons()->title(), QStringLiteral("选择课程"));
    QCOMPARE(s.lessons()->actions().first()->text(), QStringLiteral("Hoshi第1课"));
    // With no lesson stored, Hoshi第1课 is the one checked.
    QVERIFY(s.lessons()->actions().first()->isChecked());
    QVERIFY(s.lessons()->menuAction()->isChecked());

    s.action(QStringLiteral("N16"))->trigger(); // "返    回"
    QVERIFY(!strip->isVisible());
    QVERIFY(s.main->isVisible());
    QVERIFY(!s.autoPlay().isPlaying());
    // Closing removes the lesson sub-menu from the strip's menu, so reopening can insert it again.
    QVERIFY(!s.menu()->actions().contains(s.lessons()->menuAction()));
    const int played = s.scripted().clips.size();
    // 1.5 s is longer than the 1 s pause, so a reading left scheduled would have shown up.
    QTest::qWait(1500);
    QCOMPARE(s.scripted().clips.size(), played); // nothing plays once closed

    // The start page's shortcut opens it too.
    QToolButton *shortcut = s.main->findChild<QToolButton *>(QStringLiteral("Main_SpeedButton_03"));
    QVERIFY(shortcut && shortcut->isEnabled());
    // The start page's shortcut shows the same strip object again.
    shortcut->click();
    QTRY_VERIFY(strip->isVisible());
    QVERIFY(!s.main->isVisible());
    items = s.menu()->actions();
    // After the reopen the sub-menu appears exactly once, again at index 3.
    QCOMPARE(items.count(s.lessons()->menuAction()), 1);
    QCOMPARE(items.indexOf(s.lessons()->menuAction()), 3);
    // close() goes through the close event, which restores the main window and stops the cycle
    // just as the return item does.
    strip->close(); // the window system's close does the same
    QVERIFY(s.main->isVisible());
    QVERIFY(!s.autoPlay().isPlaying());
}

void TestMiniForm::showsEachWordThenItsMeaningAndWraps()
{
    Session s;
    QVERIFY(s.openStrip());
    const QList<QPair<QString, QString>> expected{
        {"私 (わたし⓪)", "[代] 我"},
        {"あなた②", "[代] 你"},
        {"学生 (がくせい⓪)", "[名] 学生"},
        {"先生 (せんせい③)", "[名] 老师"},
        {"はい", "是，对"},
        {"会社員 (かいしゃいん③)", "[名] 公司职员"},
        {"私 (わたし⓪)", "[代] 我"}, // after the last word the first again
    };
    // The 3 s timeout covers a reading plus the pause; the meaning follows its word within 2 s.
    for (const auto &[word, meaning] : expected) {
        QTRY_COMPARE_WITH_TIMEOUT(s.word(), word, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(s.meaning(), meaning, 2000);
        // The meaning label's accessible name follows its text.
        QCOMPARE(s.form()->findChild<QLabel *>(QStringLiteral("ChineseDisp_Label"))->accessibleName(),
                 meaning);
    }
    // The sixth word wraps to the first, so KZ1D0101001 is read again as the seventh clip.
    QCOMPARE(s.scripted().codes().mid(0, 7),
             (QStringList{"KZ1D0101001", "KZ1D0101002", "KZ1D0101003", "KZ1D0101004", "KZ1D0101005",
                          "KZ1D0101006", "KZ1D0101001"}));
}

void TestMiniForm::meaningComesOneSecondAfterTheWord_data()
{
    QTest::addColumn<int>("clipMs");
    // Two clip lengths, one shorter and one longer than the 1 s delay, show that the meaning's
    // timing does not depend on when the clip ends.
    QTest::newRow("short clip") << 150;
    QTest::newRow("clip longer than a second") << 2500;
}

void TestMiniForm::meaningComesOneSecondAfterTheWord()
{
    QFETCH(int, clipMs);
    Session s;
    s.scripted().clipMs = clipMs;
    QVERIFY(s.openStrip());
    QTRY_COMPARE(s.scripted().clips.size(), 1);
    // The word is shown with its first clip, while the meaning is still empty.
    QCOMPARE(s.word(), QStringLiteral("私 (わたし⓪)")); // shown with the reading
    QCOMPARE(s.meaning(), QString());
    QVERIFY(QTest::qWaitFor([&] { return !s.meaning().isEmpty(); }, 3000));
    // Time from the clip's start to the meaning, both on the fake audio's clock; 990–1150 ms
    // allows for timer lateness.
    const qint64 after = s.scripted().clock.elapsed() - s.scripted().clips.first().atMs;
    QVERIFY2(after >= 990 && after <= 1150, qPrintable(QString::number(after)));
    // For the 150 ms clip the next reading is due only at 150 + 1000 = 1150 ms, so the count is
    // still 1 when the meaning appears.
    QCOMPARE(s.scripted().clips.size(), 1); // the word is still on
}

void TestMiniForm::readsEachWordSpeakTimesWithThePause()
{
    Session s;
    cfg::WordMini::SpeakTimes.write(2);
    cfg::WordMini::JGTime.write(1);
    cfg::WordMini::Lesson.write(QStringLiteral("Hoshi第20课"));
    QVERIFY(s.openStrip());
    // With two readings per word, the third clip is the first reading of the next word; it can
    // take over 3 s, hence the 5 s timeout.
    QTRY_COMPARE_WITH_TIMEOUT(s.scripted().clips.size(), 3, 5000);
    const auto &c = s.scripted().clips;
    QCOMPARE(s.scripted().codes(), (QStringList{"KZ1D2001001", "KZ1D2001001", "KZ1D2001002"}));
    for (int i = 1; i < 3; ++i) {
        // The pause is the gap between clip starts minus the clip length, for example 1150 − 0 −
        // 150 = 1000.
        const qint64 pause = c[i].atMs - c[i - 1].atMs - s.scripted().clipMs;
        QVERIFY2(pause >= 990 && pause <= 1150, qPrintable(QString::number(pause)));
    }
}

void TestMiniForm::countAndPauseNeverGoBelowOne()
{
    Session s;
    QVERIFY(s.openStrip());
    // Pairs each setting with its three menu items and caption, so both settings go through the
    // same checks.
    struct Option
    {
        const char *add, *dec, *shown, *caption;
        const cfg::IntSetting &key;
    };
    const Option options[] = {
        {"M_Timers_Add", "M_Timers_Dec", "M_Timers", "发音次数", cfg::WordMini::SpeakTimes},
        {"M_JGTimer_Add", "M_JGTimer_Dec", "M_JGTimer", "间隔时间", cfg::WordMini::JGTime}};
    for (const Option &o : options) {
        // Builds the expected caption, for example 发音次数[3].
        auto caption = [&](int n) { return QString::fromUtf8(o.caption) + QStringLiteral("[%1]").arg(n); };
        s.popup();
        QCOMPARE(s.action(o.shown)->text(), caption(1));
        QVERIFY(!s.action(o.dec)->isEnabled());
        s.action(o.dec)->trigger(); // disabled: nothing happens
        QCOMPARE(o.key.read(), 1);
        s.action(o.add)->trigger();
        s.action(o.add)->trigger();
        // The popup refreshes the caption after the two increases, from 1 to 3.
        s.popup();
        QCOMPARE(o.key.read(), 3);
        QCOMPARE(s.action(o.shown)->text(), caption(3));
        QVERIFY(s.action(o.dec)->isEnabled());
        s.action(o.dec)->trigger();
        s.action(o.dec)->trigger();
        QCOMPARE(o.key.read(), 1);
        QVERIFY(!s.action(o.dec)->isEnabled());
    }
}

void TestMiniForm::stopAutoPlayRandomAndMute()
{
    Session s;
    // The system tempo is used for the strip's readings, as the first clip shows with −20.
    cfg::System::Tempo.write(-20);
    QVERIFY(s.openStrip());
    QTRY_COMPARE(s.scripted().clips.size(), 1);
    QCOMPARE(s.scripted().clips.first().tempo, -20.0);
    QVERIFY(!s.scripted().clips.first().mute);

    s.popup();
    // While the cycle plays, the start item is disabled.
    QVERIFY(!s.action("M_AutoPlay")->isEnabled());
    s.action("M_Stop")->trigger();
    QVERIFY(!s.autoPlay().isPlaying());
    s.popup();
    QVERIFY(s.action("M_AutoPlay")->isEnabled());
    QVERIFY(!s.action("M_Stop")->isEnabled());
    // 1.5 s with no new clip shows that playback has stopped.
    QTest::qWait(1500);
    QCOMPARE(s.scripted().clips.size(), 1); // stopped

    // A new start begins again with the first word.
    s.action("M_AutoPlay")->trigger();
    QTRY_COMPARE(s.scripted().clips.size(), 2);
    // A restart begins again with the first word of lesson 1, not where the cycle stopped.
    QCOMPARE(s.scripted().clips.last().code, QStringLiteral("KZ1D0101001"));

    // Random order is stored and leaves playback stopped.
    s.action("M_RandomOrder")->trigger();
    // Random order is written to the settings, and toggling it also clears the word label and
    // stops playback.
    QVERIFY(cfg::WordMini::RandomOrder.read());
    QVERIFY(!s.autoPlay().isPlaying());
    QCOMPARE(s.word(), QString());
    s.popup();
    QVERIFY(s.action("M_RandomOrder")->isChecked());
    // No clip follows within 1.3 s, so the cycle stays stopped after the toggle.
    QTest::qWait(1300);
    QCOMPARE(s.scripted().clips.size(), 2);

    // The next opening reads System/Mute again.
    s.form()->close();
    QVERIFY(s.openStrip());
    QTRY_COMPARE(s.scripted().clips.size(), 3);
    // The new opening takes its mute state from System/Mute again.
    QVERIFY(!s.scripted().clips.last().mute);
}

void TestMiniForm::muteHoldsUntilTheNextLoad_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("byLesson"); // the next load: a lesson choice, else stop and 自动播放
    QTest::newRow("sound on, another lesson") << false << true;
    QTest::newRow("stored mute, new start") << true << false;
}

// "关闭声音" toggles the sound of the readings that follow and is not stored; every load
// (a lesson choice, 自动播放) reads System/Mute again.
void TestMiniForm::muteHoldsUntilTheNextLoad()
{
    QFETCH(bool, stored);
    QFETCH(bool, byLesson);
    Session s;
    // Written before the strip opens, so the first reading follows it.
    cfg::System::Mute.write(stored);
    QVERIFY(s.openStrip());
    QTRY_COMPARE(s.scripted().clips.size(), 1);
    QCOMPARE(s.scripted().clips.last().mute, stored);

    s.popup();
    QCOMPARE(s.action("M_Mute")->isChecked(), stored);
    // The toggle applies to the readings that follow; the stored System/Mute stays as it was.
    s.action("M_Mute")->trigger();
    QCOMPARE(s.action("M_Mute")->isChecked(), !stored);
    QTRY_COMPARE_WITH_TIMEOUT(s.scripted().clips.size(), 2, 3000); // the next word
    QCOMPARE(s.scripted().clips.last().mute, !stored);
    QCOMPARE(cfg::System::Mute.read(), stored);

    // The next load is either a lesson choice or a stop followed by a start.
    if (byLesson) {
        s.chooseLesson(QStringLiteral("Hoshi第5课"));
    } else {
        s.action("M_Stop")->trigger();
        s.action("M_AutoPlay")->trigger();
    }
    QTRY_COMPARE(s.scripted().clips.size(), 3);
    // The third clip is the first word of the newly loaded lesson: lesson 5 after a lesson choice,
    // lesson 1 again after a restart.
    QCOMPARE(s.scripted().clips.last().code,
             byLesson ? QStringLiteral("KZ1D0501001") : QStringLiteral("KZ1D0101001"));
    // The load restored the stored mute state, both on the clip and on the menu check.
    QCOMPARE(s.scripted().clips.last().mute, stored);
    s.popup();
    QCOMPARE(s.action("M_Mute")->isChecked(), stored);
}

void TestMiniForm::lessonChoiceWhilePlayingRestartsOnItsFirstWord()
{
    Session s;
    // A stored lesson the course does not hold is said once, and the first lesson plays.
    cfg::WordMini::Lesson.write(QStringLiteral("Hoshi第3课"));
    QVERIFY(s.openStrip());
    // `asked` holds exactly one message, which names the stored lesson.
    QCOMPARE(s.asked.size(), 1);
    QVERIFY(s.asked.first().text.contains(QStringLiteral("Hoshi第3课")));
    // The stored lesson is replaced by the first lesson of the course.
    QCOMPARE(cfg::WordMini::Lesson.read(), QStringLiteral("Hoshi第1课"));
    QTRY_COMPARE_WITH_TIMEOUT(s.word(), QStringLiteral("私 (わたし⓪)"), 3000);
    s.chooseLesson(QStringLiteral("Hoshi第1课"));
    QTRY_COMPARE_WITH_TIMEOUT(s.word(), QStringLiteral("あなた②"), 3000); // second word of lesson 1
    s.chooseLesson(QStringLiteral("Hoshi第5课"));
    // A chosen lesson is stored at once.
    QCOMPARE(cfg::WordMini::Lesson.read(), QStringLiteral("Hoshi第5课"));
    QTRY_COMPARE(s.word(), QStringLiteral("一 (いち②)"));
    QCOMPARE(s.scripted().clips.last().code, QStringLiteral("KZ1D0501001"));
    QVERIFY(s.autoPlay().isPlaying());
    // Only the chosen lesson is checked, and the sub-menu's own action is checked as well.
    for (QAction *a : s.lessons()->actions())
        QCOMPARE(a->isChecked(), a->text() == QStringLiteral("Hoshi第5课"));
    QVERIFY(s.lessons()->menuAction()->isChecked());

    // Chosen while stopped, a lesson starts playing too.
    s.action("M_Stop")->trigger();
    // A lesson chosen while stopped restarts the cycle on that lesson's first word.
    s.chooseLesson(QStringLiteral("Hoshi第20课"));
    QTRY_COMPARE(s.word(), QStringLiteral("旅行 (りょこう⓪)"));
    QVERIFY(s.autoPlay().isPlaying());
}

void TestMiniForm::reopeningRestartsOnTheStoredLesson()
{
    Session s;
    cfg::WordMini::Lesson.write(QStringLiteral("Hoshi第5课"));
    QVERIFY(s.openStrip());
    QTRY_COMPARE_WITH_TIMEOUT(s.word(), QStringLiteral("二 (に①)"), 3000);
    s.form()->close();
    // The noted clips are cleared so that the count below covers only the reopened strip.
    s.scripted().clips.clear();
    QVERIFY(s.openStrip());
    QTRY_COMPARE(s.scripted().clips.size(), 1);
    // The strip restarts on the first word of the stored lesson, not on the word where it was
    // closed.
    QCOMPARE(s.scripted().clips.first().code, QStringLiteral("KZ1D0501001"));
    QCOMPARE(s.word(), QStringLiteral("一 (いち②)"));
}

void TestMiniForm::frameAutoPlayFollowsItsClipsAfterTheStripCloses()
{
    // The extra tool puts CycleFrame at group 1, BarButton4.
    Session s(std::make_unique<FakeAudio>(FakeAudio::Clips::Timed), [](Shell &shell) {
        addFrameTool(shell, {1, QStringLiteral("BarButton4")},
                     [](Shell &sh, QWidget *parent) { return new CycleFrame(sh, parent); });
    });
    // The cast relies on the factory registered above creating a CycleFrame.
    auto *frame = static_cast<CycleFrame *>(s.open(1, QStringLiteral("BarButton4")));
    QVERIFY(frame);
    QVERIFY(s.autoPlay().owns(frame));
    frame->play();
    // The clip's end reaches the frame through the cycle it owns.
    QTRY_COMPARE(frame->readingsDone, 1);

    QVERIFY(s.openStrip());
    // The frame's one clip plus the strip's two readings.
    QTRY_COMPARE(s.scripted().clips.size(), 3); // two of the strip's readings
    QCOMPARE(frame->readingsDone, 1);           // the strip's clips are the strip's
    s.form()->close();
    // Once the strip closes, the cycle belongs to the frame again, and its next clip end reaches
    // it.
    QVERIFY(s.autoPlay().owns(frame));
    frame->play();
    QTRY_COMPARE(frame->readingsDone, 2);
}

void TestMiniForm::hintMenuByMouseAndKeysAndGrip()
{
    Session s;
    // A hint count of 0 lets the balloon appear.
    g::hintShowCount = 0;
    MiniForm *strip = s.openStrip();
    QVERIFY(strip);
    auto *hint = strip->findChild<BalloonHint *>();
    QVERIFY(hint);
    QVERIFY(!hint->isVisible());
    // The balloon is hidden at opening and appears within 3 s.
    QTRY_VERIFY_WITH_TIMEOUT(hint->isVisible(), 3000);
    QCOMPARE(hint->title(), QStringLiteral("提示："));
    QCOMPARE(hint->text(), QStringLiteral("点击这里，有选择菜单！"));
    const QWidget *panel = strip->findChild<QWidget *>(QStringLiteral("MinisPanel"));
    // The balloon sits at 5/7 of the panel's width and 1/3 of its height, mapped to the screen: a
    // 560×60 panel gives (400, 20).
    QCOMPARE(hint->pos(),
             panel->mapToGlobal(QPoint(qRound(panel->width() * 5 / 7.0), qRound(panel->height() / 3.0))));

    // A click on a label pops the menu up and releases the balloon.
    QLabel *word = strip->findChild<QLabel *>(QStringLiteral("LearnDisp_Label"));
    // A left click on a label hides the balloon and pops up the menu.
    QTest::mouseClick(word, Qt::LeftButton);
    QVERIFY(!hint->isVisible());
    QTRY_VERIFY(s.menu()->isVisible());
    s.menu()->hide();
    // A right click anywhere on the window pops up the menu too.
    QTest::mouseClick(panel->window(), Qt::RightButton, {}, QPoint(300, 30));
    QTRY_VERIFY(s.menu()->isVisible());
    s.menu()->hide();
    // The menu key opens it too.
    strip->activateWindow();
    // Sent after activating the strip, since the menu key is handled by the strip.
    QTest::keyClick(strip, Qt::Key_Menu);
    QTRY_VERIFY(s.menu()->isVisible());
    s.menu()->hide();

    // The grip moves the window by mouse and by the arrow keys.
    QLabel *grip = strip->findChild<QLabel *>(QStringLiteral("sPanel2"));
    QCOMPARE(grip->text(), QStringLiteral("+"));
    QVERIFY(!grip->accessibleName().isEmpty());
    const QPoint start = strip->pos();
    // A drag of (40, 20) from the grip moves the window by the same amount.
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(grip, QPoint(45, 25));
    QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(45, 25));
    QTRY_COMPARE(strip->pos(), start + QPoint(40, 20));
    // Dragging the grip does not open the menu.
    QVERIFY(!s.menu()->isVisible());
    // Each arrow key press moves the window 10 px, so x goes from +40 to +30.
    QTest::keyClick(grip, Qt::Key_Left);
    QCOMPARE(strip->pos(), start + QPoint(30, 20));
}

void TestMiniForm::everyCourseWordFitsTheStrip()
{
    Session s;
    MiniForm *strip = s.openStrip();
    QVERIFY(strip);
    // Stopped first, so the cycle does not overwrite the labels while every word is tried.
    s.action("M_Stop")->trigger();
    auto *word = strip->findChild<QLabel *>(QStringLiteral("LearnDisp_Label"));
    auto *meaning = strip->findChild<QLabel *>(QStringLiteral("ChineseDisp_Label"));
    const QSize stripSize = strip->size();
    QVERIFY(stripSize.width() <= 600 && stripSize.height() <= 80); // the design size, about
    const QDir dir(QStringLiteral(HOSHI_SOURCE_DIR "/course/words"));
    // Every .tsv word file of the course; at least 20 must be present.
    const QStringList files = dir.entryList({QStringLiteral("*.tsv")}, QDir::Files);
    QVERIFY(files.size() >= 20);
    int items = 0;
    for (const QString &file : files) {
        for (const auto &[w, m] : courseTexts(dir.filePath(file))) {
            word->setText(w);
            meaning->setText(m);
            for (QLabel *label : {word, meaning}) {
                // The label's size hint for the text must fit the label's current size; a failure
                // reports the file, the text and both sizes.
                const QSize need = label->sizeHint();
                QVERIFY2(need.width() <= label->width() && need.height() <= label->height(),
                         qPrintable(QStringLiteral("%1: %2 needs %3x%4, has %5x%6")
                                        .arg(file, label->text())
                                        .arg(need.width())
                                        .arg(need.height())
                                        .arg(label->width())
                                        .arg(label->height())));
            }
            ++items;
        }
    }
    // More than 300 words checked shows that the parser did not skip most rows.
    QVERIFY(items > 300);
    // Setting the texts never resized the strip.
    QCOMPARE(strip->size(), stripSize);
}

void TestMiniForm::cycleAtTheSink()
{
    // Runs only when HOSHI_TEST_SINK is 1, as its own run against the test server's null sink.
    if (qgetenv("HOSHI_TEST_SINK") != "1")
        QSKIP("runs as test_miniform_sink, alone at the test server's null sink");
    REQUIRE_SOUND_SERVER();
    QElapsedTimer clock;
    clock.start();
    testing::MonitorCapture capture;
    // Capture starts on the same clock that the timings below use, and the test waits until it has
    // settled.
    QVERIFY(capture.start(clock));
    QTRY_VERIFY_WITH_TIMEOUT(capture.settled(), 5000);

    // A real audio service, so the sink captures what the strip actually plays.
    Session s(std::make_unique<AudioService>());
    cfg::WordMini::SpeakTimes.write(2);
    cfg::WordMini::Lesson.write(QStringLiteral("Hoshi第5课"));
    // Samples taken before the strip opens are left out of the analysis.
    const qint64 from = capture.sampleCount();
    MiniForm *strip = s.openStrip();
    QVERIFY(strip);
    // The word shows as its reading starts; its meaning a second later.
    // Polled every 10 ms or so: the moments below are that much late.
    QVERIFY(QTest::qWaitFor([&] { return !s.word().isEmpty(); }, 3000));
    const qint64 shownNs = clock.nsecsElapsed();
    QCOMPARE(s.word(), QStringLiteral("一 (いち②)"));
    QVERIFY(QTest::qWaitFor([&] { return !s.meaning().isEmpty(); }, 2000));
    const qint64 meaningMs = (clock.nsecsElapsed() - shownNs) / 1000000;
    // The lower bound of 970 ms is lower than in the fake-audio test, since the word's moment is
    // taken after polling.
    QVERIFY2(meaningMs >= 970 && meaningMs <= 1150, qPrintable(QString::number(meaningMs)));
    // Two readings of the first word, then the second word.
    QTRY_COMPARE_WITH_TIMEOUT(s.word(), QStringLiteral("二 (に①)"), 8000);
    const qint64 secondNs = clock.nsecsElapsed();
    // The sample position of the second word plus half a second of samples, for example 24000 more
    // at 48000 Hz.
    const qint64 heardTo = capture.sampleAtNs(double(secondNs)) + capture.rate() / 2;
    // Waits until the capture has passed that position, so the whole span has been recorded.
    QTRY_VERIFY_WITH_TIMEOUT(capture.sampleCount() > heardTo, 5000);
    s.form()->close();

    const auto heard = capture.segments(from, heardTo);
    // Two readings of the first word plus the first reading of the second.
    QVERIFY2(heard.size() == 3, qPrintable(QString::number(heard.size())));
    // Converts samples to ms: 4800 samples at 48000 Hz give 100 ms.
    const auto ms = [&](qint64 samples) { return samples * 1000 / capture.rate(); };
    const qint64 startLag = ms(heard[0].first - capture.sampleAtNs(double(shownNs)));
    qInfo() << "reading starts" << startLag << "ms after the word shows";
    // The first reading must start within 150 ms of the word appearing.
    QVERIFY2(qAbs(startLag) <= 150, qPrintable(QString::number(startLag)));
    for (size_t i = 1; i < heard.size(); ++i) {
        // The silence between one heard segment's end and the next one's start should be the 1 s
        // pause, within 250 ms.
        const qint64 silence = ms(heard[i].first - heard[i - 1].second);
        qInfo() << "pause after reading" << i << silence << "ms";
        QVERIFY2(qAbs(silence - 1000) <= 250, qPrintable(QString::number(silence)));
    }
}

HOSHI_TEST_MAIN(TestMiniForm)
#include "test_miniform.moc"
