// Construction of the first-memorisation frame: the options row with its handlers, the mode
// buttons and the four pages. Behaviour is in FirstMemoFrame.cpp and the page classes.
#include "widgets/LessonLabel.h"
#include "words/BrowsePage.h"
#include "words/FirstMemoFrame.h"
#include "words/FirstMemoSettings.h"
#include "words/FollowReadPage.h"
#include "words/SpellingPage.h"
#include "words/WordByWordPage.h"
#include "words/WordFrameArt.h"
#include "words/WordPageParts.h"
#include "words/drill/DrillModes.h"

#include "content/ContentDatabases.h"
#include "content/TableCursor.h"
#include "widgets/BalloonHint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace hoshi::words {

// The working table is created in the initialiser list, on the in-memory database, so it exists
// before any page is built. The pages receive the frame as their host and reach the table only
// through it.
FirstMemoFrame::FirstMemoFrame(Shell &shell, QWidget *parent)
    : WorkFrame(QStringLiteral("WordFrame01"), shell, parent),
      m_wordTable(new TableCursor(dbname::Memory, WordTempTable, this))
{
    setFont(chineseFont(10));
    // The load timer fires once, 200 ms after each start, and its timeout runs onLoadDue.
    m_loadTimer = named(new QTimer(this), "Timer1");
    m_loadTimer->setSingleShot(true);
    m_loadTimer->setInterval(200);
    // The hint timer also fires once per start, after 2 s, and runs onHintDue.
    m_hintTimer = named(new QTimer(this), "Timer_Hint");
    m_hintTimer->setSingleShot(true);
    m_hintTimer->setInterval(2000);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(8);
    // buildOptions must run before the panel is added, because it is what sets m_optionsPanel.
    // buildModeButtons fills m_modeButtons, and each button gets stretch 1 so the four share the
    // row equally.
    buildOptions();
    root->addWidget(m_optionsPanel);
    buildModeButtons();
    auto *modes = new QHBoxLayout;
    modes->setSpacing(10);
    for (QToolButton *b : m_modeButtons)
        modes->addWidget(b, 1);
    root->addLayout(modes);

    // The pages are added as browse, follow-read, word-by-word, spelling, so stack indexes 0 to 3
    // follow the order of StudyModes and of the mode buttons.
    m_pages = named(new QStackedWidget(this), "sPageControl1");
    m_browsePage = new BrowsePage(*this, *this, m_pages);
    m_followReadPage = new FollowReadPage(*this, m_pages);
    m_wordByWordPage = new WordByWordPage(*this, m_pages);
    m_spellingPage = new SpellingPage(*this, m_pages);
    // In the order of the modes.
    for (QWidget *page :
         std::initializer_list<QWidget *>{m_browsePage, m_followReadPage, m_wordByWordPage, m_spellingPage})
        m_pages->addWidget(page);
    // The page stack takes all the height that the options row and the mode row leave.
    root->addWidget(m_pages, 1);

    m_hint = new BalloonHint(this);
    m_hint->setObjectName(QStringLiteral("CnHintWindow1"));

    // Every cursor move redraws the page of the current mode. Browse and follow-read are called
    // even during a load, and follow-read's showWord then only clears its labels. The two drill
    // pages are skipped while m_initialising is set.
    connect(m_wordTable, &TableCursor::afterScroll, this, [this] {
        switch (m_mode) {
        case StudyMode::Browse:
            m_browsePage->showWord();
            break;
        case StudyMode::FollowRead:
            m_followReadPage->showWord();
            break;
        case StudyMode::WordByWord:
            // The drill pages show the first word of a load themselves, once it is complete.
            if (!m_initialising)
                m_wordByWordPage->showWord();
            break;
        case StudyMode::Spelling:
            if (!m_initialising)
                m_spellingPage->showWord();
            break;
        }
    });
    connect(m_loadTimer, &QTimer::timeout, this, &FirstMemoFrame::onLoadDue);
    connect(m_hintTimer, &QTimer::timeout, this, &FirstMemoFrame::onHintDue);
}

FirstMemoFrame::~FirstMemoFrame() = default;

