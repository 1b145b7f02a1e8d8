/*
 * Runs a kana listening quiz in two modes on one stacked widget: page 0 asks by four choices, page
 * 1 by a typed answer, and page 2 is a blank page. Control passes through single-shot timers.
 * initializeFrame starts m_roundTimer, which calls startRound. startRound loads the group, makes
 * one order for both queues and starts m_chooseTimer or m_writeTimer. Each answer updates the
 * queue, a pause timer asks the next question, and an empty queue leads through m_endTimer to
 * endRound, which shows a message and starts a new round. m_filling silences control signals while
 * the code itself sets the controls.
 */
#include "speech/KanaQuizFrame.h"

#include "app/AboutForm.h"
#include "app/MainForm.h"
#include "app/MessageBox.h"
#include "app/StudyRecord.h"
#include "audio/AudioService.h"
#include "audio/SoundPlay.h"
#include "content/ProgramFolder.h"
#include "speech/Drills.h"
#include "speech/KanaFonts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace hoshi::speech {

namespace {

// Each question's sound bytes are written to this file under the program folder, replacing the
// previous question's clip. initializeFrame empties the Temp folder.
const QString QuestionFile = QStringLiteral("Temp\\LXSound.wav");
// The clip channel's enum value is used as the player number in every SoundPlay call here.
constexpr int ClipPlayer = int(AudioService::Channel::Clip);
const std::array<QString, 4> ChoiceCaptions = {QStringLiteral("A."), QStringLiteral("B."),
                                               QStringLiteral("C."), QStringLiteral("D.")};

// Draws a 32×32 logical mark on a 64×64 pixmap at ratio 2: a green tick when right, otherwise a
// red cross.
QPixmap markPicture(bool right)
{
    QPixmap p(64, 64);
    p.setDevicePixelRatio(2.0);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(right ? QColor(0x1b, 0x9e, 0x3e) : QColor(0xd0, 0x30, 0x30), 4, Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    if (right) {
        painter.drawPolyline(QPolygonF({QPointF(6, 17), QPointF(13, 25), QPointF(26, 8)}));
    } else {
        painter.drawLine(QPointF(8, 8), QPointF(24, 24));
        painter.drawLine(QPointF(24, 8), QPointF(8, 24));
    }
    return p;
}

// The object name is set only when one is given, so unnamed caption labels keep Qt's empty
// default.
QLabel *textLabel(const QString &text, QWidget *parent, const QString &name = {})
{
    auto *l = new QLabel(text, parent);
    l->setFont(chineseFont(10));
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// Keeps a label's accessible name in step with the data it shows.
void setShown(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setAccessibleName(text);
}

} // namespace

// The tick and cross are drawn once here and shared by every mark label on both pages.
KanaQuizFrame::KanaQuizFrame(Shell &shell, QWidget *parent)
    : WorkFrame(QStringLiteral("VoiceFrame3"), shell, parent), m_tick(markPicture(true)),
      m_cross(markPicture(false)), m_draw(randomDraw())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("OptionBar"));
    bar->setFrameShape(QFrame::StyledPanel);
    buildOptionBar(bar);
    layout->addWidget(bar);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("sPageControl1"));
    m_pages->addWidget(buildChoosePage());
    m_pages->addWidget(buildWritePage());
    // The blank third page is shown until initializeFrame switches to page 0 or 1 by the stored
    // mode.
    m_pages->addWidget(new QWidget(m_pages));
    m_pages->setCurrentIndex(2);
    layout->addWidget(m_pages, 1);

    // Every step timer is a member, made single-shot and parented to the frame. Each timeout
    // handler starts the next step itself, so no step repeats on its own.
    const std::array<std::pair<QTimer *, const char *>, 8> timers = {{{&m_roundTimer, "Timer1"},
                                                                      {&m_chooseTimer, "Timer_ABCD"},
                                                                      {&m_choicePauseTimer, "Timer2"},
                                                                      {&m_showRightTimer, "Timer3"},
                                                                      {&m_endTimer, "Timer4"},
                                                                      {&m_writeTimer, "Timer_PX"},
                                                                      {&m_writePauseTimer, "Timer_PX_Clear"},
                                                                      {&m_peekTimer, "Timer_PX_look"}}};
    for (const auto &[timer, name] : timers) {
        timer->setObjectName(QString::fromLatin1(name));
        timer->setParent(this);
        timer->setSingleShot(true);
    }
    // An interval of 1 ms defers a round or a question to the event loop, so it runs after the
    // handler that started the timer has returned.
    m_roundTimer.setInterval(1);
    m_chooseTimer.setInterval(1);
    // afterChoice resets this interval before each use: 2000 ms after a wrong answer with the
    // right-answer prompt on, otherwise 1500 ms.
    m_choicePauseTimer.setInterval(1500);
    // After a wrong choice, the tick appears on the right position 500 ms later. With the 2000 ms
    // pause it then stays visible for about 1500 ms.
    m_showRightTimer.setInterval(500);
    m_endTimer.setInterval(1000);
    m_writeTimer.setInterval(1);
    m_writePauseTimer.setInterval(2000);
    m_peekTimer.setInterval(2000);
    connect(&m_roundTimer, &QTimer::timeout, this, &KanaQuizFrame::startRound);
    connect(&m_chooseTimer, &QTimer::timeout, this, &KanaQuizFrame::askChooseQuestion);
    connect(&m_choicePauseTimer, &QTimer::timeout, this, &KanaQuizFrame::afterChoicePause);
    // rightPosition is read when the timer fires, so it always belongs to the question that was
    // just answered.
    connect(&m_showRightTimer, &QTimer::timeout, this, [this] { showMark(m_choices.rightPosition, true); });
    connect(&m_endTimer, &QTimer::timeout, this, &KanaQuizFrame::endRound);
    connect(&m_writeTimer, &QTimer::timeout, this, &KanaQuizFrame::askWriteQuestion);
    connect(&m_writePauseTimer, &QTimer::timeout, this, &KanaQuizFrame::afterWrittenPause);
    connect(&m_peekTimer, &QTimer::timeout, this, &KanaQuizFrame::onPeekOver);
}

