// The word first-memorisation frame driven as a learner drives it (clicks, keys, timers)
// inside a main window, against the test course.

#include "FakeAudio.h"
#include "ShellFixture.h"
#include "TestHome.h"
#include "TestMain.h"
#include "TestNeeds.h"

#include "app/AboutForm.h"
#include "app/Clock.h"
#include "app/Globals.h"
#include "app/MainForm.h"
#include "app/MessageBox.h"
#include "app/SettingsFile.h"
#include "app/WorkFrame.h"
#include "audio/AudioService.h"
#include "audio/SoundPlay.h"
#include "audio/SoundRecorder.h"
#include "content/ContentDatabases.h"
#include "content/TableCursor.h"
#include "words/BrowsePage.h"
#include "words/FirstMemoFrame.h"
#include "words/FollowReadPage.h"
#include "words/Module.h"
#include "words/SpellingPage.h"
#include "words/WordByWordPage.h"
#include "words/WordFrameArt.h"
#include "words/WordPageParts.h"
#include "words/drill/WordList.h"

#include "app/Skin.h"
#include "widgets/BalloonHint.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

using namespace hoshi;
using namespace hoshi::words;

namespace {

// Drives the word first-memorisation frame inside a real main window the way a learner would, then
// checks labels, timers, the working table and the stored settings. Each test builds its own
// Session, writes settings before opening so the frame reads them at load, and reaches widgets
// only by object name. Loading is deferred on the timer Timer1, so every open, mode switch or
// lesson change is followed by a wait for that timer to stop. Some tests cut the real end-of-sound
// connection or install a fake clock so that the auto-play cycle and the countdown can be stepped
// by hand. Settings live in the CJ section; lesson sizes and texts come from the test course.
const QString CJ = QStringLiteral("WordCJ");
const QString AskPrompt = QStringLiteral(" 您是否记得这个单词？判断时间(秒)：");
const QString ReadPrompt = QStringLiteral(" 请大声朗读三遍，并认真记忆！");

// Tick value handed out by the clock source that countdownReachesReadingPrompt installs; moving it
// steps the countdown without waiting whole seconds.
qint64 fakeNow = 0;

// Looks up a descendant of any depth by object name and aborts the whole run with qFatal when it
// is missing. A renamed widget therefore stops the run with its name, instead of crashing on a
// null pointer later.
template <class T = QWidget> T *child(const QObject *f, const char *name)
{
    T *w = f->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}
QAbstractButton *button(const QObject *f, const char *name)
{
    return child<QAbstractButton>(f, name);
}
QLabel *label(const QObject *f, const char *name)
{
    return child<QLabel>(f, name);
}
QTimer *timer(const QObject *f, const char *name)
{
    return child<QTimer>(f, name);
}
// Reads the dynamic property "imageIndex" of a mode button. An unset property converts to 0, so a
// missing property cannot be told apart from a stored 0.
int modeImage(const QObject *f, const char *name)
{
    return button(f, name)->property("imageIndex").toInt();
}
// Index of the outer page stack. The tests expect browse at 0 and spelling at 3, and a reopened
// mode at its mode number minus one.
int page(const QObject *f)
{
    return child<QStackedWidget>(f, "sPageControl1")->currentIndex();
}
// Index of the word-by-word inner stack. The tests expect 0 while asking, 1 while confirming a
// remembered word and 2 while the word is read aloud.
int round(const QObject *f)
{
    return child<QStackedWidget>(f, "sPageControl2")->currentIndex();
}
// The spelling page's answer field; Return in it submits the answer.
QLineEdit *answerBox(const QObject *f)
{
    return child<QLineEdit>(f, "sEdit1");
}

// The program with the word module registered; the frame is opened the way the side bar
// opens it.
struct Session : ShellFixture
{
    // A test that wants to record clips passes a FakeAudio here. The default empty pointer is
    // handed on to ShellFixture unchanged.
    explicit Session(std::unique_ptr<AudioService> audio = {})
        : ShellFixture(registerModule, std::move(audio))
    {}

    // Opens (or reopens, releasing the current one) the frame and waits for its first load.
    FirstMemoFrame *open()
    {
        // qobject_cast yields null when the opened frame is not a FirstMemoFrame. The load wait is
        // then skipped, and each caller's QVERIFY(f) fails.
        auto *frame = qobject_cast<FirstMemoFrame *>(ShellFixture::open(1, QStringLiteral("BarButton1")));
        if (frame)
            waitLoaded(frame);
        return frame;
    }
    static bool waitLoaded(FirstMemoFrame *frame)
    {
        // Polls for up to 3000 ms, processing events, until Timer1 is idle. It returns false on a
        // timeout, and also when the timer stopped but the working table is still closed.
        return QTest::qWaitFor([frame] { return !timer(frame, "Timer1")->isActive(); }, 3000)
               && frame->workingTable()->isOpen();
    }
    void close() { closeFrame(); }
    // The real end of sound must not step the cycle: the test plays that part.
    void detachClipEnd() { QObject::disconnect(audio.get(), &AudioService::finished, main, nullptr); }
    SoundPlay &player() { return audio->player(); }
    void set(const QString &key, const QVariant &value) { settings().WriteString(CJ, key, value.toString()); }
    QString get(const QString &key) const { return settings().ReadString(CJ, key, QStringLiteral("<none>")); }
};

// The texts of every word of the built-in course, as the pages show them.
QList<WordTexts> courseWords()
{
    // Reads every .tsv file under the source tree's course/words directory, in name order. Each
    // file's first line names the columns, and the rest are word rows.
    QList<WordTexts> words;
    const QDir dir(QStringLiteral(HOSHI_SOURCE_DIR "/course/words"));
    for (const QString &name : dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        // An unreadable file ends the whole run, so a partly read course can never pass for a
        // complete one.
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(name));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // Columns are found by header name, not by position, so files may order their columns
        // differently.
        const QStringList header = lines.first().trimmed().split(QLatin1Char('\t'));
        for (const QString &line : lines.mid(1)) {
            // Blank lines and lines starting with '#' are skipped. The '#' check runs on the
            // untrimmed line, so it must be the first character.
            if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList cells = line.split(QLatin1Char('\t'));
            const auto cell = [&](const char *column) {
                const int i = header.indexOf(QLatin1String(column));
                // A column absent from the header, a row shorter than the header, or a blank cell
                // all give a null QVariant instead of an empty string.
                const QString text = i >= 0 && i < cells.size() ? cells[i].trimmed() : QString();
                return text.isEmpty() ? QVariant() : QVariant(text);
            };
            words.append({wordText(cell("hanzi"), cell("kana")), romaText(cell("roma")),
                          meaningText(cell("pos"), cell("meaning"))});
        }
    }
    return words;
}

// Whether a label shows its whole text: the text laid out in the label's font and width
// needs no more room than the label has, and the label lies inside its parent.
bool showsWhole(const QLabel *l)
{
    // The room is the contents rectangle, which leaves out the frame and margins. The needed size
    // is laid out with the label's own alignment, and with word wrap when the label wraps.
    const QRect room = l->contentsRect();
    const int flags = int(l->alignment()) | (l->wordWrap() ? int(Qt::TextWordWrap) : 0);
    const QRect need = QFontMetrics(l->font()).boundingRect(room, flags, l->text());
    // isVisible is false unless the window is shown, so callers must show the main window first.
    // The last condition fails a label that sticks out of its parent, even when the text fits the
    // label.
    return l->isVisible() && need.width() <= room.width() && need.height() <= room.height()
           && l->parentWidget()->rect().contains(l->geometry());
}

QRect globalRect(const QWidget *w)
{
    // Maps the widget's top-left corner to screen coordinates, so its rectangle can be compared
    // with the hint's frame geometry and the main window's geometry.
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

int rows(FirstMemoFrame *f)
{
    return f->workingTable()->rowCount();
}

QString currentKana(FirstMemoFrame *f)
{
    // Kana of the current record, read from the JiaMing column.
    return f->workingTable()->text(QStringLiteral("JiaMing"));
}

} // namespace

