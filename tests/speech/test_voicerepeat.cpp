// The repeat-after tool: its list logic on its own, then the frame opened from the side bar
// and driven by its controls against the test course.

#include "FakeAudio.h"
#include "ShellFixture.h"
#include "TestHome.h"
#include "TestMain.h"
#include "TestNeeds.h"

#include "app/Globals.h"
#include "app/MainForm.h"
#include "app/Settings.h"
#include "app/SettingsFile.h"
#include "app/WorkFrame.h"
#include "audio/AudioService.h"
#include "audio/SoundRecorder.h"
#include "content/Sql.h"
#include "content/TableCursor.h"
#include "speech/Module.h"
#include "speech/RepeatList.h"
#include "speech/SettingKeys.h"
#include "speech/TextFit.h"
#include "speech/VoiceRepeatFrame.h"
#include "widgets/BalloonHint.h"
#include "widgets/FrequencyBarsView.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace hoshi;
using namespace hoshi::speech;

namespace {

// Fixture for the frame tests: builds the shell with this module's registerModule and an optional
// audio service, and opens the frame through the side bar button named BarButton2.
struct Session : ShellFixture
{
    // log() may be called only when a FakeAudio was passed here, because it casts the service
    // without any check.
    explicit Session(std::unique_ptr<AudioService> audio = {})
        : ShellFixture(registerModule, std::move(audio))
    {}

    // Returns nullptr if the opened frame is not a VoiceRepeatFrame or its list is not built
    // within three seconds, so every test checks the result with QVERIFY before using it.
    VoiceRepeatFrame *open()
    {
        auto *frame = qobject_cast<VoiceRepeatFrame *>(ShellFixture::open(2, QStringLiteral("BarButton2")));
        // The spy is created only after the call returns, so this wait counts on listBuilt being
        // emitted later from the event loop, which QSignalSpy::wait runs.
        if (frame && !waitBuilt(frame))
            return nullptr;
        return frame;
    }
    // Static so tests can also wait after actions that rebuild the list on an already open frame:
    // the content radios, a lesson menu pick and the random order box.
    static bool waitBuilt(VoiceRepeatFrame *frame)
    {
        QSignalSpy built(frame, &VoiceRepeatFrame::listBuilt);
        return built.wait(3000);
    }
    // Gives the clips played so far, each with its sound code, tempo and mute flag; tests compare
    // its size before and after an action to count plays.
    FakeAudio &log() { return static_cast<FakeAudio &>(*audio); }
    // Matches the action text exactly and returns nullptr when no action has it; tests use the
    // null result to show a lesson is left out of the menu for the current content.
    QAction *menuItem(const QString &lesson) const
    {
        for (QAction *a : main->lessonMenu()->actions())
            if (a->text() == lesson)
                return a;
        return nullptr;
    }
};

// Looks up a widget by object name anywhere below frame; the result is null if the name is absent,
// and text() uses it directly, so callers must name widgets that exist.
template <typename T> T *child(QWidget *frame, const char *name)
{
    return frame->findChild<T *>(QString::fromLatin1(name));
}
QString text(QWidget *frame, const char *label)
{
    return child<QLabel>(frame, label)->text();
}
QPushButton *button(QWidget *frame, const char *name)
{
    return child<QPushButton>(frame, name);
}

// Romaji is always "roma" and the lesson is always lesson 1; rows that need to tell words apart
// pass their own sound code, as the working table test does with A, B and C.
content::Word word(std::optional<QString> hanZi, QString kana, std::optional<QString> pos,
                   std::optional<QString> meaning, QString code = QStringLiteral("KZ1D0101001"))
{
    content::Word w;
    // Absent (nullopt) and empty texts are both accepted, so the rule tests can show that they
    // give the same result.
    w.hanZi = hanZi;
    w.jiaMing = kana;
    w.roma = QStringLiteral("roma");
    w.ciXing = pos;
    w.ciYi = meaning;
    w.lesson = QStringLiteral("Hoshi第1课");
    w.soundCode = code;
    return w;
}

// Rows of a tab-separated course file below the source tree's course/ (header and comments
// left out).
QList<QStringList> courseRows(const QString &folder)
{
    // Rows of every matching file are appended in file-name order, with no marker of which file
    // they came from.
    QList<QStringList> rows;
    // HOSHI_SOURCE_DIR must expand to a string literal, since it is joined to the next literal at
    // compile time.
    const QDir dir(QStringLiteral(HOSHI_SOURCE_DIR "/course/") + folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        // An unreadable file is skipped without a message; the row count check in
        // courseTextsFitAtMinimumSize catches a folder that yields too few rows.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Reset for each file, so the first counted line of every file is dropped as that file's
        // header.
        bool header = true;
        for (const QByteArray &line : file.readAll().split('\n')) {
            // Blank lines and lines whose first byte is '#' are skipped before the header test, so
            // comment lines above a header never take its place.
            if (line.trimmed().isEmpty() || line.startsWith('#'))
                continue;
            if (header) {
                header = false;
                continue;
            }
            // Empty fields are kept by split, so column indexes stay fixed and an empty HanZi or
            // CiYi column is still at its place.
            rows << QString::fromUtf8(line).split(QLatin1Char('\t'));
        }
    }
    return rows;
}

} // namespace

