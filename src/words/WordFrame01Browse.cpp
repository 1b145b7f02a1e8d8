// The browse page with its auto-play cycle and the follow-read page with recording.
#include "words/WordFrame01.h"
#include "words/WordFrameArt.h"
#include "words/drill/WordList.h"

#include "app/AboutForm.h"
#include "app/Globals.h"
#include "app/MessageBox.h"
#include "app/Settings.h"
#include "audio/AudioService.h"
#include "audio/SoundRecorder.h"
#include "content/TableCursor.h"

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

namespace hoshi::words {

namespace {

// The word column of the grid shows Japanese: draw it in the Japanese font.
class JapaneseColumnDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base call fills the option from the model first, so only the font is replaced here. A
    // view font sized in pixels reports a point size of -1, so 11 points is used then.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->font = japaneseFont(option->font.pointSize() > 0 ? option->font.pointSize() : 11);
    }
};

} // namespace

// --- browse ---------------------------------------------------------------------------------

void TWordFrame01::connectGrid(bool on)
{
    // Detaching leaves m_gridModel alive for the next attach, which then only has to reattach it.
    if (!on) {
        // Setting a model makes a new selection model; the old one is ours to delete.
        QItemSelectionModel *old = DBGridEh1->selectionModel();
        DBGridEh1->setModel(nullptr);
        delete old;
        return;
    }
    // The model is built once over ABSQuery_Temp with three (field, header) columns and is
    // parented to the frame, so it survives detach and attach cycles. The Japanese delegate on
    // column 0 is installed only at that first build.
    if (!m_gridModel) {
        m_gridModel = new TableCursorModel(ABSQuery_Temp,
                                           {{QStringLiteral("JapaneseFull"), QStringLiteral("单词")},
                                            {QStringLiteral("CiXing"), QStringLiteral("词性")},
                                            {QStringLiteral("CiYi"), QStringLiteral("词意")}},
                                           this);
        DBGridEh1->setItemDelegateForColumn(0, new JapaneseColumnDelegate(DBGridEh1));
    }
    // Returning here when this model is already shown keeps a second currentRowChanged connection
    // from being added. Each attach that gets past this point connects once, on the newly created
    // selection model.
    if (DBGridEh1->model() == m_gridModel)
        return;
    QItemSelectionModel *old = DBGridEh1->selectionModel();
    DBGridEh1->setModel(m_gridModel);
    delete old;
    // Keyboard and mouse moves in the grid move the working table, as in a data grid.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // m_syncingGrid is set while code selects a row to mirror the table, so those
                // selections do not move the table back. Grid rows are 0-based and records are
                // 1-based, so row 4 means record 5.
                if (m_syncingGrid || !current.isValid() || !ABSQuery_Temp->isOpen())
                    return;
                if (current.row() + 1 != ABSQuery_Temp->recNo())
                    ABSQuery_Temp->moveTo(current.row() + 1);
            });
    layoutGridColumns();
}

void TWordFrame01::layoutGridColumns()
{
    if (!DBGridEh1->model())
        return;
    // The view width less 57 pixels is split 35/15/50 over word, part of speech and meaning. For
    // example, a width of 457 leaves 400, giving columns of 140, 60 and 200.
    const int w = DBGridEh1->width() - 57;
    DBGridEh1->setColumnWidth(0, qRound(w * 0.35));
    DBGridEh1->setColumnWidth(1, qRound(w * 0.15));
    DBGridEh1->setColumnWidth(2, qRound(w * 0.5));
}

void TWordFrame01::focusBrowse()
{
    if (fullScreenShowing())
        return; // the window takes the focus
    DBGridEh1->setFocus();
}