// Builds the options row from buildStudyOptions, keeps each control in its own member, lays them
// out in two rows and connects the handlers that store each change.
void FirstMemoFrame::buildOptions()
{
    auto *p = named(panel(this), "sPanel1");
    m_optionsPanel = p;
    auto *rows = new QVBoxLayout(p);
    rows->setContentsMargins(10, 6, 5, 6);
    rows->setSpacing(6);

    const StudyOptions options = buildStudyOptions(p, this);
    m_speakTimesBox = options.speakTimes;
    m_pauseBox = options.pause;
    m_tempoSlider = options.tempo;
    m_tempoSlider->setFixedWidth(180);
    m_muteBox = options.mute;
    m_randomBox = options.randomOrder;
    m_lessonLabel = options.lesson;
    lessonMenuLabel = m_lessonLabel;
    m_partBox = options.part;

    auto *speakCaption = caption(QStringLiteral("发音次数:"), p);
    speakCaption->setBuddy(m_speakTimesBox);
    auto *pauseCaption = caption(QStringLiteral("间隔时间:"), p);
    pauseCaption->setBuddy(m_pauseBox);
    auto *tempoCaption = caption(QStringLiteral("朗读速度"), p);
    tempoCaption->setBuddy(m_tempoSlider);
    auto *lessonCaption = caption(QStringLiteral("学习课程:"), p);
    auto *partCaption = caption(QStringLiteral("学习内容:"), p);
    partCaption->setBuddy(m_partBox);

    // Two rows: what auto-play reads and how, then what is studied. The right end of the
    // first row stays free for the first-use hint beside the lesson's name.
    auto *reading = new QHBoxLayout;
    reading->setSpacing(8);
    for (QWidget *w : std::initializer_list<QWidget *>{speakCaption, m_speakTimesBox, pauseCaption,
                                                       m_pauseBox, tempoCaption, m_tempoSlider})
        reading->addWidget(w);
    reading->addStretch(1);
    auto *studied = new QHBoxLayout;
    studied->setSpacing(8);
    for (QWidget *w :
         std::initializer_list<QWidget *>{partCaption, m_partBox, m_muteBox, m_randomBox, lessonCaption})
        studied->addWidget(w);
    // The lesson label runs to the panel's right edge (5 px margin).
    studied->addWidget(m_lessonLabel, 1);
    rows->addLayout(reading);
    rows->addLayout(studied);
    // The frame's eventFilter receives the options panel's events.
    p->installEventFilter(this);

    // Each handler returns without writing while m_initialising is set, so putting stored values
    // into the controls never writes them back. The spin boxes store their text, which the
    // settings functions turn into a number.
    connect(m_speakTimesBox, &QSpinBox::valueChanged, this, [this] {
        if (!m_initialising)
            firstmemo::writeSpeakTimes(m_speakTimesBox->text());
    });
    connect(m_pauseBox, &QSpinBox::valueChanged, this, [this] {
        if (!m_initialising)
            firstmemo::writePauseSeconds(m_pauseBox->text());
    });
    // Changing the order stores it and calls reload, so a new round loads the words in the new
    // order.
    connect(m_randomBox, &QCheckBox::toggled, this, [this](bool on) {
        if (m_initialising)
            return;
        firstmemo::writeRandomOrder(on);
        reload();
    });
    // The frame keeps the mute choice in m_mute as well as in the stored setting.
    connect(m_muteBox, &QCheckBox::toggled, this, [this](bool on) {
        if (m_initialising)
            return;
        m_mute = on;
        firstmemo::writeMute(on);
    });
    connect(m_tempoSlider, &QSlider::valueChanged, this, [this](int percent) {
        if (!m_initialising)
            firstmemo::writeTempo(percent);
    });
    // Every index change of the part box calls reload; this connection has no m_initialising check
    // of its own.
    connect(m_partBox, &QComboBox::currentIndexChanged, this, &FirstMemoFrame::reload);
}

// Makes one button per mode in StudyModes order. A mode's number n gives its object name
// sSpeedButtonN and caption captions[n-1], so with four captions and four slots the modes must be
// numbered 1 to 4.
void FirstMemoFrame::buildModeButtons()
{
    const QString captions[] = {QStringLiteral("浏览记忆"), QStringLiteral("跟读记忆"),
                                QStringLiteral("逐词记忆"), QStringLiteral("拼写记忆")};
    for (StudyMode mode : StudyModes) {
        const int n = int(mode);
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("sSpeedButton%1").arg(n));
        b->setText(captions[n - 1]);
        b->setFont(chineseFont(13, true));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setIconSize(QSize(36, 36));
        b->setMinimumHeight(52);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setFocusPolicy(Qt::StrongFocus);
        // Each button captures its own mode and passes it to onModeClicked when clicked.
        connect(b, &QToolButton::clicked, this, [this, mode] { onModeClicked(mode); });
        m_modeButtons[n - 1] = b;
    }
    setModeImages(StudyMode::Browse, false);
}

} // namespace hoshi::words