// The first four slots call the list functions directly, with no window; the rest open a real
// frame in a Session.
class TestVoiceRepeat : public QObject
{
    Q_OBJECT

private slots:
    // The list logic.
    void order_data();
    void order();
    void wordTextsRule_data();
    void wordTextsRule();
    void navigation_data();
    void navigation();
    void workingTableKeepsOrderAndNulls();

    // The frame.
    void opensWithStoredOptionsAndPlaysFirstItem();
    void startPageShortcutOpensTheFrame();
    void movingShowsAndPlaysEachItem();
    void tempoAppliesToTheNextPlayOnly();
    void contentSwitchRestoresItsLesson();
    void randomOrderRebuildsTheSameItems();
    void hintAndKeyboardOpenTheLessonMenu();
    void recordsWithoutLimitAndPlaysBack();
    void courseTextsFitAtMinimumSize();
};

// Each row gives the item count, the random flag, the values the generator hands out in turn, and
// the expected order as 1-based numbers in text.
void TestVoiceRepeat::order_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("random");
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("in order") << 3 << false << QList<int>{} << QStringList{"1", "2", "3"};
    // With no items or one item the generator must never be called: these rows have no draws, and
    // order() requires the number of draws made to equal the number given.
    QTest::newRow("empty") << 0 << true << QList<int>{} << QStringList{};
    QTest::newRow("one") << 1 << true << QList<int>{} << QStringList{"1"};
    // Draws over the full count: 2 is too large once two numbers are left, so it is drawn again.
    QTest::newRow("shuffled") << 3 << true << QList<int>{2, 2, 0, 0} << QStringList{"3", "1", "2"};
}

// For the shuffled row: draw 2 takes the third of 1, 2, 3; with 1 and 2 left the next 2 is
// rejected and 0 takes 1; the last 0 takes 2, giving 3, 1, 2 from four draws.
void TestVoiceRepeat::order()
{
    QFETCH(int, n);
    QFETCH(bool, random);
    QFETCH(QList<int>, draws);
    QFETCH(QStringList, expected);
    int next = 0;
    const QStringList got = repeatOrder(n, random, [&](int bound) {
        // QCOMPARE returns from the function it is in when it fails, so it is wrapped in a void
        // lambda here; a failure is recorded but the generator still returns a draw.
        [&] { QCOMPARE(bound, n); }();
        // Past the end of the script this gives 0, while next keeps counting, so surplus draws
        // show up in the count check below.
        return draws.value(next++, 0);
    });
    QCOMPARE(got, expected);
    // In-order rows do not check how many draws were made.
    if (random)
        QCOMPARE(next, int(draws.size()));
    // Without a given generator the order is still a permutation.
    QStringList shuffled = repeatOrder(20, true);
    shuffled.sort();
    QStringList all = repeatOrder(20, false);
    all.sort();
    QCOMPARE(shuffled, all);
}

