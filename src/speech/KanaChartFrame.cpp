/*
 * Runs the kana chart: chart buttons built from kanaChartTab descriptions call speakVoice, which
 * loads the kana's record, example words and rules from the database and plays its model on the
 * kana player. Recording goes through the shared SoundRecorder: onRecordClicked starts and stops
 * it, onRecordingDuration drives the gauge and stops at MaxRecordingMs, and onRecordingFinished
 * loads the samples into the kana player and judges them. Waveforms arrive asynchronously:
 * requestAnalysis queues a target panel, and onWaveAnalysisStop renders the picture into
 * m_wavePictures and draws it on that panel. While m_filling is set, slider moves made by the
 * frame itself write no volume back to the device.
 */
#include "speech/KanaChartFrame.h"

#include "app/AboutForm.h"
#include "app/MessageBox.h"
#include "audio/AudioClip.h"
#include "audio/AudioService.h"
#include "audio/SoundPlay.h"
#include "audio/SoundRecorder.h"
#include "content/ProgramFolder.h"
#include "speech/KanaChart.h"
#include "speech/KanaContent.h"
#include "speech/KanaFonts.h"
#include "speech/WaveformPanel.h"
#include "widgets/ElidedComboBox.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace hoshi::speech {

namespace {

// Both paths go through programPath, so they sit under the program folder; speakVoice deletes and
// rewrites each of them on every kana choice.
const QString SoundFile = QStringLiteral("Temp\\Sound.wav");
const QString RulesFile = QStringLiteral("Temp\\Formula.dat");
const QString RecordCaption = QStringLiteral("录 音");
const QString StopCaption = QStringLiteral("停 止");
// Player number of the kana channel, used for every stop, load, play and analysis call in this
// frame; onWaveAnalysisStop ignores results from any other player.
constexpr int KanaPlayer = int(AudioService::Channel::Kana);
// Shared by both waveform panels and by the gauge's width, so the three line up in the middle
// column.
const QSize WavePanelSize(330, 76);

// The object name is set only when one is given; unnamed labels are static captions.
QLabel *label(const QString &text, QWidget *parent, const char *name = nullptr)
{
    auto *l = new QLabel(text, parent);
    l->setFont(chineseFont(10));
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton *button(const QString &caption, QWidget *parent, const char *name)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(chineseFont(10));
    return b;
}

} // namespace

// The chart tabs are built first, then the lower tabs that create the kana panels, waveform panels
// and input controls the slots rely on.
KanaChartFrame::KanaChartFrame(Shell &shell, QWidget *parent)
    : WorkFrame(QStringLiteral("VoiceFrame2"), shell, parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    m_chartTabs = new QTabWidget(this);
    m_chartTabs->setObjectName(QStringLiteral("sPageControl2"));
    m_chartTabs->setFont(chineseFont(10));
    for (int tab = 0; tab < KanaChartTabs; ++tab) {
        auto *page = new QWidget(m_chartTabs);
        buildChart(page, tab);
        m_chartTabs->addTab(page, kanaChartTab(tab).caption);
    }
    // Stretch factors 5 and 4 split spare height between chart and lower tabs in that ratio.
    layout->addWidget(m_chartTabs, 5);

    m_lowerTabs = new QTabWidget(this);
    m_lowerTabs->setObjectName(QStringLiteral("sPageControl1"));
    m_lowerTabs->setFont(chineseFont(10));
    m_lowerTabs->addTab(buildControlPage(), QStringLiteral("发音控制"));
    m_lowerTabs->addTab(buildRulesPage(), QStringLiteral("发音规则"));
    layout->addWidget(m_lowerTabs, 4);

    // Connected only after both tab widgets exist: adding the first tab emits currentChanged, and
    // onTabChanged uses the kana panels that buildControlPage creates.
    connect(m_chartTabs, &QTabWidget::currentChanged, this, &KanaChartFrame::onTabChanged);

    // The recorder and player are shared audio services; their signals drive the gauge, the end of
    // a recording and the drawing of analysed waveforms.
    SoundRecorder &recorder = audio().recorder();
    connect(&recorder, &SoundRecorder::recordingDuration, this, &KanaChartFrame::onRecordingDuration);
    connect(&recorder, &SoundRecorder::recordingFinalizationDone, this, &KanaChartFrame::onRecordingFinished);
    connect(&audio().player(), &SoundPlay::waveAnalysisStop, this, &KanaChartFrame::onWaveAnalysisStop);
}

