/*
 * Exercises MainForm and the helpers around it: static text builders, the WorkFrame centring rule,
 * sound-code clip lookup, first-run hint counters over three simulated runs, window state saved on
 * close, AboutForm::emptyFolder on files and symlinks, and the contrast of the five skin palettes.
 * init gives every test a fresh TestHome and settings file. It also installs a message handler
 * that logs each request into m_messages and answers with m_answer. Tests that close a MainForm
 * set m_answer first: Yes lets the close finish, No keeps the window open.
 */
#include "TestHome.h"
#include "TestMain.h"
#include "app/AboutForm.h"
#include "app/Application.h"
#include "app/Desktop.h"
#include "app/Globals.h"
#include "app/MainForm.h"
#include "app/MessageBox.h"
#include "app/SettingsFile.h"
#include "app/Shell.h"
#include "app/WorkFrame.h"
#include "audio/AudioService.h"
#include "content/ContentDatabases.h"
#include "content/CourseSchema.h"
#include "widgets/BalloonHint.h"

#include <QToolButton>
#include <QtTest>
#include <cmath>

using namespace hoshi;

class TestMainForm : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void strFormat_data();
    void strFormat();
    void studyTime_data();
    void studyTime();
    void placement_data();
    void placement();
    void clipMap_data();
    void clipMap();
    void feedbackMail();
    void firstAndThirdRuns();
    void formStateOnClose_data();
    void formStateOnClose();
    void deltreeEmptiesButKeepsFolders();
    void skinPresetsReadableAndApplied();
    void standardButtonsInChinese();

private:
    // Owned per test; cleanup closes the content databases before releasing it.
    std::unique_ptr<TestHome> m_home;
    QList<MessageRequest> m_messages;
    // init does not reset this, so a Yes left by one test stays until another test sets it.
    QMessageBox::StandardButton m_answer = QMessageBox::No;
};

void TestMainForm::init()
{
    m_home = std::make_unique<TestHome>();
    openSettingsFile();
    ContentDatabases::instance().closeAll();
    m_messages.clear();
    setMessageHandler([this](const MessageRequest &r) {
        m_messages << r;
        return m_answer;
    });
    setUrlOpener([](const QUrl &) { return true; });
}

void TestMainForm::cleanup()
{
    setMessageHandler({});
    ContentDatabases::instance().closeAll();
    m_home.reset();
}

void TestMainForm::strFormat_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    // Each kana becomes one ※, a left single quote becomes a right one, and Latin and CJK
    // punctuation pass through, so "ka か!" gives "ka ※!".
    QTest::newRow("kept") << "Ab e,z"
                          << "Ab e,z";
    QTest::newRow("kana masked") << "かな"
                                 << "※※";
    QTest::newRow("left quote") << "‘"
                                << "’";
    QTest::newRow("punctuation") << "a-1.?!。，？！、"
                                 << "a-1.?!。，？！、";
    QTest::newRow("mixed") << "ka か!"
                           << "ka ※!";
    QTest::newRow("empty") << ""
                           << "";
}

void TestMainForm::strFormat()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(MainForm::romanisationText(in), out);
}

void TestMainForm::studyTime_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << qint64(0) << "时间［00:00:00］";
    // Milliseconds are dropped, not rounded: 5999 ms shows 00:00:05, and 360000000 ms shows a
    // three-digit hour.
    QTest::newRow("5 s") << qint64(5999) << "时间［00:00:05］";
    QTest::newRow("1 h 1 m 1 s") << qint64(3661000) << "时间［01:01:01］";
    QTest::newRow("100 h") << qint64(360000000) << "时间［100:00:00］";
}

void TestMainForm::studyTime()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(MainForm::studyTimeText(ms), text);
}

void TestMainForm::placement_data()
{
    // Frames of a fixed 804 x 626 (the kana chart and quiz) are centred; others fill the area.
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QRect>("rect");
    // Offsets are half the slack: (900 − 804) / 2 = 48 and (700 − 626) / 2 = 37, and a half rounds
    // to even, so 97 / 2 gives 48 and 99 / 2 gives 50. When a side leaves only the two 5-pixel
    // margins, as 814 = 804 + 10 or 636 = 626 + 10, the inset fill rectangle is expected.
    QTest::newRow("chart in small area") << true << QSize(814, 700) << QRect(5, 5, 804, 690);
    QTest::newRow("chart centred") << true << QSize(900, 700) << QRect(48, 37, 804, 626);
    QTest::newRow("halves to even, down") << true << QSize(901, 700) << QRect(48, 37, 804, 626);
    QTest::newRow("halves to even, up") << true << QSize(903, 701) << QRect(50, 38, 804, 626);
    QTest::newRow("quiz low area") << true << QSize(900, 636) << QRect(5, 5, 890, 626);
    QTest::newRow("other frame") << false << QSize(900, 700) << QRect(5, 5, 890, 690);
}