void KanaQuizFrame::buildOptionBar(QWidget *bar)
{
    auto *grid = new QGridLayout(bar);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setVerticalSpacing(2);

    m_chooseModeRadio = new QRadioButton(QStringLiteral("五十音听选练习"), bar);
    m_chooseModeRadio->setObjectName(QStringLiteral("LX_RadioButton"));
    m_writeModeRadio = new QRadioButton(QStringLiteral("五十音听写练习"), bar);
    m_writeModeRadio->setObjectName(QStringLiteral("PX_RadioButton"));
    auto *modes = new QButtonGroup(bar);
    modes->addButton(m_chooseModeRadio);
    modes->addButton(m_writeModeRadio);

    m_contentCombo = new QComboBox(bar);
    m_contentCombo->setObjectName(QStringLiteral("sComboBox1"));
    m_contentCombo->addItems({QStringLiteral("  清  音"), QStringLiteral("  浊  音"),
                              QStringLiteral("  拗  音"), QStringLiteral("  全  部  内  容")});
    m_contentCombo->setAccessibleName(QStringLiteral("练习内容"));

    m_hiraganaRadio = new QRadioButton(QStringLiteral("平假名"), bar);
    m_hiraganaRadio->setObjectName(QStringLiteral("PingJia_RadioButton"));
    m_katakanaRadio = new QRadioButton(QStringLiteral("片假名"), bar);
    m_katakanaRadio->setObjectName(QStringLiteral("PianJia_RadioButton"));
    auto *scripts = new QButtonGroup(bar);
    scripts->addButton(m_hiraganaRadio);
    scripts->addButton(m_katakanaRadio);
    m_hiraganaRadio->setChecked(true);
    m_chooseModeRadio->setChecked(true);

    m_randomBox = new QCheckBox(QStringLiteral("随机顺序"), bar);
    m_randomBox->setObjectName(QStringLiteral("Random_CheckBox"));
    m_soundPromptBox = new QCheckBox(QStringLiteral("提 示 音"), bar);
    m_soundPromptBox->setObjectName(QStringLiteral("SoundPrompt_CheckBox"));
    m_scriptPromptBox = new QCheckBox(QStringLiteral("片假名提示"), bar);
    m_scriptPromptBox->setObjectName(QStringLiteral("JiaMingPrompt_CheckBox"));
    m_romanPromptBox = new QCheckBox(QStringLiteral("罗马音提示"), bar);
    m_romanPromptBox->setObjectName(QStringLiteral("RomanPrompt_CheckBox"));
    m_rightPromptBox = new QCheckBox(QStringLiteral("正确答案提示"), bar);
    m_rightPromptBox->setObjectName(QStringLiteral("RightPrompt_CheckBox"));

    auto *contentLabel = textLabel(QStringLiteral("练习内容:"), bar);
    contentLabel->setBuddy(m_contentCombo);
    const QList<QWidget *> first = {m_chooseModeRadio, m_writeModeRadio, contentLabel,
                                    m_contentCombo,    m_hiraganaRadio,  m_katakanaRadio};
    const QList<QWidget *> second = {m_randomBox, m_soundPromptBox, m_scriptPromptBox, m_romanPromptBox,
                                     m_rightPromptBox};
    for (int i = 0; i < first.size(); ++i) {
        first[i]->setFont(chineseFont(10));
        grid->addWidget(first[i], 0, i);
    }
    for (int i = 0; i < second.size(); ++i) {
        second[i]->setFont(chineseFont(10));
        grid->addWidget(second[i], 1, i);
    }

    // toggled fires for both radios of an exclusive group. Reacting only to the one turned on
    // calls the handler once per switch.
    connect(m_chooseModeRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            onModeToggled();
    });
    connect(m_writeModeRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            onModeToggled();
    });
    connect(m_hiraganaRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            onScriptToggled();
    });
    connect(m_katakanaRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            onScriptToggled();
    });
    // The new index is not passed on: startRound reads the combo's current index itself.
    connect(m_contentCombo, &QComboBox::currentIndexChanged, this, &KanaQuizFrame::onContentChanged);
    // Each lambda captures its own box, so onOptionToggled knows which option changed.
    for (QCheckBox *box :
         {m_randomBox, m_soundPromptBox, m_scriptPromptBox, m_romanPromptBox, m_rightPromptBox})
        connect(box, &QCheckBox::toggled, this, [this, box] { onOptionToggled(box); });
}