// Example: with 5 columns, chart column 0 lands in grid column 4 and column 4 in grid column 0.
// With column headings, buttons start at grid row 1. Row headings go in grid column t.columns, to
// the right of every button.
void KanaChartFrame::buildChart(QWidget *page, int tab)
{
    const KanaChartTab &t = kanaChartTab(tab);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(3);
    const bool headed = !t.columnHeadings.isEmpty();
    const int top = headed ? 1 : 0;
    // Columns are read from the right: chart column c sits at grid column (columns − 1 − c).
    for (int c = 0; c < t.columns; ++c) {
        const int x = t.columns - 1 - c;
        if (headed) {
            auto *heading = new QLabel(t.columnHeadings.value(c), page);
            heading->setFont(japaneseFont(10));
            heading->setAlignment(Qt::AlignCenter);
            grid->addWidget(heading, 0, x);
        }
        for (int r = 0; r < t.rows; ++r) {
            const QString code = kanaCodeAt(tab, r, c);
            auto *b = new QToolButton(page);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            // Tab 2 gets taller buttons and larger, differently drawn icons (kanaPicture's last
            // argument); the other tabs share one size.
            b->setMinimumSize(56, tab == 2 ? 52 : 36);
            // A cell without a code still gets a disabled button, so the grid keeps its shape.
            if (code.isEmpty()) {
                b->setEnabled(false);
                b->setAccessibleName(QStringLiteral("空"));
            } else {
                b->setObjectName(QStringLiteral("KanaButton") + code);
                b->setIcon(kanaPicture(chartHiragana(code), chartKatakana(code), tab == 2));
                b->setIconSize(tab == 2 ? QSize(64, 48) : QSize(44, 34));
                b->setToolButtonStyle(Qt::ToolButtonIconOnly);
                b->setAccessibleName(chartHiragana(code) + QLatin1Char(' ') + chartKatakana(code));
                b->setToolTip(b->accessibleName());
                // The code is captured by value, so each button speaks its own kana however long
                // the chart lives.
                connect(b, &QToolButton::clicked, this, [this, code] { speakVoice(code); });
            }
            grid->addWidget(b, r + top, x);
        }
    }
    if (!t.rowHeadings.isEmpty()) {
        for (int r = 0; r < t.rows; ++r) {
            auto *heading = new QLabel(t.rowHeadings.value(r) + QStringLiteral("\n平假/片假"), page);
            heading->setFont(japaneseFont(8));
            heading->setAlignment(Qt::AlignCenter);
            grid->addWidget(heading, r + top, t.columns);
        }
    }
}