// Japanese is "HanZi (kana)", or the kana alone without HanZi; Chinese is "[CiXing] CiYi", or CiYi
// alone without a part of speech. Without CiYi it is "无", and any part of speech is dropped too.
void TestVoiceRepeat::wordTextsRule_data()
{
    QTest::addColumn<content::Word>("w");
    QTest::addColumn<QString>("japanese");
    QTest::addColumn<QString>("chinese");
    QTest::newRow("all fields") << word(QStringLiteral("学生"), QStringLiteral("がくせい"),
                                        QStringLiteral("名"), QStringLiteral("学生"))
                                << "学生 (がくせい)"
                                << "[名] 学生";
    QTest::newRow("no HanZi") << word(std::nullopt, QStringLiteral("はい"), QStringLiteral("叹"),
                                      QStringLiteral("是"))
                              << "はい"
                              << "[叹] 是";
    QTest::newRow("no CiXing") << word(QStringLiteral("私"), QStringLiteral("わたし"), std::nullopt,
                                       QStringLiteral("我"))
                               << "私 (わたし)"
                               << "我";
    QTest::newRow("no CiYi") << word(QStringLiteral("私"), QStringLiteral("わたし"), QStringLiteral("代"),
                                     std::nullopt)
                             << "私 (わたし)"
                             << "无";
    // Empty strings give the same texts as absent values.
    QTest::newRow("empty texts count as none")
        << word(QString(), QStringLiteral("あ"), QString(), QString()) << "あ"
        << "无";
}

void TestVoiceRepeat::wordTextsRule()
{
    QFETCH(content::Word, w);
    QFETCH(QString, japanese);
    QFETCH(QString, chinese);
    const ItemTexts texts = wordTexts(w);
    QCOMPARE(texts.japanese, japanese);
    QCOMPARE(texts.roman, QStringLiteral("roma"));
    QCOMPARE(texts.chinese, chinese);
}

// recNo is the 1-based position of the current item. A single item keeps next enabled, unlike the
// last of several items; with an empty list both buttons are off.
void TestVoiceRepeat::navigation_data()
{
    QTest::addColumn<int>("recNo");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("next");
    QTest::newRow("empty") << 0 << 0 << false << false;
    QTest::newRow("one item") << 1 << 1 << false << true;
    QTest::newRow("first") << 1 << 5 << false << true;
    QTest::newRow("middle") << 3 << 5 << true << true;
    QTest::newRow("last") << 5 << 5 << true << false;
}

void TestVoiceRepeat::navigation()
{
    QFETCH(int, recNo);
    QFETCH(int, count);
    QFETCH(bool, previous);
    QFETCH(bool, next);
    // The braced value is wrapped in parentheses because its comma would otherwise split the macro
    // arguments; the same holds for the ItemTexts and QStringList checks further on.
    QCOMPARE(navigationAt(recNo, count), (Navigation{previous, next}));
}

void TestVoiceRepeat::workingTableKeepsOrderAndNulls()
{
    Database db = Database::memory();
    const QList<content::Word> words{
        word(QStringLiteral("私"), QStringLiteral("わたし"), QStringLiteral("代"), QStringLiteral("我"),
             QStringLiteral("A")),
        word(std::nullopt, QStringLiteral("はい"), std::nullopt, std::nullopt, QStringLiteral("B")),
        word(QStringLiteral("十"), QStringLiteral("じゅう"), QStringLiteral("数"), QStringLiteral("10"),
             QStringLiteral("C")),
    };
    // The order lists 1-based word numbers as text: the table's rows become B, C, A in that order.
    fillWordTextTemp(db, words, {"2", "3", "1"});
    TableCursor table(db, WordTextTempTable);
    table.open();
    QCOMPARE(table.rowCount(), 3);
    QCOMPARE(table.text(QStringLiteral("SoundCode")), QStringLiteral("B"));
    QCOMPARE(table.text(QStringLiteral("JapaneseFull")), QStringLiteral("はい"));
    // A word without HanZi stores SQL NULL in the column, not an empty text.
    QVERIFY(table.isNull(QStringLiteral("HanZi")));
    // currentTexts reads the row under the cursor and applies the same rules as wordTexts, so a
    // word without a meaning gives "无".
    QCOMPARE(currentTexts(table, LearnContent::Words), (ItemTexts{"はい", "roma", "无"}));
    table.next();
    // A meaning that looks like a number is kept as a text value, not converted.
    QCOMPARE(table.value(QStringLiteral("CiYi")), QVariant(QStringLiteral("10"))); // stays text
    // In these rows JapaneseFull holds the HanZi when there is one and the kana otherwise, not the
    // combined display text.
    QCOMPARE(table.text(QStringLiteral("JapaneseFull")), QStringLiteral("十"));

    // The same table rebuilt for sentences has their columns only.
    fillWordTextTemp(db, QList<content::Sentence>{{"これは本です。", "这是书。", "Hoshi第2课 前文", "S"}},
                     {"1"});
    // The table has to be opened again to see the rebuilt columns and rows.
    table.open();
    QVERIFY(table.fieldIndex(QStringLiteral("HanZi")) < 0);
    // Sentences have no romaji, so the roman text is empty.
    QCOMPARE(currentTexts(table, LearnContent::Sentences), (ItemTexts{"これは本です。", {}, "这是书。"}));
    // An empty list with an empty order leaves no row, and currentTexts then gives default, empty
    // texts.
    fillWordTextTemp(db, QList<content::Sentence>{}, {});
    table.open();
    QCOMPARE(currentTexts(table, LearnContent::Sentences), ItemTexts{});
}

