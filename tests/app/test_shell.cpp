#include "ShellFixture.h"
#include "TestHome.h"
#include "TestMain.h"
#include "app/AboutForm.h"
#include "app/Clock.h"
#include "app/Desktop.h"
#include "app/Globals.h"
#include "app/MainForm.h"
#include "app/MessageBox.h"
#include "app/SettingsFile.h"
#include "app/SetupForm.h"
#include "app/SideBar.h"
#include "app/TerminationSignal.h"
#include "app/WorkFrame.h"
#include "audio/AudioService.h"
#include "audio/SoundPlay.h"
#include "content/ContentDatabases.h"
#include "export/SettingKeys.h"
#include "reading/SettingKeys.h"
#include "widgets/LessonLabel.h"
#include "words/SettingKeys.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

#include <csignal>

using namespace hoshi;

// A frame that records what happens to it.
class FakeFrame : public WorkFrame
{
public:
    static QStringList log;
    FakeFrame(const QString &name, Shell &shell, QWidget *parent) : WorkFrame(name, shell, parent)
    {
        log << "create " + name
                   + (g::currentFrame ? " while " + g::currentFrame->objectName() + " alive" : "");
        lessonMenuLabel = new LessonLabel(this);
        currentLesson = "Hoshi第2课";
    }
    ~FakeFrame() override { log << "destroy " + objectName(); }
    void initializeFrame() override { log << "init " + objectName(); }
    void releaseStep() override
    {
        log << "release " + objectName() + (g::currentFrame == this ? " (current)" : "");
        if (failRelease)
            throw std::runtime_error("未能保存：无法写入 /nowhere");
    }
    static bool failRelease;
    std::optional<content::Catalogue> lessonCatalogue() const override { return catalogue; }
    void selectLesson(const QString &lesson, const QString &) override
    {
        currentLesson = lesson;
        log << "lesson " + lesson;
    }
    ReleaseActions releaseActions() const override { return actions; }
    QRect placement(QSize area) const override
    {
        return fixedSize.isValid() ? centredPlacement(area, fixedSize) : WorkFrame::placement(area);
    }
    void autoPlayClipDone() override { log << "clip done " + objectName(); }

    std::optional<content::Catalogue> catalogue = content::Catalogue::Words;
    ReleaseActions actions;
    QSize fixedSize;
};
QStringList FakeFrame::log;
bool FakeFrame::failRelease = false;

// A module of test frames, registered the way every subsystem registers its own.
void registerTestModule(Shell &shell)
{
    auto frame = [](const char *name, auto configure) {
        return [name, configure](Shell &s, QWidget *parent) -> WorkFrame * {
            auto *f = new FakeFrame(QString::fromLatin1(name), s, parent);
            configure(*f);
            return f;
        };
    };
    auto tile = [](const char *button, int position) {
        return StartTile{QString::fromLatin1(button), position, Qt::darkGreen};
    };
    // Registered out of their order on the bar and on the start page.
    shell.addTool(
        {.id = "test.text",
         .slot = {1, "BarButton4"},
         .position = 5,
         .caption = "阅读课文",
         .glyph = "读",
         .frame = frame("TextFrame01", [](FakeFrame &f) { f.catalogue = content::Catalogue::Texts; }),
         .tile = tile("Main_SpeedButton_04", 4)});
    shell.addTool({.id = "test.first",
                   .slot = {1, "BarButton1"},
                   .position = 1,
                   .caption = "单词初记",
                   .frame = frame("WordFrame01", [](FakeFrame &) {}),
                   .tile = tile("Main_SpeedButton_02", 1)});
    shell.addTool({.id = "test.review",
                   .slot = {1, "BarButton2"},
                   .position = 2,
                   .caption = "单词复习",
                   .frame = frame("WordFrame02", [](FakeFrame &) {}),
                   .tile = tile("Main_SpeedButton_01", 3),
                   .opensDueWords = true,
                   .settings = cfg::WordFX::keys});
    shell.addTool({.id = "test.chart",
                   .slot = {0, "BarButton2"},
                   .caption = "五十音",
                   .frame = frame("ChartFrame", [](FakeFrame &f) {
                       f.catalogue.reset();
                       f.fixedSize = QSize(804, 626);
                       f.actions = WorkFrame::Release::StopKanaPlayer | WorkFrame::Release::EmptyTemp;
                   })});
    // Tools with neither a frame nor a command, and hidden ones.
    shell.addTool({.id = "test.strip",
                   .slot = {1, "BarButton3"},
                   .position = 3,
                   .caption = "迷你单词",
                   .tile = tile("Main_SpeedButton_03", 2),
                   .settings = cfg::WordMini::keys});
    shell.addTool({.id = "test.repeat",
                   .slot = {2, "BarButton2"},
                   .position = 2,
                   .caption = "语音复读",
                   .tile = tile("Main_SpeedButton_05", 5)});
    shell.addTool({.id = "test.grammar",
                   .slot = {2, "BarButton3"},
                   .position = 3,
                   .caption = "语法学习",
                   .hidden = true});
    shell.addTool({.id = "test.cards",
                   .slot = {2, "BarButton4"},
                   .position = 4,
                   .caption = "打印卡片",
                   .hidden = true,
                   .settings = cfg::MP3Out::keys});
}

