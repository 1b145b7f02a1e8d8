// The MP3 export window and the output-folder chooser, opened and driven as a learner does,
// inside the whole program against the test course.

#include "MonitorCapture.h"
#include "ShellFixture.h"
#include "TestMain.h"

#include "app/Globals.h"
#include "app/MainForm.h"
#include "app/SettingsFile.h"
#include "app/SetupForm.h"
#include "app/SideBar.h"
#include "audio/AudioFile.h"
#include "audio/AudioService.h"
#include "export/ElidedLabel.h"
#include "export/FolderTree.h"
#include "export/Module.h"
#include "export/Mp3OutForm.h"
#include "export/OutDirForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace hoshi;
using namespace hoshi::exporter;

namespace {

const QString Section = QStringLiteral("MP3Out");

double decodedSeconds(const QString &path)
{
    AudioFileReader reader;
    if (!reader.OpenFile(path))
        return -1;
    qint64 frames = 0;
    for (auto block = reader.ReadFile(); !block.empty(); block = reader.ReadFile())
        frames += qint64(block.size()) / reader.GetArrayChannels();
    return double(frames) / reader.GetArrayFrequency();
}

// The program with the export module; the window is opened from the side bar.
struct Session : ShellFixture
{
    Session() : ShellFixture(registerModule) {}

    Mp3OutForm *open()
    {
        main->sideBar()->openGroup(2);
        main->sideBar()->openFrame()->button(QStringLiteral("BarButton1"))->click();
        form = main->findChild<Mp3OutForm *>(QStringLiteral("MP3OutForm"));
        return form && form->isVisible() ? form : nullptr;
    }
    template <typename T> T *control(const char *name) const
    {
        return form->findChild<T *>(QString::fromLatin1(name));
    }
    FolderTree *tree() const { return control<FolderTree>("sShellTreeView1"); }
    QPushButton *startStop() const { return control<QPushButton>("sBitBtn1"); }
    QComboBox *lessons() const { return control<QComboBox>("sComboBox1"); }
    QComboBox *content() const { return control<QComboBox>("sComboBox2"); }
    QSpinBox *speakTimes() const { return control<QSpinBox>("sDecimalSpinEdit1"); }
    QSpinBox *pause() const { return control<QSpinBox>("sDecimalSpinEdit2"); }
    QProgressBar *progress() const { return control<QProgressBar>("ProgressConvert"); }
    ElidedLabel *status() const { return control<ElidedLabel>("StatusLabel"); }
    bool areasEnabled() const
    {
        return control<QWidget>("sPanel3")->isEnabled() && control<QWidget>("sPanel5")->isEnabled();
    }
    void choose(const QString &lesson, const QString &contentName, int times, int seconds)
    {
        content()->setCurrentText(contentName);
        lessons()->setCurrentText(lesson);
        speakTimes()->setValue(times);
        pause()->setValue(seconds);
    }
    QStringList messages() const
    {
        QStringList texts;
        for (const MessageRequest &r : asked)
            texts << r.text;
        return texts;
    }

    Mp3OutForm *form = nullptr;
};

} // namespace

class TestMp3OutForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void opensWithSettingsAndKeepsLesson();
    void exportsLessonAndPlaysOk();
    void stopAndCloseFinishTheFile();
    void stopPlaysTheEndSoundAtOnce();
    void refusesRootAndUnwritableFolder();
    void newFolderAndRename();
    void textsFitTheWindow();
    void chooserWritesSettingsField();

private:
    QTemporaryDir m_home;
    QString m_out;
};

// Selects a new folder in the window's tree and takes away the right to write in it. The
// superuser writes anyway: then the folder is taken away instead, which fails the same way.
static QString lockedFolder(Session &s, const QString &folder)
{
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(folder);
    s.tree()->selectPath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    QFile probe(QDir(folder).filePath("probe"));
    if (probe.open(QIODevice::WriteOnly)) {
        probe.close();
        QDir(folder).removeRecursively();
    }
    return folder;
}

void TestMp3OutForm::initTestCase()
{
    // The default output folder lives in the user's music folder: keep it in a private home.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(".config")));
}

void TestMp3OutForm::init()
{
    m_out = QDir(m_home.path()).filePath(QString("out%1").arg(QDateTime::currentMSecsSinceEpoch()));
}

