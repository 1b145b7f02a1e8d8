// The kana chart opened from the side bar and driven by its controls, against the test course
// (tone recordings) and the private sound server when there is one.

#include "ShellFixture.h"
#include "TestMain.h"
#include "TestNeeds.h"

#include "app/Globals.h"
#include "app/MainForm.h"
#include "app/WorkFrame.h"
#include "audio/AudioService.h"
#include "audio/SoundPlay.h"
#include "audio/SoundRecorder.h"
#include "content/ProgramFolder.h"
#include "speech/KanaChartFrame.h"
#include "speech/KanaContent.h"
#include "speech/Module.h"
#include "speech/WaveformPanel.h"
#include "widgets/ElidedComboBox.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

using namespace hoshi;
using namespace hoshi::speech;

namespace {

struct Chart : ShellFixture
{
    Chart() : ShellFixture(registerModule) {}

    KanaChartFrame *open()
    {
        return qobject_cast<KanaChartFrame *>(ShellFixture::open(0, QStringLiteral("BarButton2")));
    }
    template <typename T> T *find(const char *name) const
    {
        return g::currentFrame ? g::currentFrame->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }
    QString text(const char *label) const { return find<QLabel>(label)->text(); }
    void choose(const char *code) const
    {
        find<QToolButton>((QByteArray("KanaButton") + code).constData())->click();
    }
    WaveformPanel *modelPanel() const { return find<WaveformPanel>("DrawPanel1"); }
    WaveformPanel *recordingPanel() const { return find<WaveformPanel>("DrawPanel2"); }
    QPushButton *recordButton() const { return find<QPushButton>("sBitBtn2"); }
    // Records until the recorder has run for `ms` with sound coming in; false when it cannot
    // record.
    bool recordFor(int ms)
    {
        SoundRecorder &rec = audio->recorder();
        QSignalSpy duration(&rec, &SoundRecorder::recordingDuration);
        bool heard = false;
        QObject context;
        QObject::connect(&rec, &SoundRecorder::inputSamples, &context,
                         [&heard](const std::vector<float> &latest) { heard = heard || !latest.empty(); });
        recordButton()->click();
        if (rec.status() != SoundRecorder::Recording)
            return false;
        return QTest::qWaitFor(
            [&] { return heard && !duration.isEmpty() && duration.last().at(0).toInt() >= ms; }, ms + 3000);
    }
};

// The model of a kana as the chart renders it for `panel`, from a player of its own.
QImage modelPicture(const QString &code, const WaveformPanel *panel)
{
    SoundPlay play(1);
    const std::optional<KanaRecord> kana = loadKana(code);
    if (!kana || !play.LoadSoundFromMemory(1, kana->sound))
        return {};
    play.RequestSoundWaveAnalysis(1);
    return play.renderWaveform(1, panel->contentsRect().size(), panel->waveColour(),
                               panel->backgroundColour());
}

// The kana codes of the test course, in chart order.
QStringList courseKanaCodes()
{
    QFile file(QStringLiteral(HOSHI_SOURCE_DIR "/tests/fixtures/course/kana/kana.tsv"));
    QStringList codes;
    if (!file.open(QIODevice::ReadOnly))
        return codes;
    for (const QByteArray &line : file.readAll().split('\n').mid(1))
        if (!line.trimmed().isEmpty())
            codes << QString::fromUtf8(line.split('\t').first());
    return codes;
}

} // namespace