class TestShell : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sideBarGroups();
    void switchingReleasesBeforeCreating();
    void registeredFrameIsPlacedRoutedAndReleasedByItsContract();
    void sideBarButtonsRunOnceHoweverActivated();
    void shortcutOpensGroupAndPressesButton();
    void headerClickCancelsShortcut();
    void homeCommandReleasesFrameAndButtons();
    void lessonMenuItemsAndChoice();
    void settingsDialogRestoreAndClose();
    void playClipFindsAndPlaysClips();
    void closingEndsWhenTheReleaseFails();
    void closingWithAFrameDialogOpen();
    void sessionEndClosesWithoutTheQuestion_data();
    void sessionEndClosesWithoutTheQuestion();
    void idleMainWindowWakesOncePerShownSecond();

private:
    std::unique_ptr<ShellFixture> m_fixture;
    MainForm *m_main = nullptr;
    TestHome *m_home = nullptr;
    AudioService *m_audio = nullptr;
    SoundPlay &player() { return m_audio->player(); }
};

void TestShell::init()
{
    m_fixture = std::make_unique<ShellFixture>(registerTestModule);
    m_main = m_fixture->main;
    m_home = &m_fixture->home;
    m_audio = m_fixture->audio.get();
    m_main->show();
    FakeFrame::log.clear();
    FakeFrame::failRelease = false;
}

void TestShell::cleanup()
{
    FakeFrame::failRelease = false;
    m_main->close();
    m_fixture.reset();
}

void TestShell::sideBarGroups()
{
    SideBar *bar = m_main->sideBar();
    QCOMPARE(SideBar::groupCaptions(),
             QStringList({"日语发音", "单词课文", "语音语法", "系统设置", "软件帮助"}));
    bar->header(1)->click();
    QCOMPARE(g::currentBarFrame->objectName(), QString("BarFrame2"));
    QCOMPARE(g::barGroupIndex, 1);
    QPointer<QWidget> first = g::currentBarFrame.data();
    bar->header(4)->click();
    QVERIFY(first.isNull()); // the group open before is destroyed with its frame
    QCOMPARE(g::currentBarFrame->objectName(), QString("BarFrame6"));
    QCOMPARE(g::barGroupIndex, 1); // groups 3 and 4 leave it
    bar->header(4)->click();       // closing the open group
    QVERIFY(g::currentBarFrame.isNull());
    // Each group shows its tools from the top by their place, captioned as registered.
    bar->header(1)->click();
    QStringList names, captions;
    for (QToolButton *b : bar->openFrame()->buttons()) {
        names << b->objectName();
        captions << b->text();
    }
    QCOMPARE(names, QStringList({"BarButton1", "BarButton2", "BarButton3", "BarButton4"}));
    QCOMPARE(captions, QStringList({"单词初记", "单词复习", "迷你单词", "阅读课文"}));
    QStringList tiles;
    for (QToolButton *b : m_main->startButtons)
        tiles << b->objectName() + " " + b->text();
    QCOMPARE(tiles, QStringList({"Main_SpeedButton_02 单词初记", "Main_SpeedButton_03 迷你单词",
                                 "Main_SpeedButton_01 单词复习", "Main_SpeedButton_04 阅读课文",
                                 "Main_SpeedButton_05 语音复读"}));
    bar->header(2)->click();
    auto *frame = bar->openFrame();
    QVERIFY(frame->button("BarButton3")->isHidden());
    QVERIFY(frame->button("BarButton4")->isHidden());
    QVERIFY(!frame->button("BarButton2")->isEnabled()); // no repeat-after frame here: visibly unavailable
    QCOMPARE(frame->button("BarButton2")->toolTip(), QString("此功能在本版本中尚未提供"));
    // Start-page shortcuts to tools that are not registered are unavailable the same way.
    QVERIFY(m_main->startButtons[0]->isEnabled());  // 单词初记
    QVERIFY(!m_main->startButtons[1]->isEnabled()); // 迷你单词
    QVERIFY(m_main->startButtons[2]->isEnabled());  // 单词复习
    QVERIFY(!m_main->startButtons[4]->isEnabled()); // 语音复读
    QCOMPARE(m_main->startButtons[4]->toolTip(), QString("此功能在本版本中尚未提供"));
}