// Shows the current record without playing it and puts the controls in their idle state: play
// visible, pause hidden, stop and back disabled, forward enabled. The meaning stays blank on an
// empty table.
void TWordFrame01::browseFirstWord()
{
    LL_DispLabel->clear();
    LL_ChineseLabel->clear();
    LL_JSPanel->clear();
    LL_DispLabel->setText(wordText(*ABSQuery_Temp));
    LL_ChineseLabel->setText(ABSQuery_Temp->isEmpty() ? QString() : meaningText(*ABSQuery_Temp));
    LL_JSPanel->setText(QStringLiteral("%1/%2").arg(ABSQuery_Temp->recNo()).arg(RecCount));
    sBitBtn1->show();
    sBitBtn2->hide();
    sBitBtn3->setEnabled(false);
    sBitBtn4->setEnabled(false);
    sBitBtn5->setEnabled(true);
    if (DBGridEh1->model() && !ABSQuery_Temp->isEmpty()) {
        m_syncingGrid = true;
        DBGridEh1->selectRow(ABSQuery_Temp->currentRow());
        m_syncingGrid = false;
    }
    focusBrowse();
}

// Labels are cleared first. While init_BZ is set they stay blank and nothing is played; otherwise
// the word is shown, the grid row is synced, the move buttons are set and the word is played.
void TWordFrame01::browseShowWord()
{
    LL_DispLabel->clear();
    LL_ChineseLabel->clear();
    LL_JSPanel->clear();
    if (init_BZ)
        return;
    LL_DispLabel->setText(wordText(*ABSQuery_Temp));
    LL_ChineseLabel->setText(meaningText(*ABSQuery_Temp));
    LL_JSPanel->setText(QStringLiteral("%1/%2").arg(ABSQuery_Temp->recNo()).arg(RecCount));
    if (DBGridEh1->model()) {
        m_syncingGrid = true;
        DBGridEh1->selectRow(ABSQuery_Temp->currentRow());
        m_syncingGrid = false;
    }
    setBrowseMoveButtons();
    playCurrentWord();
}

void TWordFrame01::setBrowseMoveButtons()
{
    // During auto-play both manual move buttons stay disabled, so only the timer cycle moves the
    // table.
    if (g::AutoPlaying) {
        sBitBtn4->setEnabled(false);
        sBitBtn5->setEnabled(false);
        return;
    }
    const int row = ABSQuery_Temp->recNo();
    const int rows = ABSQuery_Temp->rowCount();
    if (row <= 1) {
        sBitBtn4->setEnabled(false);
        sBitBtn5->setEnabled(true);
    } else if (row >= rows) {
        sBitBtn4->setEnabled(true);
        sBitBtn5->setEnabled(false);
    } else {
        sBitBtn4->setEnabled(true);
        sBitBtn5->setEnabled(true);
    }
}

// Starts the auto-play cycle. The options panel and the move buttons are locked, the reading count
// is reloaded from WordCJ/SpeakTimes, and the word is played. The cycle then continues through
// autoPlayClipDone and Timer_AutoSpeak.
void TWordFrame01::sBitBtn1Click()
{
    sBitBtn1->hide();
    sBitBtn2->show();
    sBitBtn3->setEnabled(true);
    sBitBtn4->setEnabled(false);
    sBitBtn5->setEnabled(false);
    sPanel1->setEnabled(false);
    focusBrowse();
    SpeakTimes = cfg::WordCJ::SpeakTimes.read();
    g::AutoPlaying = true;
    playCurrentWord();
}

// Pause keeps the position and leaves stop enabled. Continuing goes back through sBitBtn1Click,
// which reloads SpeakTimes, so the current word starts its count again.
void TWordFrame01::sBitBtn2Click()
{
    sBitBtn1->setText(QStringLiteral("继续"));
    sBitBtn1->show();
    sBitBtn2->hide();
    sPanel1->setEnabled(true);
    g::AutoPlaying = false;
    // A step pending in the pause stays idle, also when the cycle is continued before it fires.
    Timer_AutoSpeak.stop();
    // Closing the clip channel means the interrupted clip cannot end and advance the cycle.
    audio().stopAndClose(AudioService::Channel::Clip);
    focusBrowse();
}

