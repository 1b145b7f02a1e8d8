// The kana quiz opened from the side bar and answered as a learner answers it, against the
// test course (four kana in each group).

#include "ShellFixture.h"
#include "TestMain.h"

#include "app/Globals.h"
#include "app/MainForm.h"
#include "app/SettingsFile.h"
#include "app/WorkFrame.h"
#include "audio/AudioService.h"
#include "speech/KanaChart.h"
#include "speech/KanaQuizFrame.h"
#include "speech/Module.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace hoshi;
using namespace hoshi::speech;

namespace {

const QString Section = QStringLiteral("WSYExercise");
const char *const Letters[] = {"A", "B", "C", "D"};

struct Quiz : ShellFixture
{
    Quiz() : ShellFixture(registerModule) {}

    KanaQuizFrame *open()
    {
        return qobject_cast<KanaQuizFrame *>(ShellFixture::open(0, QStringLiteral("BarButton3")));
    }
    KanaQuizFrame *frame() const { return qobject_cast<KanaQuizFrame *>(g::currentFrame.data()); }
    template <typename T> T *find(const QString &name) const { return frame()->findChild<T *>(name); }
    QString text(const QString &label) const { return find<QLabel>(label)->text(); }
    QTimer *timer(const char *name) const { return find<QTimer>(QString::fromLatin1(name)); }
    void set(const QString &key, int value) { settings().WriteInteger(Section, key, value); }
    QString get(const QString &key) const
    {
        return settings().ReadString(Section, key, QStringLiteral("<none>"));
    }
    // Runs a pause timer that is waiting now at once.
    void hurry(const char *name) const
    {
        if (QTimer *t = timer(name); t->isActive())
            t->start(1);
    }
    bool waitQuestion() const
    {
        return QTest::qWaitFor([this] {
            hurry("Timer2");
            return frame()->questionOpen();
        });
    }
    void choose(int position) const
    {
        find<QPushButton>(QStringLiteral("Choice_Button_") + QLatin1String(Letters[position]))->click();
    }
    bool markShown(int position) const
    {
        return !find<QLabel>(QStringLiteral("Image_") + QLatin1String(Letters[position]))->isHidden();
    }
    QString markName(int position) const
    {
        return find<QLabel>(QStringLiteral("Image_") + QLatin1String(Letters[position]))->accessibleName();
    }
    bool waitWriteQuestion() const
    {
        return QTest::qWaitFor([this] {
            hurry("Timer_PX_Clear");
            return !frame()->answerJudged();
        });
    }
    void type(const QString &answer) const
    {
        auto *edit = find<QLineEdit>(QStringLiteral("InputWord_sEdit"));
        edit->setText(answer);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

Draw sequence(QList<int> values)
{
    auto shared = std::make_shared<QList<int>>(std::move(values));
    return [shared](int bound) {
        const int v = shared->isEmpty() ? 0 : shared->takeFirst();
        return v < bound ? v : bound - 1;
    };
}

} // namespace

class TestKanaQuizFrame : public QObject
{
    Q_OBJECT

private slots:
    // n kana with k wrong answers take n + k questions; progress counts right answers only;
    // a click before the question or after its judgement changes nothing.
    void chooseRoundAsksUntilEveryKanaIsRight()
    {
        Quiz q;
        KanaQuizFrame *f = q.open();
        QVERIFY(f);
        if (!f->questionOpen()) {
            q.choose(0); // before the first question
            QCOMPARE(q.text("Wrong_Label") + q.text("Right_Label"), QStringLiteral("00"));
        }
        QVERIFY(q.waitQuestion());
        QCOMPARE(q.text("Right_Label"), QStringLiteral("0"));
        QCOMPARE(q.text("Wrong_Label"), QStringLiteral("0"));
        QCOMPARE(q.text("HX_JD_Lab"), QStringLiteral("0/4"));
        QCOMPARE(f->roundRecords().size(), 4);
        // The stored random order waits for the second round: the first runs in table order.
        QVERIFY(q.find<QCheckBox>("Random_CheckBox")->isChecked());
        QCOMPARE(f->questionRecord(), 1);

        const QList<bool> plan = {false, true, false, true, true, true};
        QList<int> asked;
        QStringList progress;
        for (bool right : plan) {
            QVERIFY(q.waitQuestion());
            asked << f->questionRecord();
            const KanaChoices c = f->choices();
            QCOMPARE(q.text(QStringLiteral("Lea_Label_") + QLatin1String(Letters[c.rightPosition])),
                     f->expectedKana());
            // A screen reader hears the kana with its letter.
            QCOMPARE(
                q.find<QPushButton>(QStringLiteral("Choice_Button_")
                                    + QLatin1String(Letters[c.rightPosition]))
                    ->accessibleName(),
                QStringLiteral("%1. %2").arg(QLatin1String(Letters[c.rightPosition]), f->expectedKana()));
            const int pick = right ? c.rightPosition : (c.rightPosition + 1) % 4;
            q.choose(pick);
            QVERIFY(!f->questionOpen());
            q.choose((pick + 2) % 4); // a second answer is ignored
            progress << q.text("HX_JD_Lab");
        }
        QCOMPARE(asked, QList<int>({1, 2, 3, 4, 1, 3}));
        QCOMPARE(progress, QStringList({"0/4", "1/4", "1/4", "2/4", "3/4", "4/4"}));
        QCOMPARE(q.text("Right_Label"), QStringLiteral("4"));
        QCOMPARE(q.text("Wrong_Label"), QStringLiteral("2"));

        // End of the round: the message, then a new round in the order the box asks for.
        f->setDraw(sequence({3, 2, 1, 0}));
        QTRY_COMPARE_WITH_TIMEOUT(q.asked.size(), 1, 3000);
        QCOMPARE(q.asked.last().caption, QStringLiteral("提示"));
        QCOMPARE(q.asked.last().icon, QMessageBox::Information);
        QCOMPARE(q.asked.last().text,
                 QStringLiteral("「清  音」 在听选练习中已学习完，可以继续选择新的内容进行听选练习。"));
        QVERIFY(q.waitQuestion());
        QCOMPARE(q.text("HX_JD_Lab"), QStringLiteral("0/4"));
        QCOMPARE(f->questionRecord(), 4);
    }