// Each private slot is one test. QtTest runs a slot's _data function first and then runs the test
// once per row.
class TestFirstMemoFrame : public QObject
{
    Q_OBJECT

private slots:
    void openingShowsStoredOptionsAndKeepsThem();
    void completedLessonOpensBrowseWithMessage();
    void lessonChoiceReloadsInBrowse();
    void accentMarkFollowsTheKana();
    void clipsPlayWithStoredTempoAndMute();
    void autoPlayReadsEachWordAndWraps();
    void autoPlayFollowsEndOfSound();
    void pauseInThePauseLeavesTheStepIdle();
    void strayClipEndMovesTheListOn();
    void followReadNeighbours_data();
    void followReadNeighbours();
    void followReadMarkStaysWithTheWord();
    void followReadRecordsAndPlaysBack();
    void countdownReachesReadingPrompt();
    void wordLeavesOnlyByRememberedThenRight();
    void spellingChecksTheTypedAnswer_data();
    void spellingChecksTheTypedAnswer();
    void closeAndReopenOffersToContinue_data();
    void closeAndReopenOffersToContinue();
    void emptySelectionWritesTheNextMode();
    void refusedDeviceIsReported();
    void spellingEndMessage_data();
    void spellingEndMessage();
    void reloadEndsAPendingResult();
    void everyCourseWordShowsWhole();
    void hintLevelThroughAccessibility_data();
    void hintLevelThroughAccessibility();
    void spectrumTakesTheNewSkin();
    void firstUseHintWaitsAndCoversNothing();
};

// Checks that stored options appear when the frame opens and that showing them writes nothing
// back.
void TestFirstMemoFrame::openingShowsStoredOptionsAndKeepsThem()
{
    Session s;
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第5课"));
    s.set(QStringLiteral("SpeakTimes"), 3);
    s.set(QStringLiteral("JGTime"), 2);
    s.set(QStringLiteral("Mute"), 1);
    s.set(QStringLiteral("Learn_2"), 1);
    // The tempo is stored in the System section, not in CJ like the other options.
    settings().WriteInteger(QStringLiteral("System"), QStringLiteral("Tempo"), 10);
    FirstMemoFrame *f = s.open();
    QVERIFY(f);

    QCOMPARE(child<QSpinBox>(f, "sSpinEdit1")->value(), 3);
    QCOMPARE(child<QSpinBox>(f, "sSpinEdit2")->value(), 2);
    QVERIFY(child<QCheckBox>(f, "sCheckBox2")->isChecked());
    QCOMPARE(child<QSlider>(f, "sTrackBar1")->value(), 10);
    QCOMPARE(label(f, "SelLessonLabel")->text(), QStringLiteral("Hoshi第5课"));
    // The part chooser has 2 entries for lesson 5 here, and 3 for lesson 6 in
    // lessonChoiceReloadsInBrowse.
    QCOMPARE(child<QComboBox>(f, "sComboBox1")->count(), 2);
    QCOMPARE(page(f), 0);
    // In browse the frame owns the auto-play slot as soon as it opens.
    QVERIFY(s.autoPlay().owns(f));
    QCOMPARE(modeImage(f, "sSpeedButton1"), 1);
    QCOMPARE(modeImage(f, "sSpeedButton2"), 2);
    QCOMPARE(modeImage(f, "sSpeedButton3"), 0);
    // Showing the stored values did not write them back.
    QCOMPARE(s.get(QStringLiteral("SpeakTimes")), QStringLiteral("3"));
    QCOMPARE(s.get(QStringLiteral("Mute")), QStringLiteral("1"));
    // The counter reads position/rows: the first of the lesson's 5 words.
    QCOMPARE(label(f, "LL_JSPanel")->text(), QStringLiteral("1/5"));
    QCOMPARE(label(f, "LL_DispLabel")->text(), QStringLiteral("一 (いち②)"));
    QCOMPARE(label(f, "LL_ChineseLabel")->text(), QStringLiteral("[数] 一"));

    // A change by the learner is written at once.
    child<QSpinBox>(f, "sSpinEdit1")->setValue(4);
    // The spin box writes on every value change, so the new value is stored at once, with no
    // confirm step.
    QCOMPARE(s.get(QStringLiteral("SpeakTimes")), QStringLiteral("4"));

    // Follow-read shows 1 and no mute without storing it; browse shows the stored values again.
    button(f, "sSpeedButton2")->click();
    // These are follow-read's display values; the stored SpeakTimes, JGTime and Mute checked next
    // stay as they were.
    QCOMPARE(child<QSpinBox>(f, "sSpinEdit1")->value(), 1);
    QVERIFY(!child<QSpinBox>(f, "sSpinEdit1")->isEnabled());
    QVERIFY(!child<QCheckBox>(f, "sCheckBox2")->isChecked());
    QCOMPARE(s.get(QStringLiteral("SpeakTimes")), QStringLiteral("4"));
    QCOMPARE(s.get(QStringLiteral("JGTime")), QStringLiteral("2"));
    QCOMPARE(s.get(QStringLiteral("Mute")), QStringLiteral("1"));
    // Going back to browse restores all three displayed values from the settings, including the 4
    // written above.
    button(f, "sSpeedButton1")->click();
    QCOMPARE(child<QSpinBox>(f, "sSpinEdit1")->value(), 4);
    QCOMPARE(child<QSpinBox>(f, "sSpinEdit2")->value(), 2);
    QVERIFY(child<QCheckBox>(f, "sCheckBox2")->isChecked());
    QVERIFY(child<QSpinBox>(f, "sSpinEdit1")->isEnabled());
}

// With these stored progress values, the frame treats the lesson as already finished when it
// opens.
void TestFirstMemoFrame::completedLessonOpensBrowseWithMessage()
{
    Session s;
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第5课"));
    s.set(QStringLiteral("FinishProgress"), 2);
    s.set(QStringLiteral("UnfinishedWZ"), 3);
    FirstMemoFrame *f = s.open();
    QVERIFY(f);
    QCOMPARE(page(f), 0);
    // Exactly one message is expected; a second warning on open would fail here.
    QCOMPARE(s.asked.size(), 1);
    QCOMPARE(s.asked[0].text, QStringLiteral("Hoshi第5课 在智能记忆中已学习完！可选择新内容进行学习。"));
    QCOMPARE(s.asked[0].icon, QMessageBox::Warning);
    QVERIFY(s.asked[0].caption.endsWith(QStringLiteral("提示")));
    for (const char *mode : {"sSpeedButton1", "sSpeedButton2", "sSpeedButton3", "sSpeedButton4"})
        QCOMPARE(modeImage(f, mode), 2);
}

void TestFirstMemoFrame::lessonChoiceReloadsInBrowse()
{
    Session s;
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第5课"));
    FirstMemoFrame *f = s.open();
    QVERIFY(f);
    button(f, "sSpeedButton4")->click();
    QVERIFY(Session::waitLoaded(f));
    QCOMPARE(label(f, "PX_RecCount_Label")->text(), QStringLiteral("总共:5"));

    QAction *lesson6 = nullptr;
    // Finds the lesson 6 entry in the main window's lesson menu by its text, as a learner would
    // pick it.
    for (QAction *a : s.main->lessonMenu()->actions())
        if (a->text() == QStringLiteral("Hoshi第6课"))
            lesson6 = a;
    QVERIFY(lesson6);
    lesson6->trigger();
    // Triggering the menu entry reloads through Timer1, so the test waits for the reload before it
    // reads any label.
    QVERIFY(Session::waitLoaded(f));
    QCOMPARE(f->currentLesson, QStringLiteral("Hoshi第6课"));
    QCOMPARE(label(f, "SelLessonLabel")->text(), QStringLiteral("Hoshi第6课"));
    // A screen reader hears the lesson chosen.
    QVERIFY(label(f, "SelLessonLabel")->accessibleName().contains(QStringLiteral("Hoshi第6课")));
    QCOMPARE(s.get(QStringLiteral("Lesson")), QStringLiteral("Hoshi第6课"));
    QCOMPARE(child<QComboBox>(f, "sComboBox1")->count(), 3);
    QCOMPARE(page(f), 0);
    // Lesson 6 has 2 words, so the counter restarts at 1/2.
    QCOMPARE(label(f, "LL_JSPanel")->text(), QStringLiteral("1/2"));
    QCOMPARE(label(f, "LL_DispLabel")->text(), QStringLiteral("行く (いく⓪)"));

    // Another part reloads.
    child<QComboBox>(f, "sComboBox1")->setCurrentIndex(2);
    QVERIFY(timer(f, "Timer1")->isActive());
    QVERIFY(Session::waitLoaded(f));
    QCOMPARE(label(f, "LL_JSPanel")->text(), QStringLiteral("1/4"));
}

