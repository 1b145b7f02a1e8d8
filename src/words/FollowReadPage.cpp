/*
 * Shows the current word of the host's working table with its romanisation, meaning, position and
 * read mark, optional neighbour words, and a recording panel for the learner's own attempt. Moves
 * go through the host's table cursor, and the frame's scroll handler then calls showWord, which
 * redraws from the cursor and plays the word. showFirstWord builds the neighbour list once per
 * load and plays the first word. The device and channel boxes, the volume slider and the record
 * and listen buttons drive the recorder reached through host.sound(), and the spectrum view
 * follows that recorder in the palette's colours.
 */
#include "words/FollowReadPage.h"
#include "words/FirstMemoHost.h"
#include "words/FirstMemoSettings.h"
#include "words/WordFrameArt.h"
#include "words/WordPageParts.h"
#include "words/drill/WordList.h"

#include "app/MessageBox.h"
#include "audio/AudioService.h"
#include "audio/SoundRecorder.h"
#include "content/CourseSchema.h"
#include "content/TableCursor.h"
#include "widgets/FrequencyBarsView.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace hoshi::words {

namespace {

const QString RecordCaption = QStringLiteral("录 音");
const QString StopCaption = QStringLiteral("停 止");
const QString DeviceError = QStringLiteral("The selected device is not accessible");

} // namespace

// Finds the neighbour words of a 1-based row of count rows in the 0-based texts list, so the
// previous word is texts[row-2] and the next is texts[row]. For example, row 3 of 5 gives texts[1]
// and texts[3]. Indexes outside texts give an empty string, and one row or none gives no
// neighbours.
Neighbours neighboursOf(const QStringList &texts, int row, int count)
{
    if (count <= 1)
        return {};
    const auto entry = [&texts](int i) { return i >= 0 && i < texts.size() ? texts.at(i) : QString(); };
    // Row 1, or a cursor before the first row, has no previous word, and its next word is
    // texts[1].
    if (row <= 1)
        return {QString(), entry(1)};
    // The last row, or any row beyond count, has only a previous word, texts[count-2].
    if (row >= count)
        return {entry(count - 2), QString()};
    return {entry(row - 2), entry(row)};
}