// Stop relabels the play button "播放" and disables stop.
void TWordFrame01::sBitBtn3Click()
{
    sBitBtn1->setText(QStringLiteral("播放"));
    sBitBtn1->show();
    sBitBtn2->hide();
    sBitBtn3->setEnabled(false);
    // The move buttons are set inline because g::AutoPlaying is still true at this point, and
    // setBrowseMoveButtons would disable both of them.
    const int row = ABSQuery_Temp->recNo();
    if (row <= 1) {
        sBitBtn4->setEnabled(false);
        sBitBtn5->setEnabled(true);
    } else {
        sBitBtn4->setEnabled(true);
        sBitBtn5->setEnabled(row < ABSQuery_Temp->rowCount());
    }
    sPanel1->setEnabled(true);
    g::AutoPlaying = false;
    Timer_AutoSpeak.stop();
    audio().stopAndClose(AudioService::Channel::Clip);
    focusBrowse();
}

void TWordFrame01::sBitBtn4Click()
{
    // Only the table position and the buttons change here; this handler sets no labels itself.
    ABSQuery_Temp->prior();
    setBrowseMoveButtons();
    focusBrowse();
}

void TWordFrame01::sBitBtn5Click()
{
    ABSQuery_Temp->next();
    setBrowseMoveButtons();
    focusBrowse();
}

// The timer is used one shot at a time, so it is stopped first, and nothing happens if auto-play
// ended during the pause. With WordCJ/SpeakTimes at 2 the sequence runs: play, clip done (1 left),
// play again, clip done (0 left), then the count is reset to 2 and the table moves on. After the
// last record it wraps to the first.
void TWordFrame01::Timer_AutoSpeakTimer()
{
    Timer_AutoSpeak.stop();
    if (!g::AutoPlaying)
        return;
    if (SpeakTimes != 0) {
        playCurrentWord();
        return;
    }
    SpeakTimes = cfg::WordCJ::SpeakTimes.read();
    if (ABSQuery_Temp->recNo() >= ABSQuery_Temp->rowCount())
        ABSQuery_Temp->first();
    else
        ABSQuery_Temp->next();
}

// The row is 0-based. Closed tables and out-of-range rows are ignored. The word is always played,
// so clicking the current row replays it.
void TWordFrame01::gridCellClicked(int row)
{
    if (!ABSQuery_Temp->isOpen() || row < 0 || row >= ABSQuery_Temp->rowCount())
        return;
    if (row + 1 != ABSQuery_Temp->recNo())
        ABSQuery_Temp->moveTo(row + 1);
    playCurrentWord();
}

// --- follow-read ----------------------------------------------------------------------------

void TWordFrame01::YX_JX_Disp(int GD_RecNo, int GD_RecCount)
{
    // The list is 0-based and GD_RecNo is 1-based: for record 3, entry(1) is the previous word and
    // entry(3) the next. The first record shows only the next word and the last shows only the
    // previous one. Lists of one or fewer show nothing.
    GD_YiXueLabel->clear();
    GD_WeiXueLabel->clear();
    if (!GD_LearnStrList || GD_RecCount <= 1)
        return;
    const QStringList &list = *GD_LearnStrList;
    const auto entry = [&list](int i) { return i >= 0 && i < list.size() ? list.at(i) : QString(); };
    if (GD_RecNo <= 1) {
        GD_WeiXueLabel->setText(entry(1));
    } else if (GD_RecNo >= GD_RecCount) {
        GD_YiXueLabel->setText(entry(GD_RecCount - 2));
    } else {
        GD_YiXueLabel->setText(entry(GD_RecNo - 2));
        GD_WeiXueLabel->setText(entry(GD_RecNo));
    }
}

void TWordFrame01::setFollowMoveButtons()
{
    const int row = ABSQuery_Temp->recNo();
    const int rows = ABSQuery_Temp->rowCount();
    if (row <= 1) {
        sSpeedButton15->setEnabled(false);
        sSpeedButton16->setEnabled(true);
    } else if (row >= rows) {
        sSpeedButton15->setEnabled(true);
        sSpeedButton16->setEnabled(false);
    } else {
        sSpeedButton15->setEnabled(true);
        sSpeedButton16->setEnabled(true);
    }
}