QWidget *KanaQuizFrame::buildChoosePage()
{
    auto *page = new QWidget(m_pages);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(30, 16, 30, 16);

    auto *hintRow = new QHBoxLayout;
    hintRow->addWidget(textLabel(QStringLiteral("提示:"), page));
    m_hintLabel = new QLabel(page);
    m_hintLabel->setObjectName(QStringLiteral("Lea_Label"));
    m_hintLabel->setFont(japaneseFont(20));
    m_hintLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    hintRow->addWidget(m_hintLabel, 1);
    layout->addLayout(hintRow);

    auto *choices = new QGridLayout;
    choices->setHorizontalSpacing(12);
    const std::array<QString, 4> letters = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                            QStringLiteral("D")};
    // Position p goes to row p / 2 and columns (p % 2) * 3 to + 2: for example, p = 3 (D) takes
    // row 1 with button, mark and text at columns 3, 4 and 5. The digits 1–4 act as shortcuts for
    // A–D.
    for (int p = 0; p < 4; ++p) {
        auto *b = new QPushButton(ChoiceCaptions[size_t(p)], page);
        b->setObjectName(QStringLiteral("Choice_Button_") + letters[size_t(p)]);
        b->setFont(chineseFont(14, true));
        b->setFixedSize(64, 56);
        b->setShortcut(QKeySequence(QString::number(p + 1)));
        auto *mark = new QLabel(page);
        mark->setObjectName(QStringLiteral("Image_") + letters[size_t(p)]);
        mark->setFixedSize(32, 32);
        // The starting pixmap is never shown as is: showMark sets the tick or cross each time a
        // mark is shown.
        mark->setPixmap(m_tick);
        mark->hide();
        auto *text = new QLabel(page);
        text->setObjectName(QStringLiteral("Lea_Label_") + letters[size_t(p)]);
        text->setFont(japaneseFont(30));
        text->setMinimumWidth(150);
        const int row = p / 2, col = (p % 2) * 3;
        choices->addWidget(b, row, col);
        choices->addWidget(mark, row, col + 1);
        choices->addWidget(text, row, col + 2);
        m_choiceButtons[size_t(p)] = b;
        m_marks[size_t(p)] = mark;
        m_choiceLabels[size_t(p)] = text;
        connect(b, &QPushButton::clicked, this, [this, p] { onChoiceClicked(p); });
    }
    // Only the text columns 2 and 5 take spare width, so the buttons and marks keep their fixed
    // sizes.
    choices->setColumnStretch(2, 1);
    choices->setColumnStretch(5, 1);
    choices->setVerticalSpacing(24);
    layout->addStretch(1);
    layout->addLayout(choices);
    layout->addStretch(1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(textLabel(QStringLiteral("正确:"), page));
    m_rightLabel = textLabel(QStringLiteral("0"), page, QStringLiteral("Right_Label"));
    bottom->addWidget(m_rightLabel);
    bottom->addSpacing(20);
    bottom->addWidget(textLabel(QStringLiteral("错误:"), page));
    m_wrongLabel = textLabel(QStringLiteral("0"), page, QStringLiteral("Wrong_Label"));
    bottom->addWidget(m_wrongLabel);
    bottom->addSpacing(20);
    bottom->addWidget(textLabel(QStringLiteral("进度:"), page));
    m_progressLabel = textLabel(QString(), page, QStringLiteral("HX_JD_Lab"));
    bottom->addWidget(m_progressLabel);
    bottom->addStretch(1);
    m_chooseReadButton = new QPushButton(QStringLiteral("朗  读"), page);
    m_chooseReadButton->setObjectName(QStringLiteral("LX_Read_Button"));
    m_chooseReadButton->setFont(chineseFont(10));
    bottom->addWidget(m_chooseReadButton);
    layout->addLayout(bottom);
    connect(m_chooseReadButton, &QPushButton::clicked, this, &KanaQuizFrame::playQuestion);
    return page;
}