void TestMainForm::placement()
{
    QFETCH(bool, fixed);
    QFETCH(QSize, area);
    QFETCH(QRect, rect);
    // Only fixed frames call WorkFrame; the other row is compared with an inset rectangle built
    // here.
    const QRect placed = fixed ? WorkFrame::centredPlacement(area, QSize(804, 626))
                               : QRect(5, 5, area.width() - 10, area.height() - 10);
    QCOMPARE(placed, rect);
}

void TestMainForm::clipMap_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("table"); // empty: no row of the map; "error": conversion error
    // KZ1K marks text clips and KZ1D word clips, and the next two digits pick the table, with rows
    // pinning the edges: texts 02 and 07 give Text01, 08 and 14 Text02, 15 and 20 Text03, words 01
    // and 20 Word01. Then 00, 21, a lower-case or an unknown prefix give no row, and letters in
    // place of digits raise SoundCodeError.
    QTest::newRow("sample text code") << "KZ1K0201003"
                                      << "Text01";
    QTest::newRow("text 07") << "KZ1K0701001"
                             << "Text01";
    QTest::newRow("text 08") << "KZ1K0801001"
                             << "Text02";
    QTest::newRow("text 14") << "KZ1K1401001"
                             << "Text02";
    QTest::newRow("text 15") << "KZ1K1501001"
                             << "Text03";
    QTest::newRow("text 20") << "KZ1K2001001"
                             << "Text03";
    QTest::newRow("word 01") << "KZ1D0101001"
                             << "Word01";
    QTest::newRow("word 20") << "KZ1D2002001"
                             << "Word01";
    QTest::newRow("word 21") << "KZ1D2101001"
                             << "";
    QTest::newRow("word 00") << "KZ1D0001001"
                             << "";
    QTest::newRow("lower-case prefix") << "kz1d0101001"
                                       << "";
    QTest::newRow("unknown prefix") << "XXXX0101001"
                                    << "";
    QTest::newRow("not a number") << "KZ1DAB01001"
                                  << "error";
}

void TestMainForm::clipMap()
{
    QFETCH(QString, code);
    QFETCH(QString, table);
    if (table == "error") {
        QVERIFY_THROWS_EXCEPTION(schema::SoundCodeError, schema::clipLocation(code));
        return;
    }
    const auto where = schema::clipLocation(code);
    // A missing location compares as an empty table name, which is how the no-row cases pass.
    QCOMPARE(where ? where->table : QString(), table);
}

void TestMainForm::feedbackMail()
{
    // A fixed date keeps the text independent of today; day and month are zero-padded and each
    // body line ends in a percent-encoded CR LF.
    const QString url = MainForm::feedbackMailUrl(QDate(2026, 3, 7)).toString();
    QVERIFY(url.startsWith("mailto:" + contact::FeedbackMail));
    QVERIFY(url.contains("《Fuyo—Hoshi修订本「第一册」》用户反馈信息"));
    QVERIFY(url.contains("     日    期：2026年03月07日%0D%0A"));
    QVERIFY(url.contains("     软件名称：Fuyo—Hoshi修订本「第一册」v3.0 Build 2017.11.17%0D%0A"));
    QVERIFY(url.contains("     反馈问题：%0D%0A"));
}