void TestVoiceRepeat::opensWithStoredOptionsAndPlaysFirstItem()
{
    Session s(std::make_unique<FakeAudio>());
    // Written before opening so the frame reads it while building; the slider and the first clip's
    // tempo must both show -20.
    cfg::System::Tempo.write(-20);
    VoiceRepeatFrame *f = s.open();
    QVERIFY(f);
    QCOMPARE(f->objectName(), QStringLiteral("VoiceRepeatFrame"));
    QCOMPARE(text(f, "SelLessonLabel"), QStringLiteral("Hoshi第1课"));
    QVERIFY(child<QLabel>(f, "SelLessonLabel")->accessibleName().contains(QStringLiteral("Hoshi第1课")));
    QVERIFY(child<QRadioButton>(f, "wordsRadio")->isChecked());
    QCOMPARE(child<QSlider>(f, "sTrackBar1")->value(), -20);
    for (const char *name : {"speakTimesSpin", "pauseSpin"})
        QVERIFY(!child<QSpinBox>(f, name)->isEnabled());
    QVERIFY(!child<QCheckBox>(f, "muteCheck")->isEnabled());
    QVERIFY(!child<QCheckBox>(f, "muteCheck")->isChecked());

    QCOMPARE(text(f, "FD_JSPanel"), QStringLiteral("1/6"));
    QCOMPARE(text(f, "FD_DispLabel"), QStringLiteral("私 (わたし)"));
    QCOMPARE(text(f, "FD_RomanLabel"), QStringLiteral("watashi"));
    QCOMPARE(text(f, "FD_ChineseLabel"), QStringLiteral("[代] 我"));
    QCOMPARE(child<QLabel>(f, "FD_ChineseLabel")->accessibleName(), QStringLiteral("[代] 我"));
    QVERIFY(!button(f, "previousButton")->isEnabled());
    QVERIFY(button(f, "nextButton")->isEnabled());
    // Opening plays the first item once on its own; the test course's lesson 1 has six words,
    // hence 1/6.
    QCOMPARE(s.log().clips.size(), 1);
    QCOMPARE(s.log().clips[0].code, QStringLiteral("KZ1D0101001"));
    QCOMPARE(s.log().clips[0].tempo, -20.0);
    QVERIFY(!s.log().clips[0].mute);
    // Opening writes nothing back.
    QCOMPARE(settings().ReadString(QStringLiteral("VoiceRepeat"), QStringLiteral("LearnContent"), "<none>"),
             QStringLiteral("<none>"));
    // The flags are compared as a whole, so adding or dropping any release step fails this check.
    QCOMPARE(f->releaseActions(), WorkFrame::Release::EndAutoPlay | WorkFrame::Release::StopClipPlayer
                                      | WorkFrame::Release::FreeRecording | WorkFrame::Release::EmptyTemp);
}

void TestVoiceRepeat::startPageShortcutOpensTheFrame()
{
    Session s(std::make_unique<FakeAudio>());
    s.main->show();
    auto *shortcut = s.main->findChild<QToolButton *>(QStringLiteral("Main_SpeedButton_05"));
    QVERIFY(shortcut && shortcut->isEnabled());
    shortcut->click();
    // QTRY is used because the frame may be built and its first clip played only after the click
    // returns to the event loop.
    QTRY_VERIFY(qobject_cast<VoiceRepeatFrame *>(g::currentFrame.data()));
    QTRY_COMPARE(s.log().clips.size(), 1);
}