// The frame plays through the audio service it is handed, with the stored tempo and mute.
void TestFirstMemoFrame::accentMarkFollowsTheKana()
{
    // The test course gives 辞書 accent type 1 and 本 none.
    Session s;
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第2课"));
    FirstMemoFrame *f = s.open();
    QVERIFY(f);
    QCOMPARE(label(f, "LL_DispLabel")->text(), QStringLiteral("本 (ほん)"));
    // sBitBtn5 moves to the next word. The label updates after the move, so the check polls.
    button(f, "sBitBtn5")->click();
    QTRY_COMPARE(label(f, "LL_DispLabel")->text(), QStringLiteral("辞書 (じしょ①)"));
}

void TestFirstMemoFrame::clipsPlayWithStoredTempoAndMute()
{
    auto recording = std::make_unique<FakeAudio>();
    // Keeps a raw pointer before ownership moves into the Session. It stays valid only while s
    // lives.
    FakeAudio *audio = recording.get();
    Session s(std::move(recording));
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第6课"));
    s.set(QStringLiteral("Mute"), 1);
    settings().WriteInteger(QStringLiteral("System"), QStringLiteral("Tempo"), -20);
    FirstMemoFrame *f = s.open();
    QVERIFY(f);
    // Drops any clip recorded during opening, so exactly one clip from the click is counted.
    audio->clips.clear();
    button(f, "sBitBtn1")->click();
    QCOMPARE(audio->clips.size(), 1);
    // The clip played is the SoundCode of the current record, with the stored tempo of -20 passed
    // on as a double.
    QCOMPARE(audio->clips[0].code, f->workingTable()->text(QStringLiteral("SoundCode")));
    QCOMPARE(audio->clips[0].tempo, -20.0);
    QVERIFY(audio->clips[0].mute);
}

// The cycle driven step by step: each end of sound starts the pause, read from the settings.
void TestFirstMemoFrame::autoPlayReadsEachWordAndWraps()
{
    // With SpeakTimes 2 each word is read twice before the cycle moves on. The pause after each
    // end of sound is JGTime times 1000 ms, read again at every step.
    Session s;
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第6课"));
    s.set(QStringLiteral("SpeakTimes"), 2);
    s.set(QStringLiteral("JGTime"), 1);
    // The real end of sound must not step the cycle here: this test plays its part.
    s.detachClipEnd();
    FirstMemoFrame *f = s.open();
    QVERIFY(f);
    QCOMPARE(rows(f), 2);
    // Counts clip starts on the player, to prove that each step reads exactly one clip.
    QSignalSpy started(&s.player(), &SoundPlay::playbackStarted);

    button(f, "sBitBtn1")->click();
    QVERIFY(s.autoPlay().isPlaying());
    QVERIFY(button(f, "sBitBtn1")->isHidden());
    QVERIFY(!button(f, "sBitBtn2")->isHidden());
    QVERIFY(button(f, "sBitBtn3")->isEnabled());
    // While playing, only stop stays usable: sBitBtn4, sBitBtn5 and the option panel are disabled.
    QVERIFY(!button(f, "sBitBtn4")->isEnabled());
    QVERIFY(!button(f, "sBitBtn5")->isEnabled());
    QVERIFY(!child<QWidget>(f, "sPanel1")->isEnabled());
    QTRY_COMPARE(started.count(), 1);

    // Row of the word read after each step.
    const QList<int> expectedRows{1, 2, 2, 1};
    for (int step = 0; step < expectedRows.size(); ++step) {
        if (step == 2)
            s.set(QStringLiteral("JGTime"), 2); // read again at the next step
        f->autoPlayClipDone();
        QVERIFY(timer(f, "Timer_AutoSpeak")->isActive());
        // The first two steps use JGTime 1, so 1000 ms. From step 2 on the stored 2 is read,
        // giving 2000 ms, which proves the pause is read at each step rather than cached.
        QCOMPARE(timer(f, "Timer_AutoSpeak")->interval(), step >= 2 ? 2000 : 1000);
        // Waits up to 4000 ms for the pause to run out, which leaves room for the 2000 ms pause.
        QTRY_VERIFY_WITH_TIMEOUT(!timer(f, "Timer_AutoSpeak")->isActive(), 4000);
        QCOMPARE(f->workingTable()->recNo(), expectedRows[step]);
        QTRY_COMPARE(started.count(), step + 2);
    }
    QCOMPARE(label(f, "LL_JSPanel")->text(), QStringLiteral("1/2"));
    QVERIFY(!button(f, "sBitBtn4")->isEnabled()); // still playing

    // A pause that ends after another view (the word strip) took the study mode reads nothing.
    const int playedBefore = started.count();
    const int rowBefore = f->workingTable()->recNo();
    // Starts a pause and then hands the auto-play slot to another host before the pause ends.
    f->autoPlayClipDone();
    AutoPlayHost strip;
    s.autoPlay().take(&strip);
    QTRY_VERIFY_WITH_TIMEOUT(!timer(f, "Timer_AutoSpeak")->isActive(), 4000);
    // The extra 100 ms gives a late reading time to start before the test checks that none did.
    QTest::qWait(100);
    QCOMPARE(started.count(), playedBefore);
    QCOMPARE(f->workingTable()->recNo(), rowBefore);
    // Gives the slot back, so that the next mode change acts on a cycle the frame owns.
    s.autoPlay().take(f);

    // A mode change ends the cycle and stops the clip.
    button(f, "sSpeedButton3")->click();
    QVERIFY(!s.autoPlay().isPlaying());
    // Player 2 is the index that word clips use, the same index autoPlayFollowsEndOfSound filters
    // on.
    QCOMPARE(s.player().GetPlayerStatus(2), 0);
    QVERIFY(child<QWidget>(f, "sPanel1")->isEnabled());
    QCOMPARE(f->mode(), StudyMode::WordByWord);
    // Word-by-word does not take the auto-play slot, so it is left with no owner.
    QVERIFY(!s.autoPlay().owner());
    // An end of sound after the cycle has ended must not start a new pause.
    f->autoPlayClipDone();
    QVERIFY(!timer(f, "Timer_AutoSpeak")->isActive());
}