void TestMp3OutForm::opensWithSettingsAndKeepsLesson()
{
    Session s;
    const QString folder = QDir(m_out).filePath("Hoshi第一册MP3");
    settings().WriteString(Section, "OutPath", folder);
    settings().WriteInteger(Section, "SpeakTimes", 3);
    settings().WriteInteger(Section, "JGTime", 4);
    QVERIFY(s.open());
    QCOMPARE(s.form->windowTitle(), QString("MP3制作"));
    QVERIFY(s.form->isModal());
    QVERIFY(QFileInfo(folder).isDir()); // created on showing
    QCOMPARE(s.tree()->selectedPath(), folder);
    // The tree opens at the output folder, not at the top of the file system.
    for (QModelIndex above = s.tree()->currentIndex().parent(); above.isValid(); above = above.parent())
        QVERIFY(s.tree()->isExpanded(above));
    QTRY_VERIFY(s.tree()->viewport()->rect().intersects(s.tree()->visualRect(s.tree()->currentIndex())));
    QCOMPARE(s.speakTimes()->value(), 3);
    QCOMPARE(s.pause()->value(), 4);
    QCOMPARE(s.content()->currentText(), QString("单词"));
    QCOMPARE(s.lessons()->currentIndex(), 0);
    QCOMPARE(s.lessons()->currentText(), QString("Hoshi第1课"));
    QCOMPARE(s.startStop()->text(), QString("开 始"));
    QCOMPARE(s.progress()->value(), 0);
    QVERIFY(s.areasEnabled());
    QVERIFY(settings().ReadInteger(Section, "SpeakTimes", 0) == 3); // showing writes nothing

    // Every change of a spin edit is written at once.
    s.speakTimes()->setValue(7);
    s.pause()->setValue(2);
    QCOMPARE(settings().ReadInteger(Section, "SpeakTimes", 0), 7);
    QCOMPARE(settings().ReadInteger(Section, "JGTime", 0), 2);

    // "课文" keeps a lesson the text list has, else takes the first text lesson.
    struct Case
    {
        const char *wordLesson;
        const char *textLesson;
    };
    for (const Case c : {Case{"Hoshi第6课", "Hoshi第6课"}, Case{"Hoshi第1课", "Hoshi第2课"}}) {
        s.content()->setCurrentText("单词");
        s.lessons()->setCurrentText(c.wordLesson);
        s.content()->setCurrentText("课文");
        QCOMPARE(s.lessons()->currentText(), QString(c.textLesson));
        QCOMPARE(s.lessons()->count(), 4);
    }
    // Home and the music folder are a click away.
    s.control<QPushButton>("HomePlaceButton")->click();
    QCOMPARE(s.tree()->selectedPath(), QDir::homePath());
    s.control<QPushButton>("MusicPlaceButton")->click();
    QCOMPARE(s.tree()->selectedPath(), QStandardPaths::writableLocation(QStandardPaths::MusicLocation));
    QVERIFY(s.tree()->selectedPath().startsWith(m_home.path()));
    s.form->reject();
    QVERIFY(!s.form->isVisible());

    // A drive path stored by another system is not a folder here: the default folder is used.
    settings().WriteString(Section, "OutPath", "C:\\Hoshi第一册MP3");
    QVERIFY(s.open());
    QCOMPARE(s.tree()->selectedPath(), defaultMp3OutPath());
    QVERIFY(QFileInfo(defaultMp3OutPath()).isDir());
    QVERIFY(defaultMp3OutPath().startsWith(m_home.path()));
}