void TWordFrame01::followShowWord(bool first, bool restored)
{
    // With first set, this is the load step: the counter is set and the neighbour list is rebuilt
    // from every row's HanZi and JiaMing, using headword text when restored. Otherwise the
    // previous recording is released, and under init_BZ the method stops with the labels cleared.
    for (QLabel *l : {GD_DispLabel, GD_RomanLabel, GD_ChineseLabel, GD_YiXueLabel, GD_WeiXueLabel})
        l->clear();
    TableCursor &t = *ABSQuery_Temp;
    if (first) {
        GD_JSLabel->setText(QStringLiteral("%1/%2").arg(t.recNo()).arg(RecCount));
        if (!GD_LearnStrList)
            GD_LearnStrList = std::make_unique<QStringList>();
        GD_LearnStrList->clear();
        for (int row = 0; row < t.rowCount(); ++row) {
            const QVariant hanZi = t.valueAt(row, QStringLiteral("HanZi"));
            const QVariant jiaMing = t.valueAt(row, QStringLiteral("JiaMing"));
            GD_LearnStrList->append(restored ? headwordText(hanZi, jiaMing) : wordText(hanZi, jiaMing));
        }
    } else {
        audio().releaseRecording();
        if (init_BZ)
            return;
        GD_JSLabel->setText(QStringLiteral("%1/%2").arg(t.recNo()).arg(RecCount));
    }
    if (!t.isEmpty()) {
        GD_DispLabel->setText(restored ? resumedWordText(t) : wordText(t));
        if (!t.isNull(QStringLiteral("Roma")))
            GD_RomanLabel->setText(romaText(t));
        GD_ChineseLabel->setText(meaningText(t));
        // The marker image shows only when GD_Flag reads "1", the value sSpeedButton17Click
        // writes.
        Image1->setVisible(t.text(QStringLiteral("GD_Flag")) == QLatin1String("1"));
    } else {
        Image1->hide();
    }
    // The learnt and unlearnt neighbour labels are filled only when WordCJ/GD_YX_WX_Disp is on.
    if (cfg::WordCJ::GD_YX_WX_Disp.read())
        YX_JX_Disp(t.recNo(), t.rowCount());
    setFollowMoveButtons();
    // The first display triggers sBitBtn7 instead of playing the word; later displays play it.
    if (first)
        sBitBtn7->click();
    else
        playCurrentWord();
}

void TWordFrame01::sSpeedButton15Click()
{
    ABSQuery_Temp->prior();
    setFollowMoveButtons();
}

void TWordFrame01::sSpeedButton16Click()
{
    ABSQuery_Temp->next();
    setFollowMoveButtons();
}

// Marks the current record by setting GD_Flag to "1" and showing the marker. Does nothing on a
// closed or empty table.
void TWordFrame01::sSpeedButton17Click()
{
    if (!ABSQuery_Temp->isOpen() || ABSQuery_Temp->isEmpty())
        return;
    ABSQuery_Temp->setValue(QStringLiteral("GD_Flag"), QStringLiteral("1"));
    Image1->show();
}

// Signals are blocked so that clearing and refilling the list does not run
// ComboInputDevicesChange. The stored device index is reset to 0, and the channels of the first
// device are then listed.
void TWordFrame01::fillInputDevices()
{
    SoundRecorder *rec = &audio().recorder();
    const QSignalBlocker block(ComboInputDevices);
    ComboInputDevices->clear();
    m_nCurrDeviceIndex = 0;
    if (!rec)
        return;
    for (int i = 0; i < rec->GetInputDevicesCount(); ++i)
        ComboInputDevices->addItem(rec->GetInputDeviceDesc(i));
    if (ComboInputDevices->count() > 0) {
        ComboInputDevices->setCurrentIndex(0);
        refreshChannels();
    }
}

// Lists the selected device's channels and selects the recorder's default channel. When making
// that channel the default returns 0, the slider is set inversely: a volume of 30 puts the slider
// at 70. The blocker keeps SliderVolume1Change from writing that value back.
void TWordFrame01::refreshChannels()
{
    SoundRecorder *rec = &audio().recorder();
    if (!rec)
        return;
    const int device = ComboInputDevices->currentIndex();
    const QSignalBlocker block(ComboInputChannels);
    ComboInputChannels->clear();
    for (int i = 0; i < rec->GetInputDeviceChannelsCount(device); ++i)
        ComboInputChannels->addItem(rec->GetInputDeviceChannelDesc(device, i));
    const int channel = rec->GetInputDeviceChannelDefault(device);
    ComboInputChannels->setCurrentIndex(channel);
    if (rec->SetInputDeviceChannelDefault(device, channel) == 0) {
        const QSignalBlocker b(SliderVolume1);
        SliderVolume1->setValue(100 - rec->GetInputDeviceChannelVolume(device, channel));
    }
}