// Creates the kana panels, waveform panels, gauge, buttons and input controls that the slots and
// speakVoice use; laid out as kana panels left, waveforms middle, input controls right.
QWidget *KanaChartFrame::buildControlPage()
{
    auto *page = new QWidget(m_lowerTabs);
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(6, 6, 6, 6);

    m_hiraganaPanel = new QLabel(page);
    m_hiraganaPanel->setObjectName(QStringLiteral("Ping_Pan"));
    m_katakanaPanel = new QLabel(page);
    m_katakanaPanel->setObjectName(QStringLiteral("Pian_Pan"));
    for (QLabel *panel : {m_hiraganaPanel, m_katakanaPanel}) {
        panel->setFont(japaneseFont(40));
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFixedSize(150, 112);
        panel->setAccessibleName(QString());
    }
    auto *kana = new QVBoxLayout;
    kana->addWidget(m_hiraganaPanel);
    kana->addWidget(m_katakanaPanel);
    row->addLayout(kana);

    auto *waves = new QGridLayout;
    waves->setVerticalSpacing(3);
    m_modelPanel = new WaveformPanel(page);
    m_modelPanel->setObjectName(QStringLiteral("DrawPanel1"));
    m_recordingPanel = new WaveformPanel(page);
    m_recordingPanel->setObjectName(QStringLiteral("DrawPanel2"));
    for (WaveformPanel *panel : {m_modelPanel, m_recordingPanel})
        panel->setFixedSize(WavePanelSize);
    m_modelPanel->setAccessibleName(QStringLiteral("源音波形"));
    m_recordingPanel->setAccessibleName(QStringLiteral("录音波形"));
    m_recordingGauge = new QProgressBar(page);
    m_recordingGauge->setObjectName(QStringLiteral("sGauge1"));
    // The range is in milliseconds, so onRecordingDuration can set the reported duration directly.
    m_recordingGauge->setRange(0, MaxRecordingMs);
    m_recordingGauge->setValue(0);
    m_recordingGauge->setTextVisible(false);
    // As wide as the waveform panels it stands between.
    m_recordingGauge->setFixedSize(WavePanelSize.width(), 10);
    m_recordingGauge->setAccessibleName(QStringLiteral("录音进度"));
    m_verdictLabel = label(QString(), page, "VerdictLabel");
    m_verdictLabel->setFont(chineseFont(11, true));
    m_verdictLabel->setMinimumWidth(150);
    waves->addWidget(label(QStringLiteral("源音"), page), 0, 0);
    waves->addWidget(m_modelPanel, 0, 1);
    waves->addWidget(m_recordingGauge, 1, 1);
    waves->addWidget(label(QStringLiteral("录音"), page), 2, 0);
    waves->addWidget(m_recordingPanel, 2, 1);
    waves->addWidget(m_verdictLabel, 3, 1);

    auto *buttons = new QHBoxLayout;
    m_readAgainButton = button(QStringLiteral("朗 读"), page, "sBitBtn1");
    m_recordButton = button(RecordCaption, page, "sBitBtn2");
    m_listenButton = button(QStringLiteral("试 听"), page, "sBitBtn3");
    for (QPushButton *b : {m_readAgainButton, m_recordButton, m_listenButton})
        buttons->addWidget(b);
    waves->addLayout(buttons, 4, 1);
    // The captions keep their width and the panels their size: room to spare goes after them.
    waves->setColumnStretch(2, 1);
    row->addLayout(waves, 1);

    auto *input = new QGridLayout;
    m_deviceCombo = new ElidedComboBox(page);
    m_deviceCombo->setObjectName(QStringLiteral("ComboInputDevices"));
    m_channelCombo = new ElidedComboBox(page);
    m_channelCombo->setObjectName(QStringLiteral("ComboInputChannels"));
    for (QComboBox *combo : {m_deviceCombo, m_channelCombo}) {
        combo->setFixedWidth(170);
        // Fixed width plus a minimum length lets long device names shrink instead of widening the
        // column.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(8);
    }
    // The slider shows 100 minus the device volume; see setSliderFromVolume and onVolumeChanged.
    m_volumeSlider = new QSlider(Qt::Vertical, page);
    m_volumeSlider->setObjectName(QStringLiteral("SliderVolume1"));
    m_volumeSlider->setRange(0, 100);
    m_volumeSlider->setTickInterval(10);
    m_volumeSlider->setTickPosition(QSlider::TicksBothSides);
    // Upside down: the top end is the loudest.
    m_volumeSlider->setInvertedAppearance(true);
    m_volumeSlider->setInvertedControls(true);
    m_volumeSlider->setAccessibleName(QStringLiteral("音量"));
    auto *deviceLabel = label(QStringLiteral("录音设备:"), page);
    deviceLabel->setBuddy(m_deviceCombo);
    auto *channelLabel = label(QStringLiteral("音源选择:"), page);
    channelLabel->setBuddy(m_channelCombo);
    input->addWidget(deviceLabel, 0, 0);
    input->addWidget(m_deviceCombo, 1, 0);
    input->addWidget(channelLabel, 2, 0);
    input->addWidget(m_channelCombo, 3, 0);
    input->setRowStretch(4, 1);
    input->addWidget(label(QStringLiteral("音 量"), page), 0, 1, Qt::AlignHCenter);
    input->addWidget(m_volumeSlider, 1, 1, 4, 1, Qt::AlignHCenter);
    row->addLayout(input);

    connect(m_readAgainButton, &QPushButton::clicked, this, &KanaChartFrame::onReadAgainClicked);
    connect(m_recordButton, &QPushButton::clicked, this, &KanaChartFrame::onRecordClicked);
    connect(m_listenButton, &QPushButton::clicked, this, &KanaChartFrame::onListenClicked);
    // activated fires only on a user choice, not on setCurrentIndex, so the frame's own combo
    // changes do not re-enter these slots.
    connect(m_deviceCombo, &QComboBox::activated, this, &KanaChartFrame::onDeviceChanged);
    connect(m_channelCombo, &QComboBox::activated, this, &KanaChartFrame::onChannelChanged);
    // valueChanged also fires on setValue from code, which is why onVolumeChanged checks
    // m_filling.
    connect(m_volumeSlider, &QSlider::valueChanged, this, &KanaChartFrame::onVolumeChanged);
    return page;
}