class TestKanaChartFrame : public QObject
{
    Q_OBJECT

private slots:
    void opensWithTheWholeChart()
    {
        Chart c;
        KanaChartFrame *f = c.open();
        QVERIFY(f);
        QCOMPARE(f->objectName(), QStringLiteral("VoiceFrame2"));
        QCOMPARE(f->placement(QSize(1000, 700)), QRect(98, 37, 804, 626));
        auto *tabs = c.find<QTabWidget>("sPageControl2");
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QStringLiteral("清  音"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("浊音与半浊音"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("拗  音"));
        int kana = 0;
        for (QToolButton *b : f->findChildren<QToolButton *>())
            if (b->objectName().startsWith(QStringLiteral("KanaButton"))) {
                ++kana;
                QVERIFY(!b->accessibleName().isEmpty());
            }
        QCOMPARE(kana, 104);
        QVERIFY(c.find<QToolButton>("KanaButton104"));
        QVERIFY(!c.modelPanel()->hasWaveform() && !c.recordingPanel()->hasWaveform());
        QCOMPARE(c.find<QComboBox>("ComboInputDevices")->count(), c.audio->recorder().GetInputDevicesCount());
        QCOMPARE(c.find<QProgressBar>("sGauge1")->maximum(), 3500);
        // A device the recorder cannot open: the error box, and the previous device stays.
        auto *devices = c.find<QComboBox>("ComboInputDevices");
        devices->addItems({QStringLiteral("gone"), QStringLiteral("gone too")});
        devices->setCurrentIndex(devices->count() - 1);
        emit devices->activated(devices->count() - 1);
        QCOMPARE(c.asked.size(), 1);
        QCOMPARE(c.asked.last().text, QStringLiteral("The selected device is not accessible"));
        QCOMPARE(c.asked.last().icon, QMessageBox::Critical);
        QCOMPARE(devices->currentIndex(), 0);
        // "朗 读" before any choice does nothing.
        c.find<QPushButton>("sBitBtn1")->click();
        QVERIFY(!c.audio->isPlaying(AudioService::Channel::Kana));
    }

    void choosingAKanaShowsItsMaterialAndPlaysTheModel()
    {
        Chart c;
        KanaChartFrame *f = c.open();
        c.choose("001");
        QCOMPARE(f->chosenCode(), QStringLiteral("001"));
        QCOMPARE(c.text("Ping_Pan"), QStringLiteral("あ"));
        QCOMPARE(c.text("Pian_Pan"), QStringLiteral("ア"));
        QCOMPARE(c.find<QLabel>("Ping_Pan")->accessibleName(), QStringLiteral("あ"));
        QVERIFY(c.find<QTextBrowser>("RichView1")->toPlainText().contains(QStringLiteral("嘴自然张开")));
        QVERIFY(QFile::exists(programPath(QStringLiteral("Temp/Formula.dat"))));
        QVERIFY(QFile::exists(programPath(QStringLiteral("Temp/Sound.wav"))));
        QVERIFY(c.audio->isPlaying(AudioService::Channel::Kana));
        auto *grid = c.find<QTableView>("sDBGrid1");
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("单  词"));
        QCOMPARE(c.text("ExampleWrittenLabel"), QStringLiteral("朝"));
        QCOMPARE(c.text("ExampleKanaLabel"), QStringLiteral("あさ"));
        QCOMPARE(c.text("ExampleMeaningLabel"), QStringLiteral("早晨"));
        grid->setCurrentIndex(grid->model()->index(1, 0));
        QCOMPARE(c.text("ExampleWrittenLabel"), QStringLiteral("雨"));

        // The model's waveform, the whole clip inside the panel's border.
        WaveformPanel *model = c.modelPanel();
        QTRY_VERIFY(model->hasWaveform());
        QVERIFY(c.audio->player().wavePeakCount(1) > 0);
        QCOMPARE(model->waveformX(), model->contentsRect().left());

        // A kana without example words hides the three labels.
        c.choose("003");
        QCOMPARE(c.text("Ping_Pan"), QStringLiteral("う"));
        QCOMPARE(grid->model()->rowCount(), 0);
        QVERIFY(c.find<QLabel>("ExampleWrittenLabel")->isHidden());
        QVERIFY(c.find<QLabel>("ExampleMeaningLabel")->isHidden());
        // A kana the course lacks shows nothing and plays nothing.
        c.choose("104");
        QCOMPARE(c.text("Ping_Pan"), QString());
        QVERIFY(!c.audio->isPlaying(AudioService::Channel::Kana));
    }

    void tabSwitchClearsTheKanaButReadAgainStillPlaysIt()
    {
        Chart c;
        KanaChartFrame *f = c.open();
        c.choose("047");
        QTRY_VERIFY(c.modelPanel()->hasWaveform());
        c.find<QTabWidget>("sPageControl2")->setCurrentIndex(2);
        QCOMPARE(c.text("Ping_Pan"), QString());
        QCOMPARE(c.text("Pian_Pan"), QString());
        QVERIFY(c.modelPanel()->hasWaveform());
        c.audio->stop(AudioService::Channel::Kana);
        c.find<QPushButton>("sBitBtn1")->click();
        QCOMPARE(f->chosenCode(), QStringLiteral("047"));
        QVERIFY(c.audio->isPlaying(AudioService::Channel::Kana));
        // The last picture shows at once; the new analysis redraws it.
        QVERIFY(c.modelPanel()->hasWaveform());
    }