void TestMp3OutForm::exportsLessonAndPlaysOk()
{
    Session s;
    settings().WriteString(Section, "OutPath", m_out);
    QVERIFY(s.open());
    s.choose("Hoshi第1课", "单词", 2, 1);
    QSignalSpy ended(s.audio.get(), &AudioService::finished);
    s.startStop()->click();
    QCOMPARE(s.startStop()->text(), QString("停 止"));
    QVERIFY(!s.areasEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(s.startStop()->text(), QString("开 始"), 20000);
    QVERIFY(s.areasEnabled());
    QCOMPARE(s.progress()->value(), 100);
    QCOMPARE(s.progress()->text(), QString("100%"));
    QVERIFY(s.asked.isEmpty());
    const QString file = QDir(m_out).filePath("Hoshi第1课_单词.mp3");
    QVERIFY(decodedSeconds(file) > 5); // three words twice, five 1-second pauses
    QVERIFY(s.status()->accessibleName().contains("Hoshi第1课_单词.mp3"));
    QCOMPARE(QDir(m_out).entryList(QDir::Files | QDir::Hidden), QStringList{"Hoshi第1课_单词.mp3"});
    // ok.wav plays to its end on the effect channel.
    QTRY_VERIFY_WITH_TIMEOUT(ended.contains(QVariantList{QVariant::fromValue(AudioService::Channel::Effect)}),
                             5000);

    // The texts of a lesson go to their own file.
    s.choose("Hoshi第8课", "课文", 1, 1);
    QCOMPARE(s.progress()->value(), 0); // a change of option resets the progress
    s.startStop()->click();
    QTRY_COMPARE_WITH_TIMEOUT(s.startStop()->text(), QString("开 始"), 20000);
    QVERIFY(decodedSeconds(QDir(m_out).filePath("Hoshi第8课_课文.mp3")) > 3);
}

void TestMp3OutForm::stopAndCloseFinishTheFile()
{
    Session s;
    settings().WriteString(Section, "OutPath", m_out);
    QVERIFY(s.open());
    s.choose("Hoshi第2课", "单词", 10, 5); // several minutes of sound
    const QString file = QDir(m_out).filePath("Hoshi第2课_单词.mp3");
    s.startStop()->click();
    QTRY_VERIFY_WITH_TIMEOUT(s.status()->text().startsWith("正在制作"), 5000);
    QVERIFY(s.status()->accessibleName().startsWith("正在制作"));

    // The window answers while the export runs.
    QElapsedTimer latency;
    bool answered = false;
    latency.start();
    QTimer::singleShot(0, [&answered] { answered = true; });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 2000);
    QVERIFY2(latency.elapsed() < 500, qPrintable(QString::number(latency.elapsed())));

    s.startStop()->click();
    QCOMPARE(s.startStop()->text(), QString("开 始"));
    QVERIFY(s.areasEnabled());
    QVERIFY(s.progress()->value() < 100);
    const double stopped = decodedSeconds(file);
    QVERIFY2(stopped > 1 && stopped < 300, qPrintable(QString::number(stopped)));
    QCOMPARE(QDir(m_out).entryList(QDir::Files | QDir::Hidden), QStringList{"Hoshi第2课_单词.mp3"});

    // Closing the window stops the export the same way.
    QVERIFY(QFile::remove(file));
    s.startStop()->click();
    QTRY_VERIFY_WITH_TIMEOUT(s.status()->text().startsWith("正在制作"), 5000);
    s.control<QPushButton>("sBitBtn2")->click();
    QVERIFY(!s.form->isVisible());
    QVERIFY(!s.form->isExporting());
    QVERIFY(decodedSeconds(file) > 1);
    QVERIFY(s.asked.isEmpty());
}

// "停 止" in the middle of a long export ends it at once: the end sound reaches the sink within a
// fraction of a second of the click, the first time and again.
void TestMp3OutForm::stopPlaysTheEndSoundAtOnce()
{
    if (qgetenv("HOSHI_TEST_SINK") != "1")
        QSKIP("runs as test_mp3outform_sink, alone at the test server's null sink");
    QElapsedTimer clock;
    clock.start();
    testing::MonitorCapture capture;
    QVERIFY2(capture.start(clock), "no recording from the test sound server");
    QTRY_VERIFY_WITH_TIMEOUT(capture.settled(), 8000);

    Session s;
    settings().WriteString(Section, "OutPath", m_out);
    QVERIFY(s.open());
    s.choose("Hoshi第2课", "单词", 10, 5);
    for (int round = 0; round < 2; ++round) {
        s.startStop()->click();
        QTRY_VERIFY_WITH_TIMEOUT(s.status()->text().startsWith("正在制作"), 5000);
        // A few ticks in: on a fast, idle machine the whole export takes little more than a second.
        QTest::qWait(300);
        QVERIFY(s.form->isExporting());
        const qint64 clickNs = clock.nsecsElapsed();
        s.startStop()->click();
        QCOMPARE(s.startStop()->text(), QString("开 始"));
        const qint64 from = capture.sampleAtNs(double(clickNs));
        QTRY_VERIFY_WITH_TIMEOUT(capture.sampleCount() > from + 3 * capture.rate(), 10000);
        const auto heard = capture.segments(from, capture.sampleCount());
        QVERIFY(!heard.empty());
        const qint64 lagMs = (heard.front().first - from) * 1000 / capture.rate();
        qInfo() << "end sound heard" << lagMs << "ms after the click";
        QVERIFY2(lagMs < 300, qPrintable(QString::number(lagMs)));
    }
}