// Builds the rules view and the example-word list with its three detail labels, filled later by
// speakVoice and showExample.
QWidget *KanaChartFrame::buildRulesPage()
{
    auto *page = new QWidget(m_lowerTabs);
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(6, 6, 6, 6);
    m_rulesView = new QTextBrowser(page);
    m_rulesView->setObjectName(QStringLiteral("RichView1"));
    m_rulesView->setFont(chineseFont(11));
    // Links in the rules document do not navigate, so the view keeps showing the chosen kana's
    // rules.
    m_rulesView->setOpenLinks(false);
    m_rulesView->setAccessibleName(QStringLiteral("发音规则"));
    row->addWidget(m_rulesView, 3);

    auto *side = new QVBoxLayout;
    // One column: each item's text is the written form, and speakVoice stores the kana reading in
    // UserRole and the meaning in UserRole + 1 for showExample.
    m_examples = new QStandardItemModel(0, 1, page);
    m_examples->setHorizontalHeaderLabels({QStringLiteral("单  词")});
    m_exampleGrid = new QTableView(page);
    m_exampleGrid->setObjectName(QStringLiteral("sDBGrid1"));
    m_exampleGrid->setModel(m_examples);
    m_exampleGrid->setFont(japaneseFont(12));
    m_exampleGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_exampleGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_exampleGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_exampleGrid->horizontalHeader()->setStretchLastSection(true);
    m_exampleGrid->setAccessibleName(QStringLiteral("例词"));
    side->addWidget(m_exampleGrid, 1);
    m_exampleWritten = new QLabel(page);
    m_exampleWritten->setObjectName(QStringLiteral("ExampleWrittenLabel"));
    m_exampleWritten->setFont(japaneseFont(16));
    m_exampleKana = new QLabel(page);
    m_exampleKana->setObjectName(QStringLiteral("ExampleKanaLabel"));
    m_exampleKana->setFont(japaneseFont(13));
    m_exampleMeaning = new QLabel(page);
    m_exampleMeaning->setObjectName(QStringLiteral("ExampleMeaningLabel"));
    m_exampleMeaning->setFont(chineseFont(12));
    for (QLabel *l : {m_exampleWritten, m_exampleKana, m_exampleMeaning}) {
        l->setWordWrap(true);
        // Hidden until showExample gets a valid row.
        l->hide();
        side->addWidget(l);
    }
    row->addLayout(side, 2);

    // Moving through the list shows each word; removing all rows in speakVoice can also emit this
    // with an invalid index, which showExample treats as no word.
    connect(m_exampleGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { showExample(current.row()); });
    return page;
}