QWidget *KanaQuizFrame::buildWritePage()
{
    auto *page = new QWidget(m_pages);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(30, 16, 30, 16);

    auto *box = new QFrame(page);
    box->setFrameShape(QFrame::StyledPanel);
    auto *boxLayout = new QVBoxLayout(box);
    m_writeScriptHint = new QLabel(box);
    m_writeScriptHint->setObjectName(QStringLiteral("PX_JiaMingTS_Label"));
    m_writeScriptHint->setFont(japaneseFont(22));
    m_writeRomanHint = new QLabel(box);
    m_writeRomanHint->setObjectName(QStringLiteral("PX_RomanTS_Label"));
    m_writeRomanHint->setFont(chineseFont(18));
    m_answerLabel = new QLabel(box);
    m_answerLabel->setObjectName(QStringLiteral("PX_JiaMing_Label"));
    m_answerLabel->setFont(japaneseFont(36));
    for (QLabel *l : {m_writeScriptHint, m_writeRomanHint, m_answerLabel}) {
        l->setAlignment(Qt::AlignCenter);
        boxLayout->addWidget(l);
    }
    auto *marks = new QHBoxLayout;
    m_writeTick = new QLabel(box);
    m_writeTick->setObjectName(QStringLiteral("Image_PX_OK"));
    m_writeTick->setPixmap(m_tick);
    m_writeCross = new QLabel(box);
    m_writeCross->setObjectName(QStringLiteral("Image_PX_NO"));
    m_writeCross->setPixmap(m_cross);
    m_writeTick->setAccessibleName(QStringLiteral("正确"));
    m_writeCross->setAccessibleName(QStringLiteral("错误"));
    m_writeTick->hide();
    m_writeCross->hide();
    marks->addStretch(1);
    marks->addWidget(m_writeTick);
    marks->addWidget(m_writeCross);
    marks->addStretch(1);
    boxLayout->addLayout(marks);
    layout->addWidget(box, 1);

    auto *counts = new QHBoxLayout;
    counts->addWidget(textLabel(QStringLiteral("正确:"), page));
    m_writeRight = textLabel(QStringLiteral("0"), page, QStringLiteral("PX_Right_Label"));
    counts->addWidget(m_writeRight);
    counts->addSpacing(20);
    counts->addWidget(textLabel(QStringLiteral("错误:"), page));
    m_writeWrong = textLabel(QStringLiteral("0"), page, QStringLiteral("PX_Wrong_Label"));
    counts->addWidget(m_writeWrong);
    counts->addSpacing(20);
    counts->addWidget(textLabel(QStringLiteral("进度:"), page));
    m_writeProgress = textLabel(QString(), page, QStringLiteral("PX_JD_Lab"));
    counts->addWidget(m_writeProgress);
    counts->addStretch(1);
    m_writeReadButton = new QPushButton(QStringLiteral("朗 读"), page);
    m_writeReadButton->setObjectName(QStringLiteral("PX_Read_Button"));
    m_writeReadButton->setFont(chineseFont(10));
    m_peekButton = new QToolButton(page);
    m_peekButton->setObjectName(QStringLiteral("PX_Look_Button"));
    m_peekButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_peekButton->setToolTip(QStringLiteral("看一下答案"));
    m_peekButton->setAccessibleName(QStringLiteral("看一下答案"));
    counts->addWidget(m_writeReadButton);
    counts->addWidget(m_peekButton);
    layout->addLayout(counts);

    auto *answerRow = new QHBoxLayout;
    answerRow->addWidget(textLabel(QStringLiteral("提示:"), page));
    m_practiseLabel = textLabel(QString(), page, QStringLiteral("PX_TS_sLabel"));
    answerRow->addWidget(m_practiseLabel);
    m_answerEdit = new QLineEdit(page);
    m_answerEdit->setObjectName(QStringLiteral("InputWord_sEdit"));
    m_answerEdit->setFont(japaneseFont(20));
    m_answerEdit->setAccessibleName(QStringLiteral("输入听到的假名"));
    answerRow->addWidget(m_answerEdit, 1);
    layout->addLayout(answerRow);

    connect(m_writeReadButton, &QPushButton::clicked, this, &KanaQuizFrame::playQuestion);
    connect(m_peekButton, &QToolButton::clicked, this, &KanaQuizFrame::onPeekClicked);
    // Only Return submits an answer, and onAnswerEntered ignores empty text.
    connect(m_answerEdit, &QLineEdit::returnPressed, this, &KanaQuizFrame::onAnswerEntered);
    return page;
}