void TestVoiceRepeat::movingShowsAndPlaysEachItem()
{
    Session s(std::make_unique<FakeAudio>());
    VoiceRepeatFrame *f = s.open();
    QVERIFY(f);
    QPushButton *previous = button(f, "previousButton");
    QPushButton *next = button(f, "nextButton");
    next->click();
    QCOMPARE(text(f, "FD_DispLabel"), QStringLiteral("あなた")); // kana only
    QCOMPARE(text(f, "FD_JSPanel"), QStringLiteral("2/6"));
    QVERIFY(previous->isEnabled() && next->isEnabled());
    QCOMPARE(s.log().clips.last().code, QStringLiteral("KZ1D0101002"));
    // Each Space press moves one item, from 2 to 5: every move plays one clip, so after the next
    // click at 6/6 the log holds six, counting the clip played on opening.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(next, Qt::Key_Space);                       // the keyboard runs the same handler
    QCOMPARE(text(f, "FD_ChineseLabel"), QStringLiteral("是，对")); // no part of speech
    next->click();
    QCOMPARE(text(f, "FD_JSPanel"), QStringLiteral("6/6"));
    QVERIFY(previous->isEnabled());
    QVERIFY(!next->isEnabled());
    QCOMPARE(s.log().clips.size(), 6);
    previous->click();
    QCOMPARE(text(f, "FD_JSPanel"), QStringLiteral("5/6"));
    QCOMPARE(s.log().clips.last().code, QStringLiteral("KZ1D0101005"));

    // The seventh clip came from moving back to 5; the play button replays the current item as the
    // eighth, unmuted.
    button(f, "playButton")->click();
    QCOMPARE(s.log().clips.size(), 8);
    QCOMPARE(s.log().clips.last().code, QStringLiteral("KZ1D0101005"));
    QVERIFY(!s.log().clips.last().mute);
}

void TestVoiceRepeat::tempoAppliesToTheNextPlayOnly()
{
    Session s(std::make_unique<FakeAudio>());
    VoiceRepeatFrame *f = s.open();
    QVERIFY(f);
    // Counted after opening, so only clips caused by the slider would change it.
    const qsizetype played = s.log().clips.size();
    child<QSlider>(f, "sTrackBar1")->setValue(25);
    // The new tempo is stored at once but the current item is not replayed.
    QCOMPARE(s.log().clips.size(), played); // no replay
    QCOMPARE(cfg::System::Tempo.read(), 25);
    button(f, "playButton")->click();
    QCOMPARE(s.log().clips.last().tempo, 25.0);
}