// m_filling stays set for the whole refill, so the slider updates it triggers write no volume
// back. The recorder's previous recording is freed and the Temp folder emptied, so no earlier
// sound or rules file survives.
void KanaChartFrame::initializeFrame()
{
    m_filling = true;
    m_chosenCode.clear();
    SoundRecorder &recorder = audio().recorder();
    m_deviceCombo->clear();
    for (int d = 0; d < recorder.GetInputDevicesCount(); ++d)
        m_deviceCombo->addItem(recorder.GetInputDeviceDesc(d));
    // Kept equal to the combo index, so onDeviceChanged treats choosing device 0 again as no
    // change.
    m_currentDevice = 0;
    m_deviceCombo->setCurrentIndex(0);
    updateInputCombos();
    setSliderFromVolume();
    recorder.RecordedSoundFreeMemory();
    AboutForm::emptyFolder(programPath(QStringLiteral("Temp")));
    m_filling = false;
}

// The flag is cleared before stopping, so a duration report arriving afterwards is ignored.
void KanaChartFrame::releaseStep()
{
    if (m_recording) {
        m_recording = false;
        stopRecorder();
    }
}

// Saves and restores m_filling rather than clearing it, so a call from inside initializeFrame
// leaves the outer flag set.
void KanaChartFrame::updateInputCombos()
{
    SoundRecorder &recorder = audio().recorder();
    const int device = m_deviceCombo->currentIndex();
    const bool filling = m_filling;
    m_filling = true;
    m_channelCombo->clear();
    if (device >= 0) {
        for (int c = 0; c < recorder.GetInputDeviceChannelsCount(device); ++c)
            m_channelCombo->addItem(recorder.GetInputDeviceChannelDesc(device, c));
        // Selects the device's default channel and makes it the recorder's choice; the slider is
        // refreshed only when the recorder accepts it (returns 0).
        m_channelCombo->setCurrentIndex(recorder.GetInputDeviceChannelDefault(device));
        if (recorder.SetInputDeviceChannelDefault(device, m_channelCombo->currentIndex()) == 0)
            setSliderFromVolume();
    }
    m_filling = filling;
}

// Returns when either combo is empty (index -1).
void KanaChartFrame::setSliderFromVolume()
{
    const int device = m_deviceCombo->currentIndex();
    const int channel = m_channelCombo->currentIndex();
    if (device < 0 || channel < 0)
        return;
    const bool filling = m_filling;
    m_filling = true;
    // Example: a channel volume of 30 puts the slider at 70.
    m_volumeSlider->setValue(100 - audio().recorder().GetInputDeviceChannelVolume(device, channel));
    m_filling = filling;
}

// On failure the combo goes back to the last working device and m_currentDevice stays unchanged,
// so combo and recorder agree.
void KanaChartFrame::onDeviceChanged(int index)
{
    if (index < 0 || index == m_currentDevice)
        return;
    if (audio().recorder().RecorderChangeInputDevice(index) != 0) {
        showMessage(QStringLiteral("提示"), QStringLiteral("The selected device is not accessible"),
                    QMessageBox::Critical, QMessageBox::Ok, this);
        m_deviceCombo->setCurrentIndex(m_currentDevice);
        return;
    }
    m_currentDevice = index;
    updateInputCombos();
}

// The slider follows the new channel only when the recorder accepts it.
void KanaChartFrame::onChannelChanged(int index)
{
    const int device = m_deviceCombo->currentIndex();
    if (device < 0 || index < 0)
        return;
    if (audio().recorder().SetInputDeviceChannelDefault(device, index) == 0)
        setSliderFromVolume();
}

// Example: slider at 70 writes volume 30, the inverse of setSliderFromVolume.
void KanaChartFrame::onVolumeChanged(int position)
{
    if (m_filling)
        return;
    const int device = m_deviceCombo->currentIndex();
    const int channel = m_channelCombo->currentIndex();
    if (device >= 0 && channel >= 0)
        audio().recorder().SetInputDeviceChannelVolume(device, channel, 100 - position);
}