// The same cycle on the player's own end-of-sound events, in real time.
void TestFirstMemoFrame::autoPlayFollowsEndOfSound()
{
    Session s;
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第6课"));
    s.set(QStringLiteral("SpeakTimes"), 1);
    s.set(QStringLiteral("JGTime"), 1);
    FirstMemoFrame *f = s.open();
    QVERIFY(f);
    QList<int> rowsPlayed;
    // Records the current row at each start on player 2, where word clips play, ignoring any other
    // player.
    QObject::connect(&s.player(), &SoundPlay::playbackStarted, f, [f, &rowsPlayed](int player) {
        if (player == 2)
            rowsPlayed << f->workingTable()->recNo();
    });
    button(f, "sBitBtn1")->click();
    // Real clips play between 1000 ms pauses, so the timeout allows for three clip lengths plus
    // two pauses. With SpeakTimes 1 the row order is 1, 2, then a wrap to 1.
    QTRY_VERIFY_WITH_TIMEOUT(rowsPlayed.size() >= 3, 20000);
    QCOMPARE(rowsPlayed.mid(0, 3), (QList<int>{1, 2, 1}));
    button(f, "sBitBtn3")->click();
    QVERIFY(!s.autoPlay().isPlaying());
    // Stop returns the play button to its first caption and disables stop itself.
    QCOMPARE(button(f, "sBitBtn1")->text(), QStringLiteral("播放"));
    QVERIFY(!button(f, "sBitBtn3")->isEnabled());
    QVERIFY(child<QWidget>(f, "sPanel1")->isEnabled());
}

// A clip end that comes when no reading was due (two ends in one pause) never keeps a word
// read without end: the list moves on after the pause.
void TestFirstMemoFrame::strayClipEndMovesTheListOn()
{
    Session s;
    // With SpeakTimes 1, the first end of sound alone would finish the word. The second end
    // arrives inside that same pause, and the row must still advance by exactly one.
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第5课"));
    s.set(QStringLiteral("SpeakTimes"), 1);
    s.detachClipEnd();
    FirstMemoFrame *f = s.open();
    QVERIFY(f);
    button(f, "sBitBtn1")->click();
    const int row = f->workingTable()->recNo();
    f->autoPlayClipDone();
    f->autoPlayClipDone();
    QTRY_COMPARE(f->workingTable()->recNo(), row + 1);
    // Stops the cycle so that the Session is torn down with no pause pending.
    button(f, "sBitBtn3")->click();
}

void TestFirstMemoFrame::pauseInThePauseLeavesTheStepIdle()
{
    Session s;
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第5课"));
    s.set(QStringLiteral("SpeakTimes"), 2);
    s.detachClipEnd();
    FirstMemoFrame *f = s.open();
    QVERIFY(f);
    // Moves to row 2 first, so that rereading "the same word" cannot be confused with a restart at
    // row 1.
    button(f, "sBitBtn5")->click();
    QCOMPARE(f->workingTable()->recNo(), 2);
    QSignalSpy started(&s.player(), &SoundPlay::playbackStarted);

    button(f, "sBitBtn1")->click();
    f->autoPlayClipDone();
    // After the first of two readings, one reading is left for row 2.
    QCOMPARE(f->findChild<BrowsePage *>()->readingsLeft(), 1);
    QVERIFY(timer(f, "Timer_AutoSpeak")->isActive());
    // Pausing during the wait kills the pending pause timer, so no further reading starts.
    button(f, "sBitBtn2")->click(); // pause while waiting
    QVERIFY(!s.autoPlay().isPlaying());
    QVERIFY(!timer(f, "Timer_AutoSpeak")->isActive());
    // The play button comes back under the resume caption, in place of the pause button.
    QCOMPARE(button(f, "sBitBtn1")->text(), QStringLiteral("继续"));
    QVERIFY(!button(f, "sBitBtn1")->isHidden());
    QVERIFY(button(f, "sBitBtn2")->isHidden());
    QVERIFY(button(f, "sBitBtn3")->isEnabled());
    QVERIFY(child<QWidget>(f, "sPanel1")->isEnabled());
    QCOMPARE(s.player().GetPlayerStatus(2), 0);

    // "继续" reads the same word again from its first reading.
    const int before = started.count();
    button(f, "sBitBtn1")->click();
    QVERIFY(s.autoPlay().isPlaying());
    // Resuming resets the count to the full SpeakTimes and starts one new clip on the same row.
    QCOMPARE(f->findChild<BrowsePage *>()->readingsLeft(), 2);
    QCOMPARE(f->workingTable()->recNo(), 2);
    QTRY_COMPARE(started.count(), before + 1);
}

void TestFirstMemoFrame::followReadNeighbours_data()
{
    QTest::addColumn<QString>("lesson");
    QTest::addColumn<int>("moves");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("next");
    QTest::addColumn<bool>("previousEnabled");
    QTest::addColumn<bool>("nextEnabled");
    // moves is the number of presses on the next-word button. The lesson has 5 words, so 4 moves
    // reach the last word, whose next label is empty.
    QTest::newRow("first") << "Hoshi第5课" << 0 << ""
                           << "二 (に①)" << false << true;
    QTest::newRow("middle") << "Hoshi第5课" << 2 << "二 (に①)"
                            << "時 (じ①)" << true << true;
    QTest::newRow("last") << "Hoshi第5课" << 4 << "時 (じ①)"
                          << "" << true << false;
    // A word with no kanji shows its kana and accent mark alone, with no bracketed reading.
    QTest::newRow("kana-only neighbour") << "Hoshi第1课" << 2 << "あなた②"
                                         << "先生 (せんせい③)" << true << true;
}

void TestFirstMemoFrame::followReadNeighbours()
{
    QFETCH(QString, lesson);
    QFETCH(int, moves);
    Session s;
    s.set(QStringLiteral("Lesson"), lesson);
    FirstMemoFrame *f = s.open();
    QVERIFY(f);
    button(f, "sSpeedButton2")->click();
    QVERIFY(Session::waitLoaded(f));
    QCOMPARE(f->mode(), StudyMode::FollowRead);
    // Follow-read does not take the auto-play slot.
    QVERIFY(!s.autoPlay().owner());
    for (int i = 0; i < moves; ++i)
        button(f, "sSpeedButton16")->click();
    QTEST(label(f, "GD_YiXueLabel")->text(), "previous");
    QTEST(label(f, "GD_WeiXueLabel")->text(), "next");
    QTEST(button(f, "sSpeedButton15")->isEnabled(), "previousEnabled");
    QTEST(button(f, "sSpeedButton16")->isEnabled(), "nextEnabled");
    // The position counter follows the moves: 2 moves in 5 rows shows 3/5.
    QCOMPARE(label(f, "GD_JSLabel")->text(), QStringLiteral("%1/%2").arg(moves + 1).arg(rows(f)));

    // A selection of one word has no neighbours.
    const Neighbours none = neighboursOf({QStringLiteral("一 (いち②)")}, 1, 1);
    QCOMPARE(none.previous, QString());
    QCOMPARE(none.next, QString());
}

void TestFirstMemoFrame::followReadMarkStaysWithTheWord()
{
    Session s;
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第5课"));
    FirstMemoFrame *f = s.open();
    QVERIFY(f);
    button(f, "sSpeedButton2")->click();
    QVERIFY(Session::waitLoaded(f));
    QCOMPARE(label(f, "GD_DispLabel")->text(), QStringLiteral("一 (いち②)"));
    QCOMPARE(label(f, "GD_RomanLabel")->text(), QStringLiteral("ichi"));
    QVERIFY(label(f, "Image1")->isHidden());
    button(f, "sSpeedButton16")->click();
    // sSpeedButton17 marks the current word, here row 2, which shows Image1.
    button(f, "sSpeedButton17")->click();
    QVERIFY(!label(f, "Image1")->isHidden());
    button(f, "sSpeedButton16")->click();
    QVERIFY(label(f, "Image1")->isHidden());
    // Moving back to row 2 shows the mark again, because the mark is kept in the row's GD_Flag
    // column rather than on the page.
    button(f, "sSpeedButton15")->click();
    QVERIFY(!label(f, "Image1")->isHidden());
    QCOMPARE(f->workingTable()->text(QStringLiteral("GD_Flag")), QStringLiteral("1"));
}