// Lays out the word area on the left with stretch 3 and the recording panel on the right with
// stretch 2, then connects every control. The page holds only a reference to its host, so the host
// must outlive it.
FollowReadPage::FollowReadPage(FirstMemoHost &host, QWidget *parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("sTabSheet2"));
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);

    // Word area: position and mark, word and romanisation, meaning, neighbours.
    auto *left = new QVBoxLayout;
    const WordArea area =
        buildWordArea(this, "GD_WordArea", "GD_DispLabel", "GD_RomanLabel", "GD_ChineseLabel");
    m_wordLabel = area.word;
    m_romaLabel = area.roma;
    m_meaningLabel = area.meaning;
    auto *top = new QHBoxLayout;
    m_positionLabel = countPanel("GD_JSLabel", QString(), area.wordPanel);
    m_readMark = named(new QLabel(area.wordPanel), "Image1");
    m_readMark->setPixmap(markPicture(32));
    m_readMark->setToolTip(QStringLiteral("已跟读"));
    m_readMark->setAccessibleName(QStringLiteral("已跟读"));
    m_readMark->hide();
    top->addWidget(m_positionLabel);
    top->addStretch(1);
    top->addWidget(m_readMark);
    // Inserted at index 0 so the position and read mark sit above the word. The cast relies on
    // buildWordArea giving the word panel a QVBoxLayout.
    static_cast<QVBoxLayout *>(area.wordPanel->layout())->insertLayout(0, top);

    auto *neighbours = new QGridLayout;
    m_previousWordLabel = wordLabel("GD_YiXueLabel", 13, area.area);
    m_nextWordLabel = wordLabel("GD_WeiXueLabel", 13, area.area);
    for (FittedLabel *l : {m_previousWordLabel, m_nextWordLabel}) {
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->setMinimumHeight(44);
    }
    // "上一个：" word on the left, "下一个：" word on the right, each caption beside its word.
    neighbours->addWidget(caption(QStringLiteral("上一个："), area.area), 0, 0);
    neighbours->addWidget(m_previousWordLabel, 0, 1);
    neighbours->addWidget(caption(QStringLiteral("下一个："), area.area), 0, 2);
    neighbours->addWidget(m_nextWordLabel, 0, 3);
    // Only the two word columns stretch, so the captions keep their natural width and the two
    // words share the rest equally.
    neighbours->setColumnStretch(1, 1);
    neighbours->setColumnStretch(3, 1);
    auto *areaLayout = static_cast<QVBoxLayout *>(area.area->layout());
    areaLayout->addLayout(neighbours);
    areaLayout->addStretch(1);
    left->addWidget(area.area, 1);

    auto *moves = new QHBoxLayout;
    m_previousButton = pictureButton("sSpeedButton15", style()->standardIcon(QStyle::SP_ArrowLeft),
                                     QStringLiteral("上一个"), this);
    m_nextButton = pictureButton("sSpeedButton16", style()->standardIcon(QStyle::SP_ArrowRight),
                                 QStringLiteral("下一个"), this);
    m_markButton =
        pictureButton("sSpeedButton17", QIcon(markPicture(28)), QStringLiteral("标记，已跟读"), this);
    m_playButton = textButton("sBitBtn7", QStringLiteral("发 音"), this);
    m_playButton->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));
    moves->addStretch(1);
    moves->addWidget(m_previousButton);
    moves->addWidget(m_playButton);
    moves->addWidget(m_nextButton);
    moves->addSpacing(16);
    moves->addWidget(m_markButton);
    moves->addStretch(1);
    left->addLayout(moves);
    h->addLayout(left, 3);

    // Recording panel.
    auto *rec = named(panel(this), "GD_RecordPanel");
    auto *rv = new QGridLayout(rec);
    rv->setContentsMargins(10, 8, 10, 8);
    m_deviceBox = named(new QComboBox(rec), "ComboInputDevices");
    m_channelBox = named(new QComboBox(rec), "ComboInputChannels");
    m_deviceBox->setMinimumWidth(150);
    auto *deviceCaption = caption(QStringLiteral("录音设备:"), rec);
    deviceCaption->setBuddy(m_deviceBox);
    auto *channelCaption = caption(QStringLiteral("音源选择:"), rec);
    channelCaption->setBuddy(m_channelBox);
    m_volumeSlider = named(new QSlider(Qt::Vertical, rec), "SliderVolume1");
    m_volumeSlider->setRange(0, 100);
    m_volumeSlider->setTickInterval(10);
    m_volumeSlider->setTickPosition(QSlider::TicksBothSides);
    // Inverted: the top is volume 100, position 0.
    m_volumeSlider->setInvertedAppearance(true);
    m_volumeSlider->setInvertedControls(true);
    m_volumeSlider->setAccessibleName(QStringLiteral("音 量"));
    m_spectrumPanel = named(new QFrame(rec), "sPanel_SpectrumDisp");
    m_spectrumPanel->setFrameShape(QFrame::StyledPanel);
    m_spectrumPanel->setFrameShadow(QFrame::Sunken);
    m_spectrumPanel->setMinimumSize(160, 90);
    m_recordButton = answerButton("sSpeedButton13", RecordCaption, rec);
    m_listenButton = answerButton("sSpeedButton14", QStringLiteral("试 听"), rec);
    for (QToolButton *b : {m_recordButton, m_listenButton}) {
        b->setFont(chineseFont(11));
        b->setMinimumSize(88, 34);
    }
    rv->addWidget(deviceCaption, 0, 0, 1, 2);
    rv->addWidget(m_deviceBox, 1, 0, 1, 2);
    rv->addWidget(channelCaption, 2, 0, 1, 2);
    rv->addWidget(m_channelBox, 3, 0, 1, 2);
    rv->addWidget(m_spectrumPanel, 4, 0);
    auto *volume = new QVBoxLayout;
    volume->addWidget(caption(QStringLiteral("音 量"), rec), 0, Qt::AlignHCenter);
    volume->addWidget(m_volumeSlider, 1, Qt::AlignHCenter);
    rv->addLayout(volume, 4, 1);
    auto *recordButtons = new QHBoxLayout;
    recordButtons->addWidget(m_recordButton);
    recordButtons->addWidget(m_listenButton);
    rv->addLayout(recordButtons, 5, 0, 1, 2);
    rv->setRowStretch(4, 1);
    rv->setColumnStretch(0, 1);
    h->addWidget(rec, 2);

    connect(m_playButton, &QPushButton::clicked, this, &FollowReadPage::onPlayClicked);
    connect(m_previousButton, &QToolButton::clicked, this, &FollowReadPage::onPreviousClicked);
    connect(m_nextButton, &QToolButton::clicked, this, &FollowReadPage::onNextClicked);
    connect(m_markButton, &QToolButton::clicked, this, &FollowReadPage::onMarkClicked);
    connect(m_recordButton, &QToolButton::clicked, this, &FollowReadPage::onRecordClicked);
    connect(m_listenButton, &QToolButton::clicked, this, &FollowReadPage::onListenClicked);
    connect(m_deviceBox, &QComboBox::currentIndexChanged, this, &FollowReadPage::onDeviceChosen);
    connect(m_channelBox, &QComboBox::currentIndexChanged, this, &FollowReadPage::onChannelChosen);
    connect(m_volumeSlider, &QSlider::valueChanged, this, &FollowReadPage::onVolumeMoved);
    // A recording that ends by itself (the device went away) shows the record caption again.
    connect(&recorder(), &SoundRecorder::recordingFinalizationDone, this, &FollowReadPage::showRecordState);
}

