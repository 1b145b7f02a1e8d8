/*
 * Shows one word of the host's working table at a time and lets the learner move through it with
 * buttons, the list or auto-play. The list is a TableCursorModel over that same table, attached
 * only while connectGrid(true) is in force, and a change of its current row moves the table. The
 * host calls showWord after every move; showWord fills the labels and the position, selects the
 * list row and plays the word. Auto-play starts the AutoPlayCycle and the host's AutoPlay, and the
 * host calls clipDone when a clip ends. clipDone starts the pause timer, and onPauseOver asks the
 * cycle whether to read the word again, step to the next row or go back to the first.
 * m_syncingGrid stops the row that showPosition selects from moving the table back.
 */
#include "words/BrowsePage.h"
#include "words/FirstMemoHost.h"
#include "words/FirstMemoSettings.h"
#include "words/WordFrameArt.h"
#include "words/WordPageParts.h"

#include "app/AutoPlay.h"
#include "app/FullScreenHost.h"
#include "app/PauseInterval.h"
#include "audio/AudioService.h"
#include "content/CourseSchema.h"
#include "content/TableCursor.h"
#include "words/drill/WordList.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace hoshi::words {

namespace {

// The word column of the list shows Japanese: draw it in the Japanese font; a word written in
// kana only shows its accent mark after the kana.
class JapaneseColumnDelegate : public QStyledItemDelegate
{
public:
    // Keeps a reference, not a copy, so each paint reads the table's current rows; view row N is
    // looked up as table row N, the same 0-based index the model uses.
    JapaneseColumnDelegate(const TableCursor &words, QObject *parent)
        : QStyledItemDelegate(parent), m_words(words)
    {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // pointSize() is -1 when the font was given in pixels, so 11 points is used in that case.
        option->font = japaneseFont(option->font.pointSize() > 0 ? option->font.pointSize() : 11);
        // A null HanZi value means the word has no kanji spelling; only then is the shown text
        // replaced by the kana with the row's SoundCode accent.
        if (m_words.valueAt(index.row(), schema::WordTemp::HanZi).isNull())
            option->text =
                accentedKana(option->text, m_words.valueAt(index.row(), schema::WordTemp::SoundCode))
                    .toString();
    }

private:
    const TableCursor &m_words;
};

} // namespace