void TestShell::registeredFrameIsPlacedRoutedAndReleasedByItsContract()
{
    // The chart frame is known to the shell only by its registration and its contract.
    m_main->sideBar()->openGroup(0);
    QTRY_VERIFY(!m_main->startCommandTimer.isActive());
    m_main->sideBar()->openFrame()->button("BarButton2")->click();
    QCOMPARE(g::currentFrame->objectName(), QString("ChartFrame"));
    QCOMPARE(g::currentFrame->geometry(),
             WorkFrame::centredPlacement(m_main->workArea()->size(), QSize(804, 626)));

    // Its release stops the kana channel and empties Temp, and leaves the clip channel.
    QVERIFY(player().LoadSound(1, m_home->file("ok.wav")));
    player().PlaySound(1);
    m_audio->playClip("KZ1D0101001", 0, true);
    QFile temp(m_home->file("Temp/extra.tmp"));
    QVERIFY(temp.open(QIODevice::WriteOnly));
    temp.close();
    m_main->sideBar()->openGroup(1);
    QTRY_VERIFY(!m_main->startCommandTimer.isActive());
    m_main->sideBar()->openFrame()->button("BarButton1")->click();
    QCOMPARE(g::currentFrame->objectName(), QString("WordFrame01"));
    QCOMPARE(player().GetPlayerStatus(1), 0);
    QCOMPARE(player().GetPlayerStatus(2), 1);
    QVERIFY(!QFile::exists(m_home->file("Temp/extra.tmp")));

    // The end of a clip goes to the frame that owns auto-play, and only while an auto-play
    // cycle runs.
    FakeFrame::log.clear();
    AutoPlay &autoPlay = m_fixture->autoPlay();
    autoPlay.take(g::currentFrame);
    autoPlay.stop();
    emit m_audio->finished(AudioService::Channel::Clip);
    autoPlay.start();
    emit m_audio->finished(AudioService::Channel::Effect);
    emit m_audio->finished(AudioService::Channel::Clip);
    autoPlay.take(nullptr);
    emit m_audio->finished(AudioService::Channel::Clip);
    QCOMPARE(FakeFrame::log, QStringList({"clip done WordFrame01"}));
    autoPlay.stop();
}

void TestShell::switchingReleasesBeforeCreating()
{
    m_main->sideBar()->openGroup(1);
    QTRY_VERIFY(!m_main->startCommandTimer.isActive());
    auto *bar = m_main->sideBar()->openFrame();
    bar->button("BarButton1")->click();
    QCOMPARE(g::currentFrame->objectName(), QString("WordFrame01"));
    QVERIFY(!m_main->startPage->isVisible());
    bar->button("BarButton2")->click();
    bar->button("BarButton2")->click(); // the shown frame's button gives a fresh frame
    QCOMPARE(FakeFrame::log,
             QStringList({"create WordFrame01", "init WordFrame01", "release WordFrame01 (current)",
                          "destroy WordFrame01", "create WordFrame02", "init WordFrame02",
                          "release WordFrame02 (current)", "destroy WordFrame02", "create WordFrame02",
                          "init WordFrame02"}));
    QCOMPARE(g::currentFrame->geometry(),
             QRect(5, 5, m_main->workArea()->width() - 10, m_main->workArea()->height() - 10));
}