void TestMp3OutForm::refusesRootAndUnwritableFolder()
{
    Session s;
    settings().WriteString(Section, "OutPath", m_out);
    QVERIFY(s.open());
    s.tree()->selectPath("/");
    s.startStop()->click();
    QCOMPARE(s.messages(), QStringList{"请选择一个文件夹来存放MP3文件！"});
    QCOMPARE(s.asked.first().caption, QString("提示"));
    QCOMPARE(s.asked.first().icon, QMessageBox::Critical);
    QCOMPARE(s.startStop()->text(), QString("开 始"));

    // A folder no file can be created in: told, and the window is ready again.
    s.asked.clear();
    const QString locked = lockedFolder(s, QDir(m_out).filePath("只读"));
    s.startStop()->click();
    QTRY_COMPARE(s.messages(), QStringList{"MP3文件建立失败！"});
    QCOMPARE(s.startStop()->text(), QString("开 始"));
    QVERIFY(s.areasEnabled());
    QVERIFY(QDir(m_out).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // Nor can a new folder be made there.
    s.asked.clear();
    lockedFolder(s, locked);
    s.control<QPushButton>("sSpeedButton1")->click();
    QCOMPARE(s.messages(), QStringList{"文件夹 " + QDir(locked).filePath("新建文件夹1") + " 不能创建！"});
}

void TestMp3OutForm::newFolderAndRename()
{
    Session s;
    settings().WriteString(Section, "OutPath", m_out);
    QVERIFY(s.open());
    auto *newFolder = s.control<QPushButton>("sSpeedButton1");
    newFolder->click();
    QCOMPARE(s.tree()->selectedPath(), QDir(m_out).filePath("新建文件夹1"));
    QVERIFY(QFileInfo(QDir(m_out).filePath("新建文件夹1")).isDir());
    // The name is edited in place.
    auto *editor = s.tree()->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(editor->text(), QString("新建文件夹1"));
    editor->setText("日语录音");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(QFileInfo(QDir(m_out).filePath("日语录音")).isDir());
    QTRY_COMPARE(s.tree()->selectedPath(), QDir(m_out).filePath("日语录音"));
    QCOMPARE(s.startStop()->text(), QString("开 始")); // the key went to the name, not the window

    // The next new folder goes inside the renamed one and takes the first free number.
    newFolder->click();
    QCOMPARE(s.tree()->selectedPath(), QDir(m_out).filePath("日语录音/新建文件夹1"));
    QTest::keyClick(s.tree()->viewport()->findChild<QLineEdit *>(), Qt::Key_Escape);
    s.tree()->selectPath(m_out);
    newFolder->click();
    QCOMPARE(s.tree()->selectedPath(), QDir(m_out).filePath("新建文件夹1"));
    QVERIFY(s.asked.isEmpty());
}

void TestMp3OutForm::textsFitTheWindow()
{
    Session s;
    settings().WriteString(Section, "OutPath", m_out);
    QVERIFY(s.open());
    QVERIFY(s.form->width() <= 1002 && s.form->height() <= 666);
    // The longest lesson name and a long item in the status line.
    s.content()->setCurrentText("课文");
    s.lessons()->setCurrentText("Hoshi第15课");
    const QString item =
        QString("正在制作 60/60：") + QString("李：富士山に登ったことがありますか。").repeated(3);
    s.status()->setFullText(item);
    QVERIFY(s.status()->fontMetrics().horizontalAdvance(s.status()->text())
            <= s.status()->contentsRect().width());
    QVERIFY(s.status()->text().endsWith(QChar(0x2026)));
    QCOMPARE(s.status()->accessibleName(), item);
    for (QWidget *w : s.form->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(s.form) || w == s.status())
            continue;
        if (qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w)
            || qobject_cast<QSpinBox *>(w))
            QVERIFY2(w->width() >= w->sizeHint().width() && w->height() >= w->minimumSizeHint().height(),
                     qPrintable(w->objectName() + " " + w->property("text").toString()));
    }
}

void TestMp3OutForm::chooserWritesSettingsField()
{
    Session s;
    SetupForm dialog(*s.shell);
    dialog.show();
    const QString folder = QDir(m_out).filePath("选择/子文件夹");
    auto *field = dialog.findChild<QLineEdit *>("sComboEdit1");
    auto *button = dialog.findChild<QToolButton *>("sComboEdit1Button");
    field->setText(folder);

    // Cancel leaves the field alone.
    QString shownPath;
    QTimer::singleShot(0, [&] {
        auto *chooser = qobject_cast<OutDirForm *>(QApplication::activeModalWidget());
        QVERIFY(chooser);
        QCOMPARE(chooser->windowTitle(), QString("输出位置"));
        shownPath = chooser->findChild<FolderTree *>()->selectedPath();
        chooser->findChild<QPushButton *>("CancelButton")->click();
    });
    button->click();
    QCOMPARE(shownPath, folder);
    QVERIFY(QFileInfo(folder).isDir()); // created on showing
    QCOMPARE(field->text(), folder);

    // "新建..." then "确定": the new folder goes into the field.
    QTimer::singleShot(0, [&] {
        auto *chooser = qobject_cast<OutDirForm *>(QApplication::activeModalWidget());
        QVERIFY(chooser);
        chooser->findChild<QPushButton *>("NewFolderButton")->click();
        chooser->findChild<QPushButton *>("OKButton")->click();
    });
    button->click();
    QCOMPARE(field->text(), QDir(folder).filePath("新建文件夹1"));
    dialog.reject();
}

HOSHI_TEST_MAIN(TestMp3OutForm)
#include "test_mp3outform.moc"
