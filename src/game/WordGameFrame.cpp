/*
 * Runs the word matching game as a work frame by chaining single-shot timers: the load timer fills
 * the working tables from the current lesson, the round timer deals the next words onto the
 * MatchBoard, and after a won round the next-round or game-end timer follows. Each click goes to
 * MatchBoard::click, and its result decides what is recorded, spoken and played. The first valid
 * click of a round starts the one-second countdown, and running out of time reloads the lesson
 * from its start. The option boxes write their settings back at once, except while initializeFrame
 * sets them.
 */
#include "game/WordGameFrame.h"
#include "game/GameBoard.h"
#include "game/GameWords.h"
#include "widgets/LessonLabel.h"

#include "app/ErrorText.h"
#include "app/FullScreenHost.h"
#include "app/Globals.h"
#include "app/MessageBox.h"
#include "app/Shell.h"
#include "app/StoredLesson.h"
#include "app/StudyRecord.h"
#include "content/ContentDatabases.h"
#include "content/ProgramFolder.h"
#include "game/Drills.h"
#include "widgets/BalloonHint.h"
#include "widgets/TempoSlider.h"

#include <QCheckBox>
#include <QCursor>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSlider>
#include <QVBoxLayout>

#include <exception>

namespace hoshi::game {

namespace {

const QString SuccessSound = QStringLiteral("OK.wav");
const QString FailureSound = QStringLiteral("Fail.wav");
const QString TimeOutSound = QStringLiteral("WRONG.wav");
const QString WinSound = QStringLiteral("Win.wav");
const QString PassSound = QStringLiteral("pass.wav");

Database &memory()
{
    // The in-memory database holding WordTemp and SoundTemp, the same one the GameWords functions
    // work on.
    return ContentDatabases::instance().database(dbname::Memory);
}

} // namespace

WordGameFrame::WordGameFrame(Shell &shell, QWidget *parent)
    : WorkFrame(QStringLiteral("GameFrame1"), shell, parent)
{
    buildControls();
    // The 1 ms single-shots run loading and dealing on a later pass of the event loop instead of
    // inside the caller; the 1500 ms ones leave a pause after a won round; only the countdown
    // repeats, once a second.
    m_loadTimer = makeTimer("Timer1", 1, true);
    m_roundTimer = makeTimer("Timer2", 1, true);
    m_nextRoundTimer = makeTimer("Timer3", 1500, true);
    m_countdownTimer = makeTimer("Timer4", 1000, false);
    m_gameEndTimer = makeTimer("Timer5", 1500, true);
    m_hintTimer = makeTimer("Timer_Hint", 2000, true);
    connect(m_loadTimer, &QTimer::timeout, this, &WordGameFrame::onLoadTimer);
    connect(m_roundTimer, &QTimer::timeout, this, &WordGameFrame::onRoundTimer);
    connect(m_nextRoundTimer, &QTimer::timeout, this, &WordGameFrame::onNextRoundTimer);
    connect(m_countdownTimer, &QTimer::timeout, this, &WordGameFrame::onCountdownTick);
    connect(m_gameEndTimer, &QTimer::timeout, this, &WordGameFrame::onGameEndTimer);
    connect(m_hintTimer, &QTimer::timeout, this, &WordGameFrame::onHintTimer);

    connect(m_boardView, &GameBoard::cellClicked, this, &WordGameFrame::onCellClicked);
    connect(m_speakBox, &QCheckBox::toggled, this, &WordGameFrame::onSpeakToggled);
    connect(m_soundsBox, &QCheckBox::toggled, this, &WordGameFrame::onSoundsToggled);
    connect(m_iconsBox, &QCheckBox::toggled, this, &WordGameFrame::onIconsToggled);
    connect(m_unlimitedBox, &QCheckBox::toggled, this, &WordGameFrame::onUnlimitedToggled);
}

QTimer *WordGameFrame::makeTimer(const char *name, int interval, bool singleShot)
{
    auto *timer = new QTimer(this);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval);
    timer->setSingleShot(singleShot);
    return timer;
}