void TestVoiceRepeat::contentSwitchRestoresItsLesson()
{
    Session s(std::make_unique<FakeAudio>());
    VoiceRepeatFrame *f = s.open();
    QVERIFY(f);
    auto *words = child<QRadioButton>(f, "wordsRadio");
    auto *sentences = child<QRadioButton>(f, "sentencesRadio");

    // Sentences open on lesson 2 before any pick, and the lesson menu lists the text lessons.
    sentences->click();
    QVERIFY(Session::waitBuilt(f));
    QCOMPARE(f->learnContent(), LearnContent::Sentences);
    QCOMPARE(cfg::VoiceRepeat::LearnContent.read(), 1);
    QCOMPARE(text(f, "SelLessonLabel"), QStringLiteral("Hoshi第2课"));
    QCOMPARE(text(f, "FD_JSPanel"), QStringLiteral("1/8"));
    QCOMPARE(text(f, "FD_DispLabel"), QStringLiteral("これは本です。"));
    QCOMPARE(text(f, "FD_RomanLabel"), QString());
    QCOMPARE(text(f, "FD_ChineseLabel"), QStringLiteral("这是书。"));
    QCOMPARE(s.log().clips.last().code, QStringLiteral("KZ1K0201001"));
    QVERIFY(s.menuItem(QStringLiteral("Hoshi第6课")));
    // The menu lists only lessons that have items of the current content.
    QVERIFY(!s.menuItem(QStringLiteral("Hoshi第1课"))); // lesson 1 has no texts

    // A sentence lesson pick is stored under K_Lesson and a word pick under D_Lesson, each
    // restored when its content is chosen again.
    s.menuItem(QStringLiteral("Hoshi第6课"))->trigger();
    QVERIFY(Session::waitBuilt(f));
    QCOMPARE(text(f, "SelLessonLabel"), QStringLiteral("Hoshi第6课"));
    QCOMPARE(text(f, "FD_JSPanel"), QStringLiteral("1/6"));
    QCOMPARE(cfg::VoiceRepeat::K_Lesson.read(), QStringLiteral("Hoshi第6课"));

    // Words: lesson 1 (nothing picked yet), then a pick of lesson 5.
    words->click();
    QVERIFY(Session::waitBuilt(f));
    QCOMPARE(text(f, "SelLessonLabel"), QStringLiteral("Hoshi第1课"));
    QVERIFY(s.menuItem(QStringLiteral("Hoshi第1课")));
    s.menuItem(QStringLiteral("Hoshi第5课"))->trigger();
    QVERIFY(Session::waitBuilt(f));
    QCOMPARE(text(f, "FD_JSPanel"), QStringLiteral("1/5"));
    QCOMPARE(cfg::VoiceRepeat::D_Lesson.read(), QStringLiteral("Hoshi第5课"));

    // Back to sentences: lesson 6 again; the picks never become VoiceRepeat/Lesson.
    sentences->click();
    QVERIFY(Session::waitBuilt(f));
    QCOMPARE(text(f, "SelLessonLabel"), QStringLiteral("Hoshi第6课"));
    QCOMPARE(cfg::VoiceRepeat::Lesson.read(), QStringLiteral("Hoshi第1课"));
    // The raw settings file has no Lesson value, so the Hoshi第1课 read above is that key's default;
    // menu picks never write it.
    QVERIFY(!settings().ReadString(QStringLiteral("VoiceRepeat"), QStringLiteral("Lesson"), {}).size());

    // The next opening starts from VoiceRepeat/Lesson with the stored content ...
    words->click();
    QVERIFY(Session::waitBuilt(f));
    // Closed first so the next open builds a new frame that reads the stored options.
    s.closeFrame();
    f = s.open();
    QVERIFY(f);
    QCOMPARE(text(f, "SelLessonLabel"), QStringLiteral("Hoshi第1课"));
    QVERIFY(child<QRadioButton>(f, "wordsRadio")->isChecked());
    // ... unless the content has no such lesson: lesson 1 has no texts, so sentences reopen
    // on the text lesson last chosen rather than on an empty page.
    child<QRadioButton>(f, "sentencesRadio")->click();
    QVERIFY(Session::waitBuilt(f));
    s.closeFrame();
    f = s.open();
    QVERIFY(f);
    QCOMPARE(text(f, "SelLessonLabel"), QStringLiteral("Hoshi第6课"));
    QCOMPARE(text(f, "FD_JSPanel"), QStringLiteral("1/6"));
    QCOMPARE(cfg::VoiceRepeat::Lesson.read(), QStringLiteral("Hoshi第1课"));
}

void TestVoiceRepeat::randomOrderRebuildsTheSameItems()
{
    Session s(std::make_unique<FakeAudio>());
    VoiceRepeatFrame *f = s.open();
    QVERIFY(f);
    auto *random = child<QCheckBox>(f, "randomOrderCheck");
    // Random order starts off in the test settings; clicking it saves the option and rebuilds the
    // list.
    QVERIFY(!random->isChecked());
    random->click();
    QVERIFY(Session::waitBuilt(f));
    QVERIFY(cfg::VoiceRepeat::RandomOrder.read());
    QCOMPARE(text(f, "FD_JSPanel"), QStringLiteral("1/6"));
    QStringList codes;
    // The code is read before each click, so the six codes are items 1 to 6, and the sixth click
    // comes after the last one is read.
    for (int i = 0; i < 6; ++i) {
        codes << s.log().clips.last().code;
        button(f, "nextButton")->click();
    }
    // Sorting checks only that the random order holds the same six items, since the shuffle uses
    // the default generator.
    codes.sort();
    QCOMPARE(codes, (QStringList{"KZ1D0101001", "KZ1D0101002", "KZ1D0101003", "KZ1D0101004", "KZ1D0101005",
                                 "KZ1D0101006"}));
    // Turning random order off rebuilds the list in course order, starting from the first word
    // again.
    random->click();
    QVERIFY(Session::waitBuilt(f));
    QVERIFY(!cfg::VoiceRepeat::RandomOrder.read());
    QCOMPARE(s.log().clips.last().code, QStringLiteral("KZ1D0101001"));
}