BrowsePage::BrowsePage(FirstMemoHost &host, FullScreenHost &fullScreen, QWidget *parent)
    : QWidget(parent), m_host(host), m_fullScreen(fullScreen)
{
    setObjectName(QStringLiteral("sTabSheet1"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);

    auto *display = panel(this);
    auto *dv = new QVBoxLayout(display);
    dv->setContentsMargins(12, 8, 12, 8);
    m_wordLabel = wordLabel("LL_DispLabel", 30, display);
    m_wordLabel->setMinimumHeight(64);
    m_meaningLabel = meaningLabel("LL_ChineseLabel", 18, display);
    m_meaningLabel->setMinimumHeight(40);
    m_displayArea = display;
    // Each of the three widgets gets the tooltip and this filter, so a double-click on the panel
    // or on either label opens full screen.
    for (QWidget *area : std::initializer_list<QWidget *>{m_displayArea, m_wordLabel, m_meaningLabel}) {
        area->setToolTip(QStringLiteral("双击全屏模式"));
        area->installEventFilter(this);
    }
    dv->addWidget(m_wordLabel);
    dv->addWidget(m_meaningLabel);
    v->addWidget(display);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_positionPanel = countPanel("LL_JSPanel", QString(), this);
    m_playButton = textButton("sBitBtn1", QStringLiteral("播 放"), this);
    m_playButton->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    m_pauseButton = textButton("sBitBtn2", QStringLiteral("暂 停"), this);
    m_pauseButton->setIcon(style()->standardIcon(QStyle::SP_MediaPause));
    // Play and pause sit side by side in the row, but only one of them is shown at a time; they
    // swap as the cycle starts and pauses.
    m_pauseButton->hide();
    m_stopButton = textButton("sBitBtn3", QStringLiteral("停 止"), this);
    m_stopButton->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    m_previousButton = textButton("sBitBtn4", QStringLiteral("上一个"), this);
    m_previousButton->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    m_nextButton = textButton("sBitBtn5", QStringLiteral("下一个"), this);
    m_nextButton->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    m_fullScreenButton = named(new QToolButton(this), "sSpeedButton5");
    m_fullScreenButton->setText(QStringLiteral("全屏"));
    m_fullScreenButton->setFont(chineseFont(11));
    m_fullScreenButton->setMinimumSize(72, 34);
    m_fullScreenButton->setFocusPolicy(Qt::StrongFocus);
    m_fullScreenButton->setToolTip(QStringLiteral("全屏显示 (Esc 返回)"));
    buttons->addWidget(m_positionPanel);
    buttons->addStretch(1);
    for (QWidget *b : std::initializer_list<QWidget *>{m_playButton, m_pauseButton, m_stopButton,
                                                       m_previousButton, m_nextButton, m_fullScreenButton})
        buttons->addWidget(b);
    v->addLayout(buttons);

    // No model is set here: the grid stays empty until connectGrid(true) attaches the word model.
    m_grid = named(new QTableView(this), "DBGridEh1");
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->setVisible(true);
    m_grid->verticalHeader()->setDefaultSectionSize(28);
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->setAccessibleName(QStringLiteral("单词列表"));
    // The filter relays the grid's Resize events to layoutGridColumns, so the three columns keep
    // their shares of the width.
    m_grid->installEventFilter(this);
    v->addWidget(m_grid, 1);

    m_pauseTimer = named(new QTimer(this), "Timer_AutoSpeak");
    // One pause per reading: clipDone starts the timer again after each reading that the cycle
    // ends.
    m_pauseTimer->setSingleShot(true);
    // The pause after a reading is what the learner hears: a coarse timer could add 5 %.
    m_pauseTimer->setTimerType(Qt::PreciseTimer);

    connect(m_playButton, &QPushButton::clicked, this, &BrowsePage::onPlayClicked);
    connect(m_pauseButton, &QPushButton::clicked, this, &BrowsePage::onPauseClicked);
    connect(m_stopButton, &QPushButton::clicked, this, &BrowsePage::onStopClicked);
    connect(m_previousButton, &QPushButton::clicked, this, &BrowsePage::onPreviousClicked);
    connect(m_nextButton, &QPushButton::clicked, this, &BrowsePage::onNextClicked);
    connect(m_fullScreenButton, &QToolButton::clicked, this, [] { FullScreenHost::openFullScreen(); });
    // The clicked() signal also fires on the row that is already current, so clicking it reads the
    // word again.
    connect(m_grid, &QTableView::clicked, this,
            [this](const QModelIndex &index) { onGridClicked(index.row()); });
    connect(m_pauseTimer, &QTimer::timeout, this, &BrowsePage::onPauseOver);
}

void BrowsePage::connectGrid(bool on)
{
    if (!on) {
        // Setting a model makes a new selection model; the old one is ours to delete.
        QItemSelectionModel *old = m_grid->selectionModel();
        m_grid->setModel(nullptr);
        delete old;
        return;
    }
    // The model and the column-0 delegate are made once, on the first connection. Later
    // connections reuse them, so the delegate is never added twice.
    if (!m_gridModel) {
        m_gridModel = new TableCursorModel(&m_host.wordTable(),
                                           {{schema::WordTemp::JapaneseFull, QStringLiteral("单词")},
                                            {schema::WordTemp::CiXing, QStringLiteral("词性")},
                                            {schema::WordTemp::CiYi, QStringLiteral("词意")}},
                                           this);
        m_grid->setItemDelegateForColumn(0, new JapaneseColumnDelegate(m_host.wordTable(), m_grid));
    }
    // Already attached: returning here keeps the current selection model and avoids a second
    // currentRowChanged connection.
    if (m_grid->model() == m_gridModel)
        return;
    QItemSelectionModel *old = m_grid->selectionModel();
    m_grid->setModel(m_gridModel);
    delete old;
    // Keyboard and mouse moves in the list move the working table.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                TableCursor &t = m_host.wordTable();
                // Table positions are 1-based and list rows are 0-based: list row 4 is record 5.
                // The flag ignores the row that showPosition selects, and the recNo check avoids a
                // move to the row already current.
                if (m_syncingGrid || !current.isValid() || !t.isOpen())
                    return;
                if (current.row() + 1 != t.recNo())
                    t.moveTo(current.row() + 1);
            });
    layoutGridColumns();
}