void TestFirstMemoFrame::followReadRecordsAndPlaysBack()
{
    Session s;
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第5课"));
    FirstMemoFrame *f = s.open();
    QVERIFY(f);
    button(f, "sSpeedButton2")->click();
    QVERIFY(Session::waitLoaded(f));
    SoundRecorder &rec = s.audio->recorder();
    // The device list mirrors the recorder's input devices, and the channel list mirrors device
    // 0's channels.
    QCOMPARE(child<QComboBox>(f, "ComboInputDevices")->count(), rec.GetInputDevicesCount());
    if (rec.GetInputDevicesCount() > 0) {
        QCOMPARE(child<QComboBox>(f, "ComboInputChannels")->count(), rec.GetInputDeviceChannelsCount(0));
        // The slider is inverted: a channel volume of 30 would show as 70.
        QCOMPARE(child<QSlider>(f, "SliderVolume1")->value(),
                 100
                     - rec.GetInputDeviceChannelVolume(
                         0, child<QComboBox>(f, "ComboInputChannels")->currentIndex()));
    }

    QSignalSpy duration(&rec, &SoundRecorder::recordingDuration);
    button(f, "sSpeedButton13")->click();
    // On a machine with no input device, recording cannot start. The test then checks the refusal,
    // and fails only when the test sound server is present.
    if (rec.status() != SoundRecorder::Recording) {
        // No input device to record from: the button does not claim a recording, and says why.
        QCOMPARE(button(f, "sSpeedButton13")->text(), QStringLiteral("录 音"));
        QVERIFY(!s.asked.isEmpty());
        QCOMPARE(s.asked.last().text, QStringLiteral("The selected device is not accessible"));
        // With the test sound server there is a source: a recording that does not start is a fault.
        QVERIFY2(!testing::haveSoundServer(), "recording did not start at the test sound server's source");
        REQUIRE_SOUND_SERVER();
    }
    QCOMPARE(button(f, "sSpeedButton13")->text(), QStringLiteral("停 止"));
    // Waits until the recorder reports a duration above 200, so that something was really
    // recorded.
    QTRY_VERIFY(!duration.isEmpty() && duration.last().at(0).toInt() > 200);
    // Listening ends the recording first.
    button(f, "sSpeedButton14")->click();
    QCOMPARE(button(f, "sSpeedButton13")->text(), QStringLiteral("录 音"));
    QVERIFY(rec.status() != SoundRecorder::Recording);
    // Recording again, then stopping by the same button.
    button(f, "sSpeedButton13")->click();
    QCOMPARE(button(f, "sSpeedButton13")->text(), QStringLiteral("停 止"));
    button(f, "sSpeedButton13")->click();
    QCOMPARE(button(f, "sSpeedButton13")->text(), QStringLiteral("录 音"));
    QCOMPARE(rec.status(), int(SoundRecorder::Idle));
}

void TestFirstMemoFrame::countdownReachesReadingPrompt()
{
    Session s;
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第5课"));
    // The fake tick source is installed before open, so the countdown's start time is read from it
    // as 100000.
    fakeNow = 100000;
    hoshi::clock::setTickSource([] { return fakeNow; });
    FirstMemoFrame *f = s.open();
    QVERIFY(f);
    button(f, "sSpeedButton3")->click();
    // The full 15 seconds show as soon as the mode changes, before the load has finished.
    QCOMPARE(label(f, "sLabel7")->text(), AskPrompt + QStringLiteral("15"));
    QVERIFY(Session::waitLoaded(f));
    QVERIFY(timer(f, "ZC_JSTimer")->isActive());
    QCOMPARE(label(f, "ZC_RecCount_Label")->text(), QStringLiteral("总共:5"));
    QCOMPARE(label(f, "ZC_JSLabel")->text(), QStringLiteral("完成:0"));
    // Level 1 shows the word only.
    QVERIFY(!label(f, "ZC_DispLabel")->isHidden());
    QVERIFY(label(f, "ZC_ChineseLabel")->isHidden());

    const qint64 start = 100000; // the countdown started at the fixed tick
    // Trace: at second 3 the tick is 103999, or 3999 ms elapsed, and the label shows 12. At 15999
    // ms the label still shows 0 and the page stays on the question.
    for (int second = 0; second <= 15; ++second) {
        fakeNow = start + second * 1000 + 999;
        QTRY_COMPARE(label(f, "sLabel7")->text(), AskPrompt + QString::number(15 - second));
        QCOMPARE(round(f), 0);
    }
    // Exactly 16000 ms elapsed ends the countdown: reading prompt, timer stopped, and the reading
    // round with meaning and romaji shown.
    fakeNow = start + 16000;
    QTRY_COMPARE(label(f, "sLabel7")->text(), ReadPrompt);
    QVERIFY(!timer(f, "ZC_JSTimer")->isActive());
    QCOMPARE(round(f), 2);
    QVERIFY(!label(f, "ZC_ChineseLabel")->isHidden());
    QVERIFY(!label(f, "ZC_RomanLabel")->isHidden());
    QCOMPARE(label(f, "ZC_ChineseLabel")->text(), QStringLiteral("[数] 一"));
}