    void marksAndPausesFollowTheRightAnswerHint()
    {
        Quiz q;
        KanaQuizFrame *f = q.open();
        QVERIFY(q.waitQuestion());
        // Choices: the right one and three distinct others.
        const KanaChoices c = f->choices();
        QSet<QString> texts;
        for (int p = 0; p < 4; ++p)
            texts << q.text(QStringLiteral("Lea_Label_") + QLatin1String(Letters[p]));
        QCOMPARE(texts.size(), 4);
        QCOMPARE(q.text("Lea_Label"), QStringLiteral("ア  [a]"));

        // Wrong with the hint: the cross at once, the tick 500 ms later, 2000 ms pause.
        const int wrong = (c.rightPosition + 1) % 4;
        q.choose(wrong);
        QVERIFY(q.markShown(wrong));
        QCOMPARE(q.markName(wrong), QStringLiteral("错误"));
        QVERIFY(!q.markShown(c.rightPosition));
        QCOMPARE(q.timer("Timer2")->interval(), 2000);
        QTRY_VERIFY(q.markShown(c.rightPosition));
        QCOMPARE(q.markName(c.rightPosition), QStringLiteral("正确"));
        QVERIFY(q.markShown(wrong));
        QVERIFY(q.timer("Timer2")->isActive());

        // Without it: no tick, a 1500 ms pause; the option is stored for the choose mode.
        q.find<QCheckBox>("RightPrompt_CheckBox")->click();
        QCOMPARE(q.get(QStringLiteral("LX_RightPrompt")), QStringLiteral("0"));
        QVERIFY(q.waitQuestion());
        const KanaChoices c2 = f->choices();
        q.choose((c2.rightPosition + 1) % 4);
        QCOMPARE(q.timer("Timer2")->interval(), 1500);
        QVERIFY(!q.timer("Timer3")->isActive());
        // A right answer pauses 1500 ms and plays "ok.wav" while the sound hint is on.
        QVERIFY(q.waitQuestion());
        q.choose(f->choices().rightPosition);
        QCOMPARE(q.timer("Timer2")->interval(), 1500);
        QVERIFY(q.audio->isPlaying(AudioService::Channel::Effect));
        q.find<QCheckBox>("SoundPrompt_CheckBox")->click();
        QCOMPARE(q.get(QStringLiteral("LX_SoundPrompt")), QStringLiteral("0"));
        q.audio->stop(AudioService::Channel::Effect);
        QVERIFY(q.waitQuestion());
        q.choose(f->choices().rightPosition);
        QVERIFY(!q.audio->isPlaying(AudioService::Channel::Effect));

        // Hint boxes refresh the hint line at once.
        QVERIFY(q.waitQuestion());
        q.find<QCheckBox>("RomanPrompt_CheckBox")->click();
        QCOMPARE(q.get(QStringLiteral("LX_RomanPrompt")), QStringLiteral("0"));
        QCOMPARE(q.text("Lea_Label"), toKatakana(f->expectedKana()));
    }