    // The same kana again clears only the model panel; another kana clears both.
    void sameKanaKeepsTheLearnersWaveform()
    {
        Chart c;
        c.open();
        c.choose("002");
        QTRY_VERIFY(c.modelPanel()->hasWaveform());
        // An analysis finishing after the record toggle is drawn into the recording panel.
        c.recordButton()->click();
        if (c.audio->recorder().status() == SoundRecorder::Recording)
            c.recordButton()->click();
        c.audio->player().RequestSoundWaveAnalysis(1);
        QTRY_VERIFY(c.recordingPanel()->hasWaveform());

        c.choose("002");
        QVERIFY(c.recordingPanel()->hasWaveform());
        QTRY_VERIFY(c.modelPanel()->hasWaveform());
        c.choose("001");
        QVERIFY(!c.recordingPanel()->hasWaveform());
        QTRY_VERIFY(c.modelPanel()->hasWaveform());
        QVERIFY(!c.recordingPanel()->hasWaveform());
    }

    void recordingStopsByItselfAndIsJudged()
    {
        REQUIRE_SOUND_SERVER(); // its loopback source is the input
        Chart c;
        c.open();
        QVERIFY(c.audio->recorder().GetInputDevicesCount() > 0);
        c.choose("001");
        SoundRecorder &rec = c.audio->recorder();
        QSignalSpy finished(&rec, &SoundRecorder::recordingFinalizationDone);
        c.recordButton()->click();
        QCOMPARE(c.recordButton()->text(), QStringLiteral("停 止"));
        QVERIFY(c.find<QPushButton>("sBitBtn2")->isEnabled());
        QTRY_VERIFY(c.find<QProgressBar>("sGauge1")->value() > 0);
        // Past 3500 ms it stops by itself.
        QTRY_COMPARE_WITH_TIMEOUT(c.recordButton()->text(), QStringLiteral("录 音"), 6000);
        QCOMPARE(c.find<QProgressBar>("sGauge1")->value(), 0);
        QTRY_VERIFY(!finished.isEmpty());
        // Stopped once the duration passed 3500 ms: the recording holds that much sound.
        QVERIFY2(rec.recordedDurationMs() >= 3400 && rec.recordedDurationMs() < 4500,
                 qPrintable(QString::number(rec.recordedDurationMs())));
        QTRY_VERIFY(c.recordingPanel()->hasWaveform());
        // The loopback heard the model and then silence: some verdict is shown and read out.
        auto *verdict = c.find<QLabel>("VerdictLabel");
        QVERIFY(!verdict->text().isEmpty());
        QVERIFY(verdict->accessibleName().contains(verdict->text()));
    }