// With m_filling set, the controls are restored from stored settings without their signals
// starting rounds or writing settings back. The single first round then comes from m_roundTimer
// once this returns.
void KanaQuizFrame::initializeFrame()
{
    m_filling = true;
    m_mode = quizsettings::mode();
    // The stored index is clamped to 0–3, the four items of the content box.
    m_contentCombo->setCurrentIndex(std::clamp(quizsettings::contentIndex(m_mode), 0, 3));
    (m_mode == QuizMode::Choose ? m_chooseModeRadio : m_writeModeRadio)->setChecked(true);
    m_pages->setCurrentIndex(m_mode == QuizMode::Choose ? 0 : 1);
    (quizsettings::katakana() ? m_katakanaRadio : m_hiraganaRadio)->setChecked(true);
    // The script prompt always names the script that is not practised.
    m_scriptPromptBox->setText(quizsettings::katakana() ? QStringLiteral("平假名提示")
                                                        : QStringLiteral("片假名提示"));
    // The first round after opening keeps table order even when random order is stored.
    m_firstRound = true;
    m_roundTimer.start();
    m_filling = false;
    AboutForm::emptyFolder(programPath(QStringLiteral("Temp")));
}

// The practised script follows the radio buttons: the hiragana radio selects the hiragana text,
// anything else the katakana text.
QString KanaQuizFrame::practisedText(const KanaRecord &kana) const
{
    return m_hiraganaRadio->isChecked() ? kana.hiragana : kana.katakana;
}

QString KanaQuizFrame::otherText(const KanaRecord &kana) const
{
    return m_hiraganaRadio->isChecked() ? kana.katakana : kana.hiragana;
}

// a and b are 1-based record numbers in the round, so any value outside 1..size gives false. Two
// records sound alike when their romanisations match and are not empty. Example: if records 3 and
// 7 both hold the same roman text, soundsLike(3, 7) is true, but two empty romanisations never
// match.
bool KanaQuizFrame::soundsLike(int a, int b) const
{
    if (a < 1 || b < 1 || a > m_round.size() || b > m_round.size())
        return false;
    const QString &ra = m_round[a - 1].roman;
    return !ra.isEmpty() && ra == m_round[b - 1].roman;
}

// Every step timer is stopped so that a pending question, pause or end from the old round cannot
// fire into the new one. m_answerJudged = true blocks typed answers until askWriteQuestion opens
// one.
void KanaQuizFrame::startRound()
{
    m_filling = true;
    for (QTimer *t : {&m_chooseTimer, &m_choicePauseTimer, &m_showRightTimer, &m_endTimer, &m_writeTimer,
                      &m_writePauseTimer, &m_peekTimer})
        t->stop();
    m_questionOpen = false;
    m_answerJudged = true;
    m_question = 0;
    m_round = loadKanaGroup(kanaGroupName(m_contentCombo->currentIndex()));
    // The options reach their boxes only after the order is made: the first round after
    // opening runs in table order.
    const bool random = !m_firstRound && m_randomBox->isChecked();
    m_firstRound = false;
    // Both queues start from the same order, although only the current mode's queue is used.
    const QStringList order = roundOrder(int(m_round.size()), random, m_draw);
    m_chooseQueue.start(order);
    m_writeQueue.start(order);

    // The stored options are applied while m_filling is still set, so onOptionToggled neither
    // writes them back nor restarts the round.
    const QuizOptions o = quizsettings::options(m_mode);
    m_randomBox->setChecked(o.random);
    m_soundPromptBox->setChecked(o.soundPrompt);
    m_scriptPromptBox->setChecked(o.scriptPrompt);
    m_romanPromptBox->setChecked(o.romanPrompt);
    m_rightCount = m_wrongCount = 0;
    if (m_mode == QuizMode::Choose) {
        m_rightPromptBox->setEnabled(true);
        m_rightPromptBox->setChecked(o.rightPrompt);
        setShown(m_hintLabel, QString());
        for (QLabel *l : m_choiceLabels)
            setShown(l, QString());
        hideMarks();
        setShown(m_progressLabel, m_chooseQueue.progress());
        setShown(m_rightLabel, QStringLiteral("0"));
        setShown(m_wrongLabel, QStringLiteral("0"));
        m_chooseTimer.start();
    } else {
        // In write mode the right-answer prompt is forced on and locked, since onAnswerEntered
        // always reveals the expected kana.
        m_rightPromptBox->setChecked(true);
        m_rightPromptBox->setEnabled(false);
        setShown(m_writeProgress, m_writeQueue.progress());
        for (QLabel *l : {m_writeScriptHint, m_writeRomanHint, m_answerLabel})
            setShown(l, QString());
        setShown(m_writeRight, QStringLiteral("0"));
        setShown(m_writeWrong, QStringLiteral("0"));
        m_writeTick->hide();
        m_writeCross->hide();
        m_answerEdit->clear();
        m_answerEdit->setFocus();
        setShown(m_practiseLabel, (m_hiraganaRadio->isChecked() ? m_hiraganaRadio : m_katakanaRadio)->text()
                                      + QStringLiteral("练习"));
        m_writeTimer.start();
    }
    m_filling = false;
}