void WordGameFrame::buildControls()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(6);

    auto *options = new QFrame(this);
    options->setObjectName(QStringLiteral("sPanel1"));
    options->setFrameShape(QFrame::StyledPanel);
    m_optionsPanel = options;
    auto *grid = new QGridLayout(options);
    grid->setContentsMargins(10, 6, 10, 6);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);

    auto box = [options](const char *name, const QString &caption) {
        auto *b = new QCheckBox(caption, options);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_speakBox = box("sCheckBox1", QStringLiteral("朗读发音"));
    m_soundsBox = box("sCheckBox2", QStringLiteral("声音提示"));
    m_iconsBox = box("sCheckBox3", QStringLiteral("图标提示"));
    m_unlimitedBox = box("sCheckBox4", QStringLiteral("不限时间"));

    m_tempoSlider = makeTempoSlider(options);
    m_tempoSlider->setTickInterval(10);
    m_tempoSlider->setMinimumWidth(120);
    auto *tempoCaption = new QLabel(QStringLiteral("朗读速度"), options);
    tempoCaption->setBuddy(m_tempoSlider);

    m_timeGauge = new QProgressBar(options);
    m_timeGauge->setObjectName(QStringLiteral("sGauge1"));
    m_timeGauge->setFormat(QStringLiteral("%p%"));
    m_timeGauge->setMinimumWidth(140);
    auto *timeCaption = new QLabel(QStringLiteral("计    时:"), options);

    lessonMenuLabel = new LessonLabel(options);
    // This frame filters the label's events, so a mouse release or Return, Enter or Space on it
    // opens the lesson menu.
    lessonMenuLabel->installEventFilter(this);
    auto *lessonCaption = new QLabel(QStringLiteral("学习课程:"), options);

    // The lesson choice at the left, across both rows, with free room beside its name for the
    // first-use balloon; the options in the first row at the right, speed and time under them.
    grid->addWidget(lessonCaption, 0, 0, 2, 1);
    grid->addWidget(lessonMenuLabel, 0, 1, 2, 1);
    grid->setColumnStretch(1, 1);
    auto *boxes = new QHBoxLayout;
    boxes->setSpacing(12);
    for (QWidget *w : {m_speakBox, m_soundsBox, m_iconsBox, m_unlimitedBox})
        boxes->addWidget(w);
    boxes->addStretch(1);
    auto *pace = new QHBoxLayout;
    pace->setSpacing(8);
    for (QWidget *w : std::initializer_list<QWidget *>{tempoCaption, m_tempoSlider, timeCaption, m_timeGauge})
        pace->addWidget(w);
    grid->addLayout(boxes, 0, 2);
    grid->addLayout(pace, 1, 2);
    root->addWidget(options);

    m_boardView = new GameBoard(this);
    root->addWidget(m_boardView, 1);

    m_hint = new BalloonHint(this);
    m_hint->setObjectName(QStringLiteral("CnHintWindow1"));
}

void WordGameFrame::initializeFrame()
{
    // While set, the toggled handlers return at once, so filling the boxes from the stored options
    // does not write them back.
    m_initialising = true;
    m_icons.clear();
    for (const QByteArray &data : loadIcons(ContentDatabases::instance().database(dbname::Resource))) {
        QPixmap icon;
        // A picture that fails to load still takes its place as a null pixmap, so the positions of
        // the others do not shift.
        icon.loadFromData(data);
        m_icons.append(icon);
    }

    // The callback given to openingLesson stores a chosen lesson with an empty unit name.
    currentLesson = openingLesson(
        gamesettings::lesson(), *lessonCatalogue(),
        [](const QString &lesson) { gamesettings::writeLesson(lesson, QString()); }, this);
    showLesson();
    // The options must be read before resetGauge, which takes its range from m_options.gameTime.
    m_options = gamesettings::read();
    resetGauge();
    m_tempoSlider->setValue(m_options.tempo);
    m_speakBox->setChecked(m_options.speakWords);
    m_soundsBox->setChecked(m_options.playSounds);
    m_iconsBox->setChecked(m_options.showIcons);
    // The unlimited box is enabled again here, since checking it disables it; its checked state is
    // left as it is.
    m_unlimitedBox->setEnabled(true);
    m_boardView->setIconsShown(m_options.showIcons);
    m_initialising = false;

    m_loadTimer->start();
    // The first-use balloon is only offered while the global hint count is below 9.
    if (g::hintShowCount < 9)
        m_hintTimer->start();
}

void WordGameFrame::selectLesson(const QString &lesson, const QString &parentCaption)
{
    m_unitName = parentCaption;
    currentLesson = lesson;
    showLesson();
    // The choice is stored, then the load timer rebuilds the tables and deals a new round.
    gamesettings::writeLesson(currentLesson, m_unitName);
    m_loadTimer->start();
}