    void listeningDuringARecordingStopsItFirst()
    {
        REQUIRE_SOUND_SERVER(); // its loopback source is the input
        Chart c;
        c.open();
        QVERIFY(c.audio->recorder().GetInputDevicesCount() > 0);
        SoundRecorder &rec = c.audio->recorder();
        QSignalSpy duration(&rec, &SoundRecorder::recordingDuration);
        c.recordButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!duration.isEmpty() && duration.last().at(0).toInt() > 1500, 4000);
        c.find<QPushButton>("sBitBtn3")->click();
        QCOMPARE(c.recordButton()->text(), QStringLiteral("录 音"));
        QCOMPARE(c.find<QProgressBar>("sGauge1")->value(), 0);
        QVERIFY(rec.status() != SoundRecorder::Recording);
        QSignalSpy finished(&rec, &SoundRecorder::recordingFinalizationDone);
        QTRY_VERIFY(!finished.isEmpty());
        // Once final, the whole recording plays.
        QVERIFY2(rec.recordedDurationMs() >= 1400, qPrintable(QString::number(rec.recordedDurationMs())));
        QTRY_COMPARE(rec.status(), int(SoundRecorder::PlayingRecording));
        // Stopping by the same button.
        c.recordButton()->click();
        QCOMPARE(c.recordButton()->text(), QStringLiteral("停 止"));
        c.recordButton()->click();
        QCOMPARE(c.recordButton()->text(), QStringLiteral("录 音"));
        QCOMPARE(rec.status(), int(SoundRecorder::Idle));
        // Leaving the chart during a recording ends it.
        c.recordButton()->click();
        QCOMPARE(rec.status(), int(SoundRecorder::Recording));
        c.closeFrame();
        QVERIFY(rec.status() != SoundRecorder::Recording);
    }

    // Every kana and example word of the built-in course fits its panel or label at the
    // frame's size in the smallest main window.
    void everyItemOfTheCourseFits()
    {
        Chart c;
        c.main->resize(c.main->minimumSize());
        c.main->show();
        KanaChartFrame *f = c.open();
        QVERIFY(QTest::qWaitForWindowExposed(c.main));
        QCOMPARE(f->size(), QSize(804, 626));
        c.find<QTabWidget>("sPageControl1")->setCurrentIndex(1);
        auto fits = [](QLabel *l, const QString &text) {
            l->setText(text);
            l->show();
            l->parentWidget()->layout()->activate();
            const QRect room = l->contentsRect();
            const int needed = l->wordWrap() ? l->heightForWidth(l->width()) : l->sizeHint().height();
            return l->fontMetrics().boundingRect(room, Qt::TextWordWrap, text).width() <= room.width()
                   && needed <= l->height();
        };
        QFile kana(QStringLiteral(HOSHI_SOURCE_DIR "/course/kana/kana.tsv"));
        QVERIFY(kana.open(QIODevice::ReadOnly));
        int rows = 0;
        for (const QByteArray &line : kana.readAll().split('\n').mid(1)) {
            const QList<QByteArray> field = line.split('\t');
            if (field.size() < 3)
                continue;
            ++rows;
            QVERIFY2(fits(c.find<QLabel>("Ping_Pan"), QString::fromUtf8(field[1])), field[1].constData());
            QVERIFY2(fits(c.find<QLabel>("Pian_Pan"), QString::fromUtf8(field[2])), field[2].constData());
        }
        QCOMPARE(rows, 104);
        QFile examples(QStringLiteral(HOSHI_SOURCE_DIR "/course/kana/examples.tsv"));
        QVERIFY(examples.open(QIODevice::ReadOnly));
        for (const QByteArray &line : examples.readAll().split('\n').mid(1)) {
            const QList<QByteArray> field = line.split('\t');
            if (field.size() < 4)
                continue;
            QVERIFY2(fits(c.find<QLabel>("ExampleWrittenLabel"), QString::fromUtf8(field[1])),
                     line.constData());
            QVERIFY2(fits(c.find<QLabel>("ExampleKanaLabel"), QString::fromUtf8(field[2])), line.constData());
            QVERIFY2(fits(c.find<QLabel>("ExampleMeaningLabel"), QString::fromUtf8(field[3])),
                     line.constData());
        }
    }

    // The model's waveform is the whole clip across the panel: inside its border, on the
    // panel's own background; the progress bar between the panels is as wide as they are.
    void waveformFillsThePanelInsideItsBorder()
    {
        Chart c;
        c.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(c.main));
        c.open();
        WaveformPanel *model = c.modelPanel();
        const QImage empty = model->grab().toImage();
        c.choose("001");
        QTRY_VERIFY(model->hasWaveform());
        const QRect inner = model->contentsRect();
        QCOMPARE(model->picture().size(), inner.size());
        QCOMPARE(model->waveformX(), inner.left());

        const QImage drawn = model->grab().toImage();
        QCOMPARE(drawn.size(), empty.size());
        const QRgb fill = empty.pixel(inner.center());
        const QRgb wave = model->waveColour().rgb();
        int border = 0, otherShade = 0, first = drawn.width(), last = -1;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb px = drawn.pixel(x, y);
                if (!inner.contains(x, y)) {
                    border += px != empty.pixel(x, y);
                } else if (px == wave) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                } else {
                    otherShade += px != fill;
                }
            }
        QVERIFY2(border == 0, qPrintable(QStringLiteral("%1 border pixels drawn over").arg(border)));
        QVERIFY2(otherShade == 0, qPrintable(QStringLiteral("%1 pixels of another shade").arg(otherShade)));
        QVERIFY2(last - first + 1 >= inner.width() * 95 / 100,
                 qPrintable(
                     QStringLiteral("the wave spans %1 of %2 px").arg(last - first + 1).arg(inner.width())));

        QVERIFY(c.find<QProgressBar>("sGauge1")->width() <= model->width());
        QCOMPARE(c.recordingPanel()->width(), model->width());
    }

    // A device name longer than the box is cut in the middle, so that the end that tells
    // devices apart stays; the whole name is the tooltip and what a screen reader hears.
    void longDeviceNameIsElidedInTheMiddle()
    {
        Chart c;
        c.main->show();
        c.open();
        auto *devices = c.find<ElidedComboBox>("ComboInputDevices");
        QVERIFY(devices);
        const QString name = QStringLiteral("Remapped Monitor of Null Output (loopback source 2)");
        devices->addItem(name);
        devices->setCurrentIndex(devices->count() - 1);
        const QString shown = devices->shownText();
        QVERIFY2(shown != name && shown.contains(QChar(0x2026)), qPrintable(shown));
        QVERIFY2(shown.startsWith(QStringLiteral("Rem")) && shown.endsWith(QStringLiteral("2)")),
                 qPrintable(shown));
        QVERIFY(devices->fontMetrics().horizontalAdvance(shown) < devices->width());
        QCOMPARE(devices->toolTip(), name);
        QCOMPARE(devices->currentText(), name);
        // A short name shows whole.
        devices->addItem(QStringLiteral("Mic"));
        devices->setCurrentIndex(devices->count() - 1);
        QCOMPARE(devices->shownText(), QStringLiteral("Mic"));
        QCOMPARE(devices->toolTip(), QStringLiteral("Mic"));
    }

    // An analysis is drawn into the panel it was asked for, and only while the kana player
    // still holds its sound: a recording that finishes after another kana was chosen does not
    // land in the model panel, and "朗 读" brings back the model's picture, not the learner's.
    void analysesGoToTheirOwnPanel()
    {
        REQUIRE_SOUND_SERVER(); // its loopback source is the input
        Chart c;
        c.open();
        c.choose("002");
        QTRY_VERIFY(c.modelPanel()->hasWaveform());
        const QImage model002 = c.modelPanel()->picture();
        c.choose("001");
        QTRY_VERIFY(c.modelPanel()->hasWaveform());
        const QImage model001 = c.modelPanel()->picture();
        QVERIFY(c.recordFor(800));
        c.recordButton()->click(); // stop: the recording is finalised on the next turn
        QTRY_VERIFY_WITH_TIMEOUT(c.recordingPanel()->hasWaveform(), 3000);
        QVERIFY(c.recordingPanel()->picture() != model001);
        c.find<QPushButton>("sBitBtn1")->click();
        QCOMPARE(c.modelPanel()->picture(), model001);

        // Stop, and another kana in the same turn, before the recording is final.
        QVERIFY(c.recordFor(800));
        SoundRecorder &rec = c.audio->recorder();
        QSignalSpy finished(&rec, &SoundRecorder::recordingFinalizationDone);
        c.recordButton()->click();
        c.choose("002");
        QTRY_VERIFY(!finished.isEmpty());
        QTRY_VERIFY(c.modelPanel()->hasWaveform());
        QTest::qWait(100); // any analysis still queued has come
        QCOMPARE(c.modelPanel()->picture(), model002);
        QVERIFY(!c.recordingPanel()->hasWaveform());
    }

    // "试 听" right after stopping, before the recording is final: it plays, and the
    // finalisation does not cut it off by loading it again.
    void listeningRightAfterStoppingIsNotCutOff()
    {
        REQUIRE_SOUND_SERVER(); // its loopback source is the input
        Chart c;
        KanaChartFrame *f = c.open();
        c.choose("001");
        SoundRecorder &rec = c.audio->recorder();
        QVERIFY(c.recordFor(1200));
        QSignalSpy finished(&rec, &SoundRecorder::recordingFinalizationDone);
        c.recordButton()->click();
        c.find<QPushButton>("sBitBtn3")->click();
        QVERIFY(!f->isRecording());
        // The listen plays the recording as soon as it is final, and nothing cuts it off then.
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 5000);
        QTRY_COMPARE(rec.status(), int(SoundRecorder::PlayingRecording));
        QTest::qWait(300);
        QCOMPARE(rec.status(), int(SoundRecorder::PlayingRecording));
        QTRY_VERIFY(c.recordingPanel()->hasWaveform());
    }

    // The chart's buttons clicked fast in a random (seeded) order against the real audio
    // service: play, record / stop, listen, next and previous kana, sometimes several in one
    // turn of the event loop, sometimes with the recorder's and player's events between.
    // The record toggle, the recorder and the panels stay in step throughout.
    void rapidClicksKeepTheChartInStep()
    {
        Chart c;
        c.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(c.main));
        KanaChartFrame *f = c.open();
        const QStringList codes = courseKanaCodes();
        QVERIFY(codes.size() > 5);
        const quint32 seed = qEnvironmentVariableIsSet("HOSHI_CLICK_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("HOSHI_CLICK_SEED"))
                                 : 6u;
        QRandomGenerator random(seed);
        SoundRecorder &rec = c.audio->recorder();
        auto *tabs = c.find<QTabWidget>("sPageControl2");
        auto *play = c.find<QPushButton>("sBitBtn1");
        auto *listen = c.find<QPushButton>("sBitBtn3");
        int kana = 0;
        auto clickKana = [&](int step) {
            kana = (kana + step + int(codes.size())) % int(codes.size());
            const QString code = codes[kana];
            auto *button = c.find<QToolButton>((QByteArray("KanaButton") + code.toLatin1()).constData());
            // The kana's tab first, as the learner would open it.
            for (QWidget *w = button->parentWidget(); w; w = w->parentWidget())
                if (tabs->indexOf(w) >= 0)
                    tabs->setCurrentIndex(tabs->indexOf(w));
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(f->chosenCode(), code);
        };
        for (int i = 0; i < 200; ++i) {
            const QString where = QStringLiteral("seed %1, click %2").arg(seed).arg(i);
            switch (random.bounded(6)) {
            case 0:
                QTest::mouseClick(play, Qt::LeftButton);
                break;
            case 1:
            case 2:
                QTest::mouseClick(c.recordButton(), Qt::LeftButton);
                break;
            case 3:
                QTest::mouseClick(listen, Qt::LeftButton);
                break;
            case 4:
                clickKana(1);
                break;
            case 5:
                clickKana(-1);
                break;
            }
            QVERIFY2(f->isRecording() == (c.recordButton()->text() == QStringLiteral("停 止")),
                     qPrintable(where));
            QVERIFY2(f->isRecording() == (rec.status() == SoundRecorder::Recording), qPrintable(where));
            // Half of the clicks follow at once; most others let timers and device events in,
            // and a few wait until sounds have ended (their streams are then kept for the
            // next play).
            const int pause = int(random.bounded(16));
            if (pause >= 14)
                QTest::qWait(400 + int(random.bounded(1200)));
            else if (pause >= 8)
                QTest::qWait(int(random.bounded(60)));
        }
        if (f->isRecording())
            c.recordButton()->click();
        QTest::qWait(300);
        QVERIFY(!f->isRecording());
        QVERIFY(rec.status() != SoundRecorder::Recording);
        // The chart still answers: the kana chosen last shows and its model is drawn.
        clickKana(1);
        QTRY_VERIFY(c.modelPanel()->hasWaveform());
        QCOMPARE(c.modelPanel()->picture(), modelPicture(codes[kana], c.modelPanel()));
    }

    void volumeSliderIsUpsideDown()
    {
        REQUIRE_SOUND_SERVER(); // its sources are the input devices
        Chart c;
        c.open();
        SoundRecorder &rec = c.audio->recorder();
        QVERIFY(rec.GetInputDevicesCount() > 0);
        auto *slider = c.find<QSlider>("SliderVolume1");
        const int channel = c.find<QComboBox>("ComboInputChannels")->currentIndex();
        QCOMPARE(slider->value(), 100 - rec.GetInputDeviceChannelVolume(0, channel));
        slider->setValue(slider->minimum()); // top
        QCOMPARE(rec.GetInputDeviceChannelVolume(0, channel), 100);
        slider->setValue(slider->maximum()); // bottom
        QCOMPARE(rec.GetInputDeviceChannelVolume(0, channel), 0);
        slider->setValue(30);
        QCOMPARE(rec.GetInputDeviceChannelVolume(0, channel), 70);
    }
};

HOSHI_TEST_MAIN(TestKanaChartFrame)
#include "test_kanachartframe.moc"