// Setting m_waveTarget to Model first makes onRecordingFinished skip a recording still being
// finalised, so it is not loaded over this kana's model. Sound.wav is removed only after the kana
// player has stopped and closed its sound.
void KanaChartFrame::speakVoice(const QString &code)
{
    if (code.isEmpty())
        return;
    m_waveTarget = WaveTarget::Model;
    SoundPlay &player = audio().player();
    player.StopSound(KanaPlayer);
    player.CloseSound(KanaPlayer);
    const QString soundPath = programPath(SoundFile);
    if (QFile::exists(soundPath))
        QFile::remove(soundPath);
    // Choosing the same kana again keeps the recording panel, verdict and pictures, so
    // onReadAgainClicked can redraw the model at once.
    if (code != m_chosenCode) {
        m_recordingPanel->clear();
        m_verdictLabel->clear();
        m_verdictLabel->setAccessibleName(QString());
        // Pictures of another kana are not shown again for this one.
        for (QImage &picture : m_wavePictures)
            picture = QImage();
    }
    m_modelPanel->clear();
    m_chosenCode = code;

    // With no record for the code, both panels and the chosen kana, romaji and group become empty,
    // and judgeRecording then returns without a verdict.
    const std::optional<KanaRecord> kana = loadKana(code);
    m_hiraganaPanel->setText(kana ? kana->hiragana : QString());
    m_katakanaPanel->setText(kana ? kana->katakana : QString());
    m_hiraganaPanel->setAccessibleName(m_hiraganaPanel->text());
    m_katakanaPanel->setAccessibleName(m_katakanaPanel->text());
    m_chosenKana = kana ? kana->hiragana : QString();
    m_chosenRoman = kana ? kana->roman : QString();
    m_chosenGroup = kana ? kana->group : QString();

    // Example words: the labels show only while there is a current word.
    m_examples->removeRows(0, m_examples->rowCount());
    for (const ExampleWord &w : loadExamples(code)) {
        auto *item = new QStandardItem(w.written);
        item->setData(w.kana, Qt::UserRole);
        item->setData(w.meaning, Qt::UserRole + 1);
        m_examples->appendRow(item);
    }
    // Selecting row 0 makes the list point at the first word; the direct call also covers the
    // empty list, where -1 hides the labels.
    if (m_examples->rowCount() > 0)
        m_exampleGrid->setCurrentIndex(m_examples->index(0, 0));
    showExample(m_examples->rowCount() > 0 ? 0 : -1);

    // Rules document.
    const QString rulesPath = programPath(RulesFile);
    if (QFile::exists(rulesPath))
        QFile::remove(rulesPath);
    // The same bytes are written to Formula.dat and shown as UTF-8 HTML; without a record both are
    // empty.
    const QByteArray rules = kana ? kana->rules : QByteArray();
    QFile rulesFile(rulesPath);
    if (rulesFile.open(QIODevice::WriteOnly))
        rulesFile.write(rules);
    rulesFile.close();
    m_rulesView->clear();
    m_rulesView->setHtml(QString::fromUtf8(rules));

    // Model: through Temp/Sound.wav, or memory when the file cannot be used.
    if (kana && loadClip(player, KanaPlayer, soundPath, kana->sound)) {
        player.PlaySound(KanaPlayer);
        // Analysis is asked for only when the model loaded, so the queue holds no entry for a
        // sound that never played.
        requestAnalysis(WaveTarget::Model);
    }
}

// Any row outside the list, including -1, empties the three labels and hides them.
void KanaChartFrame::showExample(int row)
{
    const bool has = row >= 0 && row < m_examples->rowCount();
    const QStandardItem *item = has ? m_examples->item(row) : nullptr;
    m_exampleWritten->setText(item ? item->text() : QString());
    m_exampleKana->setText(item ? item->data(Qt::UserRole).toString() : QString());
    m_exampleMeaning->setText(item ? item->data(Qt::UserRole + 1).toString() : QString());
    for (QLabel *l : {m_exampleWritten, m_exampleKana, m_exampleMeaning}) {
        l->setAccessibleName(l->text());
        l->setVisible(has);
    }
}

// Only the large kana panels are cleared; the chosen code, waveforms, rules and examples stay
// until another kana is chosen.
void KanaChartFrame::onTabChanged()
{
    m_hiraganaPanel->clear();
    m_katakanaPanel->clear();
    m_hiraganaPanel->setAccessibleName(QString());
    m_katakanaPanel->setAccessibleName(QString());
}