// The recorder belongs to the host's audio service, and every recording call on this page goes
// through this method.
SoundRecorder &FollowReadPage::recorder() const
{
    return m_host.sound().recorder();
}

// Builds the spectrum view again in the palette's window, highlight and dark colours, because the
// view is given its colours when it is built.
void FollowReadPage::colourSpectrum()
{
    // The application's palette is the skin in force, also while the change still travels
    // down the widget tree.
    const QPalette pal = QApplication::palette(this);
    const QList<QColor> colours{pal.color(QPalette::Window), pal.color(QPalette::Highlight),
                                pal.color(QPalette::Dark)};
    // An existing view in the same three colours is kept, so a palette change that does not alter
    // these colours costs nothing.
    if (m_spectrumView && colours == m_spectrumColours)
        return;
    // The old view, if there is one, is deleted before the new one takes its place in the spectrum
    // panel.
    delete m_spectrumView.data();
    m_spectrumColours = colours;
    m_spectrumView = new FrequencyBarsView(m_spectrumPanel, colours[0], colours[1], colours[2]);
    m_spectrumView->setObjectName(QStringLiteral("SpectrumView"));
    m_spectrumView->follow(&recorder());
    m_spectrumView->show();
}

void FollowReadPage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Only a view that already exists is rebuilt here.
    if (event->type() == QEvent::PaletteChange && m_spectrumView)
        colourSpectrum();
}

void FollowReadPage::clearTexts()
{
    for (QLabel *l : std::initializer_list<QLabel *>{m_wordLabel, m_romaLabel, m_meaningLabel,
                                                     m_previousWordLabel, m_nextWordLabel})
        l->clear();
}

void FollowReadPage::focusPlayButton()
{
    m_playButton->setFocus();
}

void FollowReadPage::showTexts(const WordTexts &texts, const Neighbours &neighbours)
{
    m_wordLabel->setFittedText(texts.word);
    m_romaLabel->setFittedText(texts.roma);
    m_meaningLabel->setFittedText(texts.meaning);
    m_previousWordLabel->setFittedText(neighbours.previous);
    m_nextWordLabel->setFittedText(neighbours.next);
}

// Starts a load by filling m_wordList with one display text per row of the working table for the
// neighbour labels, then showing and playing the current row. With restored set, the headword text
// comes from HanZi and JiaMing alone; otherwise the kana gets its accent from SoundCode.
void FollowReadPage::showFirstWord(bool restored)
{
    clearTexts();
    const TableCursor &t = m_host.wordTable();
    // Shows the record number over the count of the last load, for example "1/20" for the first of
    // 20 words.
    m_positionLabel->setText(QStringLiteral("%1/%2").arg(t.recNo()).arg(m_host.loadedCount()));
    m_wordList.clear();
    for (int row = 0; row < t.rowCount(); ++row) {
        const QVariant hanZi = t.valueAt(row, schema::WordTemp::HanZi);
        const QVariant jiaMing = t.valueAt(row, schema::WordTemp::JiaMing);
        m_wordList.append(
            restored ? headwordText(hanZi, jiaMing)
                     : wordText(hanZi, accentedKana(jiaMing, t.valueAt(row, schema::WordTemp::SoundCode))));
    }
    showCurrent(restored);
    // Clicking the button runs onPlayClicked, so the first word is heard as soon as it is shown.
    m_playButton->click();
}