void TestFirstMemoFrame::wordLeavesOnlyByRememberedThenRight()
{
    Session s;
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第5课"));
    // Hint level 2 is stored before opening, so the drill starts with its radio button checked and
    // the word hidden.
    s.set(QStringLiteral("ZC_Learn_Mode"), 2);
    FirstMemoFrame *f = s.open();
    QVERIFY(f);
    button(f, "sSpeedButton3")->click();
    QVERIFY(Session::waitLoaded(f));
    QVERIFY(button(f, "ZC_sRadioButton2")->isChecked());
    QVERIFY(label(f, "ZC_DispLabel")->isHidden()); // level 2 hides the word

    // Not remembered: read it, then it goes to the end.
    QCOMPARE(currentKana(f), QStringLiteral("いち"));
    // sSpeedButton7 answers "not remembered", which goes straight to the reading round and reveals
    // the word.
    button(f, "sSpeedButton7")->click();
    QCOMPARE(round(f), 2);
    QCOMPARE(label(f, "sLabel7")->text(), ReadPrompt);
    QVERIFY(!label(f, "ZC_DispLabel")->isHidden());
    // After reading, the word moves to the end: still 5 rows, いち now at index 4, and に current.
    // The round restarts with the word hidden and the countdown running.
    button(f, "sSpeedButton10")->click();
    QCOMPARE(rows(f), 5);
    QCOMPARE(currentKana(f), QStringLiteral("に"));
    QCOMPARE(f->workingTable()->valueAt(4, QStringLiteral("JiaMing")).toString(), QStringLiteral("いち"));
    QCOMPARE(round(f), 0);
    QVERIFY(label(f, "ZC_DispLabel")->isHidden());
    QVERIFY(timer(f, "ZC_JSTimer")->isActive());

    // Remembered but wrong: also back to the end.
    button(f, "sSpeedButton6")->click();
    QCOMPARE(round(f), 1);
    QCOMPARE(label(f, "sLabel7")->text(), QStringLiteral(" 您确认正确记住了吗？"));
    QVERIFY(!timer(f, "ZC_JSTimer")->isActive());
    // sSpeedButton9 marks the recall wrong, which also leads to reading and then to the end of the
    // list. That makes さん current, since に went last.
    button(f, "sSpeedButton9")->click();
    QCOMPARE(round(f), 2);
    button(f, "sSpeedButton10")->click();
    QCOMPARE(rows(f), 5);
    QCOMPARE(label(f, "ZC_JSLabel")->text(), QStringLiteral("完成:0"));

    // Remembered and right: the word leaves.
    QCOMPARE(currentKana(f), QStringLiteral("さん"));
    // Remembered and then confirmed right with sSpeedButton8 removes the row: 4 rows and one word
    // done.
    button(f, "sSpeedButton6")->click();
    button(f, "sSpeedButton8")->click();
    QCOMPARE(rows(f), 4);
    QCOMPARE(label(f, "ZC_JSLabel")->text(), QStringLiteral("完成:1"));
    QCOMPARE(round(f), 0);
    QCOMPARE(label(f, "sLabel7")->text(), AskPrompt + QStringLiteral("15"));
    QVERIFY(timer(f, "ZC_JSTimer")->isActive());

    // The last word ends the drill; OK goes on to spelling.
    s.answer = QMessageBox::Ok;
    while (rows(f) > 1) {
        button(f, "sSpeedButton6")->click();
        button(f, "sSpeedButton8")->click();
    }
    // No message appears while words remain; only the removal of the last word asks.
    QVERIFY(s.asked.isEmpty());
    button(f, "sSpeedButton6")->click();
    button(f, "sSpeedButton8")->click();
    QCOMPARE(s.asked.size(), 1);
    QCOMPARE(s.asked[0].text, QStringLiteral("Hoshi第5课\r\n在逐词记忆中已经学习完，点击“确定”进入拼写记忆功"
                                             "能学习，点击“取消”则重新开始逐词记忆学习。"));
    QCOMPARE(s.asked[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    // Choosing OK switches to spelling on page 3, which leaves the auto-play slot without an owner
    // and loads the lesson's 5 words again.
    QCOMPARE(page(f), 3);
    QCOMPARE(f->mode(), StudyMode::Spelling);
    QVERIFY(!s.autoPlay().owner());
    QVERIFY(Session::waitLoaded(f));
    QCOMPARE(label(f, "PX_RecCount_Label")->text(), QStringLiteral("总共:5"));
}

void TestFirstMemoFrame::spellingChecksTheTypedAnswer_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("right");
    // Either the kana or the kanji form is accepted, and surrounding whitespace is trimmed. Romaji
    // and katakana are refused.
    QTest::newRow("kana of a kanji word") << "いち" << true;
    QTest::newRow("kanji") << "一" << true;
    QTest::newRow("blanks around") << "  いち\t" << true;
    QTest::newRow("romaji") << "ichi" << false;
    QTest::newRow("katakana") << "イチ" << false;
}

void TestFirstMemoFrame::spellingChecksTheTypedAnswer()
{
    QFETCH(QString, typed);
    QFETCH(bool, right);
    Session s;
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第5课"));
    // Hint level 3 is the listening level, which hides all texts until an answer is given.
    s.set(QStringLiteral("PX_Learn_Mode"), 3);
    FirstMemoFrame *f = s.open();
    QVERIFY(f);
    button(f, "sSpeedButton4")->click();
    QVERIFY(Session::waitLoaded(f));
    QVERIFY(button(f, "PX_sRadioButton3")->isChecked());
    QCOMPARE(currentKana(f), QStringLiteral("いち"));
    // Listening level: nothing shows until an answer is given.
    for (QLabel *l : {label(f, "PX_DispLabel"), label(f, "PX_RomanLabel"), label(f, "PX_ChineseLabel")})
        QVERIFY(l->isHidden());

    // A blank answer is ignored: no result pause starts and nothing is revealed.
    answerBox(f)->setText(QStringLiteral("   "));
    QTest::keyClick(answerBox(f), Qt::Key_Return);
    QVERIFY(!timer(f, "PX_Timer")->isActive());
    QVERIFY(label(f, "PX_DispLabel")->isHidden());

    answerBox(f)->setText(typed);
    QTest::keyClick(answerBox(f), Qt::Key_Return);
    QVERIFY(timer(f, "PX_Timer")->isActive());
    // A right answer shows for 1500 ms and a wrong one for 3500 ms before the next word.
    QCOMPARE(timer(f, "PX_Timer")->interval(), right ? 1500 : 3500);
    // The result picture must equal resultPicture for the same outcome at size 56, and its
    // accessible name gives the outcome as text.
    QCOMPARE(label(f, "Image2")->pixmap().toImage(), resultPicture(right, 56).toImage());
    QCOMPARE(label(f, "Image2")->accessibleName(), right ? QStringLiteral("正确") : QStringLiteral("错误"));
    for (QLabel *l : {label(f, "PX_DispLabel"), label(f, "PX_RomanLabel"), label(f, "PX_ChineseLabel")})
        QVERIFY(!l->isHidden());
    QCOMPARE(answerBox(f)->text(), typed); // the answer stays while the result shows

    QTRY_VERIFY_WITH_TIMEOUT(!timer(f, "PX_Timer")->isActive(), 5000);
    // After the pause, a right answer removes the word and a wrong one keeps all 5 rows. Either
    // way いち is no longer current.
    QCOMPARE(rows(f), right ? 4 : 5);
    QCOMPARE(currentKana(f), QStringLiteral("に"));
    QCOMPARE(label(f, "PX_JSLabel")->text(), right ? QStringLiteral("完成:1") : QStringLiteral("完成:0"));
    // The next word starts clean: empty answer, no picture, no accessible name, texts hidden
    // again.
    QVERIFY(answerBox(f)->text().isEmpty());
    QVERIFY(label(f, "Image2")->pixmap().isNull());
    QCOMPARE(label(f, "Image2")->accessibleName(), QString());
    QVERIFY(label(f, "PX_DispLabel")->isHidden());
}

void TestFirstMemoFrame::closeAndReopenOffersToContinue_data()
{
    // mode 3 is word-by-word and mode 4 is spelling. learnt words are finished before closing. An
    // empty question means no offer is expected on reopening.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("learnt");
    QTest::addColumn<QString>("question"); // empty: none asked
    QTest::newRow("word-by-word, 5 left") << 3 << 0 << "上次有 5 个单词未学完，是否要继续学完吗？";
    QTest::newRow("word-by-word, 3 left") << 3 << 2 << "";
    QTest::newRow("spelling, 1 left") << 4 << 4 << "上次有 1 个单词未学完，是否要继续学完吗？";
}

void TestFirstMemoFrame::closeAndReopenOffersToContinue()
{
    QFETCH(int, mode);
    QFETCH(int, learnt);
    QFETCH(QString, question);
    Session s;
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第5课"));
    FirstMemoFrame *f = s.open();
    QVERIFY(f);
    (mode == 3 ? button(f, "sSpeedButton3") : button(f, "sSpeedButton4"))->click();
    QVERIFY(Session::waitLoaded(f));
    for (int i = 0; i < learnt; ++i) {
        if (mode == 3) {
            button(f, "sSpeedButton6")->click();
            button(f, "sSpeedButton8")->click();
        } else {
            answerBox(f)->setText(currentKana(f));
            QTest::keyClick(answerBox(f), Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(!timer(f, "PX_Timer")->isActive(), 3000);
        }
    }
    // The lesson has 5 words, so left counts the rows that remain after learnt removals.
    const int left = 5 - learnt;
    QCOMPARE(rows(f), left);
    // Remembers the first remaining word, to find it again after reopening.
    const QString firstLeft = f->workingTable()->text(QStringLiteral("JapaneseFull"));
    const QString firstKana = currentKana(f);

    f = s.open(); // releases the frame with its save step and opens it again
    QVERIFY(f);
    // The frame reopens in the mode it was closed in.
    QCOMPARE(page(f), mode - 1);
    QLabel *done = mode == 3 ? label(f, "ZC_JSLabel") : label(f, "PX_JSLabel");
    QLabel *total = mode == 3 ? label(f, "ZC_RecCount_Label") : label(f, "PX_RecCount_Label");
    QLabel *word = mode == 3 ? label(f, "ZC_DispLabel") : label(f, "PX_DispLabel");
    if (question.isEmpty()) {
        QVERIFY(s.asked.isEmpty());
        // With no offer, the whole lesson is loaded again from its first word.
        QCOMPARE(total->text(), QStringLiteral("总共:5"));
        QCOMPARE(word->text(), QStringLiteral("一 (いち②)"));
    } else {
        QCOMPARE(s.asked.size(), 1);
        QCOMPARE(s.asked[0].text, question);
        QCOMPARE(s.asked[0].icon, QMessageBox::Question);
        QCOMPARE(done->text(), QStringLiteral("完成:0"));
        // The accepted offer loads only the words that were left, with the done count starting at
        // 0.
        QCOMPARE(total->text(), QStringLiteral("总共:%1").arg(left));
        QCOMPARE(rows(f), left);
        // In word-by-word the word label starts with the full form and the kana of the first word
        // left, wrapped in corner brackets.
        if (mode == 3)
            QVERIFY2(word->text().startsWith(QStringLiteral("%1 『%2").arg(firstLeft, firstKana))
                         && word->text().endsWith(QStringLiteral("』")),
                     qPrintable(word->text()));
    }
    // The offer is made once.
    QCOMPARE(s.get(QStringLiteral("FinishProgress")), QStringLiteral("0"));
    QCOMPARE(s.get(QStringLiteral("UnfinishedWZ")), QStringLiteral("1"));
    QCOMPARE(s.get(QStringLiteral("ResidualRecordCount")), QStringLiteral("0"));
}

void TestFirstMemoFrame::emptySelectionWritesTheNextMode()
{
    Session s;
    FirstMemoFrame *f = s.open();
    QVERIFY(f);
    // A lesson without words (the menu lists only lessons of the course; chosen directly here).
    f->selectLesson(QStringLiteral("Hoshi第3课"), {});
    QVERIFY(Session::waitLoaded(f));
    QCOMPARE(label(f, "LL_JSPanel")->text(), QStringLiteral("0/0"));
    button(f, "sSpeedButton3")->click();
    QVERIFY(Session::waitLoaded(f));
    QCOMPARE(label(f, "ZC_RecCount_Label")->text(), QStringLiteral("总共:0"));
    QCOMPARE(label(f, "ZC_DispLabel")->text(), QString());
    // A press with no current word must not break the frame.
    button(f, "sSpeedButton11")->click(); // nothing to play, nothing breaks
    s.close();
    // Closing an empty word-by-word selection stores 4 under UnfinishedWZ, the same number the
    // continue table uses for spelling.
    QCOMPARE(s.get(QStringLiteral("UnfinishedWZ")), QStringLiteral("4"));
    QCOMPARE(s.get(QStringLiteral("FinishProgress")), QStringLiteral("0"));
    QCOMPARE(s.get(QStringLiteral("ResidualRecordCount")), QStringLiteral("0"));
    f = s.open();
    QVERIFY(f);
    QCOMPARE(page(f), 0);
    // Only the note that the stored lesson is not in the course; no offer to go on.
    QCOMPARE(s.asked.size(), 1);
    QVERIFY(s.asked.first().text.contains(QStringLiteral("Hoshi第3课")));
}

void TestFirstMemoFrame::refusedDeviceIsReported()
{
    Session s;
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第5课"));
    FirstMemoFrame *f = s.open();
    QVERIFY(f);
    button(f, "sSpeedButton2")->click();
    QVERIFY(Session::waitLoaded(f));
    // With no input device the test cannot select one, so it needs the test sound server's
    // sources.
    if (child<QComboBox>(f, "ComboInputDevices")->count() == 0)
        REQUIRE_SOUND_SERVER(); // its sources are the input devices
    const int before = child<QComboBox>(f, "ComboInputDevices")->currentIndex();
    // A device that has gone away since the list was filled.
    child<QComboBox>(f, "ComboInputDevices")->addItem(QStringLiteral("Gone"));
    // Clears earlier messages, so that only the refusal is counted.
    s.asked.clear();
    child<QComboBox>(f, "ComboInputDevices")
        ->setCurrentIndex(child<QComboBox>(f, "ComboInputDevices")->count() - 1);
    QCOMPARE(s.asked.size(), 1);
    QCOMPARE(s.asked[0].text, QStringLiteral("The selected device is not accessible"));
    QCOMPARE(s.asked[0].icon, QMessageBox::Critical);
    // After the refusal the selection goes back to the device chosen before.
    QCOMPARE(child<QComboBox>(f, "ComboInputDevices")->currentIndex(), before);
}

void TestFirstMemoFrame::spellingEndMessage_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("OK: choose a new lesson") << int(QMessageBox::Ok);
    QTest::newRow("Cancel: a new round") << int(QMessageBox::Cancel);
}

void TestFirstMemoFrame::spellingEndMessage()
{
    QFETCH(int, answer);
    Session s;
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第5课"));
    // The answer is preset before opening, so the end dialog returns it without blocking.
    s.answer = QMessageBox::StandardButton(answer);
    FirstMemoFrame *f = s.open();
    QVERIFY(f);
    button(f, "sSpeedButton4")->click();
    QVERIFY(Session::waitLoaded(f));
    // Answers right until one word is left, waiting out each result pause.
    for (int left = rows(f); left > 1; --left) {
        answerBox(f)->setText(currentKana(f));
        QTest::keyClick(answerBox(f), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!timer(f, "PX_Timer")->isActive(), 3000);
    }
    s.asked.clear();
    answerBox(f)->setText(QStringLiteral("wrong"));
    QTest::keyClick(answerBox(f), Qt::Key_Return); // the last word ends the drill, right or wrong
    QCOMPARE(s.asked.size(), 1);
    QVERIFY(s.asked[0].text.startsWith(QStringLiteral("Hoshi第5课\r\n在拼写记忆中已经学习完")));
    QCOMPARE(s.asked[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QVERIFY(s.asked[0].topmost);
    // The done count reads 5 even though the last answer was wrong, and no result pause runs.
    QCOMPARE(label(f, "PX_JSLabel")->text(), QStringLiteral("完成:5"));
    QVERIFY(!timer(f, "PX_Timer")->isActive());
    if (answer == QMessageBox::Cancel) {
        // A new round of spelling over the whole selection.
        QTRY_COMPARE_WITH_TIMEOUT(rows(f), 5, 3000);
        QCOMPARE(page(f), 3);
    } else {
        // The last word stays; the hint points at the lesson choice.
        QCOMPARE(rows(f), 1);
        // OK keeps the last row, and the hint timer runs at 500 ms to point at the lesson choice.
        QCOMPARE(timer(f, "Timer_Hint")->interval(), 500);
    }
}

void TestFirstMemoFrame::reloadEndsAPendingResult()
{
    Session s;
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第5课"));
    FirstMemoFrame *f = s.open();
    QVERIFY(f);
    button(f, "sSpeedButton4")->click();
    QVERIFY(Session::waitLoaded(f));
    const int all = rows(f);
    answerBox(f)->setText(currentKana(f));
    QTest::keyClick(answerBox(f), Qt::Key_Return);
    // A right answer starts its 1500 ms result pause, at whose end the word would be removed.
    QVERIFY(timer(f, "PX_Timer")->isActive());
    child<QComboBox>(f, "sComboBox1")->setCurrentIndex(1); // another part: a reload 200 ms later
    QVERIFY(Session::waitLoaded(f));
    // Waits past the 1500 ms pause. The reload must have dropped the pending removal, so all rows
    // remain and none count as done.
    QTest::qWait(1600); // past the right answer's pause
    QCOMPARE(rows(f), all);
    QCOMPARE(label(f, "PX_JSLabel")->text(), QStringLiteral("完成:0"));
}

// Every word of the built-in course shows whole on every page at the main window's minimum size.
void TestFirstMemoFrame::everyCourseWordShowsWhole()
{
    const QList<WordTexts> words = courseWords();
    // The course has at least 800 words, so a smaller count means some files were not read.
    QVERIFY2(words.size() >= 800, "the built-in course's word lists were not all read");
    Session s;
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第5课"));
    // The window is shown at its minimum size, which must be 1002 by 666. Labels are checked at
    // this size, and showsWhole needs a shown window.
    s.main->resize(s.main->minimumSize());
    s.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.main));
    QCOMPARE(s.main->size(), QSize(1002, 666));
    FirstMemoFrame *f = s.open();
    QVERIFY(f);

    // The first text shown clipped, or an empty text.
    const auto clipped = [&](const char *mode, const std::function<void(const WordTexts &)> &show,
                             const QList<const char *> &labels) {
        for (const WordTexts &word : words) {
            show(word);
            for (const char *name : labels)
                if (!showsWhole(label(f, name)))
                    return QStringLiteral("%1 %2: %3").arg(mode, name, label(f, name)->text());
        }
        return QString();
    };
    QCOMPARE(clipped("browse", [f](const WordTexts &w) { f->findChild<BrowsePage *>()->showTexts(w); },
                     {"LL_DispLabel", "LL_ChineseLabel"}),
             QString());

    button(f, "sSpeedButton2")->click();
    QVERIFY(Session::waitLoaded(f));
    QCOMPARE(clipped("follow-read",
                     [f](const WordTexts &w) {
                         // Follow-read gets the word itself as both neighbours, so the neighbour
                         // labels are checked against every word too.
                         f->findChild<FollowReadPage *>()->showTexts(w, {w.word, w.word});
                     },
                     {"GD_DispLabel", "GD_RomanLabel", "GD_ChineseLabel", "GD_YiXueLabel", "GD_WeiXueLabel"}),
             QString());

    // The drill pages reveal every text after an answer.
    button(f, "sSpeedButton3")->click();
    QVERIFY(Session::waitLoaded(f));
    // Answering "not remembered" reveals all word-by-word texts before they are checked.
    button(f, "sSpeedButton7")->click();
    QCOMPARE(clipped("word-by-word",
                     [f](const WordTexts &w) { f->findChild<WordByWordPage *>()->showTexts(w); },
                     {"ZC_DispLabel", "ZC_RomanLabel", "ZC_ChineseLabel"}),
             QString());

    button(f, "sSpeedButton4")->click();
    QVERIFY(Session::waitLoaded(f));
    answerBox(f)->setText(QStringLiteral("wrong"));
    QTest::keyClick(answerBox(f), Qt::Key_Return);
    // Stopping the result timer keeps the wrong answer's revealed texts on screen while every word
    // is shown.
    timer(f, "PX_Timer")->stop(); // the revealed answer stays
    QCOMPARE(clipped("spelling", [f](const WordTexts &w) { f->findChild<SpellingPage *>()->showTexts(w); },
                     {"PX_DispLabel", "PX_RomanLabel", "PX_ChineseLabel"}),
             QString());
}

// A screen reader's toggle or press on a hint level does what a click does.
void TestFirstMemoFrame::hintLevelThroughAccessibility_data()
{
    QTest::addColumn<QString>("modeButton");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("action");
    QTest::newRow("word-by-word, toggle") << "sSpeedButton3"
                                          << "ZC_"
                                          << "ZC_Learn_Mode" << QAccessibleActionInterface::toggleAction();
    QTest::newRow("spelling, press") << "sSpeedButton4"
                                     << "PX_"
                                     << "PX_Learn_Mode" << QAccessibleActionInterface::pressAction();
}

void TestFirstMemoFrame::hintLevelThroughAccessibility()
{
    QFETCH(QString, modeButton);
    QFETCH(QString, prefix);
    QFETCH(QString, key);
    QFETCH(QString, action);
    Session s;
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第5课"));
    // The window is shown so that isVisible reflects the real state of the word label.
    s.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.main));
    FirstMemoFrame *f = s.open();
    QVERIFY(f);
    button(f, qPrintable(modeButton))->click();
    QVERIFY(Session::waitLoaded(f));
    QLabel *word = label(f, qPrintable(prefix + QStringLiteral("DispLabel")));
    QVERIFY(word->isVisible());

    QAbstractButton *listening = button(f, qPrintable(prefix + QStringLiteral("sRadioButton3")));
    // Reaches the listening radio button through the accessibility interface, as a screen reader
    // would.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(listening);
    QVERIFY(iface && iface->actionInterface());
    iface->actionInterface()->doAction(action);
    QTRY_VERIFY(listening->isChecked());
    // The action stores hint level 3 and hides the word, just as a click does.
    QTRY_COMPARE(s.get(key), QStringLiteral("3"));
    QVERIFY(word->isHidden());
}