// A screen reader's Toggle checks a radio button without clicking it; it must open the
// frame all the same, and a click must open it once.
void TestShell::sideBarButtonsRunOnceHoweverActivated()
{
    m_main->sideBar()->openGroup(1);
    QTRY_VERIFY(!m_main->startCommandTimer.isActive());
    BarFrame *bar = m_main->sideBar()->openFrame();
    auto action = [](QWidget *w, const QString &name) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        QVERIFY(iface && iface->actionInterface());
        iface->actionInterface()->doAction(name);
    };
    action(bar->button("BarButton2"), QAccessibleActionInterface::toggleAction());
    QCOMPARE(g::currentFrame->objectName(), QString("WordFrame02"));
    QVERIFY(bar->button("BarButton2")->isChecked());
    action(bar->button("BarButton1"), QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(g::currentFrame->objectName(), QString("WordFrame01"));
    bar->button("BarButton4")->click();
    bar->button("BarButton4")->click(); // the shown frame's button again: a fresh frame
    QTest::keyClick(bar->button("BarButton2"), Qt::Key_Space);
    QCOMPARE(FakeFrame::log.filter("create "),
             QStringList({"create WordFrame02", "create WordFrame01", "create TextFrame01",
                          "create TextFrame01", "create WordFrame02"}));
}

void TestShell::shortcutOpensGroupAndPressesButton()
{
    QElapsedTimer t;
    t.start();
    m_main->startButtons[0]->click(); // 单词初记
    QCOMPARE(g::currentBarFrame->objectName(), QString("BarFrame2"));
    QVERIFY(!g::currentFrame);
    QTRY_VERIFY(g::currentFrame);
    QVERIFY(t.elapsed() >= 90);
    QCOMPARE(g::currentFrame->objectName(), QString("WordFrame01"));
    QVERIFY(m_main->sideBar()->openFrame()->button("BarButton1")->isChecked());
    // The group is open already: it is not reopened; the button is pressed 100 ms later.
    QPointer<QWidget> group = g::currentBarFrame.data();
    m_main->startButtons[3]->click(); // 阅读课文
    QTRY_COMPARE(g::currentFrame->objectName(), QString("TextFrame01"));
    QCOMPARE(g::currentBarFrame.data(), group.data());
}

void TestShell::headerClickCancelsShortcut()
{
    m_main->startButtons[0]->click();
    m_main->sideBar()->header(1)->click(); // closes the group at once, and drops the command
    QTest::qWait(250);
    QVERIFY(!g::currentFrame);
    QVERIFY(m_main->pendingStartTool.isEmpty());
}

void TestShell::homeCommandReleasesFrameAndButtons()
{
    m_main->startButtons[0]->click();
    QTRY_VERIFY(g::currentFrame);
    QTest::keyClick(m_main, Qt::Key_F12);
    QTRY_VERIFY(!g::currentFrame);
    QVERIFY(m_main->startPage->isVisible());
    for (auto *b : m_main->sideBar()->openFrame()->buttons())
        QVERIFY(!b->isChecked());
    QVERIFY(FakeFrame::log.contains("release WordFrame01 (current)"));
}

void TestShell::lessonMenuItemsAndChoice()
{
    m_main->sideBar()->openGroup(1);
    m_main->sideBar()->openFrame()->button("BarButton1")->click();
    QMenu *menu = m_main->lessonMenu();
    QStringList captions;
    QString checked;
    for (QAction *a : menu->actions()) {
        captions << a->text();
        if (a->isChecked())
            checked = a->text();
    }
    QVERIFY(captions.size() >= 4);
    QCOMPARE(captions.first(), QString("Hoshi第1课"));
    QVERIFY(captions.contains("Hoshi第20课"));
    QCOMPARE(checked, QString("Hoshi第2课"));
    QCOMPARE(menu->actions()[1]->statusTip(), QString("2"));
    // A screen reader hears the lesson on the label and can open the menu with it.
    QAccessibleInterface *label = QAccessible::queryAccessibleInterface(g::currentFrame->lessonMenuLabel);
    g::currentFrame->lessonMenuLabel->setText("Hoshi第2课");
    QCOMPARE(label->text(QAccessible::Name), QString("选择课程：Hoshi第2课"));
    label->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(menu->isVisible());
    menu->hide();
    // A chosen lesson reaches the frame and stops a clip that plays.
    m_audio->playClip("KZ1D0101001", 0, true);
    QCOMPARE(player().GetPlayerStatus(2), 1);
    menu->actions().last()->trigger();
    QCOMPARE(g::currentFrame->currentLesson, captions.last());
    QCOMPARE(player().GetPlayerStatus(2), 0);
    // The text frame lists the text catalogue.
    m_main->sideBar()->openFrame()->button("BarButton4")->click();
    QVERIFY(!m_main->lessonMenu()->actions().isEmpty());
    QCOMPARE(m_main->lessonMenu()->actions().first()->text(), QString("Hoshi第2课"));
}