// Called from the frame's scroll handler after every cursor move in follow-read mode, during a
// load as well.
void FollowReadPage::showWord()
{
    clearTexts();
    // Any recording made for the previous word is released before the next word is shown.
    m_host.sound().releaseRecording();
    // While the frame fills its controls or loads, the labels are only cleared; showFirstWord
    // draws the first word once the load is complete.
    if (m_host.isLoading())
        return;
    const TableCursor &t = m_host.wordTable();
    m_positionLabel->setText(QStringLiteral("%1/%2").arg(t.recNo()).arg(m_host.loadedCount()));
    showCurrent(false);
    m_host.playCurrentWord();
}

void FollowReadPage::showCurrent(bool resumed)
{
    const TableCursor &t = m_host.wordTable();
    // Neighbours appear only when the GD_YX_WX_Disp setting is on. They come from m_wordList, so
    // they hold the texts built by the last showFirstWord.
    const Neighbours neighbours =
        firstmemo::showNeighbours() ? neighboursOf(m_wordList, t.recNo(), t.rowCount()) : Neighbours{};
    showTexts(currentWordTexts(t, resumed), neighbours);
    // The read mark shows when the current row's GD_Flag is "1", the value onMarkClicked writes.
    m_readMark->setVisible(!t.isEmpty() && t.text(schema::WordTemp::GD_Flag) == QLatin1String("1"));
    setMoveButtons();
}

// Previous is enabled past row 1. Next is enabled on row 1 and on any row before the last, so row
// 4 of 5 enables it and row 5 of 5 disables it.
void FollowReadPage::setMoveButtons()
{
    const TableCursor &t = m_host.wordTable();
    m_previousButton->setEnabled(t.recNo() > 1);
    m_nextButton->setEnabled(t.recNo() <= 1 || t.recNo() < t.rowCount());
}

void FollowReadPage::onPlayClicked()
{
    m_host.playCurrentWord();
}

void FollowReadPage::onPreviousClicked()
{
    // The cursor move fires the table's afterScroll, whose handler in the frame calls showWord to
    // redraw and play.
    m_host.wordTable().prior();
    setMoveButtons();
}

void FollowReadPage::onNextClicked()
{
    m_host.wordTable().next();
    setMoveButtons();
}

// Marks the current row as follow-read in the working table; a closed or empty table is left
// untouched.
void FollowReadPage::onMarkClicked()
{
    TableCursor &t = m_host.wordTable();
    if (!t.isOpen() || t.isEmpty())
        return;
    t.setValue(schema::WordTemp::GD_Flag, QStringLiteral("1"));
    m_readMark->show();
}

// Lists the recorder's input devices and selects the first one. The box's signals are blocked so
// that filling it never reaches onDeviceChosen and RecorderChangeInputDevice, and m_deviceIndex
// resets to 0 to match.
void FollowReadPage::fillInputDevices()
{
    const QSignalBlocker block(m_deviceBox);
    m_deviceBox->clear();
    m_deviceIndex = 0;
    for (int i = 0; i < recorder().GetInputDevicesCount(); ++i)
        m_deviceBox->addItem(recorder().GetInputDeviceDesc(i));
    // With no device listed, the channel box is left as it was.
    if (m_deviceBox->count() > 0) {
        m_deviceBox->setCurrentIndex(0);
        refreshChannels();
    }
}