    void katakanaRoundShowsKatakanaChoices()
    {
        Quiz q;
        KanaQuizFrame *f = q.open();
        QVERIFY(q.waitQuestion());
        f->setDraw(sequence({})); // later rounds follow the random box: keep table order
        q.find<QRadioButton>("PianJia_RadioButton")->click();
        QCOMPARE(q.find<QCheckBox>("JiaMingPrompt_CheckBox")->text(), QStringLiteral("平假名提示"));
        QVERIFY(q.waitQuestion());
        QCOMPARE(f->expectedKana(), QStringLiteral("ア"));
        QCOMPARE(q.text("Lea_Label"), QStringLiteral("あ  [a]"));
        // The content box starts a new round on its group, in both modes, and stores nothing:
        // the quiz opens again on the stored group.
        q.find<QComboBox>("sComboBox1")->setCurrentIndex(1);
        QVERIFY(q.waitQuestion());
        QCOMPARE(f->expectedKana(), QStringLiteral("ガ"));
        q.find<QRadioButton>("PX_RadioButton")->click();
        QVERIFY(q.waitWriteQuestion());
        q.find<QComboBox>("sComboBox1")->setCurrentIndex(2);
        QVERIFY(q.waitWriteQuestion());
        QCOMPARE(f->expectedKana(), QStringLiteral("キャ"));
        QCOMPARE(q.get(QStringLiteral("LX_ContentIndex")), QStringLiteral("<none>"));
        QCOMPARE(q.get(QStringLiteral("PX_ContentIndex")), QStringLiteral("<none>"));
        f = q.open();
        QVERIFY(q.waitQuestion());
        QCOMPARE(q.find<QComboBox>("sComboBox1")->currentIndex(), 0);
        QCOMPARE(f->expectedKana(), QStringLiteral("あ"));
    }

    // Every kana of the built-in course fits the choice, hint and answer labels at the frame's
    // size in the smallest main window, in both scripts.
    void everyKanaOfTheCourseFits()
    {
        Quiz q;
        q.main->resize(q.main->minimumSize());
        q.main->show();
        KanaQuizFrame *f = q.open();
        QVERIFY(QTest::qWaitForWindowExposed(q.main));
        QCOMPARE(f->size(), QSize(804, 626));
        QVERIFY(q.waitQuestion());
        auto fits = [](QLabel *l, const QString &text) {
            l->setText(text);
            l->parentWidget()->layout()->activate();
            return l->fontMetrics().horizontalAdvance(text) <= l->contentsRect().width()
                   && l->sizeHint().height() <= l->height();
        };
        QFile kana(QStringLiteral(HOSHI_SOURCE_DIR "/course/kana/kana.tsv"));
        QVERIFY(kana.open(QIODevice::ReadOnly));
        QList<QList<QByteArray>> rows;
        for (const QByteArray &line : kana.readAll().split('\n').mid(1))
            if (line.split('\t').size() >= 4)
                rows << line.split('\t');
        QCOMPARE(rows.size(), 104);
        for (const auto &field : rows)
            for (int script : {1, 2}) {
                const QString text = QString::fromUtf8(field[script]);
                const QString other = QString::fromUtf8(field[3 - script]);
                for (const char *letter : Letters)
                    QVERIFY2(fits(q.find<QLabel>(QStringLiteral("Lea_Label_") + QLatin1String(letter)), text),
                             qPrintable(text));
                QVERIFY2(fits(q.find<QLabel>("Lea_Label"),
                              choiceHint(other, QString::fromUtf8(field[3]), true, true)),
                         qPrintable(text));
            }
        q.find<QRadioButton>("PX_RadioButton")->click();
        QVERIFY(q.waitWriteQuestion());
        for (const auto &field : rows)
            for (int script : {1, 2}) {
                const QString text = QString::fromUtf8(field[script]);
                QVERIFY2(fits(q.find<QLabel>("PX_JiaMing_Label"), text), qPrintable(text));
                QVERIFY2(fits(q.find<QLabel>("PX_JiaMingTS_Label"), text), qPrintable(text));
                QVERIFY2(fits(q.find<QLabel>("PX_RomanTS_Label"), QString::fromUtf8(field[3])),
                         qPrintable(text));
            }
        auto *content = q.find<QComboBox>("sComboBox1");
        QVERIFY(content->sizeHint().width() <= content->width());
    }