void TWordFrame01::ComboInputDevicesChange(int index)
{
    SoundRecorder *rec = &audio().recorder();
    if (!rec || index < 0)
        return;
    // A non-zero result is a failure. The combo is reset to m_nCurrDeviceIndex under a blocker, so
    // that reset does not re-enter this handler.
    if (rec->RecorderChangeInputDevice(index) != 0) {
        showMessage(QStringLiteral("提示"), QStringLiteral("The selected device is not accessible"),
                    QMessageBox::Critical, QMessageBox::Ok, this);
        const QSignalBlocker block(ComboInputDevices);
        ComboInputDevices->setCurrentIndex(m_nCurrDeviceIndex);
        return;
    }
    m_nCurrDeviceIndex = index;
    refreshChannels();
}

void TWordFrame01::ComboInputChannelsChange(int index)
{
    SoundRecorder *rec = &audio().recorder();
    if (!rec || index < 0)
        return;
    const int device = ComboInputDevices->currentIndex();
    if (rec->SetInputDeviceChannelDefault(device, index) == 0) {
        const QSignalBlocker block(SliderVolume1);
        SliderVolume1->setValue(100 - rec->GetInputDeviceChannelVolume(device, index));
    }
}

// The slider runs opposite to the volume: position 80 writes a volume of 20.
void TWordFrame01::SliderVolume1Change(int position)
{
    if (SoundRecorder *rec = &audio().recorder())
        rec->SetInputDeviceChannelVolume(ComboInputDevices->currentIndex(),
                                         ComboInputChannels->currentIndex(), 100 - position);
}

void TWordFrame01::stopRecorderByStatus()
{
    SoundRecorder *rec = &audio().recorder();
    if (!rec)
        return;
    // Each listed status code is routed to its matching stop call; any other code leaves the
    // recorder as it is.
    switch (rec->status()) {
    case 1:
    case 4:
    case 7:
    case 8:
    case 9:
    case 10:
        rec->RecorderStop();
        break;
    case 3:
        rec->CdRippingStop();
        break;
    case 5:
    case 6:
        rec->RecordedSoundStop();
        break;
    default:
        break;
    }
}

// The button text acts as the state. "录 音" means idle: the old recording is released, any activity
// is stopped and recording starts, and the text becomes "停 止" only if the start returns 0. Any
// other text stops the recorder and restores "录 音". Recorded sound memory is freed first on both
// paths.
void TWordFrame01::sSpeedButton13Click()
{
    SoundRecorder *rec = &audio().recorder();
    if (!rec)
        return;
    rec->RecordedSoundFreeMemory();
    if (sSpeedButton13->text() == QStringLiteral("录 音")) {
        audio().releaseRecording();
        stopRecorderByStatus();
        if (rec->StartFromDirectSoundDevice(ComboInputDevices->currentIndex(),
                                            ComboInputChannels->currentIndex(), QString())
            == 0)
            sSpeedButton13->setText(QStringLiteral("停 止"));
        else // no microphone, or the device refused: say so rather than stay silent
            showMessage(QStringLiteral("提示"), QStringLiteral("The selected device is not accessible"),
                        QMessageBox::Critical, QMessageBox::Ok, this);
    } else {
        stopRecorderByStatus();
        sSpeedButton13->setText(QStringLiteral("录 音"));
    }
}

void TWordFrame01::sSpeedButton14Click()
{
    SoundRecorder *rec = &audio().recorder();
    if (!rec)
        return;
    // An active recording is stopped and the button reset before playback, so the recording just
    // made is the one played.
    if (sSpeedButton13->text() == QStringLiteral("停 止")) {
        stopRecorderByStatus();
        sSpeedButton13->setText(QStringLiteral("录 音"));
    }
    rec->RecordedSoundPlay();
}

} // namespace hoshi::words