// The clip player is stopped and closed before the question file is overwritten. On failure
// (loadClip also fails for an empty clip) volume and tempo stay untouched and the caller leaves
// the question unasked.
bool KanaQuizFrame::loadQuestionSound(const KanaRecord &kana)
{
    SoundPlay &player = audio().player();
    player.StopSound(ClipPlayer);
    player.CloseSound(ClipPlayer);
    if (!loadClip(player, ClipPlayer, programPath(QuestionFile), kana.sound))
        return false;
    player.SetPlayerVolume(ClipPlayer, 100);
    player.SetTempoPerc(ClipPlayer, 0);
    return true;
}

// m_question is 0 until a question is asked, so the read buttons do nothing before then.
void KanaQuizFrame::playQuestion()
{
    if (m_question > 0)
        audio().player().PlaySound(ClipPlayer);
}

// An empty queue does nothing here: afterChoice has already started m_endTimer.
void KanaQuizFrame::askChooseQuestion()
{
    if (m_chooseQueue.isEmpty())
        return;
    m_question = m_chooseQueue.head();
    // m_question is 1-based, so the record sits at index m_question − 1.
    const KanaRecord &kana = m_round[m_question - 1];
    // drawChoices gets the asked record, all records in the queue, the soundsLike test and the
    // shared draw.
    m_choices = drawChoices(
        m_question, m_chooseQueue.all(), [this](int a, int b) { return soundsLike(a, b); }, m_draw);
    m_expected = practisedText(kana);
    m_otherScript = otherText(kana);
    m_roman = kana.roman;
    // A kana without a recording cannot be asked: the round waits for a change of option.
    if (!loadQuestionSound(kana))
        return;
    // A position holding record 0 gets an empty label, and its button's accessible name is just
    // its caption, for example "A. ".
    for (int p = 0; p < 4; ++p) {
        const int record = m_choices.records[size_t(p)];
        const QString text = record > 0 ? practisedText(m_round[record - 1]) : QString();
        setShown(m_choiceLabels[size_t(p)], text);
        m_choiceButtons[size_t(p)]->setAccessibleName(ChoiceCaptions[size_t(p)] + QLatin1Char(' ') + text);
    }
    // The question opens only after the new labels are set, so a click cannot be judged against
    // the previous choices.
    m_questionOpen = true;
    refreshHint();
    showChoices(true);
    playQuestion();
}

void KanaQuizFrame::refreshHint()
{
    setShown(m_hintLabel, choiceHint(m_otherScript, m_roman, m_scriptPromptBox->isChecked(),
                                     m_romanPromptBox->isChecked()));
}

void KanaQuizFrame::hideMarks()
{
    for (QLabel *mark : m_marks)
        mark->hide();
}

void KanaQuizFrame::showMark(int position, bool right)
{
    QLabel *mark = m_marks[size_t(position)];
    mark->setPixmap(right ? m_tick : m_cross);
    mark->setAccessibleName(right ? QStringLiteral("正确") : QStringLiteral("错误"));
    mark->show();
}

void KanaQuizFrame::showChoices(bool visible)
{
    for (QLabel *l : m_choiceLabels)
        l->setVisible(visible);
}

