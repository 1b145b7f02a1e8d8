// The full-screen window over the text reader: what it shows, its layout, its buttons, keys
// and popup menu, and that it does nothing without a host.

#include "ReadingSession.h"
#include "TestMain.h"

#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using namespace hoshi;

namespace {

// Looks the child up on the form returned by FullScreenForm::instance(), not on any frame, so it
// also works in a session with no reader open; returns null when no child has that name.
QWidget *part(const char *name)
{
    return ReadingSession::form()->findChild<QWidget *>(QString::fromLatin1(name));
}

// Dereferences the lookup directly, so a wrong label name crashes the test instead of failing a
// check.
QString shown(const char *label)
{
    return ReadingSession::form()->findChild<QLabel *>(QString::fromLatin1(label))->text();
}

// The full-screen popup menu is searched for under the main window, not under the form.
QMenu *popup(ReadingSession &s)
{
    return s.main->findChild<QMenu *>(QStringLiteral("PopupMenu_FullScreen"));
}

// Linear search of the popup's actions by object name; null when none matches, and callers use the
// result without checking.
QAction *menuItem(ReadingSession &s, const char *name)
{
    for (QAction *a : popup(s)->actions())
        if (a->objectName() == QLatin1String(name))
            return a;
    return nullptr;
}

// QToolButton::click emits its signals at once, so the effects of the press can be checked on the
// next line.
void click(const char *button)
{
    ReadingSession::form()->findChild<QToolButton *>(QString::fromLatin1(button))->click();
}

// The key goes to the form widget itself, so the form's own key handling is exercised.
void key(Qt::Key k)
{
    QTest::keyClick(ReadingSession::form(), k);
}

} // namespace

class TestFullScreen : public QObject
{
    Q_OBJECT

private slots:
    void mirrorsTheReaderWithItsLesson();
    void halvesAndButtonGroup_data();
    void halvesAndButtonGroup();
    void buttonsAndKeysDriveTheReader();
    void menuStartsStopsAndChoosesLessons();
    void withoutHostNothingHappens();
};

void TestFullScreen::mirrorsTheReaderWithItsLesson()
{
    ReadingSession s;
    // Lesson 6, part 2 holds two sentences, which is why the counter reads 1/2 and then 2/2.
    QVERIFY(s.open(QStringLiteral("Hoshi第6课"), 2));
    QVERIFY(s.form() && !s.form()->isVisible());
    // The reader's sSpeedButton5 shows the form, which already exists hidden.
    s.find<QToolButton>("sSpeedButton5")->click();
    QVERIFY(s.form()->isVisible());
    QCOMPARE(s.form()->windowTitle(), QStringLiteral("浏览记忆全屏"));
    // On part 2 the caption is the lesson plus the part name; after the switch to part 3 it shows
    // the lesson alone.
    QCOMPARE(shown("LessonLabel"), QStringLiteral("Hoshi第6课 读解文"));
    QCOMPARE(shown("LL_DispLabel"), QStringLiteral("朝、駅へ行きました。"));
    QCOMPARE(shown("LL_ChineseLabel"), QStringLiteral("早上去了车站。"));
    QCOMPARE(shown("LL_JLabel"), QStringLiteral("1/2"));
    QCOMPARE(part("LL_JLabel")->accessibleName(), QStringLiteral("1/2"));

    // A move in the reader and a reload while it shows are mirrored.
    s.find<QPushButton>("sBitBtn5")->click();
    // A move in the reader is pushed to the shown form without any wait.
    QCOMPARE(shown("LL_DispLabel"), QStringLiteral("電車は①番線でした。"));
    QCOMPARE(shown("LL_JLabel"), QStringLiteral("2/2"));
    // The part change reloads in the background; waitLoaded polls until Timer1 stops, for up to 3
    // s.
    s.find<QComboBox>("sComboBox1")->setCurrentIndex(3);
    QVERIFY(s.waitLoaded());
    QCOMPARE(shown("LessonLabel"), QStringLiteral("Hoshi第6课"));
    QCOMPARE(shown("LL_JLabel"), QStringLiteral("1/6"));
    QCOMPARE(shown("LL_DispLabel"), QStringLiteral("私は駅へ行きます。"));

    // Esc closes; a double-click on the reader's sentence opens it again, and on the window closes it.
    key(Qt::Key_Escape);
    QVERIFY(!s.form()->isVisible());
    // This is the reader's own sentence label, found in the frame, not the form's label of the
    // same name.
    QTest::mouseDClick(s.find<QWidget>("LL_DispLabel"), Qt::LeftButton);
    QVERIFY(s.form()->isVisible());
    QTest::mouseDClick(part("LL_ChineseLabel"), Qt::LeftButton);
    QVERIFY(!s.form()->isVisible());
}