void TestShell::settingsDialogRestoreAndClose()
{
    SetupForm dialog(*m_fixture->shell);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QString("系统设置"));
    QCOMPARE(dialog.size(), QSize(389, 433));
    // No wide blank band above the buttons.
    const QWidget *lastGroup = dialog.soundCuesBox->parentWidget();
    QVERIFY2(dialog.okButton->y() - lastGroup->geometry().bottom() < 50,
             qPrintable(QString::number(dialog.okButton->y() - lastGroup->geometry().bottom())));
    QCOMPARE(dialog.tempoSlider->value(), 0);
    QCOMPARE(dialog.outputFolderEdit->text(), defaultMp3OutPath());
    QVERIFY(dialog.soundCuesBox->isChecked());
    dialog.tempoSlider->setValue(30);
    dialog.restoreDefaultsBox->setChecked(true);
    dialog.okButton->click();
    QCOMPARE(settings().ReadInteger("System", "Tempo", 5), 0);
    QCOMPARE(settings().ReadInteger("WordMini", "JGTime", 1), 2);
    QCOMPARE(settings().ReadInteger("MP3Out", "JGTime", 1), 2);
    QCOMPARE(settings().ReadString("MP3Out", "OutPath", ""), defaultMp3OutPath());
    QCOMPARE(settings().ReadInteger("WordFX", "TXie_Learn_Mode", 1), 0);

    // Without restore OK writes the three values; closing stops the sample clip.
    dialog.show();
    dialog.tempoSlider->setValue(-20);
    dialog.soundCuesBox->setChecked(false);
    dialog.sampleButton->click();
    QCOMPARE(player().GetPlayerStatus(2), 1);
    QFile temp(m_home->file("Temp/extra.tmp"));
    QVERIFY(temp.open(QIODevice::WriteOnly));
    temp.close();
    dialog.okButton->click();
    QCOMPARE(player().GetPlayerStatus(2), 0);
    QVERIFY(!QFile::exists(m_home->file("Temp/extra.tmp")));
    QCOMPARE(settings().ReadInteger("System", "Tempo", 0), -20);
    QCOMPARE(settings().ReadBool("System", "Sound_TS", true), false);
    // Cancel writes nothing.
    dialog.show();
    dialog.tempoSlider->setValue(40);
    dialog.cancelButton->click();
    QCOMPARE(settings().ReadInteger("System", "Tempo", 0), -20);
}

void TestShell::playClipFindsAndPlaysClips()
{
    QSignalSpy done(&player(), &SoundPlay::soundDone);
    m_audio->playClip("", 0, false); // nothing at all
    QCOMPARE(player().GetPlayerStatus(2), 0);
    m_audio->playClip("KZ1K0201003", 0, true);
    QCOMPARE(player().GetPlayerStatus(2), 1);
    QVERIFY(QFile::exists(m_home->file("Temp/Sound.mp3")));
    // A second call stops the first at once.
    m_audio->playClip("KZ1D0101001", 0, true);
    QCOMPARE(player().GetPlayerStatus(2), 1);
    QVERIFY(done.wait(8000));
    QCOMPARE(done.count(), 1);
    // Unknown prefix and a lesson outside the map end with an error after player 2 stopped.
    m_audio->playClip("KZ1D0101001", 0, true);
    QVERIFY_THROWS_EXCEPTION(std::exception, m_audio->playClip("XY1D0101001", 0, false));
    QCOMPARE(player().GetPlayerStatus(2), 0);
    QVERIFY_THROWS_EXCEPTION(std::exception, m_audio->playClip("KZ1D2101001", 0, false));
    QVERIFY_THROWS_EXCEPTION(std::exception, m_audio->playClip("KZ1DXX01001", 0, false));
    // Without a Temp folder the clip plays from memory.
    QDir(m_home->file("Temp")).removeRecursively();
    m_audio->playClip("KZ1D0101001", 0, true);
    QCOMPARE(player().GetPlayerStatus(2), 1);
}