// Closing the question first makes further clicks or digit shortcuts during the pause do nothing.
// After a wrong choice, the cross shows at the clicked position; the right position's tick follows
// from m_showRightTimer when that prompt is on.
void KanaQuizFrame::onChoiceClicked(int position)
{
    if (!m_questionOpen)
        return;
    m_questionOpen = false;
    const bool right = position == m_choices.rightPosition;
    recordAnswer(m_round[m_question - 1].code, speech::drills::KanaQuiz, right);
    if (right) {
        showMark(position, true);
        setShown(m_rightLabel, QString::number(++m_rightCount));
    } else {
        hideMarks();
        showMark(position, false);
        setShown(m_wrongLabel, QString::number(++m_wrongCount));
    }
    afterChoice(right);
    if (!right && m_rightPromptBox->isChecked())
        m_showRightTimer.start();
}

void KanaQuizFrame::playFeedback(bool right)
{
    // The feedback sound plays on the effect channel only when the box is checked and the file
    // exists; otherwise it is silently skipped.
    const QString path = programPath(right ? QStringLiteral("ok.wav") : QStringLiteral("no.wav"));
    if (m_soundPromptBox->isChecked() && QFile::exists(path))
        audio().playFile(AudioService::Channel::Effect, path);
}

// The queue is updated before the progress is shown. When it empties, m_showRightTimer is stopped
// so no tick appears on the hidden choices, and endRound follows 1000 ms later.
void KanaQuizFrame::afterChoice(bool right)
{
    m_chooseQueue.answered(right);
    playFeedback(right);
    setShown(m_progressLabel, m_chooseQueue.progress());
    if (m_chooseQueue.isEmpty()) {
        m_showRightTimer.stop();
        hideMarks();
        showChoices(false);
        m_endTimer.start();
        return;
    }
    m_choicePauseTimer.setInterval(!right && m_rightPromptBox->isChecked() ? 2000 : 1500);
    m_choicePauseTimer.start();
}

// Clears the marks and choice texts, then asks the next question 1 ms later.
void KanaQuizFrame::afterChoicePause()
{
    hideMarks();
    showChoices(false);
    m_chooseTimer.start();
}

// An empty queue clears the page and its counts, then ends the round through m_endTimer.
void KanaQuizFrame::askWriteQuestion()
{
    if (m_writeQueue.isEmpty()) {
        for (QLabel *l : {m_writeScriptHint, m_writeRomanHint, m_answerLabel})
            setShown(l, QString());
        setShown(m_writeRight, QStringLiteral("0"));
        setShown(m_writeWrong, QStringLiteral("0"));
        m_answerEdit->clear();
        m_endTimer.start();
        return;
    }
    // The hints are shown only for checked prompts. m_answerLabel shows the romanised form of the
    // expected kana until the answer is judged.
    m_writeScriptHint->setVisible(m_scriptPromptBox->isChecked());
    m_writeRomanHint->setVisible(m_romanPromptBox->isChecked());
    m_answerLabel->show();
    m_answerJudged = false;
    m_question = m_writeQueue.head();
    const KanaRecord &kana = m_round[m_question - 1];
    m_expected = practisedText(kana);
    m_otherScript = otherText(kana);
    m_roman = kana.roman;
    // Without a recording the question stays judged, so typing is ignored until an option restarts
    // the round.
    if (!loadQuestionSound(kana)) {
        m_answerJudged = true;
        return;
    }
    setShown(m_answerLabel, MainForm::romanisationText(m_expected));
    setShown(m_writeRomanHint, m_roman);
    setShown(m_writeScriptHint, m_otherScript);
    playQuestion();
}

// Nothing is judged twice or from empty text. After judging, the answer and both hints are shown
// whatever the prompt boxes say, and the question plays again. The next question follows after the
// 2000 ms pause.
void KanaQuizFrame::onAnswerEntered()
{
    if (m_answerJudged)
        return;
    const QString typed = m_answerEdit->text();
    if (typed.isEmpty())
        return;
    m_answerJudged = true;
    // Stops a running peek so onPeekOver cannot replace the revealed answer.
    m_peekTimer.stop();
    // Kana that share the question's recording are heard the same: either is right.
    QStringList alike;
    // Every other record of the round is checked. Example: for question 5 in a round of 46, k runs
    // over 1–46 except 5, and each record with the same romanisation adds its practised text.
    for (int k = 1; k <= m_round.size(); ++k)
        if (k != m_question && soundsLike(m_question, k))
            alike << practisedText(m_round[k - 1]);
    const bool right = isRightWritten(typed, m_expected, alike);
    recordAnswer(m_round[m_question - 1].code, speech::drills::KanaQuiz, right);
    setShown(m_answerLabel, m_expected);
    m_writeScriptHint->show();
    m_writeRomanHint->show();
    m_writeTick->setVisible(right);
    m_writeCross->setVisible(!right);
    m_writeQueue.answered(right);
    setShown(m_writeProgress, m_writeQueue.progress());
    if (right)
        setShown(m_writeRight, QString::number(++m_rightCount));
    else
        setShown(m_writeWrong, QString::number(++m_wrongCount));
    playFeedback(right);
    playQuestion();
    m_writePauseTimer.start();
}