void TestVoiceRepeat::hintAndKeyboardOpenTheLessonMenu()
{
    Session s(std::make_unique<FakeAudio>());
    // The window is shown so that the hint and the popup menu can become visible.
    s.main->show();
    VoiceRepeatFrame *f = s.open();
    QVERIFY(f);
    QLabel *label = child<QLabel>(f, "SelLessonLabel");
    QCOMPARE(label->focusPolicy(), Qt::StrongFocus);
    // The first-use hint points at the label, and choosing a lesson closes it.
    auto *hint = f->findChild<BalloonHint *>();
    // The first-use hint appears on a timer, hence the wait of up to four seconds.
    QTRY_VERIFY_WITH_TIMEOUT(hint->isVisible(), 4000);
    QCOMPARE(hint->text(), QStringLiteral("点击这里，选择学习课程！"));
    // The label takes keyboard focus (StrongFocus), so Return opens the lesson menu as a click
    // would, and this also closes the hint.
    QTest::keyClick(label, Qt::Key_Return);
    QTRY_VERIFY(s.main->lessonMenu()->isVisible());
    QVERIFY(!hint->isVisible());
    // Hidden here so the popup does not stay open after the test.
    s.main->lessonMenu()->hide();
}

void TestVoiceRepeat::recordsWithoutLimitAndPlaysBack()
{
    Session s; // the real audio service, on the test sound server
    VoiceRepeatFrame *f = s.open();
    QVERIFY(f);
    SoundRecorder &recorder = s.audio->recorder();
    QWidget *panel = child<QWidget>(f, "sPanel_SpectrumDisp");
    QVERIFY(panel->findChild<FrequencyBarsView *>());
    QPushButton *record = button(f, "recordButton");
    QPushButton *listen = button(f, "listenButton");

    record->click();
    // This branch checks the message when there is no input device; if the test sound server is
    // running, a failed start is reported as a test failure instead.
    if (recorder.status() != SoundRecorder::Recording) {
        // No input device: the button does not claim a recording, and says why.
        QCOMPARE(record->text(), QStringLiteral("录 音"));
        QCOMPARE(s.asked.last().text, QStringLiteral("The selected device is not accessible"));
        // With the test sound server there is a source: a recording that does not start is a fault.
        QVERIFY2(!testing::haveSoundServer(), "recording did not start at the test sound server's source");
        REQUIRE_SOUND_SERVER();
    }
    // The record button's text switches between 录 音 and 停 止 to show whether a recording is
    // running.
    QCOMPARE(record->text(), QStringLiteral("停 止"));
    // The input reaches the live spectrum: the item played on the sink is heard at its monitor.
    auto *spectrum = panel->findChild<FrequencyBarsView *>();
    button(f, "playButton")->click();
    // levels() must not be empty, since max_element's result is read without a check; 0.3 is the
    // level that counts as hearing the played clip.
    QTRY_VERIFY_WITH_TIMEOUT(*std::max_element(spectrum->levels().begin(), spectrum->levels().end()) > 0.3f,
                             4000);
    QSignalSpy duration(&recorder, &SoundRecorder::recordingDuration);
    // Longer than the kana chart's 3.5 s limit: this recording runs until it is stopped.
    QTRY_VERIFY_WITH_TIMEOUT(!duration.isEmpty() && duration.last().at(0).toInt() > 5500, 9000);
    QCOMPARE(recorder.status(), int(SoundRecorder::Recording));
    QCOMPARE(record->text(), QStringLiteral("停 止"));

    // Listening ends the recording first, then plays it (once the device has handed it over).
    listen->click();
    // The recording stops at once, but playback status comes later, so it is waited for with QTRY.
    QCOMPARE(record->text(), QStringLiteral("录 音"));
    QTRY_COMPARE(recorder.status(), int(SoundRecorder::PlayingRecording));
    QVERIFY2(recorder.recordedDurationMs() > 5500,
             qPrintable(QString::number(recorder.recordedDurationMs())));

    // A new item drops the recording; recording again and stopping by the same button.
    button(f, "nextButton")->click();
    // Moving to another item clears the recording to zero length.
    QCOMPARE(recorder.recordedDurationMs(), 0);
    record->click();
    QCOMPARE(record->text(), QStringLiteral("停 止"));
    // A second click on the same button stops the recording and leaves the recorder Idle.
    record->click();
    QCOMPARE(record->text(), QStringLiteral("录 音"));
    QCOMPARE(recorder.status(), int(SoundRecorder::Idle));
}