// A frame whose release step fails (a save that cannot be written) does not keep the
// program open: the failure is said once and the window closes.
void TestShell::closingEndsWhenTheReleaseFails()
{
    m_fixture->open(1, "BarButton2");
    FakeFrame::failRelease = true;
    m_fixture->asked.clear();
    QVERIFY(m_main->close());
    QVERIFY(!m_main->isVisible());
    QVERIFY(!g::currentFrame);
    QCOMPARE(m_fixture->asked.size(), 2); // the exit question, then the failure
    QCOMPARE(m_fixture->asked[1].icon, QMessageBox::Critical);
    QCOMPARE(m_fixture->asked[1].text, QStringLiteral("未能保存：无法写入 /nowhere"));
    QVERIFY(FakeFrame::log.contains("destroy WordFrame02"));
}

// Closing the main window while a frame's message box is open: the box is dismissed and its
// caller returns before the frame is freed; then the window closes as usual.
void TestShell::closingWithAFrameDialogOpen()
{
    QPointer<WorkFrame> frame = m_fixture->open(1, "BarButton2");
    const MessageHandler answerer = setMessageHandler({}); // a real box
    QTimer::singleShot(0, m_main, [this, answerer] {
        QVERIFY(QApplication::activeModalWidget());
        setMessageHandler(answerer);
        m_main->close();
    });
    showInfo(QStringLiteral("一个很长的提示").repeated(2000), frame);
    QVERIFY(frame); // still there when its box returns
    QTRY_VERIFY(!m_main->isVisible());
    QVERIFY(!frame);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestShell::sessionEndClosesWithoutTheQuestion_data()
{
    QTest::addColumn<int>("ending"); // a signal; 0: the application is told to quit; -1: the close button
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("quit event") << 0;
    QTest::newRow("close button, Yes") << -1;
}

// The session ending while the main window is hidden (as under the word strip) closes it as
// its close button does, the frame saved and released, but without the exit question and
// without opening the home page, which only the learner's Yes opens.
void TestShell::sessionEndClosesWithoutTheQuestion()
{
    QFETCH(int, ending);
    QStringList opened;
    setUrlOpener([&opened](const QUrl &url) {
        opened << url.toString();
        return true;
    });
    closeWithTheSession(m_main);
    QSignalSpy closed(m_main, &MainForm::closed);
    m_fixture->open(1, "BarButton2");
    m_fixture->asked.clear();
    if (ending < 0) {
        QVERIFY(m_main->close());
    } else {
        m_main->hide();
        if (ending > 0) {
            std::raise(ending);
        } else {
            QEvent quit(QEvent::Quit); // as the session manager's end of the session sends it
            QCoreApplication::sendEvent(qApp, &quit);
        }
    }
    QTRY_COMPARE(closed.count(), 1);
    QVERIFY(!g::currentFrame);
    QVERIFY(FakeFrame::log.contains("release WordFrame02 (current)"));
    QVERIFY(FakeFrame::log.contains("destroy WordFrame02"));
    QVERIFY(m_main->isHidden());
    const bool yes = ending < 0;
    QCOMPARE(m_fixture->asked.size(), yes ? 1 : 0);
    QCOMPARE(opened, yes ? QStringList{contact::HomePage} : QStringList());
}

// With nothing to do, the main window wakes only when the study time it shows changes.
void TestShell::idleMainWindowWakesOncePerShownSecond()
{
    struct TimerCount : QObject
    {
        int timers = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Timer)
                ++timers;
            return false;
        }
    } count;
    QTRY_VERIFY(m_main->isVisible());
    QTest::qWait(300); // the window's own start-up work is done
    const qint64 from = (clock::tickCount() - m_main->startedAt) / 1000;
    qApp->installEventFilter(&count);
    QEventLoop idle;
    QTimer::singleShot(3000, &idle, &QEventLoop::quit); // one timer event of the test's own
    idle.exec();
    qApp->removeEventFilter(&count);
    const qint64 to = (clock::tickCount() - m_main->startedAt) / 1000;
    QCOMPARE(m_main->studyTimePanel->text(), MainForm::studyTimeText(to * 1000));
    QVERIFY2(
        count.timers <= int(to - from) + 2,
        qPrintable(QStringLiteral("%1 timer events for %2 shown changes").arg(count.timers).arg(to - from)));
}

HOSHI_TEST_MAIN(TestShell)
#include "test_shell.moc"