void WordGameFrame::showLesson()
{
    lessonMenuLabel->setText(currentLesson);
    lessonMenuLabel->setAccessibleName(QStringLiteral("学习课程: ") + currentLesson);
}

void WordGameFrame::onLoadTimer()
{
    m_loadTimer->stop();
    // Reloading offers the option boxes again, the unlimited box included after checking it
    // disabled it.
    m_soundsBox->setEnabled(true);
    m_iconsBox->setEnabled(true);
    m_unlimitedBox->setEnabled(true);
    // The round length is read again from the settings on each load; the other options are not.
    m_options.gameTime = gamesettings::gameTime();
    resetGauge();
    ContentDatabases &dbs = ContentDatabases::instance();
    // The counts returned are not used; a lesson with no kept words deals an empty round, which
    // can never be completed.
    loadLessonWords(dbs.database(dbname::WordText), memory(), dbs.wordKey(), currentLesson,
                    m_options.randomOrder);
    m_roundTimer->start();
}

void WordGameFrame::onRoundTimer()
{
    m_roundTimer->stop();
    // Each round starts at full time, but the countdown timer only runs after the round's first
    // valid click.
    m_countdown.reset(m_options.gameTime);
    m_countdownTimer->stop();
    resetGauge();
    const QList<RoundWord> words = takeRoundWords(memory());
    const int n = int(words.size());
    // Both lists are permutations of 1..n: one places the meanings, the other numbers the icons.
    // With n = 3 they might be [2,3,1] for rows and [3,1,2] for icons.
    m_board.deal(words, shuffledNumbers(n), shuffledNumbers(n));
    showBoard();
}

void WordGameFrame::onNextRoundTimer()
{
    m_nextRoundTimer->stop();
    m_roundTimer->start();
}

void WordGameFrame::onCellClicked(CellRef ref)
{
    const MatchBoard::ClickResult result = m_board.click(ref);
    using Kind = MatchBoard::ClickResult::Kind;
    if (result.kind == Kind::Ignored)
        return;
    if (result.startsCountdown)
        m_countdownTimer->start();
    // Every click except Ignored is passed on, including a selection whose judgedCode is empty;
    // only Joined counts as a right answer.
    recordAnswer(result.judgedCode, game::drills::Match, result.kind == Kind::Joined);
    switch (result.kind) {
    case Kind::Selected:
        showBoard();
        speakWord(result.spokenCode);
        break;
    case Kind::Cancelled:
        showBoard();
        playEffect(FailureSound);
        break;
    case Kind::Joined:
        showBoard();
        speakWord(result.spokenCode);
        // roundComplete runs before the success sound, so on the last round the game-end timer is
        // already started while the success effect still plays.
        if (m_board.complete())
            roundComplete();
        playEffect(SuccessSound);
        break;
    case Kind::Ignored:
        break;
    }
}

void WordGameFrame::roundComplete()
{
    // The round is won: its countdown must not run out during the pause before the next one.
    m_countdownTimer->stop();
    // With no words left the game is won after the 1500 ms pause; otherwise the pass clip plays
    // and the next round is dealt after the same pause.
    if (wordsLeft(memory()) == 0) {
        m_gameEndTimer->start();
        return;
    }
    playEffectIfPresent(AudioService::Channel::Clip, PassSound);
    m_nextRoundTimer->start();
}

void WordGameFrame::onCountdownTick()
{
    // Leaving the frame stops the countdown, and returning does not restart it: only the first
    // click of a later round starts it again.
    if (g::currentFrame != this) {
        m_countdownTimer->stop();
        return;
    }
    // While the unlimited box is checked each tick is Frozen, and the gauge keeps the seconds it
    // shows.
    switch (m_countdown.tick(m_unlimitedBox->isChecked())) {
    case RoundCountdown::Tick::Frozen:
        return;
    case RoundCountdown::Tick::Counted:
        showSecondsLeft(m_countdown.left());
        return;
    case RoundCountdown::Tick::TimedOut:
        break;
    }
    m_countdownTimer->stop();
    playEffectIfPresent(AudioService::Channel::Effect, TimeOutSound);
    showMessage(QStringLiteral("提示"), QStringLiteral("到时间了，要加油哦！确定后将会重新开始。"),
                QMessageBox::Warning, QMessageBox::Ok, this);
    resetGauge();
    // After the message, the load timer rebuilds the tables, so the lesson restarts from its first
    // word.
    m_loadTimer->start();
}