void TestVoiceRepeat::courseTextsFitAtMinimumSize()
{
    Session s(std::make_unique<FakeAudio>());
    // The window is shrunk to its minimum size, and the check below pins that size at 1002 by 666.
    s.main->resize(s.main->minimumSize());
    s.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.main));
    VoiceRepeatFrame *f = s.open();
    QVERIFY(f);
    QTRY_VERIFY(f->isVisible());
    QCOMPARE(s.main->size(), QSize(1002, 666));

    // Every control text of the frame fits its widget.
    for (QLabel *label : f->findChildren<QLabel *>()) {
        // Wrapped labels may break lines and empty labels have nothing to measure, so only
        // single-line texts are checked against the inner width.
        if (label->wordWrap() || label->text().isEmpty())
            continue;
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
                 qPrintable(label->text()));
    }
    for (QAbstractButton *b : f->findChildren<QAbstractButton *>())
        QVERIFY2(b->sizeHint().width() <= b->width(), qPrintable(b->text()));

    // Every word and sentence of the built-in course fits its display block.
    struct Block
    {
        const char *name;
        int column;
        bool words;
    };
    const QList<QStringList> words = courseRows(QStringLiteral("words"));
    const QList<QStringList> sentences = courseRows(QStringLiteral("texts"));
    // Lower limits on the row counts keep an empty or unread course folder from passing with
    // nothing checked.
    QVERIFY(words.size() > 400 && sentences.size() > 100);
    int checked = 0;
    // Each text starts from the label's design size, the size chosen by fittingPointSize for the
    // label's inner box is applied, and the text must then fit at that size.
    auto check = [&](const char *labelName, const QString &shown, int pointSize) {
        QLabel *label = child<QLabel>(f, labelName);
        QFont font = label->font();
        font.setPointSize(pointSize);
        const QSize box = label->contentsRect().size();
        font.setPointSize(fittingPointSize(shown, font, box, 11));
        QVERIFY2(textFits(shown, font, box), qPrintable(shown));
        ++checked;
    };
    for (const QStringList &w : words) {
        // Rows with fewer than seven columns are skipped; empty columns 2 and 5 become nullopt,
        // which gives the same texts as the empty-text rule tested above.
        if (w.size() < 7)
            continue;
        content::Word item{w[2].isEmpty() ? std::nullopt : std::optional<QString>(w[2]),
                           w[3],
                           w[4],
                           w[5].isEmpty() ? std::nullopt : std::optional<QString>(w[5]),
                           w[6],
                           {},
                           {},
                           std::nullopt};
        const ItemTexts texts = wordTexts(item);
        // The starting sizes are 30, 16 and 24 points for the Japanese, romaji and Chinese labels;
        // sentences use only the first and last.
        check("FD_DispLabel", texts.japanese, 30);
        check("FD_RomanLabel", texts.roman, 16);
        check("FD_ChineseLabel", texts.chinese, 24);
    }
    for (const QStringList &row : sentences) {
        if (row.size() < 5)
            continue;
        // In a text row, column 2 holds the Japanese sentence and column 4 its Chinese.
        check("FD_DispLabel", row[2], 30);
        check("FD_ChineseLabel", row[4], 24);
    }
    // Requires more than a thousand checks, so skipped rows cannot leave most of the course
    // unchecked.
    QVERIFY(checked > 1000);
}

// The moc include that follows is needed because the Q_OBJECT test class is declared in this
// source file.
HOSHI_TEST_MAIN(TestVoiceRepeat)
#include "test_voicerepeat.moc"