    void writeModeJudgesTheExactScript()
    {
        Quiz q;
        q.set(QStringLiteral("LXMode"), 1);
        q.set(QStringLiteral("PX_ContentIndex"), 2);
        KanaQuizFrame *f = q.open();
        QVERIFY(q.waitWriteQuestion());
        QCOMPARE(f->mode(), QuizMode::Write);
        QVERIFY(q.find<QRadioButton>("PX_RadioButton")->isChecked());
        // The round runs on the group the content box shows.
        QCOMPARE(q.find<QComboBox>("sComboBox1")->currentIndex(), 2);
        QCOMPARE(f->expectedKana(), QStringLiteral("きゃ"));
        QCOMPARE(q.text("PX_JiaMing_Label"), QStringLiteral("※※"));
        QCOMPARE(q.text("PX_RomanTS_Label"), QStringLiteral("kya"));
        QCOMPARE(q.text("PX_JiaMingTS_Label"), QStringLiteral("キャ"));
        QCOMPARE(q.text("PX_TS_sLabel"), QStringLiteral("平假名练习"));
        auto *rightHint = q.find<QCheckBox>("RightPrompt_CheckBox");
        QVERIFY(rightHint->isChecked() && !rightHint->isEnabled());

        // Empty Enter does nothing; the other script is wrong; a second Enter is ignored.
        q.type(QString());
        QVERIFY(!f->answerJudged());
        q.type(QStringLiteral("キャ"));
        QVERIFY(f->answerJudged());
        QCOMPARE(q.text("PX_JiaMing_Label"), QStringLiteral("きゃ"));
        QVERIFY(!q.find<QLabel>("Image_PX_NO")->isHidden());
        QVERIFY(q.find<QLabel>("Image_PX_OK")->isHidden());
        QCOMPARE(q.text("PX_Wrong_Label"), QStringLiteral("1"));
        QCOMPARE(q.text("PX_JD_Lab"), QStringLiteral("0/4"));
        q.type(QStringLiteral("きゃ"));
        QCOMPARE(q.text("PX_Right_Label"), QStringLiteral("0"));
        QCOMPARE(q.timer("Timer_PX_Clear")->interval(), 2000);

        QVERIFY(q.waitWriteQuestion());
        QCOMPARE(f->expectedKana(), QStringLiteral("きゅ"));
        QVERIFY(q.find<QLineEdit>("InputWord_sEdit")->text().isEmpty());
        // The peek shows the answer for a moment.
        q.find<QToolButton>("PX_Look_Button")->click();
        QCOMPARE(q.text("PX_JiaMing_Label"), QStringLiteral("きゅ"));
        q.timer("Timer_PX_look")->start(1);
        QTRY_COMPARE(q.text("PX_JiaMing_Label"), QStringLiteral("※※"));
        q.type(QStringLiteral("きゅ"));
        QVERIFY(!q.find<QLabel>("Image_PX_OK")->isHidden());
        QCOMPARE(q.text("PX_Right_Label"), QStringLiteral("1"));
        QCOMPARE(q.text("PX_JD_Lab"), QStringLiteral("1/4"));

        // The rest of the round, then its message.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(q.waitWriteQuestion());
            q.type(f->expectedKana());
        }
        QCOMPARE(q.text("PX_JD_Lab"), QStringLiteral("4/4"));
        QTRY_COMPARE_WITH_TIMEOUT(q.asked.size(), 1, 5000);
        QCOMPARE(q.asked.last().text,
                 QStringLiteral("「拗  音」 在听写练习中已学习完，可以继续选择新的内容进行听写练习。"));
        // Option boxes in write mode store the PX_ keys.
        q.find<QCheckBox>("RomanPrompt_CheckBox")->click();
        QCOMPARE(q.get(QStringLiteral("PX_RomanPrompt")), QStringLiteral("0"));
        QCOMPARE(q.get(QStringLiteral("LX_RomanPrompt")), QStringLiteral("<none>"));
    }
};

HOSHI_TEST_MAIN(TestKanaQuizFrame)
#include "test_kanaquizframe.moc"