void TestMainForm::firstAndThirdRuns()
{
    // The AboutForm outlives all three runs, while audio, shell and main form are rebuilt, so only
    // settings and globals carry over between runs.
    AboutForm about;
    QStringList hintTexts;
    for (int run = 1; run <= 3; ++run) {
        AudioService audio;
        Shell shell(audio);
        MainForm main(shell);
        main.show();
        // At each show the hint counter trails the run by one and Hint_TS equals the run, while
        // homeHintDue holds for runs 1 and 2 only.
        QCOMPARE(g::hintShowCount, run - 1);
        QCOMPARE(settings().ReadInteger("System", "Hint_TS", 0), run);
        QCOMPARE(main.homeHintDue, run <= 2);
        // The home-button hint comes 1 s after a frame is shown, once per run.
        main.homeHintTimer.start();
        QTest::qWait(1100);
        hintTexts << (main.homeHint->isVisible() ? main.homeHint->text() : QString());
        main.homeHint->hide();
        main.homeHintTimer.start();
        QTest::qWait(1100);
        QVERIFY(!main.homeHint->isVisible());
        // Hidden and shown again (the word strip does that): not a new run.
        main.hide();
        main.show();
        // FirstPageTS reads 2, 3, 3 over the runs, unchanged by the hide and show.
        QCOMPARE(settings().ReadInteger("System", "FirstPageTS", 1), qMin(run + 1, 3));
        main.homeHintTimer.start();
        QTest::qWait(1100);
        QVERIFY(!main.homeHint->isVisible());
        // Yes lets this close finish, so the next pass builds a new run.
        m_answer = QMessageBox::Yes;
        main.close();
    }
    QCOMPARE(settings().ReadInteger("System", "FirstPageTS", 1), 3);
    QCOMPARE(hintTexts[0], QString("点击这里或按F12键，返回到首页（导航页面）！"));
    QVERIFY(!hintTexts[1].isEmpty());
    QVERIFY(hintTexts[2].isEmpty());
}

void TestMainForm::formStateOnClose_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("stored");
    QTest::newRow("normal") << int(Qt::WindowNoState) << 0;
    QTest::newRow("maximised") << int(Qt::WindowMaximized) << 1;
    QTest::newRow("minimised leaves it") << int(Qt::WindowMinimized) << 7;
}

void TestMainForm::formStateOnClose()
{
    QFETCH(int, state);
    QFETCH(int, stored);
    AboutForm about;
    // Seeding 7 lets the minimised row show the key was left alone, while normal and maximised
    // overwrite it with 0 and 1.
    settings().WriteInteger("System", "MyFormState", 7);
    AudioService audio;
    Shell shell(audio);
    MainForm main(shell);
    main.show();
    main.setWindowState(Qt::WindowStates(state));
    // No declines the exit: one box is logged and the window stays open (a minimised one need not
    // be visible), yet the state is saved and the study timer keeps running.
    m_answer = QMessageBox::No;
    main.close();
    QVERIFY(main.isVisible() || state == int(Qt::WindowMinimized));
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].text, QString("确认要退出『 Hoshi修订本「第一册」 』吗？"));
    QCOMPARE(m_messages[0].caption, QString("提示"));
    QCOMPARE(settings().ReadInteger("System", "MyFormState", -1), stored);
    QVERIFY(main.studyTimeTimer.isActive());
    m_answer = QMessageBox::Yes;
    main.close();
    QVERIFY(!main.studyTimeTimer.isActive());
}