// m_answerJudged stays true until askWriteQuestion runs 1 ms later, so no answer is taken between
// questions.
void KanaQuizFrame::afterWrittenPause()
{
    m_writeTick->hide();
    m_writeCross->hide();
    m_answerEdit->clear();
    m_writeTimer.start();
}

// Shows the expected kana for 2000 ms. Nothing happens once the answer is judged, or when no
// question has set m_expected.
void KanaQuizFrame::onPeekClicked()
{
    if (m_answerJudged || m_expected.isEmpty())
        return;
    setShown(m_answerLabel, m_expected);
    m_answerEdit->setFocus();
    m_peekTimer.start();
}

// If the answer was judged during the peek, the revealed answer stays. Otherwise the label returns
// to the romanised text and the question plays again.
void KanaQuizFrame::onPeekOver()
{
    if (m_answerJudged)
        return;
    setShown(m_answerLabel, MainForm::romanisationText(m_expected));
    playQuestion();
}

// The message names the content box's group between 「 」. Afterwards m_roundTimer starts a new
// round of the same group, which may be in random order because m_firstRound is already false.
void KanaQuizFrame::endRound()
{
    const QString content =
        QStringLiteral("「") + m_contentCombo->currentText().trimmed() + QStringLiteral("」");
    const QString text =
        m_mode == QuizMode::Choose
            ? content + QStringLiteral(" 在听选练习中已学习完，可以继续选择新的内容进行听选练习。")
            : content + QStringLiteral(" 在听写练习中已学习完，可以继续选择新的内容进行听写练习。");
    showMessage(QStringLiteral("提示"), text, QMessageBox::Information, QMessageBox::Ok, this);
    m_roundTimer.start();
}

// A mode switch clears the hint texts of the old question and starts a new round in the new mode.
void KanaQuizFrame::onModeToggled()
{
    if (m_filling)
        return;
    m_mode = m_chooseModeRadio->isChecked() ? QuizMode::Choose : QuizMode::Write;
    m_pages->setCurrentIndex(m_mode == QuizMode::Choose ? 0 : 1);
    m_otherScript.clear();
    m_roman.clear();
    startRound();
}

// The prompt box text is updated even while filling, so it always names the other script. The
// round is restarted only outside filling.
void KanaQuizFrame::onScriptToggled()
{
    m_scriptPromptBox->setText(m_hiraganaRadio->isChecked() ? QStringLiteral("片假名提示")
                                                            : QStringLiteral("平假名提示"));
    if (m_filling)
        return;
    startRound();
}

void KanaQuizFrame::onContentChanged()
{
    // The chosen group is not stored: the next opening shows the stored index again.
    if (m_filling)
        return;
    startRound();
}

// Any box other than the first four maps to RightPrompt.
QuizOption KanaQuizFrame::optionOf(QCheckBox *box) const
{
    if (box == m_randomBox)
        return QuizOption::Random;
    if (box == m_soundPromptBox)
        return QuizOption::SoundPrompt;
    if (box == m_scriptPromptBox)
        return QuizOption::ScriptPrompt;
    if (box == m_romanPromptBox)
        return QuizOption::RomanPrompt;
    return QuizOption::RightPrompt;
}

// The option is stored under the mode of the checked radio. Random restarts the round to draw a
// new order. The script and roman prompts rebuild the choice hint, or in write mode switch a hint
// label only while the answer is unjudged, since a judged answer shows both. The sound and
// right-answer prompts take effect when they are next read.
void KanaQuizFrame::onOptionToggled(QCheckBox *box)
{
    if (m_filling)
        return;
    const QuizOption option = optionOf(box);
    quizsettings::writeOption(m_chooseModeRadio->isChecked() ? QuizMode::Choose : QuizMode::Write, option,
                              box->isChecked());
    const bool writing = m_mode == QuizMode::Write;
    switch (option) {
    case QuizOption::Random:
        startRound();
        return;
    case QuizOption::ScriptPrompt:
    case QuizOption::RomanPrompt:
        if (!writing)
            refreshHint();
        else if (!m_answerJudged)
            (option == QuizOption::ScriptPrompt ? m_writeScriptHint : m_writeRomanHint)
                ->setVisible(box->isChecked());
        break;
    case QuizOption::SoundPrompt:
    case QuizOption::RightPrompt:
        break;
    }
    if (writing)
        m_answerEdit->setFocus();
}

} // namespace hoshi::speech