void BrowsePage::layoutGridColumns()
{
    if (!m_grid->model())
        return;
    // The width less 57 pixels is split 35/15/50: for a 657-pixel grid w is 600, giving column
    // widths of 210, 90 and 300.
    const int w = m_grid->width() - 57;
    m_grid->setColumnWidth(0, qRound(w * 0.35));
    m_grid->setColumnWidth(1, qRound(w * 0.15));
    m_grid->setColumnWidth(2, qRound(w * 0.5));
}

void BrowsePage::clearTexts()
{
    m_wordLabel->clear();
    m_meaningLabel->clear();
}

// Only the timer, the options panel and the play, pause and stop buttons are reset here; the
// previous and next buttons and the cycle are left as they are.
void BrowsePage::resetPlayback()
{
    m_pauseTimer->stop();
    m_host.autoPlayRunning(false);
    m_playButton->setText(QStringLiteral("播 放"));
    m_playButton->show();
    m_pauseButton->hide();
    m_stopButton->setEnabled(false);
}

QString BrowsePage::wordText() const
{
    return m_wordLabel->text();
}

QString BrowsePage::meaningText() const
{
    return m_meaningLabel->text();
}

void BrowsePage::showTexts(const WordTexts &texts)
{
    m_wordLabel->setFittedText(texts.word);
    m_meaningLabel->setFittedText(texts.meaning);
}

void BrowsePage::showPosition()
{
    // Shows the current record over the host's loaded count, for example "3/20" on the third of
    // twenty words.
    m_positionPanel->setText(
        QStringLiteral("%1/%2").arg(m_host.wordTable().recNo()).arg(m_host.loadedCount()));
    // selectRow changes the current row, which would reach the currentRowChanged handler; the flag
    // around the call makes that handler return at once.
    if (m_grid->model() && !m_host.wordTable().isEmpty()) {
        m_syncingGrid = true;
        m_grid->selectRow(m_host.wordTable().currentRow());
        m_syncingGrid = false;
    }
}

// Unlike showWord, this does not play the word. Previous starts disabled and next enabled,
// whatever the number of rows.
void BrowsePage::showFirstWord()
{
    clearTexts();
    m_positionPanel->clear();
    showTexts(currentWordTexts(m_host.wordTable()));
    showPosition();
    m_playButton->show();
    m_pauseButton->hide();
    m_stopButton->setEnabled(false);
    m_previousButton->setEnabled(false);
    m_nextButton->setEnabled(true);
    m_fullScreen.mirrorToFullScreen(true);
    focusList();
}

void BrowsePage::showWord()
{
    clearTexts();
    m_positionPanel->clear();
    // While the host is loading, the page stays blank: texts and position are cleared and nothing
    // is shown or played.
    if (m_host.isLoading())
        return;
    showTexts(currentWordTexts(m_host.wordTable()));
    showPosition();
    m_fullScreen.mirrorToFullScreen();
    setMoveButtons();
    // Every move plays the new word; in auto-play this starts the readings of the row the cycle
    // stepped to.
    m_host.playCurrentWord();
}

void BrowsePage::setMoveButtons()
{
    // While auto-play runs, only the cycle moves the table, so both move buttons are off.
    if (m_host.autoPlay().isPlaying()) {
        m_previousButton->setEnabled(false);
        m_nextButton->setEnabled(false);
        return;
    }
    const TableCursor &t = m_host.wordTable();
    m_previousButton->setEnabled(t.recNo() > 1);
    // Traced: record 1 of 1 enables next only; record 3 of 5 enables both; record 5 of 5 enables
    // previous only.
    m_nextButton->setEnabled(t.recNo() <= 1 || t.recNo() < t.rowCount());
}

void BrowsePage::focusList()
{
    FullScreenHost::focusAfterCommand(m_grid);
}

void BrowsePage::onPlayClicked()
{
    m_playButton->hide();
    m_pauseButton->show();
    m_stopButton->setEnabled(true);
    m_previousButton->setEnabled(false);
    m_nextButton->setEnabled(false);
    // Disables the frame's options panel, so speak times, pause and mute cannot change while the
    // cycle runs.
    m_host.autoPlayRunning(true);
    focusList();
    // The cycle starts before auto-play and the first reading, so that the clipDone of that
    // reading finds it counting.
    m_cycle.start(firstmemo::speakTimes());
    m_host.autoPlay().start();
    m_host.playCurrentWord();
}

