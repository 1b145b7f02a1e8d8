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
#include "speech/Module.h"
#include "speech/VoiceFrame2.h"
#include "speech/WaveformPanel.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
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

// Builds a ShellFixture with the speech module registered; its helpers look widgets up by
// objectName under g::CurrentFrame, so they find nothing until open() has run, and text()
// dereferences its label without a check.
struct Chart : ShellFixture
{
    Chart() : ShellFixture(registerModule) {}

    VoiceFrame2 *open()
    {
        // qobject_cast returns null when the frame opened from BarButton2 is not a VoiceFrame2,
        // which the first test checks.
        return qobject_cast<VoiceFrame2 *>(ShellFixture::open(0, QStringLiteral("BarButton2")));
    }
    template <typename T> T *find(const char *name) const
    {
        return g::CurrentFrame ? g::CurrentFrame->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }
    QString text(const char *label) const { return find<QLabel>(label)->text(); }
    void choose(const char *code) const
    {
        // Kana buttons are named KanaButton followed by a three-digit code, so choose("001")
        // clicks KanaButton001.
        find<QToolButton>((QByteArray("KanaButton") + code).constData())->click();
    }
    // DrawPanel1 shows the model's waveform and DrawPanel2 shows the learner's recording; sBitBtn2
    // is the record toggle.
    WaveformPanel *modelPanel() const { return find<WaveformPanel>("DrawPanel1"); }
    WaveformPanel *recordingPanel() const { return find<WaveformPanel>("DrawPanel2"); }
    QPushButton *recordButton() const { return find<QPushButton>("sBitBtn2"); }
};

} // namespace

class TestVoiceFrame2 : public QObject
{
    Q_OBJECT

private slots:
    void opensWithTheWholeChart()
    {
        Chart c;
        VoiceFrame2 *f = c.open();
        QVERIFY(f);
        QCOMPARE(f->objectName(), QStringLiteral("VoiceFrame2"));
        // In a 1000×700 area the 804×626 frame is centred: (1000−804)/2 = 98 and (700−626)/2 = 37.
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
        // The three tabs hold 104 kana buttons together, and each one must have an accessible
        // name.
        QCOMPARE(kana, 104);
        QVERIFY(c.find<QToolButton>("KanaButton104"));
        QVERIFY(!c.modelPanel()->hasWaveform() && !c.recordingPanel()->hasWaveform());
        QCOMPARE(c.find<QComboBox>("ComboInputDevices")->count(), c.audio->recorder().GetInputDevicesCount());
        // The gauge runs up to 3500, the length in ms after which recording stops by itself.
        QCOMPARE(c.find<QProgressBar>("sGauge1")->maximum(), 3500);
        // A device the recorder cannot open: the error box, and the previous device stays.
        auto *devices = c.find<QComboBox>("ComboInputDevices");
        // These added names match no real device, so the recorder cannot open them.
        devices->addItems({QStringLiteral("gone"), QStringLiteral("gone too")});
        devices->setCurrentIndex(devices->count() - 1);
        // setCurrentIndex alone does not emit activated, which is only sent for user actions, so
        // the test emits it by hand to run the frame's handler.
        emit devices->activated(devices->count() - 1);
        QCOMPARE(c.asked.size(), 1);
        QCOMPARE(c.asked.last().text, QStringLiteral("The selected device is not accessible"));
        QCOMPARE(c.asked.last().icon, QMessageBox::Critical);
        // Once the error box is shown, the combo goes back to index 0, the device that was in use
        // before.
        QCOMPARE(devices->currentIndex(), 0);
        // "朗 读" before any choice does nothing.
        c.find<QPushButton>("sBitBtn1")->click();
        QVERIFY(!c.audio->isPlaying(AudioService::Channel::Kana));
    }