void WordGameFrame::onGameEndTimer()
{
    m_gameEndTimer->stop();
    // The board is emptied, so no cell stays clickable until a lesson is chosen or loaded again.
    m_board.clear();
    showBoard();
    m_countdownTimer->stop();
    resetGauge();
    playEffectIfPresent(AudioService::Channel::Effect, WinSound);
    showMessage(QStringLiteral("提示"),
                QStringLiteral("恭喜顺利过关，继续努力哦！\n\n请选择单词内容，继续进行游戏。"),
                QMessageBox::Information, QMessageBox::Ok, this);
}

void WordGameFrame::speakWord(const QString &soundCode)
{
    // Meaning clicks pass an empty code, so only word clicks are spoken, and only while the speak
    // box is checked.
    if (soundCode.isEmpty() || !m_speakBox->isChecked())
        return;
    // A recording that cannot be played is reported, and the click still counts.
    try {
        // The tempo slider's current value sets the reading speed of the clip.
        audio().playClip(soundCode, m_tempoSlider->value(), false);
    } catch (const std::exception &e) {
        showException(e, this);
    }
}

void WordGameFrame::playEffect(const QString &file)
{
    // Only the success and failure effects obey the sounds box; the timeout, pass and win sounds
    // go through playEffectIfPresent and play regardless.
    if (m_options.playSounds)
        audio().playFile(AudioService::Channel::Effect, programPath(file));
}

void WordGameFrame::playEffectIfPresent(AudioService::Channel channel, const QString &file)
{
    const QString path = programPath(file);
    // A missing file is skipped silently; otherwise the channel is stopped first, so the new sound
    // replaces whatever it was playing.
    if (!QFile::exists(path))
        return;
    audio().stop(channel);
    audio().playFile(channel, path);
}

void WordGameFrame::resetGauge()
{
    // The gauge is full at the start: with 60 seconds its range is 0..60 and its value 60.
    m_timeGauge->setRange(0, m_options.gameTime);
    showSecondsLeft(m_options.gameTime);
}

void WordGameFrame::showSecondsLeft(int seconds)
{
    m_timeGauge->setValue(seconds);
    m_timeGauge->setAccessibleName(QStringLiteral("计时: 剩余%1秒").arg(seconds));
}

void WordGameFrame::showBoard()
{
    m_boardView->showBoard(m_board, m_icons);
}

void WordGameFrame::onSpeakToggled(bool on)
{
    if (m_initialising)
        return;
    gamesettings::writeSpeakWords(on);
    m_options.speakWords = on;
}

void WordGameFrame::onSoundsToggled(bool on)
{
    if (m_initialising)
        return;
    gamesettings::writePlaySounds(on);
    m_options.playSounds = on;
}

void WordGameFrame::onIconsToggled(bool on)
{
    if (m_initialising)
        return;
    gamesettings::writeShowIcons(on);
    m_options.showIcons = on;
    m_boardView->setIconsShown(on);
}

void WordGameFrame::onUnlimitedToggled(bool on)
{
    // Unchecking the box changes nothing; checking it disables it and refills the gauge.
    if (!on)
        return;
    // Time stands still until the lesson is loaded again, which offers the box again.
    m_unlimitedBox->setEnabled(false);
    resetGauge();
}

void WordGameFrame::onLessonLabelClicked()
{
    m_hint->hide();
    popUpLessonMenu();
}

void WordGameFrame::onHintTimer()
{
    m_hintTimer->stop();
    // The timer is not started again here, so while full screen shows, the balloon is skipped for
    // this opening of the frame.
    if (FullScreenHost::fullScreenShowing())
        return;
    m_hint->showBeside(lessonMenuLabel, QStringLiteral("提示："), QStringLiteral("点击这里，选择学习课程！"),
                       5000);
}

bool WordGameFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Only the lesson label's mouse release and its Return, Enter or Space keys are consumed;
    // every other event goes to WorkFrame.
    if (watched == lessonMenuLabel) {
        if (event->type() == QEvent::MouseButtonRelease) {
            onLessonLabelClicked();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                onLessonLabelClicked();
                return true;
            }
        }
    }
    return WorkFrame::eventFilter(watched, event);
}

} // namespace hoshi::game
