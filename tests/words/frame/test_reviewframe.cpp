// The word review frame driven as a learner drives it (clicks, keys, timers) inside a main
// window, against the test course.

#include "FakeAudio.h"
#include "ShellFixture.h"
#include "TestMain.h"

#include "app/Globals.h"
#include "app/MainForm.h"
#include "app/SettingsFile.h"
#include "audio/AudioService.h"
#include "content/ProgramFolder.h"
#include "content/TableCursor.h"
#include "words/Module.h"
#include "words/ReviewFrame.h"
#include "words/drill/UnfinishedStore.h"
#include "words/drill/WordList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace hoshi;
using namespace hoshi::words;

namespace {

// Section name under which set() and get() read and write the frame's stored options; every key
// these tests seed or check (Lesson, Mode-related counts, TXie_Learn_Mode and so on) lives there,
// except the shared tempo, which the tempo check reads from the System section.
const QString FX = QStringLiteral("WordFX");
// The exact texts sLabel7 must show in recall's three stages: covered word, judgement page and
// read-aloud page. The leading blanks are part of each expected value, so the frame's text must
// match them character for character.
const QString RecallPrompt = QStringLiteral(" 提示:听发音回想单词，点击单词位置查看。");
const QString JudgePrompt = QStringLiteral(" 听到的与所想的是否正确吗？");
const QString ReadAloudPrompt = QStringLiteral("  请大声朗读三遍，并认真记忆！");

// Declared ahead because Session::open needs it, while its body needs timer() and child(), which
// come later.
bool waitLoaded(ReviewFrame *f);

// A shell fixture with the word module registered and an audio service it owns. The default
// FakeAudio records the clips asked of it, which lets the tests compare sound codes without a
// device.
struct Session : ShellFixture
{
    // Only soundPlaysAndStopsOnModeChange passes a real AudioService. sound() static_casts to
    // FakeAudio, so it must not be called on a Session built that way.
    explicit Session(std::unique_ptr<AudioService> given = std::make_unique<FakeAudio>())
        : ShellFixture(registerModule, std::move(given))
    {}

    // Records the word clips asked of it instead of playing them; the feedback sounds still go
    // to the real device.
    FakeAudio &sound() { return static_cast<FakeAudio &>(*audio); }