void TestFullScreen::halvesAndButtonGroup_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("learn"); // half of the height below the lesson bar, halves to even
    // (600 − 36) / 2 = 282, which leaves the translation half 600 − 85 − 36 − 282 = 197.
    QTest::newRow("800x600") << QSize(800, 600) << 282;
    // (701 − 36) / 2 = 332.5 is cut to 332, and the translation half gets 701 − 85 − 36 − 332 =
    // 248.
    QTest::newRow("odd") << QSize(1001, 701) << 332;
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 522;
}

void TestFullScreen::halvesAndButtonGroup()
{
    QFETCH(QSize, size);
    QFETCH(int, learn);
    ReadingSession s;
    s.form()->show();
    // A freshly shown form covers its screen; the resize that follows lets each row test the
    // layout at an arbitrary size.
    QCOMPARE(s.form()->geometry(), s.form()->screen()->geometry());
    s.form()->resize(size);
    // The lesson bar is a fixed 36 px at the top and the control bar a fixed 85 px at the bottom;
    // the two halves share what is left.
    QCOMPARE(part("LessonPanel")->geometry(), QRect(0, 0, size.width(), 36));
    QCOMPARE(part("LearnPanel")->geometry(), QRect(0, 36, size.width(), learn));
    QCOMPARE(part("ChinesePanel")->geometry(),
             QRect(0, 36 + learn, size.width(), size.height() - 85 - 36 - learn));
    QCOMPARE(part("CtrlPanel")->geometry(), QRect(0, size.height() - 85, size.width(), 85));
    QCOMPARE(part("sPanel1")->size(), QSize(280, 83));
    // The 280 px button group is centred within 1 px: at width 1001, x = 360 gives 2·360 + 280 −
    // 1001 = −1.
    QVERIFY(qAbs(2 * part("sPanel1")->x() + 280 - size.width()) <= 1);
    QCOMPARE(part("LL_DispLabel")->x(), 20);

    // Every sentence of the course fits its half.
    for (const auto &[sentence, translation] : courseSentences()) {
        // Texts are fed to the form directly, with no reader behind it, so every course sentence
        // can be checked at the last resized size.
        s.form()->showItem(sentence, translation, QStringLiteral("1/1"));
        QVERIFY2(fits(s.form()->findChild<QLabel *>(QStringLiteral("LL_DispLabel"))), qPrintable(sentence));
        QVERIFY2(fits(s.form()->findChild<QLabel *>(QStringLiteral("LL_ChineseLabel"))),
                 qPrintable(translation));
    }
}

void TestFullScreen::buttonsAndKeysDriveTheReader()
{
    ReadingSession s;
    // Written before the reader opens so that the reader uses this tempo; it is checked on the
    // replayed clip further down.
    settings().WriteInteger(QStringLiteral("System"), QStringLiteral("Tempo"), -10);
    QVERIFY(s.open(QStringLiteral("Hoshi第6课"), 2));
    s.find<QToolButton>("sSpeedButton5")->click();
    const QString first = QStringLiteral("KZ1K0603001"), second = QStringLiteral("KZ1K0603002");
    // Returns only the clip codes noted from index `from` on, so each check sees just the readings
    // caused since the previous one.
    auto reads = [&s](int from) { return s.noted().codes().mid(from); };

    click("sSpeedButton3"); // ">"
    QCOMPARE(reads(0), QStringList{second});
    QCOMPARE(shown("LL_JLabel"), QStringLiteral("2/2"));
    click("sSpeedButton3"); // ">" on the last wraps to the first and reads it
    QCOMPARE(reads(1), QStringList{first});
    // The reader's own counter, which shows that the form's button moved the reader itself.
    QCOMPARE(s.text("LL_JSPanel"), QStringLiteral("1/2"));
    click("sSpeedButton2"); // "<" on the first stays and reads nothing
    // Still the two clips read before, so "<" on the first sentence read nothing.
    QCOMPARE(s.noted().clips.size(), 2);
    QCOMPARE(shown("LL_JLabel"), QStringLiteral("1/2"));

    key(Qt::Key_Right);
    key(Qt::Key_Left);
    key(Qt::Key_Return);
    // Right reads the second sentence, Left the first, and Return from 1/2 moves on and reads the
    // second again.
    QCOMPARE(reads(2), (QStringList{second, first, second}));
    key(Qt::Key_Space); // replay with the reader's tempo and mute
    click("sSpeedButton1");
    // Both Space and sSpeedButton1 replay the current sentence without moving.
    QCOMPARE(reads(5), (QStringList{second, second}));
    QCOMPARE(s.noted().clips.last().tempo, -10.0);
    QVERIFY(!s.noted().clips.last().mute);

    // During auto-play Space does nothing, and ">" stops the cycle, then moves and reads once.
    menuItem(s, "FullScreen_Menu_AutoPlay")->trigger();
    QVERIFY(s.autoPlay().isPlaying());
    // Starting auto-play reads the current sentence at once.
    QCOMPARE(reads(7), QStringList{second});
    key(Qt::Key_Space);
    // The clip count is unchanged at 8, so Space did nothing while the cycle ran.
    QCOMPARE(s.noted().clips.size(), 8);
    key(Qt::Key_Right);
    QVERIFY(!s.autoPlay().isPlaying());
    // From 2/2, ">" wraps to the first sentence and reads it a single time.
    QCOMPARE(reads(8), QStringList{first});
    // The reader's play button returns to its idle caption once the cycle stops.
    QCOMPARE(s.find<QPushButton>("sBitBtn1")->text(), QStringLiteral("播放"));
    s.endClip();
    // Waiting 1.2 s after the clip ends shows that no further reading follows, so the stopped
    // cycle did not resume.
    QTest::qWait(1200);
    QCOMPARE(s.noted().clips.size(), 9);

    // "<" during auto-play likewise; the menu offers to start again once the cycle ended.
    key(Qt::Key_Right);
    // Emitting aboutToShow updates the items' enabled state without opening the menu on screen.
    emit popup(s)->aboutToShow();
    QVERIFY(menuItem(s, "FullScreen_Menu_AutoPlay")->isEnabled());
    menuItem(s, "FullScreen_Menu_AutoPlay")->trigger();
    click("sSpeedButton2");
    QVERIFY(!s.autoPlay().isPlaying());
    // Right moves from first to second and reads it, auto-play reads second again, and "<" stops
    // the cycle, moves to first and reads it.
    QCOMPARE(reads(9), (QStringList{second, second, first}));
}