// speakVoice with the same code keeps the model picture, so drawWaveform shows the previous
// waveform straight away; the new analysis replaces it when it arrives.
void KanaChartFrame::onReadAgainClicked()
{
    if (m_chosenCode.isEmpty())
        return;
    speakVoice(m_chosenCode);
    drawWaveform(WaveTarget::Model);
}

void KanaChartFrame::stopRecorder()
{
    // The recorder knows three states: recording, playing the recording back, idle.
    SoundRecorder &recorder = audio().recorder();
    const int status = recorder.status();
    if (status == SoundRecorder::Recording)
        recorder.RecorderStop();
    else if (status == SoundRecorder::PlayingRecording)
        recorder.RecordedSoundStop();
}

// Toggles recording. Both ways it clears the recording panel and verdict and frees the previous
// recording; a stop leaves the new result to onRecordingFinished, and m_listenWhenFinished is
// cleared so a stop here does not play it back.
void KanaChartFrame::onRecordClicked()
{
    SoundRecorder &recorder = audio().recorder();
    m_recordingPanel->clear();
    m_verdictLabel->clear();
    m_verdictLabel->setAccessibleName(QString());
    m_waveTarget = WaveTarget::Recording;
    m_listenWhenFinished = false;
    recorder.RecordedSoundFreeMemory();
    if (m_recording) {
        stopRecorder();
        m_recordingGauge->setValue(0);
        m_recording = false;
        m_recordButton->setText(RecordCaption);
        return;
    }
    stopRecorder();
    // An empty combo (-1) becomes index 0.
    const int device = std::max(0, m_deviceCombo->currentIndex());
    const int channel = std::max(0, m_channelCombo->currentIndex());
    // On failure m_recording stays false and the caption stays "录 音".
    if (recorder.StartFromDirectSoundDevice(device, channel, QString()) != 0) {
        showMessage(QStringLiteral("提示"), QStringLiteral("The selected device is not accessible"),
                    QMessageBox::Critical, QMessageBox::Ok, this);
        return;
    }
    m_recording = true;
    m_recordButton->setText(StopCaption);
}

// Pressed during recording it only stops and flags playback; otherwise it plays the last recording
// at once.
void KanaChartFrame::onListenClicked()
{
    if (m_recording) {
        stopRecorder();
        m_recordingGauge->setValue(0);
        m_recording = false;
        m_recordButton->setText(RecordCaption);
        // The recording is complete only once the recorder has finalised it.
        m_listenWhenFinished = true;
        return;
    }
    audio().recorder().RecordedSoundPlay();
}

// Example: a report of 3600 ms sets the gauge to 3500 and calls onRecordClicked, which takes its
// stop branch because m_recording is still set; exactly 3500 ms does not stop.
void KanaChartFrame::onRecordingDuration(int ms)
{
    if (!m_recording)
        return;
    m_recordingGauge->setValue(std::min(ms, MaxRecordingMs));
    if (ms > MaxRecordingMs)
        onRecordClicked();
}

void KanaChartFrame::onRecordingFinished(int result)
{
    // The flag is taken and reset before any early return, so a playback request never carries
    // over to a later recording.
    const bool listen = std::exchange(m_listenWhenFinished, false);
    SoundRecorder &recorder = audio().recorder();
    if (result != 0 || recorder.recordedSamples().empty())
        return;
    // A kana chosen (or a new recording started) since this recording stopped owns the kana
    // player and the panels now: the recording is not loaded over its model.
    if (m_waveTarget != WaveTarget::Recording || m_recording)
        return;
    bool loaded = true;
    if (listen) {
        // "试 听" pressed during the recording plays it now that it is complete (through the
        // kana player, so it is loaded there).
        recorder.RecordedSoundPlay();
    } else if (recorder.status() != SoundRecorder::PlayingRecording) {
        // Unless "试 听" already plays it there, which a reload would cut off.
        loaded = audio().player().loadRecording(KanaPlayer, recorder.recordedSamples());
    }
    // The waveform is analysed only when the kana player holds the recording; the verdict is
    // computed either way.
    if (loaded)
        requestAnalysis(WaveTarget::Recording);
    judgeRecording();
}