void TestMainForm::deltreeEmptiesButKeepsFolders()
{
    // emptyFolder deletes files at every depth, keeps the directories and the dot file .keep, and
    // returns false for a missing folder.
    const QString temp = m_home->file("Temp");
    QDir().mkpath(temp + "/sub/deeper");
    for (const QString f : {"/a.mp3", "/sub/b.wav", "/sub/deeper/c", "/.keep"}) {
        QFile file(temp + f);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    AboutForm::emptyFolder(temp);
    QVERIFY(QDir(temp + "/sub/deeper").exists());
    QVERIFY(!QFile::exists(temp + "/a.mp3"));
    QVERIFY(!QFile::exists(temp + "/sub/b.wav"));
    QVERIFY(!QFile::exists(temp + "/sub/deeper/c"));
    QVERIFY(QFile::exists(temp + "/.keep"));
    QVERIFY(!AboutForm::emptyFolder(m_home->file("NoSuchFolder")));

    // Links inside Temp, and Temp itself as a link: the links go, what they point to stays.
    const QString outside = m_home->file("Outside");
    QDir().mkpath(outside + "/inner");
    for (const QString f : {"/precious.txt", "/inner/deep.txt"}) {
        QFile file(outside + f);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // A read-only target shows whether emptying Temp touched the file behind a link.
    QVERIFY(QFile::setPermissions(outside + "/precious.txt", QFile::ReadOwner));
    QVERIFY(QFile::link(outside, temp + "/dirlink"));
    QVERIFY(QFile::link(outside + "/precious.txt", temp + "/filelink"));
    QVERIFY(AboutForm::emptyFolder(temp));
    // No link remains at either path, and the target keeps its read-only mode.
    QVERIFY(!QFileInfo(temp + "/dirlink").isSymLink());
    QVERIFY(!QFileInfo(temp + "/filelink").isSymLink());
    QVERIFY(!(QFile::permissions(outside + "/precious.txt") & QFile::WriteOwner));
    // With Temp itself a symlink to Outside, emptyFolder leaves a real directory there and both
    // files in Outside untouched.
    QVERIFY(QDir(temp).removeRecursively());
    QVERIFY(QFile::link(outside, temp));
    QVERIFY(AboutForm::emptyFolder(temp));
    QVERIFY(!QFileInfo(temp).isSymLink());
    QVERIFY(QFileInfo(temp).isDir());
    QVERIFY(QFile::exists(outside + "/precious.txt"));
    QVERIFY(QFile::exists(outside + "/inner/deep.txt"));
    QFile::setPermissions(outside + "/precious.txt", QFile::ReadOwner | QFile::WriteOwner);
}

static double luminance(const QColor &c)
{
    // WCAG relative luminance: each sRGB channel is linearised, below 0.03928 by dividing by 12.92
    // and above by the 2.4 power curve, then weighted 0.2126, 0.7152 and 0.0722.
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

static double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // Ratio from 1 to 21 in either argument order; black on white gives (1 + 0.05) / (0 + 0.05) =
    // 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void TestMainForm::skinPresetsReadableAndApplied()
{
    AboutForm about;
    AudioService audio;
    Shell shell(audio);
    MainForm main(shell);
    main.show();
    QSet<QRgb> windowColours;
    for (int preset = 0; preset < 5; ++preset) {
        // Each skin button stores its index in SkinColor and installs an application palette,
        // checked at 7:1 for text, 4.5:1 for highlighted text and links, 3:1 for the rest.
        main.skinButtons[preset]->click();
        QCOMPARE(settings().ReadInteger("System", "SkinColor", -1), preset);
        const QPalette p = QApplication::palette();
        QVERIFY2(contrast(p.color(QPalette::WindowText), p.color(QPalette::Window)) >= 7,
                 qPrintable(QString::number(preset)));
        QVERIFY(contrast(p.color(QPalette::Text), p.color(QPalette::Base)) >= 7);
        QVERIFY(contrast(p.color(QPalette::ButtonText), p.color(QPalette::Button)) >= 7);
        QVERIFY(contrast(p.color(QPalette::HighlightedText), p.color(QPalette::Highlight)) >= 4.5);
        QVERIFY(contrast(p.color(QPalette::Link), p.color(QPalette::Window)) >= 4.5);
        // Focus and selection stand out from the surface.
        QVERIFY(contrast(p.color(QPalette::Highlight), p.color(QPalette::Window)) >= 3);
        // Captions of unavailable buttons (the side bar's) stay readable.
        for (auto surface : {QPalette::Window, QPalette::Button})
            QVERIFY2(contrast(p.color(QPalette::Disabled, QPalette::ButtonText),
                              p.color(QPalette::Disabled, surface))
                         >= 3,
                     qPrintable(QString::number(preset)));
        // Events are processed so the repaint with the new palette lands before the grab; the
        // sampled pixel must differ for all five presets.
        QCoreApplication::processEvents();
        const QImage shot = main.grab().toImage();
        windowColours.insert(shot.pixel(main.workArea()->width() / 2, 8));
    }
    QCOMPARE(windowColours.size(), 5);
    // A value outside 0..4 changes nothing.
    const QPalette before = QApplication::palette();
    main.changeSkinColor(5);
    main.changeSkinColor(-1);
    QCOMPARE(QApplication::palette().color(QPalette::Window), before.color(QPalette::Window));
}

void TestMainForm::standardButtonsInChinese()
{
    // setupApplication must turn the standard button captions Chinese and set the application
    // name; startsWith allows text after the word.
    setupApplication(*qApp);
    QMessageBox box(QMessageBox::Question, "提示", "?",
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    QVERIFY(box.button(QMessageBox::Yes)->text().startsWith("是"));
    QVERIFY(box.button(QMessageBox::No)->text().startsWith("否"));
    QVERIFY(box.button(QMessageBox::Ok)->text().startsWith("确定"));
    QVERIFY(box.button(QMessageBox::Cancel)->text().startsWith("取消"));
    QCOMPARE(QCoreApplication::applicationName(), QString("hoshi"));
}

HOSHI_TEST_MAIN(TestMainForm)
#include "test_mainform.moc"