    void choosingAKanaShowsItsMaterialAndPlaysTheModel()
    {
        Chart c;
        VoiceFrame2 *f = c.open();
        // Choosing code 001 shows あ/ア, writes Temp/Formula.dat and Temp/Sound.wav, and starts the
        // model playing at once.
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
        // Moving the grid's current row to row 1 updates the example labels to that word.
        grid->setCurrentIndex(grid->model()->index(1, 0));
        QCOMPARE(c.text("ExampleWrittenLabel"), QStringLiteral("雨"));

        // The model's waveform, centred by its peak count.
        WaveformPanel *model = c.modelPanel();
        // The waveform analysis finishes later, so QTRY polls until the panel has something to
        // draw.
        QTRY_VERIFY(model->hasWaveform());
        const int peaks = c.audio->player().wavePeakCount(1);
        QVERIFY(peaks > 0);
        QCOMPARE(model->waveformX(), WaveformPanel::centredX(model->width(), peaks));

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
        VoiceFrame2 *f = c.open();
        c.choose("047");
        QTRY_VERIFY(c.modelPanel()->hasWaveform());
        // Moving to the third tab empties the kana labels but keeps both chosenCode and the
        // model's picture.
        c.find<QTabWidget>("sPageControl2")->setCurrentIndex(2);
        QCOMPARE(c.text("Ping_Pan"), QString());
        QCOMPARE(c.text("Pian_Pan"), QString());
        QVERIFY(c.modelPanel()->hasWaveform());
        // Playback is stopped first, so the isPlaying check below can only pass because of the new
        // click.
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

        // Choosing the same kana again keeps the learner's waveform and only redraws the model;
        // choosing 001 clears the recording panel.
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
        // The sound server's loopback source serves as the input, so this test is skipped without
        // one.
        REQUIRE_SOUND_SERVER(); // its loopback source is the input
        Chart c;
        c.open();
        QVERIFY(c.audio->recorder().GetInputDevicesCount() > 0);
        c.choose("001");
        SoundRecorder &rec = c.audio->recorder();
        // The spy is set up before recording starts, so it cannot miss the finalization signal.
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
        // Waits up to 4000 ms for the recorder to report more than 1500 ms, so the recording holds
        // enough sound.
        QTRY_VERIFY_WITH_TIMEOUT(!duration.isEmpty() && duration.last().at(0).toInt() > 1500, 4000);
        // Pressing the listen button during a recording first stops it, which resets the caption
        // and the gauge right away.
        c.find<QPushButton>("sBitBtn3")->click();
        QCOMPARE(c.recordButton()->text(), QStringLiteral("录 音"));
        QCOMPARE(c.find<QProgressBar>("sGauge1")->value(), 0);
        QVERIFY(rec.status() != SoundRecorder::Recording);
        QSignalSpy finished(&rec, &SoundRecorder::recordingFinalizationDone);
        QTRY_VERIFY(!finished.isEmpty());
        // Once final, the whole recording plays.
        QVERIFY2(rec.recordedDurationMs() >= 1400, qPrintable(QString::number(rec.recordedDurationMs())));
        // After finalization the recording starts playing back by itself.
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
        // Closing the frame while recording must end the recording.
        c.closeFrame();
        QVERIFY(rec.status() != SoundRecorder::Recording);
    }

    // Every kana and example word of the built-in course fits its panel or label at the
    // frame's size in the smallest main window.
    void everyItemOfTheCourseFits()
    {
        Chart c;
        // The window is shrunk to its minimum size, and the frame must still come out at 804×626.
        c.main->resize(c.main->minimumSize());
        c.main->show();
        VoiceFrame2 *f = c.open();
        QVERIFY(QTest::qWaitForWindowExposed(c.main));
        QCOMPARE(f->size(), QSize(804, 626));
        c.find<QTabWidget>("sPageControl1")->setCurrentIndex(1);
        // Sets the text, shows the label and activates its layout so the geometry is up to date;
        // the text fits when its word-wrapped width stays inside contentsRect and the height it
        // needs (heightForWidth for wrapping labels) is no more than the label's height.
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
        // mid(1) skips the header row, and lines with fewer than three fields, such as the empty
        // line after a final newline, are skipped too; field 1 goes to Ping_Pan and field 2 to
        // Pian_Pan.
        for (const QByteArray &line : kana.readAll().split('\n').mid(1)) {
            const QList<QByteArray> field = line.split('\t');
            if (field.size() < 3)
                continue;
            ++rows;
            QVERIFY2(fits(c.find<QLabel>("Ping_Pan"), QString::fromUtf8(field[1])), field[1].constData());
            QVERIFY2(fits(c.find<QLabel>("Pian_Pan"), QString::fromUtf8(field[2])), field[2].constData());
        }
        // The course file must have exactly one row for each of the 104 kana buttons.
        QCOMPARE(rows, 104);
        QFile examples(QStringLiteral(HOSHI_SOURCE_DIR "/course/kana/examples.tsv"));
        QVERIFY(examples.open(QIODevice::ReadOnly));
        for (const QByteArray &line : examples.readAll().split('\n').mid(1)) {
            const QList<QByteArray> field = line.split('\t');
            // Each example row needs its written form, kana reading and meaning in fields 1 to 3.
            if (field.size() < 4)
                continue;
            QVERIFY2(fits(c.find<QLabel>("ExampleWrittenLabel"), QString::fromUtf8(field[1])),
                     line.constData());
            QVERIFY2(fits(c.find<QLabel>("ExampleKanaLabel"), QString::fromUtf8(field[2])), line.constData());
            QVERIFY2(fits(c.find<QLabel>("ExampleMeaningLabel"), QString::fromUtf8(field[3])),
                     line.constData());
        }
    }

    // The slider is inverted: its value is 100 minus the channel volume of device 0, so the
    // minimum (the top) sets 100 and a value of 30 sets 70.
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

HOSHI_TEST_MAIN(TestVoiceFrame2)
#include "test_voiceframe2.moc"