// The spectrum panel takes the colours of the skin just chosen, not of the one before.
void TestFirstMemoFrame::spectrumTakesTheNewSkin()
{
    Session s;
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第5课"));
    s.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.main));
    FirstMemoFrame *f = s.open();
    QVERIFY(f);
    button(f, "sSpeedButton2")->click();
    QVERIFY(Session::waitLoaded(f));
    // Applies two skins in turn. The second would fail if the panel kept the colours of the first.
    for (int preset : {1, 4}) {
        s.main->changeSkinColor(preset);
        const SkinPreset *skin = skinPreset(preset);
        // The expected colour is the window colour of the palette tinted with the preset's
        // saturation and hue offset.
        const QColor expected = tintedPalette(skin->saturation, skin->hueOffset).color(QPalette::Window);
        QWidget *view = child<QWidget>(f, "SpectrumView");
        // Waits for a size above 4 pixels, so that pixel (2, 2) lies inside the view.
        QTRY_VERIFY(view->width() > 4 && view->height() > 4);
        QTRY_COMPARE(view->grab().toImage().pixelColor(2, 2).rgb(), expected.rgb());
    }
}

// The frame's first-use hint comes after the main window's home hint has gone, points at the
// lesson choice and covers no control and not the title bar.
void TestFirstMemoFrame::firstUseHintWaitsAndCoversNothing()
{
    Session s;
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第5课"));
    s.main->resize(s.main->minimumSize());
    s.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.main));
    FirstMemoFrame *f = s.open();
    QVERIFY(f);
    BalloonHint *ours = child<BalloonHint>(f, "CnHintWindow1");
    BalloonHint *home = nullptr;
    // Any balloon hint of the main window other than the frame's own is taken as the home hint; if
    // several exist, the last one found is used.
    for (BalloonHint *b : s.main->findChildren<BalloonHint *>())
        if (b != ours)
            home = b;
    QVERIFY(home);

    bool together = false;
    struct ShowWatch : QObject
    {
        std::function<void()> onShow;
        // Returns false so that the Show event still reaches the hint. It only records whether
        // both hints were visible at the moment either one was shown.
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Show)
                onShow();
            return false;
        }
    } watch;
    watch.onShow = [&] { together = together || (home->isVisible() && ours->isVisible()); };
    ours->installEventFilter(&watch);
    home->installEventFilter(&watch);

    QTRY_VERIFY_WITH_TIMEOUT(home->isVisible(), 4000);
    // The home hint must appear within 4 s, and the frame's hint within 12 s, after the home hint
    // has gone.
    QTRY_VERIFY_WITH_TIMEOUT(ours->isVisible(), 12000);
    QVERIFY(!together);
    QVERIFY(!home->isVisible());
    QCOMPARE(ours->text(), QStringLiteral("点击这里，选择学习课程！"));

    const QRect hint = ours->frameGeometry();
    // Both rectangles are in screen coordinates, so containment in the main window's geometry
    // keeps the hint off the title bar.
    QVERIFY2(s.main->geometry().contains(hint), "the hint stays below the title bar, inside the window");
    // Growing the hint by 16 pixels on each side must reach the lesson label.
    QVERIFY2(hint.adjusted(-16, -16, 16, 16).intersects(globalRect(label(f, "SelLessonLabel"))),
             "the hint is at the lesson choice");
    // Every visible widget of the main window that can take focus must lie clear of the hint. The
    // lesson label itself is exempt.
    for (QWidget *w : s.main->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->focusPolicy() == Qt::NoFocus || w == label(f, "SelLessonLabel")
            || w->window() != s.main)
            continue;
        QVERIFY2(!hint.intersects(globalRect(w)),
                 qPrintable(w->objectName() + QStringLiteral(" is covered")));
    }
}

HOSHI_TEST_MAIN(TestFirstMemoFrame)
#include "test_firstmemoframe.moc"