void TestFullScreen::menuStartsStopsAndChoosesLessons()
{
    ReadingSession s;
    QVERIFY(s.open(QStringLiteral("Hoshi第6课")));
    // The menu is built again on purpose; the caption list below shows that no entries were added
    // twice.
    s.main->buildLessonMenu(); // a second build inserts nothing more
    QStringList captions;
    for (QAction *a : popup(s)->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(captions, (QStringList{"自动播放", "停止播放", "-", "选择课程", "-", "返回(ESC)"}));

    s.find<QToolButton>("sSpeedButton5")->click();
    QAction *autoPlay = menuItem(s, "FullScreen_Menu_AutoPlay");
    QAction *stop = menuItem(s, "FullScreen_Menu_Stop");
    // Before any cycle runs, only the start item is enabled; the two items swap once it plays.
    QVERIFY(autoPlay->isEnabled() && !stop->isEnabled());
    autoPlay->trigger();
    QVERIFY(s.autoPlay().isPlaying());
    QVERIFY(!autoPlay->isEnabled() && stop->isEnabled());

    // A lesson chosen from the sub-menu stops the cycle first.
    QAction *select = menuItem(s, "SelectLesson");
    // The sub-menu is the main window's lessonMenu object itself, not a copy.
    QVERIFY(select && select->menu() == s.main->lessonMenu());
    for (QAction *a : select->menu()->actions())
        if (a->text() == QStringLiteral("Hoshi第15课"))
            a->trigger();
    // Choosing a lesson loads it in the background, so the result is awaited before it is checked.
    QVERIFY(s.waitLoaded());
    QVERIFY(!s.autoPlay().isPlaying());
    QVERIFY(autoPlay->isEnabled() && !stop->isEnabled());
    // Part 0 of lesson 15 is shown with its part name.
    QCOMPARE(shown("LessonLabel"), QStringLiteral("Hoshi第15课 前文"));
    QCOMPARE(shown("LL_DispLabel"), QStringLiteral("京都へ行ったことがあります。"));
    QCOMPARE(shown("LL_JLabel"), QStringLiteral("1/2"));

    autoPlay->trigger();
    stop->trigger();
    QVERIFY(!s.autoPlay().isPlaying());
    QVERIFY(autoPlay->isEnabled() && !stop->isEnabled());
    // Unlike in the hostless case below, the ESC item hides the form when a reader is open.
    menuItem(s, "FullScreen_Menu_ESC")->trigger();
    QVERIFY(!s.form()->isVisible());
}

void TestFullScreen::withoutHostNothingHappens()
{
    // No frame is opened, so the form has no reader to drive.
    ReadingSession s; // the start page: no frame
    s.form()->show();
    click("sSpeedButton1");
    click("sSpeedButton2");
    click("sSpeedButton3");
    key(Qt::Key_Space);
    key(Qt::Key_Right);
    menuItem(s, "FullScreen_Menu_AutoPlay")->trigger();
    menuItem(s, "FullScreen_Menu_ESC")->trigger();
    // None of the buttons, keys or menu items above played any clip.
    QVERIFY(s.noted().clips.isEmpty());
    QVERIFY(!s.autoPlay().isPlaying());
    // The ESC menu item left the form shown without a host, while the Escape key below still hides
    // it.
    QVERIFY(s.form()->isVisible());
    QVERIFY(menuItem(s, "FullScreen_Menu_AutoPlay")->isEnabled());
    key(Qt::Key_Escape);
    QVERIFY(!s.form()->isVisible());
}

HOSHI_TEST_MAIN(TestFullScreen)
#include "test_fullscreen.moc"