// The target is queued before the request so onWaveAnalysisStop can match results to requests in
// order.
void KanaChartFrame::requestAnalysis(WaveTarget target)
{
    SoundPlay &player = audio().player();
    m_pendingAnalyses.push_back(target);
    player.RequestSoundWaveAnalysis(KanaPlayer);
    player.RequestSoundSilenceDetection(KanaPlayer, 1000, 1000);
}

// Example: model then recording requested; the first stop pops Model, finds Recording still queued
// and returns; the second pops Recording and draws it. With nothing queued, m_waveTarget chooses
// the panel.
void KanaChartFrame::onWaveAnalysisStop(int player, int peaks)
{
    if (player != KanaPlayer)
        return;
    // Each analysis this frame asked for is drawn where it was meant to go. One that a later
    // request overtook is not drawn at all: the player holds the later sound by now.
    WaveTarget target = m_waveTarget;
    if (!m_pendingAnalyses.empty()) {
        target = m_pendingAnalyses.front();
        m_pendingAnalyses.pop_front();
        if (!m_pendingAnalyses.empty())
            return;
    }
    // One peak count serves both panels: it is the count of whichever analysis finished last.
    m_totalWavePeaks = peaks;
    // The whole sound across the panel, inside its border, on the panel's own background.
    WaveformPanel *panel = panelOf(target);
    // No peaks leaves a null picture, which drawWaveform skips.
    m_wavePictures[size_t(target)] =
        peaks > 0 ? audio().player().renderWaveform(KanaPlayer, panel->contentsRect().size(),
                                                    panel->waveColour(), panel->backgroundColour())
                  : QImage();
    drawWaveform(target);
}

WaveformPanel *KanaChartFrame::panelOf(WaveTarget target) const
{
    return target == WaveTarget::Model ? m_modelPanel : m_recordingPanel;
}

// Draws nothing while the last analysis found no peaks or this panel has no picture; otherwise the
// picture is centred horizontally inside the panel's border.
void KanaChartFrame::drawWaveform(WaveTarget target)
{
    const QImage &picture = m_wavePictures[size_t(target)];
    if (m_totalWavePeaks == 0 || picture.isNull())
        return;
    WaveformPanel *panel = panelOf(target);
    const QRect inner = panel->contentsRect();
    panel->showWaveform(picture, inner.left() + WaveformPanel::centredX(inner.width(), picture.width()));
}

// Models are cached per group: they are rebuilt only when the group changes or none loaded. Clips
// that fail to decode or are empty are skipped, and multi-channel clips are converted to mono at
// their own rate before being added.
void KanaChartFrame::prepareModels(const QString &group)
{
    if (m_judgeGroup == group && m_judge.modelCount() > 0)
        return;
    m_judge.clear();
    m_judgeGroup = group;
    for (const KanaRecord &k : loadKanaGroup(group)) {
        AudioClip clip;
        if (!decodeAudioMemory(k.sound, clip) || clip.isEmpty())
            continue;
        const AudioClip mono = clip.channels == 1 ? clip : convertClip(clip, clip.rate, 1);
        m_judge.addModel(k.hiragana, k.roman, mono.samples, mono.rate);
    }
}

// Needs a chosen kana; the group's models are prepared first, and the recorder's samples are
// judged at 44100 Hz.
void KanaChartFrame::judgeRecording()
{
    if (m_chosenKana.isEmpty())
        return;
    prepareModels(m_chosenGroup);
    const PronunciationJudge::Verdict verdict =
        m_judge.judge(m_chosenKana, audio().recorder().recordedSamples(), 44100);
    // Example: a score of 85 reads as the verdict text, two spaces, then "85分".
    const QString text = QStringLiteral("%1  %2分").arg(verdict.text()).arg(verdict.score);
    m_verdictLabel->setText(text);
    m_verdictLabel->setAccessibleName(QStringLiteral("评价：") + text);
}

} // namespace hoshi::speech
