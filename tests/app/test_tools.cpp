// The tools of the whole program, registered by its modules as the program does: the side bar
// and the start page they make, and the drills the review log stores by number.
#include "AllSettingKeys.h"
#include "ShellFixture.h"
#include "TestMain.h"

#include "app/MainForm.h"
#include "app/SideBar.h"
#include "app/StudyRecord.h"
#include "audio/AudioService.h"
#include "export/Module.h"
#include "game/Module.h"
#include "reading/Module.h"
#include "speech/Module.h"
#include "stats/Module.h"
#include "words/Module.h"

#include <QTest>
#include <QToolButton>

using namespace hoshi;

class TestTools : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void sideBarOfTheProgram();
    void startPageOfTheProgram();
    void drillsKeepTheirStoredNumbers();
    void restoreCoversEveryKeyOnce();

private:
    std::unique_ptr<ShellFixture> m_fixture;
};

void TestTools::initTestCase()
{
    m_fixture = std::make_unique<ShellFixture>([](Shell &shell) {
        for (auto registerModule : {words::registerModule, speech::registerModule, reading::registerModule,
                                    game::registerModule, exporter::registerModule, stats::registerModule})
            registerModule(shell);
    });
    m_fixture->main->show();
}

void TestTools::cleanupTestCase()
{
    m_fixture->answer = QMessageBox::Yes;
    m_fixture->main->close();
    m_fixture.reset();
}

void TestTools::sideBarOfTheProgram()
{
    // Each group's buttons from the top: name, caption, and "hidden" or "unavailable".
    const QList<QStringList> expected = {
        {"BarButton1 日语语音", "BarButton2 日语五十音", "BarButton3 五十音练习"},
        {"BarButton1 单词初记", "BarButton2 单词复习", "BarButton3 迷你单词", "BarButton5 单词连线",
         "BarButton4 阅读课文"},
        {"BarButton1 MP3制作", "BarButton2 语音复读", "BarButton3 语法学习 hidden",
         "BarButton4 打印卡片 hidden"},
        {"BarButton1 系统设置", "BarButton2 软件升级 unavailable", "BarButton3 学习统计"},
        {"BarButton1 软件帮助", "BarButton2 关    于", "BarButton3 软件主页", "BarButton4 用户反馈"},
    };
    SideBar *bar = m_fixture->main->sideBar();
    for (int group = 0; group < expected.size(); ++group) {
        bar->openGroup(group);
        QStringList shown;
        for (QToolButton *b : bar->openFrame()->buttons()) {
            QString row = b->objectName() + ' ' + b->text();
            if (b->isHidden())
                row += " hidden";
            else if (!b->isEnabled())
                row += " unavailable";
            shown << row;
            QVERIFY(!b->icon().isNull());
        }
        QCOMPARE(shown, expected[group]);
    }
}

void TestTools::startPageOfTheProgram()
{
    QStringList tiles;
    for (QToolButton *b : m_fixture->main->startButtons) {
        tiles << b->objectName() + ' ' + b->text();
        QVERIFY(b->isEnabled());
    }
    QCOMPARE(tiles, QStringList({"Main_SpeedButton_02 单词初记", "Main_SpeedButton_03 迷你单词",
                                 "Main_SpeedButton_01 单词复习", "Main_SpeedButton_04 阅读课文",
                                 "Main_SpeedButton_05 语音复读"}));
}

void TestTools::drillsKeepTheirStoredNumbers()
{
    // The numbers are stored in learners' review logs and the names in their exports.
    const QList<std::tuple<int, QString, bool>> expected = {
        {1, "word-by-word", true}, {2, "spelling", true},
        {3, "recall", true},       {4, "listen-and-choose", true},
        {5, "dictation", true},    {6, "kana-quiz", false},
        {7, "game", true},
    };
    for (const auto &[number, name, words] : expected) {
        const DrillInfo *info = drillInfo(Drill(number));
        QVERIFY2(info, qPrintable(name));
        QCOMPARE(info->name, name);
        QCOMPARE(info->wordItems, words);
    }
    QVERIFY(!drillInfo(Drill(8)));
}

void TestTools::restoreCoversEveryKeyOnce()
{
    // The settings dialog's restore step reaches every key of the program through the shell or
    // the tool that owns it, and each once.
    auto names = [](const std::vector<cfg::SettingKey> &keys) {
        QStringList list;
        for (const cfg::SettingKey &k : keys)
            list << QString::fromUtf8(k.section) + '/' + QString::fromUtf8(k.key);
        list.sort();
        return list;
    };
    QCOMPARE(names(m_fixture->shell->settingKeys()), names(allSettingKeys()));
}

HOSHI_TEST_MAIN(TestTools)
#include "test_tools.moc"