    // Opens (or reopens, releasing the current one) the frame from the side bar and waits
    // for its first load.
    ReviewFrame *open()
    {
        // qobject_cast yields null if whatever the side bar opened is not a ReviewFrame, so open()
        // returns nullptr and the caller's QVERIFY fails.
        auto *frame = qobject_cast<ReviewFrame *>(ShellFixture::open(1, QStringLiteral("BarButton2")));
        // If the first load does not settle within waitLoaded's 3000 ms, nullptr is returned. The
        // test then stops at QVERIFY(f) instead of probing a half-built frame.
        if (frame && !waitLoaded(frame))
            return nullptr;
        return frame;
    }
    // Every value goes through QVariant::toString, so an int 1 is stored as "1", the same text the
    // frame writes itself and get() later compares against.
    void set(const QString &key, const QVariant &value) { settings().WriteString(FX, key, value.toString()); }
    QString get(const QString &key) const { return settings().ReadString(FX, key, QStringLiteral("<none>")); }
};

// Looks the control up by objectName through the whole child tree. A missing name calls qFatal,
// which aborts the entire run rather than failing one test, so renaming a control in the frame
// stops every test here.
template <class T> T *child(QWidget *f, const char *name)
{
    T *w = f->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// Timers are children of the frame and are found by object name like any other control.
QTimer *timer(ReviewFrame *f, const char *name)
{
    return child<QTimer>(f, name);
}

// The frame counts as settled only when neither Timer1 nor Timer_ABCD is running and its working
// table is open. The condition is polled for up to 3000 ms, and false is returned if it never
// holds.
bool waitLoaded(ReviewFrame *f)
{
    return QTest::qWaitFor(
        [f] {
            return !timer(f, "Timer1")->isActive() && !timer(f, "Timer_ABCD")->isActive()
                   && f->workingTable()->isOpen();
        },
        3000);
}

// Lets a running one-shot timer fire now.
bool fireNow(ReviewFrame *f, const char *name)
{
    // Returns false when the timer is not running, so QVERIFY(fireNow(...)) also checks that the
    // pause was actually scheduled.
    QTimer *t = timer(f, name);
    if (!t->isActive())
        return false;
    // Restarting with interval 0 makes it time out on the next event-loop pass instead of after
    // its full 1500 to 3500 ms pause. Note that this also overwrites the interval, so read
    // interval() before calling this.
    t->start(0);
    // Waits for the timer to go inactive, which happens only for a single-shot timer. A repeating
    // one would stay active, and this would return false after 1000 ms.
    return QTest::qWaitFor([t] { return !t->isActive(); }, 1000);
}

QString text(ReviewFrame *f, const char *name)
{
    return child<QLabel>(f, name)->text();
}

// The clickable places are push buttons whose shown value sits in a child QLabel. findChild takes
// the first QLabel found, so the button must have one, or the null pointer is dereferenced.
QString place(ReviewFrame *f, const char *name)
{
    return child<QPushButton>(f, name)->findChild<QLabel *>()->text();
}

// The kana of the working table's current record, which is the word the drill is asking about.
QString currentKana(ReviewFrame *f)
{
    return f->workingTable()->text(QStringLiteral("JiaMing"));
}

// Places 0 to 3 map to the buttons for A to D. There is no bounds check, so place must be in 0..3;
// the same holds for optionText and markShown.
QPushButton *option(ReviewFrame *f, int place)
{
    static const char *names[] = {"sSpeedButton_A", "sSpeedButton_B", "sSpeedButton_C", "sSpeedButton_D"};
    return child<QPushButton>(f, names[place]);
}

QString optionText(ReviewFrame *f, int place)
{
    static const char *names[] = {"sLabel_A", "sLabel_B", "sLabel_C", "sLabel_D"};
    return text(f, names[place]);
}

bool markShown(ReviewFrame *f, int place)
{
    static const char *names[] = {"Image_A", "Image_B", "Image_C", "Image_D"};
    QLabel *mark = child<QLabel>(f, names[place]);
    // A mark counts as shown only if the label is visible relative to the frame and also carries a
    // non-null pixmap; neither condition alone is enough.
    return mark->isVisibleTo(f) && !mark->pixmap().isNull();
}

// The meaning shown for a row in listen-and-choose.
QString meaningOfRow(ReviewFrame *f, int row)
{
    TableCursor *t = f->workingTable();
    // Question rows are 1-based, like recNo(), while valueAt takes a 0-based index. Row 3
    // therefore reads index 2.
    const QVariant pos = t->valueAt(row - 1, QStringLiteral("CiXing"));
    const QString meaning = t->valueAt(row - 1, QStringLiteral("CiYi")).toString();
    // With no part of speech, the meaning alone is used. Otherwise the result is "[pos] meaning",
    // for example "[代] 我" as recall shows for the first word.
    return pos.isNull() ? meaning : QStringLiteral("[%1] %2").arg(pos.toString(), meaning);
}

// Mode 1 (recall) is what the frame opens in, so no click is made for it. Modes 2 and 3 press
// buttons[mode - 1] and wait for the reload, and a mode outside 1..3 indexes past the array.
ReviewFrame *openInMode(Session &s, int mode)
{
    ReviewFrame *f = s.open();
    if (!f)
        return nullptr;
    if (mode != 1) {
        static const char *buttons[] = {"sSpeedButton1", "sSpeedButton2", "sSpeedButton3"};
        child<QToolButton>(f, buttons[mode - 1])->click();
        if (!waitLoaded(f))
            return nullptr;
    }
    return f;
}

} // namespace

// QtTest runs these private slots in declaration order. Each builds its own Session, but anything
// not reset between them (such as the part kept for the program's run) is shared across slots.
class TestReviewFrame : public QObject
{
    Q_OBJECT

private slots:
    void opensInRecallWithStoredOptions();
    void completedLessonShowsTheMessage();
    void recallUncoversAndJudges();
    void recallEndLeadsToListenAndChoose();
    void chooseOptionsAreOtherWordsAtEveryPlace();
    void chooseAnswerMarksAndRequeues();
    void chooseRoundOfFewerThanFourWords();
    void chooseRestartsWithMeaningAndZeroCounts();
    void chooseRoundEndStartsANewRound();
    void chooseCloseAndReopen_data();
    void chooseCloseAndReopen();
    void failedSaveSaysWhatIsLost();
    void dictationPureListeningShowsNothingUntilAnswered();
    void dictationEndMessage();
    void dictationAnswerStandsClearOfTheEdge();
    void optionsAreStoredAndReload();
    void soundPlaysAndStopsOnModeChange();
    void closeAndReopenDrill_data();
    void closeAndReopenDrill();
    void startPageShortcutOpensTheFrame();
    void chosenPartIsKeptWhenReopened();
    void everyCourseWordFitsAtMinimumSize();
};

void TestReviewFrame::opensInRecallWithStoredOptions()
{
    Session s;
    // Options stored before the frame opens, so what the frame shows is read from settings, not
    // from its defaults.
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第2课"));
    s.set(QStringLiteral("RandomOrder"), 0);
    s.set(QStringLiteral("Learn_3"), 1);
    s.set(QStringLiteral("Mute"), 1);
    ReviewFrame *f = s.open();
    QVERIFY(f);
    QCOMPARE(f->objectName(), QStringLiteral("WordFrame02"));
    QCOMPARE(f->mode(), 1);
    // The autoPlay() owner is null, so opening in recall claims no auto-play cycle.
    QVERIFY(!s.autoPlay().owner()); // no mode of the review has an auto-play cycle
    QCOMPARE(child<QStackedWidget>(f, "sPageControl1")->currentIndex(), 0);
    QCOMPARE(text(f, "SelLessonLabel"), QStringLiteral("Hoshi第2课"));
    QCOMPARE(text(f, "HX_JSLabel"), QStringLiteral("完成:0"));
    // Four words, although the lesson has more, because the count covers only the first part of
    // the part list.
    QCOMPARE(text(f, "HX_RecCount_Label"), QStringLiteral("总共:4")); // 单词1
    QCOMPARE(child<QLabel>(f, "HX_RecCount_Label")->accessibleName(), QStringLiteral("总共:4"));
    QCOMPARE(text(f, "sLabel7"), RecallPrompt);
    // Opening plays exactly one clip: the first word of the loaded part.
    QCOMPARE(s.sound().codes(), QStringList{QStringLiteral("KZ1D0201001")});
    QVERIFY(place(f, "HX_DispLabel").isEmpty());
    QCOMPARE(ReviewFrame::modeImage(child<QToolButton>(f, "sSpeedButton1")), 1);
    QCOMPARE(ReviewFrame::modeImage(child<QToolButton>(f, "sSpeedButton2")), 0);
    QCOMPARE(ReviewFrame::modeImage(child<QToolButton>(f, "sSpeedButton3")), 2);
    // Recall has no mute choice: the stored one stays, the words are heard.
    QVERIFY(!child<QCheckBox>(f, "sCheckBox2")->isEnabled());
    QVERIFY(!child<QCheckBox>(f, "sCheckBox2")->isChecked());
    // Mute stays "1" in settings even though the disabled box shows unchecked, so the stored
    // choice survives for the modes that use it.
    QCOMPARE(s.get(QStringLiteral("Mute")), QStringLiteral("1"));
    // UnfinishedWZ holds the current mode number: "1" on opening in recall here, and "2" after
    // closing in listen-and-choose in chooseCloseAndReopen.
    QCOMPARE(s.get(QStringLiteral("UnfinishedWZ")), QStringLiteral("1"));
}

void TestReviewFrame::completedLessonShowsTheMessage()
{
    Session s;
    // A stored FinishProgress of 2 makes opening raise the warning checked below, and it changes
    // the image of all three mode buttons.
    s.set(QStringLiteral("FinishProgress"), 2);
    ReviewFrame *f = s.open();
    QVERIFY(f);
    QCOMPARE(f->mode(), 1);
    // s.asked collects every message box the fixture intercepted. Exactly one must have been
    // raised.
    QCOMPARE(s.asked.size(), 1);
    QVERIFY(s.asked[0].caption.endsWith(QStringLiteral("提示")));
    QCOMPARE(s.asked[0].text, QStringLiteral("Hoshi第1课 在单词复习中已学习完！可选择新内容进行学习。"));
    QCOMPARE(s.asked[0].icon, QMessageBox::Warning);
    for (const char *b : {"sSpeedButton1", "sSpeedButton2", "sSpeedButton3"})
        QCOMPARE(ReviewFrame::modeImage(child<QToolButton>(f, b)), 2);
}

void TestReviewFrame::recallUncoversAndJudges()
{
    Session s;
    ReviewFrame *f = s.open();
    QVERIFY(f);
    auto *pages = child<QStackedWidget>(f, "sPageControl2");
    QCOMPARE(currentKana(f), QStringLiteral("わたし"));

    // The meaning twice and the romanisation count once: no judgement yet.
    child<QPushButton>(f, "HX_ChineseLabel")->click();
    child<QPushButton>(f, "HX_ChineseLabel")->click();
    child<QPushButton>(f, "HX_RomanLabel")->click();
    QCOMPARE(place(f, "HX_ChineseLabel"), QStringLiteral("[代] 我"));
    QCOMPARE(place(f, "HX_RomanLabel"), QStringLiteral("watashi"));
    QCOMPARE(pages->currentIndex(), 0);
    QCOMPARE(text(f, "sLabel7"), RecallPrompt);

    // The word (by keyboard) opens the judgement.
    auto *word = child<QPushButton>(f, "HX_DispLabel");
    word->setFocus();
    QTest::keyClick(word, Qt::Key_Space);
    QCOMPARE(place(f, "HX_DispLabel"), QStringLiteral("私 (わたし⓪)"));
    QCOMPARE(word->accessibleName(), QStringLiteral("私 (わたし⓪)"));
    QCOMPARE(pages->currentIndex(), 1);
    QCOMPARE(text(f, "sLabel7"), JudgePrompt);

    // Wrong: read it aloud (played again); uncovering again does not reopen the judgement.
    const int played = int(s.sound().clips.size());
    child<QPushButton>(f, "sSpeedButton9")->click();
    QCOMPARE(pages->currentIndex(), 2);
    QCOMPARE(text(f, "sLabel7"), ReadAloudPrompt);
    QCOMPARE(s.sound().clips.size(), played + 1);
    word->click();
    QCOMPARE(pages->currentIndex(), 2);
    child<QPushButton>(f, "sSpeedButton8")->click(); // hidden judgement: no effect
    // Still 6 rows: the ignored right-judgement click removed nothing.
    QCOMPARE(f->workingTable()->rowCount(), 6);

    // Next: the word goes to the end; the next word is shown covered and played.
    child<QPushButton>(f, "sSpeedButton10")->click();
    QCOMPARE(f->workingTable()->rowCount(), 6);
    QCOMPARE(currentKana(f), QStringLiteral("あなた"));
    // Index 5 is the last of the 6 rows, so a wrong word is moved to the end rather than dropped.
    QCOMPARE(f->workingTable()->valueAt(5, QStringLiteral("JiaMing")).toString(), QStringLiteral("わたし"));
    QCOMPARE(pages->currentIndex(), 0);
    QVERIFY(place(f, "HX_DispLabel").isEmpty());
    QCOMPARE(s.sound().codes().last(), QStringLiteral("KZ1D0101002"));

    // Right: the word leaves.
    child<QPushButton>(f, "HX_DispLabel")->click();
    child<QPushButton>(f, "HX_ChineseLabel")->click();
    child<QPushButton>(f, "sSpeedButton8")->click();
    // A right judgement removes the row: 6 rows become 5 and the done count rises to 1.
    QCOMPARE(f->workingTable()->rowCount(), 5);
    QCOMPARE(currentKana(f), QStringLiteral("がくせい"));
    QCOMPARE(text(f, "HX_JSLabel"), QStringLiteral("完成:1"));
    QCOMPARE(text(f, "sLabel7"), RecallPrompt);
    QVERIFY(s.asked.isEmpty());
}

void TestReviewFrame::recallEndLeadsToListenAndChoose()
{
    Session s;
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第5课"));
    ReviewFrame *f = s.open();
    QVERIFY(f);
    // Set before the loop so that the end-of-recall question is answered OK, which is the path
    // into listen-and-choose.
    s.answer = QMessageBox::Ok;
    // Each pass uncovers the word, shows the meaning and judges it right, so one word leaves per
    // pass until the end-of-recall question appears.
    while (s.asked.isEmpty()) {
        child<QPushButton>(f, "HX_DispLabel")->click();
        child<QPushButton>(f, "HX_ChineseLabel")->click();
        child<QPushButton>(f, "sSpeedButton8")->click();
    }
    QCOMPARE(s.asked.size(), 1);
    QCOMPARE(s.asked[0].text,
             QStringLiteral("Hoshi第5课\r\n在回想记忆中已经学习完，点击“确定”进入听选记忆功能学习，"
                            "点击“取消”则重新开始回想记忆学习。"));
    QCOMPARE(s.asked[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QVERIFY(s.asked[0].topmost);
    // The mode has already changed when the question returns, but the new mode's words load
    // afterwards, hence waitLoaded before reading its labels.
    QCOMPARE(f->mode(), 2);
    QVERIFY(waitLoaded(f));
    QCOMPARE(text(f, "TXuan_RecCount_Label"), QStringLiteral("总共:5"));
    QVERIFY(!optionText(f, 0).isEmpty());
}

void TestReviewFrame::chooseOptionsAreOtherWordsAtEveryPlace()
{
    Session s;
    ReviewFrame *f = openInMode(s, 2);
    QVERIFY(f);
    QCOMPARE(text(f, "sPanel_DispTS"), QStringLiteral("单词:"));
    QSet<int> rightPlaces;
    // Every answer is wrong, so each question is requeued and the round never ends. Sixty
    // questions give every right place from 0 to 3 a chance to occur, as the final comparison
    // expects.
    for (int asked = 0; asked < 60; ++asked) {
        const ChoiceQuestion q = f->choiceRound().question();
        // pending() holds row numbers as strings, and the asked question is always its head.
        QCOMPARE(QString::number(q.row), f->choiceRound().pending().first());
        QCOMPARE(f->workingTable()->recNo(), q.row);
        // The clip just played is the SoundCode of the current record, so the question's word is
        // what was heard.
        QCOMPARE(s.sound().codes().last(), f->workingTable()->text(QStringLiteral("SoundCode")));
        QCOMPARE(text(f, "sLabel_TS"), wordText(*f->workingTable()));
        QSet<QString> shown;
        for (int p = 0; p < 4; ++p)
            shown << optionText(f, p);
        QCOMPARE(shown.size(), 4); // four different meanings
        QCOMPARE(optionText(f, q.rightPlace), meaningOfRow(f, q.row));
        rightPlaces << q.rightPlace;
        // A wrong answer keeps the round going; the next question comes after the pause.
        const int wrongPlace = (q.rightPlace + 1) % 4;
        option(f, wrongPlace)->click();
        QVERIFY(markShown(f, wrongPlace));
        // Skips the pause after the answer so that 60 questions take no real waiting time.
        QVERIFY(fireNow(f, "Timer2"));
        QVERIFY(waitLoaded(f));
    }
    QCOMPARE(rightPlaces, (QSet<int>{0, 1, 2, 3}));
}

void TestReviewFrame::chooseAnswerMarksAndRequeues()
{
    Session s;
    ReviewFrame *f = openInMode(s, 2);
    QVERIFY(f);
    QCOMPARE(text(f, "TXuan_JSLabel"), QStringLiteral("完成:0"));
    QCOMPARE(text(f, "TXuan_RecCount_Label"), QStringLiteral("总共:6"));
    const QStringList before = f->choiceRound().pending();
    const ChoiceQuestion q = f->choiceRound().question();
    // An offset of 2 also guarantees a wrong place. For example, right place 1 gives 3.
    const int wrongPlace = (q.rightPlace + 2) % 4;

    // Wrong: the pressed place shows the wrong mark, half a second later the right one too.
    option(f, wrongPlace)->click();
    QVERIFY(markShown(f, wrongPlace));
    QVERIFY(!markShown(f, q.rightPlace));
    QCOMPARE(text(f, "sLabel_JS_CW"), QStringLiteral("1"));
    QCOMPARE(text(f, "sLabel_JS_ZQ"), QStringLiteral("0"));
    // A wrong answer sets a 2500 ms pause, while a right one sets 1500 ms, as checked at the end.
    QCOMPARE(timer(f, "Timer2")->interval(), 2500);
    option(f, q.rightPlace)->click(); // answering again has no effect
    QCOMPARE(text(f, "sLabel_JS_ZQ"), QStringLiteral("0"));
    // The right place is marked only after a delay, hence the retrying check with a 2 s limit.
    QTRY_VERIFY_WITH_TIMEOUT(markShown(f, q.rightPlace), 2000);
    QVERIFY(markShown(f, wrongPlace));
    // The missed question moves behind all the others. For example, pending [4,2,6,1,3,5] becomes
    // [2,6,1,3,5,4].
    QCOMPARE(f->choiceRound().pending(), before.mid(1) + before.mid(0, 1)); // back after the others

    // The next question after the pause: texts and marks renewed.
    QTRY_VERIFY_WITH_TIMEOUT(f->choiceRound().accepting(), 4000);
    QCOMPARE(QString::number(f->choiceRound().question().row), before[1]);
    for (int p = 0; p < 4; ++p)
        QVERIFY(!markShown(f, p));

    // Unchecking the prompt hides it; a right answer counts and removes the question.
    child<QCheckBox>(f, "sCheckBox3")->click();
    QVERIFY(!child<QLabel>(f, "sLabel_TS")->isVisibleTo(f));
    option(f, f->choiceRound().question().rightPlace)->click();
    QCOMPARE(text(f, "sLabel_JS_ZQ"), QStringLiteral("1"));
    QCOMPARE(text(f, "TXuan_JSLabel"), QStringLiteral("完成:1"));
    QCOMPARE(timer(f, "Timer2")->interval(), 1500);
    // Five pending questions: six loaded minus the one answered right, which is not requeued.
    QCOMPARE(f->choiceRound().pending().size(), 5);
}

void TestReviewFrame::chooseRoundOfFewerThanFourWords()
{
    Session s;
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第6课")); // 单词1: two words
    ReviewFrame *f = openInMode(s, 2);
    QVERIFY(f);
    QCOMPARE(text(f, "TXuan_RecCount_Label"), QStringLiteral("总共:2"));
    const ChoiceQuestion q = f->choiceRound().question();
    // With only two words there are only two distinct meanings to offer, so only places 0 and 1
    // are filled.
    QCOMPARE(q.optionCount(), 2);
    QVERIFY(!optionText(f, 0).isEmpty() && !optionText(f, 1).isEmpty());
    QVERIFY(optionText(f, 0) != optionText(f, 1));
    QVERIFY(optionText(f, 2).isEmpty() && optionText(f, 3).isEmpty());
    QVERIFY(!option(f, 2)->isEnabled() && !option(f, 3)->isEnabled());
    option(f, 3)->click(); // an empty place is no answer
    // Still accepting answers: the click on the empty, disabled place was not taken as an answer.
    QVERIFY(f->choiceRound().accepting());
    option(f, q.rightPlace)->click();
    QCOMPARE(text(f, "sLabel_JS_ZQ"), QStringLiteral("1"));
}

void TestReviewFrame::chooseRestartsWithMeaningAndZeroCounts()
{
    Session s;
    ReviewFrame *f = openInMode(s, 2);
    QVERIFY(f);
    // Choosing the word: the prompt is the meaning; a new round.
    child<QRadioButton>(f, "sRadioButton2")->click();
    QCOMPARE(text(f, "sPanel_DispTS"), QStringLiteral("词意:"));
    QVERIFY(waitLoaded(f));
    const ChoiceQuestion q = f->choiceRound().question();
    QCOMPARE(text(f, "sLabel_TS"), meaningOfRow(f, q.row));
    // Makes the question's row current, so wordText reads the word that the right option must
    // show.
    f->workingTable()->moveTo(q.row);
    QCOMPARE(optionText(f, q.rightPlace), wordText(*f->workingTable()));
    // A wrong answer first, so the error count is 1 and its reset to 0 below is visible.
    option(f, (q.rightPlace + 1) % 4)->click();
    QCOMPARE(text(f, "sLabel_JS_CW"), QStringLiteral("1"));

    // Entering listen-and-choose again: choosing the meaning, counts from zero.
    child<QToolButton>(f, "sSpeedButton1")->click();
    QVERIFY(waitLoaded(f));
    child<QToolButton>(f, "sSpeedButton2")->click();
    QVERIFY(child<QRadioButton>(f, "sRadioButton1")->isChecked());
    QCOMPARE(text(f, "sLabel_JS_CW"), QStringLiteral("0"));
    QVERIFY(waitLoaded(f));
    QCOMPARE(text(f, "sPanel_DispTS"), QStringLiteral("单词:"));
    QCOMPARE(f->choiceRound().pending().size(), 6);
}

void TestReviewFrame::chooseRoundEndStartsANewRound()
{
    Session s;
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第6课"));
    ReviewFrame *f = openInMode(s, 2);
    QVERIFY(f);
    // In the two-word lesson, two right answers end the round. The pause after the first one is
    // skipped with fireNow.
    option(f, f->choiceRound().question().rightPlace)->click();
    QVERIFY(fireNow(f, "Timer2"));
    QVERIFY(waitLoaded(f));
    option(f, f->choiceRound().question().rightPlace)->click();
    QVERIFY(f->choiceRound().finished());
    // No pause is left running after the final answer; the end message follows by itself within 3
    // s.
    QVERIFY(!timer(f, "Timer2")->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(s.asked.size(), 1, 3000);
    QCOMPARE(s.asked[0].text,
             QStringLiteral("「Hoshi第6课」 在听选练习中已学习完，可以继续选择新的内容进行听选练习。"));
    QVERIFY(waitLoaded(f));
    QTRY_VERIFY(f->choiceRound().accepting());
    // The new round reloads both words, and the right-answer count starts again from 0.
    QCOMPARE(f->choiceRound().pending().size(), 2);
    QCOMPARE(text(f, "sLabel_JS_ZQ"), QStringLiteral("0"));
}

void TestReviewFrame::chooseCloseAndReopen_data()
{
    QTest::addColumn<int>("answeredRight");
    QTest::addColumn<QString>("question"); // empty: none asked, a fresh round
    // One right answer leaves 5 pending, and reopening asks whether to continue. Two right answers
    // leave 4, and reopening asks nothing and starts a fresh round.
    QTest::newRow("5 pending") << 1 << QStringLiteral("上次有 5 个单词未学完，是否要继续学完吗？");
    QTest::newRow("4 pending") << 2 << QString();
}

void TestReviewFrame::chooseCloseAndReopen()
{
    QFETCH(int, answeredRight);
    QFETCH(QString, question);
    Session s;
    ReviewFrame *f = openInMode(s, 2);
    QVERIFY(f);
    // A wrong answer first, so the pending order is not the load order.
    option(f, (f->choiceRound().question().rightPlace + 1) % 4)->click();
    QVERIFY(fireNow(f, "Timer2"));
    QVERIFY(waitLoaded(f));
    for (int i = 0; i < answeredRight; ++i) {
        option(f, f->choiceRound().question().rightPlace)->click();
        QVERIFY(fireNow(f, "Timer2"));
        QVERIFY(waitLoaded(f));
    }
    const QStringList pending = f->choiceRound().pending();
    QCOMPARE(pending.size(), 6 - answeredRight);

    s.closeFrame();
    // Closing with questions pending stores FinishProgress "1", the mode "2" and the number left.
    QCOMPARE(s.get(QStringLiteral("FinishProgress")), QStringLiteral("1"));
    QCOMPARE(s.get(QStringLiteral("UnfinishedWZ")), QStringLiteral("2"));
    QCOMPARE(s.get(QStringLiteral("ResidualRecordCount")), QString::number(pending.size()));
    QFile file(pendingQuestionsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file holds the pending rows in order, each followed by CRLF and written as Latin-1. For
    // example, ["2","6"] is stored as "2\r\n6\r\n".
    QCOMPARE(file.readAll(), (pending.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    file.close();

    s.asked.clear();
    f = s.open();
    QVERIFY(f);
    QCOMPARE(f->mode(), 2);
    if (question.isEmpty()) {
        QVERIFY(s.asked.isEmpty());
        // No question asked, so the round is the fresh draw of all 6 rows, not the saved
        // remainder.
        QCOMPARE(f->choiceRound().pending(), drawOrder(6, false));
        QCOMPARE(text(f, "TXuan_RecCount_Label"), QStringLiteral("总共:6"));
    } else {
        QCOMPARE(s.asked.size(), 1);
        QCOMPARE(s.asked[0].text, question);
        QCOMPARE(f->choiceRound().pending(), pending);
        QCOMPARE(QString::number(f->choiceRound().question().row), pending.first());
        QCOMPARE(text(f, "TXuan_JSLabel"), QStringLiteral("完成:0"));
        QCOMPARE(text(f, "TXuan_RecCount_Label"), QStringLiteral("总共:%1").arg(pending.size()));
    }
    // Both paths clear FinishProgress to "0" once the frame has reopened.
    QCOMPARE(s.get(QStringLiteral("FinishProgress")), QStringLiteral("0"));
}

void TestReviewFrame::failedSaveSaysWhatIsLost()
{
    Session s;
    ReviewFrame *f = openInMode(s, 2);
    QVERIFY(f);
    // A folder where the pending-question file goes: it cannot be written.
    QVERIFY(QDir().mkpath(pendingQuestionsFile()));
    s.closeFrame();
    // The frame still closes, even though the save failed.
    QVERIFY(!g::currentFrame);
    QCOMPARE(s.asked.size(), 1);
    QVERIFY2(s.asked[0].text.startsWith(QStringLiteral("未能保存未学完的 6 个单词，下次将重新开始。")),
             qPrintable(s.asked[0].text));
    // FinishProgress is not "1", so the next opening will not offer to continue from a file that
    // was never written.
    QVERIFY(s.get(QStringLiteral("FinishProgress")) != QStringLiteral("1")); // nothing offered next time
}

void TestReviewFrame::dictationPureListeningShowsNothingUntilAnswered()
{
    Session s;
    // Level 3 is stored before opening, so the frame starts on the third radio button with no
    // word, romanisation or meaning shown.
    s.set(QStringLiteral("TXie_Learn_Mode"), 3);
    ReviewFrame *f = openInMode(s, 3);
    QVERIFY(f);
    QVERIFY(child<QRadioButton>(f, "TXie_sRadioButton3")->isChecked());
    const auto shownAnything = [f] {
        for (const char *l : {"TXie_DispLabel", "TXie_RomanLabel", "TXie_ChineseLabel"})
            if (child<QLabel>(f, l)->isVisibleTo(f))
                return true;
        return false;
    };
    QVERIFY(!shownAnything());
    QCOMPARE(text(f, "TXie_RecCount_Label"), QStringLiteral("总共:6"));
    auto *edit = child<QLineEdit>(f, "sEdit1");

    // Blanks only: nothing happens.
    edit->setText(QStringLiteral("  "));
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(!shownAnything());
    QVERIFY(child<QLabel>(f, "Image2")->pixmap().isNull());

    // A wrong answer reveals the word; a second Enter changes nothing; the word goes to the end.
    edit->setText(QStringLiteral("watashi"));
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(child<QLabel>(f, "TXie_DispLabel")->isVisibleTo(f));
    QCOMPARE(text(f, "TXie_DispLabel"), QStringLiteral("私 (わたし⓪)"));
    QCOMPARE(child<QLabel>(f, "Image2")->accessibleName(), QStringLiteral("错误"));
    // A wrong answer pauses for 3500 ms before the next word, while a right one pauses 1500 ms.
    QCOMPARE(timer(f, "TXie_Timer")->interval(), 3500);
    edit->setText(QStringLiteral("私"));
    // Enter during the result pause is ignored, so the result stays wrong even though a new text
    // was typed.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(child<QLabel>(f, "Image2")->accessibleName(), QStringLiteral("错误"));
    // A level chosen while the result shows is stored and keeps the answer revealed.
    child<QRadioButton>(f, "TXie_sRadioButton2")->click();
    QVERIFY(child<QLabel>(f, "TXie_DispLabel")->isVisibleTo(f));
    QCOMPARE(s.get(QStringLiteral("TXie_Learn_Mode")), QStringLiteral("2"));
    // After the pause the missed word goes to the end (still 6 rows), the next word is current and
    // the edit box is cleared.
    QVERIFY(fireNow(f, "TXie_Timer"));
    QCOMPARE(currentKana(f), QStringLiteral("あなた"));
    QCOMPARE(f->workingTable()->rowCount(), 6);
    QVERIFY(edit->text().isEmpty());
    QVERIFY(child<QLabel>(f, "TXie_ChineseLabel")->isVisibleTo(f)); // level 2: the meaning only
    QVERIFY(!child<QLabel>(f, "TXie_RomanLabel")->isVisibleTo(f));
    QVERIFY(!child<QLabel>(f, "TXie_DispLabel")->isVisibleTo(f));
    child<QRadioButton>(f, "TXie_sRadioButton3")->click();
    QVERIFY(!shownAnything());

    // A right answer with blanks around it: the word leaves.
    edit->setText(QStringLiteral(" あなた "));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(child<QLabel>(f, "Image2")->accessibleName(), QStringLiteral("正确"));
    QCOMPARE(timer(f, "TXie_Timer")->interval(), 1500);
    // After a right answer, the pause's end removes the word: 6 rows become 5 and the done count
    // becomes 1.
    QVERIFY(fireNow(f, "TXie_Timer"));
    QCOMPARE(f->workingTable()->rowCount(), 5);
    QCOMPARE(text(f, "TXie_JSLabel"), QStringLiteral("完成:1"));

    // Level 1 shows romanisation and meaning, and is stored.
    child<QRadioButton>(f, "TXie_sRadioButton1")->click();
    QVERIFY(child<QLabel>(f, "TXie_RomanLabel")->isVisibleTo(f));
    QVERIFY(child<QLabel>(f, "TXie_ChineseLabel")->isVisibleTo(f));
    QVERIFY(!child<QLabel>(f, "TXie_DispLabel")->isVisibleTo(f));
    QCOMPARE(s.get(QStringLiteral("TXie_Learn_Mode")), QStringLiteral("1"));
}

void TestReviewFrame::dictationEndMessage()
{
    Session s;
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第6课"));
    ReviewFrame *f = openInMode(s, 3);
    QVERIFY(f);
    auto *edit = child<QLineEdit>(f, "sEdit1");
    // The first answer is typed exactly from the table, so it is right and one word remains.
    edit->setText(currentKana(f));
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(fireNow(f, "TXie_Timer"));
    QVERIFY(s.asked.isEmpty());
    // Set before the last answer, so the end question is answered with Cancel, which restarts
    // dictation on the same lesson.
    s.answer = QMessageBox::Cancel;
    edit->setText(QStringLiteral("x"));
    QTest::keyClick(edit, Qt::Key_Return); // the last word, even wrong, ends the drill
    QCOMPARE(s.asked.size(), 1);
    QCOMPARE(s.asked[0].text,
             QStringLiteral("Hoshi第6课\r\n在听写记忆中已经学习完，点击“确定”选择新的课程进行学习，"
                            "点击“取消”则重新开始听写记忆学习。"));
    // Both words count as done at the end, the wrong last one included.
    QCOMPARE(text(f, "TXie_JSLabel"), QStringLiteral("完成:2"));
    // Cancel: a new round of dictation.
    QVERIFY(waitLoaded(f));
    // The restart reloads the lesson's two words after the message. QTRY waits for the table to
    // reach that size.
    QTRY_COMPARE(f->workingTable()->rowCount(), 2);
    QCOMPARE(f->mode(), 3);
    QCOMPARE(text(f, "TXie_JSLabel"), QStringLiteral("完成:0"));
}

// The typed answer does not sit flush against its box's left edge.
void TestReviewFrame::dictationAnswerStandsClearOfTheEdge()
{
    Session s;
    ReviewFrame *f = openInMode(s, 3);
    QVERIFY(f);
    // The window is shown and exposed so that the line edit has its real geometry and style when
    // grabbed.
    s.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.main));
    auto *edit = child<QLineEdit>(f, "sEdit1");
    edit->setText(QStringLiteral("わたし"));
    // Without focus no text cursor is drawn, so the first dark column found is the text itself.
    edit->clearFocus(); // no cursor line
    const QImage shot = edit->grab().toImage();
    // The first column, from the left, with dark ink in the middle band of the box.
    int ink = -1;
    // Columns are scanned left to right, each over the middle half of the height. The first pixel
    // with a gray value below 100 marks where the ink starts.
    for (int x = 0; x < shot.width() && ink < 0; ++x)
        for (int y = shot.height() / 4; y < shot.height() * 3 / 4; ++y)
            if (qGray(shot.pixel(x, y)) < 100) {
                ink = x;
                break;
            }
    QVERIFY(ink >= 0);
    // At least 10 px of space before the text is required. A result of -1 (no ink found) is caught
    // by the check above.
    QVERIFY2(ink >= 10, qPrintable(QStringLiteral("the text starts %1 px from the edge").arg(ink)));
}

void TestReviewFrame::optionsAreStoredAndReload()
{
    Session s;
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第2课"));
    ReviewFrame *f = s.open();
    QVERIFY(f);
    // The part list: the other word group reloads.
    auto *parts = child<QComboBox>(f, "sComboBox1");
    // The last entry is the due-today list; index 1 is the second word group.
    QCOMPARE(parts->count(), 4); // two word groups, the whole lesson, the words due today
    QCOMPARE(parts->itemText(3), QStringLiteral("今日复习"));
    parts->setCurrentIndex(1);
    QVERIFY(waitLoaded(f));
    QCOMPARE(currentKana(f), QStringLiteral("えんぴつ"));
    // Random order is stored and reloads; tempo is stored for every tool.
    child<QCheckBox>(f, "sCheckBox1")->click();
    QCOMPARE(s.get(QStringLiteral("RandomOrder")), QStringLiteral("1"));
    // Ticking random order starts Timer1 for a reload, which waitLoaded then waits out.
    QVERIFY(timer(f, "Timer1")->isActive());
    QVERIFY(waitLoaded(f));
    child<QSlider>(f, "sTrackBar1")->setValue(-20);
    // Tempo goes to the System section, not the frame's own, so every tool reads the same value.
    QCOMPARE(settings().ReadString(QStringLiteral("System"), QStringLiteral("Tempo"), QString()),
             QStringLiteral("-20"));
    // A lesson from the lesson menu: stored, part list refilled, recall reloaded.
    child<QToolButton>(f, "sSpeedButton3")->click();
    QVERIFY(waitLoaded(f));
    // Picking a lesson while in dictation returns to recall, stores the lesson and refills the
    // part list. Three entries means one word group plus the two fixed entries.
    f->selectLesson(QStringLiteral("Hoshi第5课"), QString());
    QCOMPARE(f->mode(), 1);
    QCOMPARE(s.get(QStringLiteral("Lesson")), QStringLiteral("Hoshi第5课"));
    QCOMPARE(parts->count(), 3);
    QVERIFY(waitLoaded(f));
    QCOMPARE(text(f, "HX_RecCount_Label"), QStringLiteral("总共:5"));
}

void TestReviewFrame::soundPlaysAndStopsOnModeChange()
{
    // Real players are used so that isPlaying reports actual playback on each channel; sound()
    // must not be used with this Session.
    Session s(std::make_unique<AudioService>()); // the real players
    ReviewFrame *f = openInMode(s, 2);
    QVERIFY(f);
    QTRY_VERIFY(s.audio->isPlaying(AudioService::Channel::Clip)); // the question's word
    option(f, (f->choiceRound().question().rightPlace + 1) % 4)->click();
    // A wrong answer plays its feedback sound on the Effect channel.
    QTRY_VERIFY(s.audio->isPlaying(AudioService::Channel::Effect)); // no.wav
    child<QToolButton>(f, "sSpeedButton3")->click();
    // Checked without waiting: switching mode stops the word clip at once, before the dictation
    // load starts.
    QVERIFY(!s.audio->isPlaying(AudioService::Channel::Clip));
    QVERIFY(waitLoaded(f));
    QTRY_VERIFY(s.audio->isPlaying(AudioService::Channel::Clip)); // the dictation word
}

void TestReviewFrame::closeAndReopenDrill_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("shownWord"); // the first word after the restore
    // Recall expects no particular shown word; dictation expects TXie_DispLabel to show the first
    // remaining word once restored.
    QTest::newRow("recall") << 1 << QString();
    QTest::newRow("dictation") << 3 << QStringLiteral("二");
}

void TestReviewFrame::closeAndReopenDrill()
{
    QFETCH(int, mode);
    QFETCH(QString, shownWord);
    Session s;
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第5课"));
    ReviewFrame *f = openInMode(s, mode);
    QVERIFY(f);
    // Either path removes exactly one word with a right answer, leaving 4 of lesson 5's 5 rows.
    if (mode == 1) {
        child<QPushButton>(f, "HX_DispLabel")->click();
        child<QPushButton>(f, "HX_ChineseLabel")->click();
        child<QPushButton>(f, "sSpeedButton8")->click();
    } else {
        child<QLineEdit>(f, "sEdit1")->setText(QStringLiteral("一"));
        QTest::keyClick(child<QLineEdit>(f, "sEdit1"), Qt::Key_Return);
        QVERIFY(fireNow(f, "TXie_Timer"));
    }
    QCOMPARE(f->workingTable()->rowCount(), 4);

    // Opening again releases the current frame, which saves the remainder; the new frame then asks
    // whether to continue.
    f = s.open(); // the save step, then the count question (every count in these modes)
    QVERIFY(f);
    QCOMPARE(f->mode(), mode);
    QCOMPARE(s.asked.size(), 1);
    QCOMPARE(s.asked[0].text, QStringLiteral("上次有 4 个单词未学完，是否要继续学完吗？"));
    QCOMPARE(f->workingTable()->rowCount(), 4);
    // The restore keeps the saved order, so the first remaining word is current and the done count
    // restarts at 0.
    QCOMPARE(currentKana(f), QStringLiteral("に"));
    const char *done = mode == 1 ? "HX_JSLabel" : "TXie_JSLabel";
    const char *total = mode == 1 ? "HX_RecCount_Label" : "TXie_RecCount_Label";
    QCOMPARE(text(f, done), QStringLiteral("完成:0"));
    QCOMPARE(text(f, total), QStringLiteral("总共:4"));
    if (!shownWord.isEmpty())
        QCOMPARE(text(f, "TXie_DispLabel"), shownWord);
}

void TestReviewFrame::startPageShortcutOpensTheFrame()
{
    Session s;
    // The shortcut lives on the main window's start page, outside the frame.
    QToolButton *shortcut = s.main->findChild<QToolButton *>(QStringLiteral("Main_SpeedButton_01"));
    QVERIFY(shortcut);
    QVERIFY(shortcut->isEnabled());
    shortcut->click();
    // The frame becomes current only after the click has been processed, hence QTRY before waiting
    // for its load.
    QTRY_VERIFY(qobject_cast<ReviewFrame *>(g::currentFrame));
    QVERIFY(waitLoaded(qobject_cast<ReviewFrame *>(g::currentFrame)));
}

// The part list keeps its choice while the frame is closed, for the run of the program; a new
// lesson starts on its first part, and a kept part the lesson does not have gives way to it.
void TestReviewFrame::chosenPartIsKeptWhenReopened()
{
    Session s;
    // Answering No to the continue question means each reopening loads the chosen part from
    // scratch, so firstWord reflects the part.
    s.answer = QMessageBox::No; // start afresh rather than continue the closed drill
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第2课"));
    ReviewFrame *f = s.open();
    QVERIFY(f);
    // The combo items carry the ReviewPart value as int data. If a part is absent, findData
    // returns -1 and setCurrentIndex(-1) leaves nothing selected.
    const auto choose = [](ReviewFrame *f, ReviewPart part) {
        auto *parts = child<QComboBox>(f, "sComboBox1");
        parts->setCurrentIndex(parts->findData(int(part)));
        return waitLoaded(f);
    };
    const auto firstWord = [](ReviewFrame *f) {
        // The first row's sound code identifies which word group was loaded.
        return f->workingTable()->valueAt(0, QStringLiteral("SoundCode")).toString();
    };
    QCOMPARE(f->currentPart(), ReviewPart::Group1);
    QVERIFY(choose(f, ReviewPart::Group2));
    QCOMPARE(firstWord(f), QStringLiteral("KZ1D0202001"));

    f = s.open();
    QVERIFY(f);
    QCOMPARE(f->currentPart(), ReviewPart::Group2);
    QCOMPARE(firstWord(f), QStringLiteral("KZ1D0202001"));

    QVERIFY(choose(f, ReviewPart::DueToday));
    f = s.open();
    QVERIFY(f);
    QCOMPARE(f->currentPart(), ReviewPart::DueToday);

    // A lesson from the lesson menu starts on its first part, and so does the next opening.
    f->selectLesson(QStringLiteral("Hoshi第6课"), {});
    QVERIFY(waitLoaded(f));
    QCOMPARE(f->currentPart(), ReviewPart::Group1);
    QVERIFY(choose(f, ReviewPart::Group2));
    // Hoshi第1课 has one word group: the kept 单词2 is not there.
    s.set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第1课"));
    f = s.open();
    QVERIFY(f);
    QCOMPARE(f->currentPart(), ReviewPart::Group1);
}

namespace {

struct CourseWord
{
    // The three display texts the frame shows for a word, built the same way as the frame's
    // labels.
    QString word, meaning, roma;
};

// Every word of the built-in course with its display texts.
QList<CourseWord> courseWords()
{
    QList<CourseWord> words;
    const QDir dir(QStringLiteral(HOSHI_SOURCE_DIR "/course/words"));
    // Every .tsv file of the course folder under the source tree is read, so a new course file is
    // checked without changing this code.
    for (const QString &name : dir.entryList({QStringLiteral("*.tsv")})) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(file.fileName()));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // mid(1) skips the header line. Lines with fewer than 7 tab-separated fields (including
        // the empty string after a final newline) and lines starting with '#' are skipped.
        for (const QString &line : lines.mid(1)) {
            const QStringList f = line.split(QLatin1Char('\t'));
            if (f.size() < 7 || line.startsWith(QLatin1Char('#')))
                continue;
            // Columns 2 to 6 hold the kanji, kana, romanisation, part of speech and meaning. The
            // meaning is trimmed so that a CR left by CRLF line ends does not enter the text.
            const QString hanzi = f[2], kana = f[3], pos = f[5], meaning = f[6].trimmed();
            // The word becomes "kanji (kana)", for example "私" and "わたし" give "私 (わたし)", or the
            // kana alone when there is no kanji. The meaning gets a "[pos] " prefix when a part of
            // speech is present.
            words.append(
                {hanzi.isEmpty() ? kana : hanzi + QStringLiteral(" (") + kana + QStringLiteral(")"),
                 pos.isEmpty() ? meaning : QStringLiteral("[") + pos + QStringLiteral("] ") + meaning, f[4]});
        }
    }
    return words;
}

// The label's text, wrapped at its width, fits inside it, and the label inside the frame.
bool fits(QLabel *label, QWidget *frame, QString *why)
{
    const QRect room = label->contentsRect();
    // The needed size is measured with word wrap at the label's content width and a 100000 px
    // height, so the height is effectively unbounded and shows how tall the wrapped text really
    // is.
    const QRect need = QFontMetrics(label->font())
                           .boundingRect(QRect(0, 0, room.width(), 100000),
                                         Qt::TextWordWrap | label->alignment(), label->text());
    // The label's rectangle in frame coordinates, used to require that the label itself is not cut
    // off by the frame.
    const QRect inFrame(label->mapTo(frame, QPoint(0, 0)), label->size());
    if (need.width() <= room.width() && need.height() <= room.height() && frame->rect().contains(inFrame))
        return true;
    *why = QStringLiteral("%1 \"%2\": needs %3x%4, has %5x%6")
               .arg(label->objectName(), label->text())
               .arg(need.width())
               .arg(need.height())
               .arg(room.width())
               .arg(room.height());
    return false;
}

} // namespace

void TestReviewFrame::everyCourseWordFitsAtMinimumSize()
{
    const QList<CourseWord> words = courseWords();
    // More than 300 words proves the files were found and parsed; an empty list would pass every
    // check below.
    QVERIFY(words.size() > 300);
    Session s;
    ReviewFrame *f = s.open();
    QVERIFY(f);
    // Measured at the main window's minimum size, the tightest layout the learner can get.
    s.main->resize(s.main->minimumSize());
    s.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.main));
    const auto placeLabel = [f](const char *name) {
        return child<QPushButton>(f, name)->findChild<QLabel *>();
    };
    // labels and texts must be the same length. All texts are set first and the pending layout
    // requests are flushed, so sizes reflect the new texts before anything is measured; the first
    // failure is returned.
    const auto check = [f](const QList<QLabel *> &labels, const QStringList &texts) {
        for (int i = 0; i < labels.size(); ++i)
            labels[i]->setText(texts[i]);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QString why;
        for (QLabel *l : labels)
            if (!fits(l, f, &why))
                return why;
        return QString();
    };
    const QList<QLabel *> recall{placeLabel("HX_DispLabel"), placeLabel("HX_RomanLabel"),
                                 placeLabel("HX_ChineseLabel"), child<QLabel>(f, "sLabel7")};
    const QList<QLabel *> choose{child<QLabel>(f, "sLabel_TS"), child<QLabel>(f, "sLabel_A"),
                                 child<QLabel>(f, "sLabel_B"), child<QLabel>(f, "sLabel_C"),
                                 child<QLabel>(f, "sLabel_D")};
    const QList<QLabel *> dictation{child<QLabel>(f, "TXie_DispLabel"), child<QLabel>(f, "TXie_RomanLabel"),
                                    child<QLabel>(f, "TXie_ChineseLabel")};
    for (const CourseWord &w : words) {
        // The judgement prompt is put in sLabel7 alongside the word, to check it in the same
        // layout.
        const QString why = check(recall, {w.word, w.roma, w.meaning, JudgePrompt});
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    child<QToolButton>(f, "sSpeedButton2")->click();
    QVERIFY(waitLoaded(f));
    for (const char *choice : {"sRadioButton1", "sRadioButton2"}) {
        child<QRadioButton>(f, choice)->click();
        QVERIFY(waitLoaded(f));
        const bool chooseMeaning = QByteArray(choice) == "sRadioButton1";
        for (const CourseWord &w : words) {
            const QString prompt = chooseMeaning ? w.word : w.meaning;
            const QString answer = chooseMeaning ? w.meaning : w.word;
            // All four options get the same text, so each place is checked with every course word.
            // The radio choice swaps which text is the prompt and which the options.
            const QString why = check(choose, {prompt, answer, answer, answer, answer});
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }
    }

    child<QToolButton>(f, "sSpeedButton3")->click();
    QVERIFY(waitLoaded(f));
    // Level 1 leaves the word label hidden, so all three labels are shown explicitly to measure
    // them together.
    child<QRadioButton>(f, "TXie_sRadioButton1")->click();
    for (QLabel *l : dictation)
        l->show();
    for (const CourseWord &w : words) {
        const QString why = check(dictation, {w.word, w.roma, w.meaning});
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
}

HOSHI_TEST_MAIN(TestReviewFrame)
#include "test_reviewframe.moc"