void BrowsePage::onPauseClicked()
{
    m_playButton->setText(QStringLiteral("继续"));
    m_playButton->show();
    m_pauseButton->hide();
    m_host.autoPlayRunning(false);
    // The cycle is only paused, not stopped: it keeps its count, while the player and the clip are
    // stopped.
    m_cycle.pause();
    m_host.autoPlay().stop();
    // A step pending in the pause stays idle, also when the cycle is continued before it is due.
    m_pauseTimer->stop();
    m_host.sound().stopAndClose(AudioService::Channel::Clip);
    focusList();
}

void BrowsePage::onStopClicked()
{
    m_playButton->setText(QStringLiteral("播放"));
    m_playButton->show();
    m_pauseButton->hide();
    m_stopButton->setEnabled(false);
    const TableCursor &t = m_host.wordTable();
    m_previousButton->setEnabled(t.recNo() > 1);
    // This applies the same rule as setMoveButtons, but inline: auto-play is still playing at this
    // point, and setMoveButtons would disable both buttons.
    m_nextButton->setEnabled(t.recNo() <= 1 || t.recNo() < t.rowCount());
    m_host.autoPlayRunning(false);
    // Stops the cycle before auto-play; the pause timer is also stopped, so no pending step moves
    // the table after a stop.
    m_cycle.stop();
    m_host.autoPlay().stop();
    m_pauseTimer->stop();
    m_host.sound().stopAndClose(AudioService::Channel::Clip);
    focusList();
}

void BrowsePage::onPreviousClicked()
{
    // Only the table moves here; the display and reading come from showWord, which runs after the
    // move.
    m_host.wordTable().prior();
    setMoveButtons();
    focusList();
}

void BrowsePage::onNextClicked()
{
    m_host.wordTable().next();
    setMoveButtons();
    focusList();
}

void BrowsePage::first()
{
    // The move reads the word, also when the list is already on its first row.
    m_host.wordTable().first();
    setMoveButtons();
    focusList();
}

void BrowsePage::clipDone()
{
    // While readings of the word remain in this reading round, the cycle reports no end yet and
    // the timer stays off.
    if (!m_cycle.readingEnded())
        return;
    // The pause length is read from the settings each time, so a change of JGTime takes effect at
    // the next pause.
    m_pauseTimer->setInterval(pauseIntervalMs(firstmemo::pauseSeconds()));
    m_pauseTimer->start();
}

void BrowsePage::onPauseOver()
{
    // Another view (the word strip) may have taken auto-play during the pause.
    if (!m_host.autoPlay().isPlaying() || !m_host.ownsAutoPlay())
        return;
    // The list loops: after the last word comes the first.
    TableCursor &t = m_host.wordTable();
    // Passes whether the table is on its last record, for example record 20 of 20. NextRow and
    // FirstRow only move the table, and the reading follows from showWord; ReadAgain plays the
    // same word directly.
    switch (m_cycle.afterPause(t.recNo() >= t.rowCount(), true, firstmemo::speakTimes())) {
    case AutoPlayCycle::Step::ReadAgain:
        m_host.playCurrentWord();
        return;
    case AutoPlayCycle::Step::NextRow:
        t.next();
        return;
    case AutoPlayCycle::Step::FirstRow:
        t.first();
        return;
    case AutoPlayCycle::Step::Idle:
    case AutoPlayCycle::Step::Stop:
        return;
    }
}

void BrowsePage::onGridClicked(int row)
{
    TableCursor &t = m_host.wordTable();
    // Clicks outside the table's rows, or on a closed table, do nothing.
    if (!t.isOpen() || row < 0 || row >= t.rowCount())
        return;
    // The currentRowChanged handler may already have moved the table to this row; then no move
    // happens here, and the word is played directly.
    if (row + 1 != t.recNo())
        t.moveTo(row + 1);
    m_host.playCurrentWord();
}

bool BrowsePage::eventFilter(QObject *watched, QEvent *event)
{
    // The Resize event is passed on, not consumed. The double-click is consumed, so the labels and
    // the panel never receive it.
    if (watched == m_grid && event->type() == QEvent::Resize)
        layoutGridColumns();
    else if ((watched == m_displayArea || watched == m_wordLabel || watched == m_meaningLabel)
             && event->type() == QEvent::MouseButtonDblClick) {
        FullScreenHost::openFullScreen();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace hoshi::words
