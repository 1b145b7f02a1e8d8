// The word browse page as the full-screen window's host: the window mirrors the page, and
// its buttons, keys and menu drive the page's own buttons.

#include "FakeAudio.h"
#include "ShellFixture.h"
#include "TestMain.h"

#include "app/Globals.h"
#include "app/MainForm.h"
#include "app/SettingsFile.h"
#include "audio/AudioService.h"
#include "content/TableCursor.h"
#include "reading/FullScreenForm.h"
#include "reading/Module.h"
#include "words/FirstMemoFrame.h"
#include "words/Module.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>

using namespace hoshi;

namespace {

reading::FullScreenForm *form()
{
    return reading::FullScreenForm::instance();
}

template <class T = QWidget> T *child(const QObject *parent, const char *name)
{
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

QString shown(const char *name)
{
    return child<QLabel>(form(), name)->text();
}

struct Session : ShellFixture
{
    Session()
        : ShellFixture(
            [](Shell &s) {
                words::registerModule(s);
                reading::registerModule(s);
            },
            std::make_unique<FakeAudio>()) // no end of sound steps a cycle
    {}

    // Opens the frame on `lesson` and waits for the browse page's first load.
    words::FirstMemoFrame *open(const QString &lesson)
    {
        settings().WriteString(QStringLiteral("WordCJ"), QStringLiteral("Lesson"), lesson);
        frame = qobject_cast<words::FirstMemoFrame *>(ShellFixture::open(1, QStringLiteral("BarButton1")));
        return frame && waitLoaded() ? frame : nullptr;
    }
    bool waitLoaded()
    {
        auto *load = child<QTimer>(frame, "Timer1");
        return QTest::qWaitFor([load] { return !load->isActive(); }, 3000) && frame->workingTable()->isOpen();
    }
    FakeAudio &noted() { return static_cast<FakeAudio &>(*audio); }
    QStringList codes() const { return static_cast<const FakeAudio &>(*audio).codes(); }
    QAction *menuItem(const char *name) const
    {
        for (QAction *a : child<QMenu>(main, "PopupMenu_FullScreen")->actions())
            if (a->objectName() == QLatin1String(name))
                return a;
        qFatal("no menu item %s", name);
    }
    // Chooses a menu item as the learner does: the menu is popped up first.
    void choose(const char *name) const
    {
        emit child<QMenu>(main, "PopupMenu_FullScreen")->aboutToShow();
        menuItem(name)->trigger();
    }
    QAbstractButton *button(const char *name) const { return child<QAbstractButton>(frame, name); }
    QString pageText(const char *name) const { return child<QLabel>(frame, name)->text(); }

    words::FirstMemoFrame *frame = nullptr;
};

// The sound codes of the rows of the current load, in table order.
QStringList rowCodes(words::FirstMemoFrame *f)
{
    QStringList out;
    TableCursor *t = f->workingTable();
    for (int row = 0; row < t->rowCount(); ++row)
        out << t->valueAt(row, QStringLiteral("SoundCode")).toString();
    return out;
}

} // namespace

class TestWordFullScreen : public QObject
{
    Q_OBJECT

private slots:
    void pageMirrorsIntoTheWindow();
    void windowDrivesTheBrowseButtons();
    void lessonChoiceStopsTheCycleAndRefillsTheWindow();
};

void TestWordFullScreen::pageMirrorsIntoTheWindow()
{
    Session s;
    QVERIFY(s.open(QStringLiteral("Hoshi第6课")));
    QAbstractButton *fullScreen = s.button("sSpeedButton5");
    QVERIFY(fullScreen->isVisibleTo(s.frame));
    QVERIFY(form() && !form()->isVisible());

    fullScreen->click();
    QVERIFY(form()->isVisible());
    QVERIFY(s.autoPlay().owns(s.frame));
    QCOMPARE(shown("LessonLabel"), QStringLiteral("Hoshi第6课"));
    QCOMPARE(shown("LL_DispLabel"), QStringLiteral("行く (いく⓪)"));
    QCOMPARE(shown("LL_ChineseLabel"), s.pageText("LL_ChineseLabel"));
    QVERIFY(!shown("LL_ChineseLabel").isEmpty());
    QCOMPARE(shown("LL_JLabel"), QStringLiteral("1/2"));

    // A move on the page shows in the window.
    s.button("sBitBtn5")->click();
    QCOMPARE(shown("LL_DispLabel"), s.pageText("LL_DispLabel"));
    QCOMPARE(shown("LL_ChineseLabel"), s.pageText("LL_ChineseLabel"));
    QVERIFY(shown("LL_DispLabel") != QStringLiteral("行く (いく⓪)"));
    QCOMPARE(shown("LL_JLabel"), QStringLiteral("2/2"));

    // Esc closes; a double-click on the word or on the meaning opens it again.
    QTest::keyClick(form(), Qt::Key_Escape);
    QVERIFY(!form()->isVisible());
    for (const char *area : {"LL_DispLabel", "LL_ChineseLabel"}) {
        QTest::mouseDClick(child<QWidget>(s.frame, area), Qt::LeftButton);
        QVERIFY2(form()->isVisible(), area);
        form()->close();
    }
}

void TestWordFullScreen::windowDrivesTheBrowseButtons()
{
    Session s;
    QVERIFY(s.open(QStringLiteral("Hoshi第6课")));
    const QStringList codes = rowCodes(s.frame);
    QCOMPARE(codes.size(), 2);
    settings().WriteInteger(QStringLiteral("System"), QStringLiteral("Tempo"), 0);
    s.button("sSpeedButton5")->click();
    s.noted().clips.clear();

    // ">" moves and reads; on the last word it wraps to the first; "<" on the first stays silent.
    QTest::keyClick(form(), Qt::Key_Right);
    QCOMPARE(s.frame->workingTable()->recNo(), 2);
    QCOMPARE(shown("LL_JLabel"), QStringLiteral("2/2"));
    QVERIFY(!s.button("sBitBtn5")->isEnabled());
    child<QAbstractButton>(form(), "sSpeedButton3")->click();
    QCOMPARE(s.frame->workingTable()->recNo(), 1);
    QCOMPARE(shown("LL_JLabel"), QStringLiteral("1/2"));
    QVERIFY(!s.button("sBitBtn4")->isEnabled());
    QVERIFY(s.button("sBitBtn5")->isEnabled());
    child<QAbstractButton>(form(), "sSpeedButton2")->click();
    QCOMPARE(s.frame->workingTable()->recNo(), 1);
    QCOMPARE(s.codes(), (QStringList{codes[1], codes[0]}));

    // Replay reads the current word with the page's mute.
    s.button("sCheckBox2")->click();
    QTest::keyClick(form(), Qt::Key_Space);
    QCOMPARE(s.codes().size(), 3);
    QCOMPARE(s.noted().clips.last().code, codes[0]);
    QVERIFY(s.noted().clips.last().mute);

    // "自动播放" is the page's play button; Space does nothing while it runs.
    s.choose("FullScreen_Menu_AutoPlay");
    QVERIFY(s.autoPlay().isPlaying());
    QVERIFY(s.button("sBitBtn1")->isHidden());
    QVERIFY(!s.menuItem("FullScreen_Menu_AutoPlay")->isEnabled());
    QVERIFY(s.menuItem("FullScreen_Menu_Stop")->isEnabled());
    QCOMPARE(s.codes().size(), 4);
    QTest::keyClick(form(), Qt::Key_Space);
    QCOMPARE(s.codes().size(), 4);

    // "<" / ">" during the cycle stop it first (the page's stop), then move and read once.
    QTest::keyClick(form(), Qt::Key_Return);
    QVERIFY(!s.autoPlay().isPlaying());
    QCOMPARE(s.button("sBitBtn1")->text(), QStringLiteral("播放"));
    QVERIFY(!s.button("sBitBtn1")->isHidden());
    QVERIFY(!s.button("sBitBtn3")->isEnabled());
    QCOMPARE(s.frame->workingTable()->recNo(), 2);
    QCOMPARE(s.codes().size(), 5);
    QCOMPARE(s.codes().last(), codes[1]);

    s.choose("FullScreen_Menu_AutoPlay");
    QVERIFY(s.autoPlay().isPlaying());
    s.choose("FullScreen_Menu_Stop");
    QVERIFY(!s.autoPlay().isPlaying());
    QVERIFY(!s.button("sBitBtn3")->isEnabled());
    QVERIFY(s.menuItem("FullScreen_Menu_AutoPlay")->isEnabled());

    // In another mode the page is not the window's host: the buttons do nothing.
    form()->close();
    s.button("sSpeedButton2")->click();
    QVERIFY(s.waitLoaded());
    form()->show();
    const int recNo = s.frame->workingTable()->recNo();
    const int clips = s.codes().size();
    QTest::keyClick(form(), Qt::Key_Right);
    QTest::keyClick(form(), Qt::Key_Space);
    QCOMPARE(s.frame->workingTable()->recNo(), recNo);
    QCOMPARE(s.codes().size(), clips);
}

void TestWordFullScreen::lessonChoiceStopsTheCycleAndRefillsTheWindow()
{
    Session s;
    QVERIFY(s.open(QStringLiteral("Hoshi第6课")));
    s.button("sSpeedButton5")->click();
    s.choose("FullScreen_Menu_AutoPlay");
    QVERIFY(s.autoPlay().isPlaying());

    QAction *lesson5 = nullptr;
    for (QAction *a : s.main->lessonMenu()->actions())
        if (a->text() == QStringLiteral("Hoshi第5课"))
            lesson5 = a;
    QVERIFY(lesson5);
    lesson5->trigger();
    QVERIFY(!s.autoPlay().isPlaying());
    QVERIFY(s.menuItem("FullScreen_Menu_AutoPlay")->isEnabled());
    QVERIFY(!s.menuItem("FullScreen_Menu_Stop")->isEnabled());
    QVERIFY(s.waitLoaded());
    QVERIFY(form()->isVisible());
    QCOMPARE(shown("LessonLabel"), QStringLiteral("Hoshi第5课"));
    QCOMPARE(shown("LL_DispLabel"), s.pageText("LL_DispLabel"));
    QCOMPARE(shown("LL_JLabel"), QStringLiteral("1/5"));
    // The first-use hint comes due while the window shows: it stays away.
    QTRY_VERIFY_WITH_TIMEOUT(!child<QTimer>(s.frame, "Timer_Hint")->isActive(), 5000);
    QVERIFY(!child<QWidget>(s.frame, "CnHintWindow1")->isVisible());
}

HOSHI_TEST_MAIN(TestWordFullScreen)
#include "test_wordfullscreen.moc"