// Lists the channels of the selected device, selects the device's default channel and shows that
// channel's volume.
void FollowReadPage::refreshChannels()
{
    SoundRecorder &rec = recorder();
    const int device = m_deviceBox->currentIndex();
    const QSignalBlocker block(m_channelBox);
    m_channelBox->clear();
    for (int i = 0; i < rec.GetInputDeviceChannelsCount(device); ++i)
        m_channelBox->addItem(rec.GetInputDeviceChannelDesc(device, i));
    const int channel = rec.GetInputDeviceChannelDefault(device);
    m_channelBox->setCurrentIndex(channel);
    // The volume is read only when making the channel the default returns 0. The slider is blocked
    // so that showing the value does not reach onVolumeMoved and write it back.
    if (rec.SetInputDeviceChannelDefault(device, channel) == 0) {
        const QSignalBlocker b(m_volumeSlider);
        // The slider position is 100 minus the volume, so a volume of 70 sits at position 30.
        m_volumeSlider->setValue(100 - rec.GetInputDeviceChannelVolume(device, channel));
    }
}

// Switches the recorder to the chosen device; an index of -1 comes from a cleared box and is
// ignored.
void FollowReadPage::onDeviceChosen(int index)
{
    if (index < 0)
        return;
    // A nonzero return is a failure: the learner is told, and the box goes back to the last device
    // that worked. The box is blocked meanwhile so this handler does not run again.
    if (recorder().RecorderChangeInputDevice(index) != 0) {
        showMessage(QStringLiteral("提示"), DeviceError, QMessageBox::Critical, QMessageBox::Ok, this);
        const QSignalBlocker block(m_deviceBox);
        m_deviceBox->setCurrentIndex(m_deviceIndex);
        return;
    }
    // Only a device the recorder accepted becomes the fallback for the next failure.
    m_deviceIndex = index;
    refreshChannels();
}

// Makes the chosen channel the device's default and, when that returns 0, shows its volume with
// the same inversion refreshChannels uses.
void FollowReadPage::onChannelChosen(int index)
{
    if (index < 0)
        return;
    const int device = m_deviceBox->currentIndex();
    if (recorder().SetInputDeviceChannelDefault(device, index) == 0) {
        const QSignalBlocker block(m_volumeSlider);
        m_volumeSlider->setValue(100 - recorder().GetInputDeviceChannelVolume(device, index));
    }
}

// Turns the inverted slider position back into a volume for the selected device and channel, so
// position 25 sets volume 75.
void FollowReadPage::onVolumeMoved(int position)
{
    recorder().SetInputDeviceChannelVolume(m_deviceBox->currentIndex(), m_channelBox->currentIndex(),
                                           100 - position);
}

// Stops whichever is running, recording or playback of the recording; an idle recorder is left
// alone.
void FollowReadPage::stopRecorder()
{
    switch (recorder().status()) {
    case SoundRecorder::Recording:
        recorder().RecorderStop();
        break;
    case SoundRecorder::PlayingRecording:
        recorder().RecordedSoundStop();
        break;
    case SoundRecorder::Idle:
        break;
    }
}

// The record button reads 停 止 only while the recorder is recording.
void FollowReadPage::showRecordState()
{
    m_recordButton->setText(recorder().status() == SoundRecorder::Recording ? StopCaption : RecordCaption);
}

// Toggles recording. A running recording is stopped; otherwise the host's recording is released,
// any playback is stopped and a new recording starts on the selected device and channel.
void FollowReadPage::onRecordClicked()
{
    SoundRecorder &rec = recorder();
    const bool wasRecording = rec.status() == SoundRecorder::Recording;
    // The last recorded sound is freed first in both branches.
    rec.RecordedSoundFreeMemory();
    if (wasRecording) {
        stopRecorder();
    } else {
        m_host.sound().releaseRecording();
        stopRecorder();
        if (rec.StartFromDirectSoundDevice(m_deviceBox->currentIndex(), m_channelBox->currentIndex(),
                                           QString())
            != 0) // no microphone, or the device refused: say so rather than stay silent
            showMessage(QStringLiteral("提示"), DeviceError, QMessageBox::Critical, QMessageBox::Ok, this);
    }
    // The caption follows the recorder's status after the call, not the button's earlier state.
    showRecordState();
}

void FollowReadPage::onListenClicked()
{
    // A running recording is stopped first, so what plays is the finished take.
    if (recorder().status() == SoundRecorder::Recording)
        stopRecorder();
    showRecordState();
    recorder().RecordedSoundPlay();
}

} // namespace hoshi::words
