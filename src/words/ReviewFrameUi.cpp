// Construction of the review frame's controls: options row, mode buttons and the three pages.
// Behaviour lives in the other ReviewFrame*.cpp files.
#include "widgets/LessonLabel.h"
#include "words/ReviewFrame.h"
#include "words/ReviewFramePlace.h"
#include "words/WordFrameArt.h"
#include "words/WordPageParts.h"

#include "app/Settings.h"
#include "widgets/BalloonHint.h"
#include "words/SettingKeys.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace hoshi::words {

namespace {

// The recall and dictation pages both use these three fonts, and wordArea measures their line
// spacing, so a change here changes the text and the height kept for it.
QFont wordFont()
{
    return japaneseFont(30, true);
}
QFont romaFont()
{
    return chineseFont(14);
}
QFont meaningFont()
{
    return chineseFont(18);
}

// Above 11 pt the button gets a bold font and a 132×44 minimum, otherwise 88×34. The 13 pt judge
// buttons are the large kind and the 11 pt play buttons the small kind.
QPushButton *textButton(const char *name, const QString &text, int pt, QWidget *parent)
{
    auto *b = named(new QPushButton(text, parent), name);
    b->setFont(chineseFont(pt, pt > 11));
    b->setMinimumSize(pt > 11 ? 132 : 88, pt > 11 ? 44 : 34);
    b->setAutoDefault(false);
    return b;
}

// The icon comes from the parent's style, so the parent must not be null.
QPushButton *playButton(const char *name, QWidget *parent)
{
    auto *b = textButton(name, QStringLiteral("发 音"), 11, parent);
    b->setIcon(parent->style()->standardIcon(QStyle::SP_MediaVolume));
    return b;
}

// Picture of a review mode button: image 0 other mode, 1 current mode, 2 learnt.
QIcon reviewModePicture(int mode, int image)
{
    static const QString glyphs[] = {QStringLiteral("回"), QStringLiteral("听"), QStringLiteral("写")};
    return modeGlyphPicture(glyphs[qBound(1, mode, 3) - 1], image);
}

// Each timer fires once per start and keeps the interval given here until a caller sets another
// one.
QTimer *oneShot(QObject *parent, const char *name, int interval)
{
    auto *t = new QTimer(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setSingleShot(true);
    t->setInterval(interval);
    return t;
}

// The word area of the recall and dictation pages: a word panel (word, romanisation) and a
// meaning panel. The word and the meaning get room for two lines, so the longest word of the
// course wraps instead of being cut at the minimum window size.
QFrame *wordArea(QWidget *page, QWidget *word, QWidget *roma, QWidget *meaning)
{
    const auto lines = [](const QFont &font, int n) { return QFontMetrics(font).lineSpacing() * n + 6; };
    word->setMinimumHeight(lines(wordFont(), 2));
    roma->setMinimumHeight(lines(romaFont(), 1));
    meaning->setMinimumHeight(lines(meaningFont(), 2));
    auto *area = panel(page);
    auto *v = new QVBoxLayout(area);
    v->setContentsMargins(12, 6, 12, 6);
    v->setSpacing(2);
    v->addWidget(word, 3);
    v->addWidget(roma, 1);
    v->addWidget(meaning, 3);
    for (QWidget *w : {word, roma, meaning})
        w->setParent(area);
    return area;
}

// Labels are centred and wrapped by default; the choose page sets its prompt and option texts back
// to left alignment.
QLabel *shownLabel(const char *name, const QFont &font, QWidget *parent)
{
    auto *l = named(new QLabel(parent), name);
    l->setFont(font);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

} // namespace

// setModeImages stores the index as a property because it cannot be read back from the icon.
int ReviewFrame::modeImage(const QToolButton *button)
{
    return button->property("imageIndex").toInt();
}

// Button n-1 is mode n. The current mode always gets image 1, even when it is learnt. Every other
// mode gets 2 when current is AllLearnt or its Learn setting is not zero, else 0. With current 2
// and only mode 3 learnt, the images are 0, 1 and 2.
void ReviewFrame::setModeImages(int current)
{
    for (int mode = 1; mode <= int(m_modeButtons.size()); ++mode) {
        QToolButton *b = m_modeButtons[mode - 1];
        int image = 0;
        if (mode == current)
            image = 1;
        else if (current == AllLearnt || cfg::WordFX::Learn(mode).read() != 0)
            image = 2;
        b->setIcon(reviewModePicture(mode, image));
        b->setProperty("imageIndex", image);
        // A screen reader gets the state as a description, since the icon alone shows it only by
        // sight.
        b->setAccessibleDescription(image == 1   ? QStringLiteral("当前")
                                    : image == 2 ? QStringLiteral("已学完")
                                                 : QString());
    }
}

// The intervals set here are defaults: load 200 ms, question 1 ms, next question 1500 ms (set to
// 1500 or 2500 per answer), right mark 500 ms, round end 1000 ms, dictation 1500 ms (set per
// result), hint 2000 ms (500 at the end of dictation). connectControls comes last because it needs
// every control built.
ReviewFrame::ReviewFrame(Shell &shell, QWidget *parent, ReviewMemory *memory)
    : WorkFrame(QStringLiteral("WordFrame02"), shell, parent), m_memory(memory)
{
    setFont(chineseFont(10));
    m_loadTimer = oneShot(this, "Timer1", 200);
    m_questionTimer = oneShot(this, "Timer_ABCD", 1);
    m_nextQuestionTimer = oneShot(this, "Timer2", 1500);
    m_rightMarkTimer = oneShot(this, "Timer3", 500);
    m_roundEndTimer = oneShot(this, "Timer4", 1000);
    m_dictationTimer = oneShot(this, "TXie_Timer", 1500);
    m_hintTimer = oneShot(this, "Timer_Hint", 2000);
    // Both marks are made once at 40 px and shared by the option marks and the dictation result
    // picture.
    m_rightMark = resultPicture(true, 40);
    m_wrongMark = resultPicture(false, 40);
    // The one random source picks every listen-and-choose question, through nextQuestion.
    m_random = clockSeededRandom();

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(8);
    buildOptions();
    root->addWidget(m_optionsPanel);
    buildModeButtons();
    auto *modes = new QHBoxLayout;
    modes->setSpacing(10);
    for (QToolButton *b : m_modeButtons)
        modes->addWidget(b, 1);
    root->addLayout(modes);

    // The pages go in the same order as the mode buttons: recall, listen-and-choose, dictation.
    m_pages = named(new QStackedWidget(this), "sPageControl1");
    m_pages->addWidget(buildRecallPage());
    m_pages->addWidget(buildChoosePage());
    m_pages->addWidget(buildDictationPage());
    root->addWidget(m_pages, 1);

    m_hint = new BalloonHint(this);
    m_hint->setObjectName(QStringLiteral("CnHintWindow1"));
    connectControls();
}

// The controls come ready-made from buildStudyOptions; this only keeps pointers to them and lays
// them out. Row 0 holds the speech options and mute, row 1 the lesson, part and random order, and
// column 5 takes the extra width.
void ReviewFrame::buildOptions()
{
    auto *p = named(panel(this), "sPanel1");
    m_optionsPanel = p;
    auto *grid = new QGridLayout(p);
    grid->setContentsMargins(10, 6, 5, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);

    const StudyOptions options = buildStudyOptions(p, this);
    m_speakTimesBox = options.speakTimes;
    m_pauseBox = options.pause;
    m_tempoSlider = options.tempo;
    m_tempoSlider->setMinimumWidth(140);
    m_muteBox = options.mute;
    m_randomOrderBox = options.randomOrder;
    lessonMenuLabel = options.lesson;
    m_partBox = options.part;

    // Each caption is the buddy of its control, so the caption's shortcut moves focus to that
    // control.
    const auto buddy = [p](const QString &text, QWidget *w) {
        QLabel *l = caption(text, p);
        l->setBuddy(w);
        return l;
    };
    grid->addWidget(buddy(QStringLiteral("发音次数:"), m_speakTimesBox), 0, 0);
    grid->addWidget(m_speakTimesBox, 0, 1);
    grid->addWidget(buddy(QStringLiteral("间隔时间:"), m_pauseBox), 0, 2);
    grid->addWidget(m_pauseBox, 0, 3);
    grid->addWidget(buddy(QStringLiteral("朗读速度"), m_tempoSlider), 0, 4);
    grid->addWidget(m_tempoSlider, 0, 5);
    grid->addWidget(m_muteBox, 0, 6);
    grid->addWidget(buddy(QStringLiteral("学习课程:"), lessonMenuLabel), 1, 0);
    grid->addWidget(lessonMenuLabel, 1, 1, 1, 3);
    grid->addWidget(buddy(QStringLiteral("学习内容:"), m_partBox), 1, 4);
    grid->addWidget(m_partBox, 1, 5);
    grid->addWidget(m_randomOrderBox, 1, 6);
    grid->setColumnStretch(5, 1);
    // With this filter the frame's eventFilter sees the options panel's events.
    p->installEventFilter(this);
}

// The captions follow the mode order 1 to 3. Every button starts on image 0 until setModeImages
// runs, and StrongFocus lets the keyboard reach them.
void ReviewFrame::buildModeButtons()
{
    const char *names[] = {"sSpeedButton1", "sSpeedButton2", "sSpeedButton3"};
    const QString captions[] = {QStringLiteral("回想记忆"), QStringLiteral("听选记忆"),
                                QStringLiteral("听写记忆")};
    for (int i = 0; i < 3; ++i) {
        auto *b = named(new QToolButton(this), names[i]);
        b->setText(captions[i]);
        b->setFont(chineseFont(13, true));
        b->setIconSize(QSize(40, 40));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setMinimumHeight(52);
        b->setFocusPolicy(Qt::StrongFocus);
        b->setIcon(reviewModePicture(i + 1, 0));
        m_modeButtons << b;
    }
}

QWidget *ReviewFrame::buildRecallPage()
{
    auto *page = named(new QWidget, "sTabSheet1");
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    m_recallDone = countPanel("HX_JSLabel", QStringLiteral("完成:"), page);
    m_recallTotal = countPanel("HX_RecCount_Label", QStringLiteral("总共:"), page);
    top->addWidget(m_recallDone);
    top->addWidget(m_recallTotal);
    v->addLayout(top);

    // The covered names are what a screen reader hears until setContent puts text in a place.
    m_recallWord =
        named(new CoverPlace(wordFont(), QStringLiteral("单词位置，点击查看单词"), page), "HX_DispLabel");
    m_recallRoma =
        named(new CoverPlace(romaFont(), QStringLiteral("音标位置，点击查看音标"), page), "HX_RomanLabel");
    m_recallMeaning = named(new CoverPlace(meaningFont(), QStringLiteral("词意位置，点击查看词意"), page),
                            "HX_ChineseLabel");
    v->addWidget(wordArea(page, m_recallWord, m_recallRoma, m_recallMeaning), 1);

    m_recallPrompt = named(new QLabel(page), "sLabel7");
    m_recallPrompt->setFont(chineseFont(13));
    m_recallPrompt->setMinimumHeight(30);
    v->addWidget(m_recallPrompt);

    auto *bottom = new QHBoxLayout;
    m_judgePages = named(new QStackedWidget(page), "sPageControl2");
    m_rightButton = textButton("sSpeedButton8", QStringLiteral("正 确"), 13, page);
    m_wrongButton = textButton("sSpeedButton9", QStringLiteral("错 误"), 13, page);
    m_nextButton = textButton("sSpeedButton10", QStringLiteral("下一个"), 13, page);
    // Each call adds one page to the judge stack, so the call order fixes the indices the recall
    // handlers check: 0 no buttons, 1 right and wrong, 2 next. The buttons are moved onto their
    // page.
    const auto judgePage = [this](std::initializer_list<QPushButton *> buttons) {
        auto *w = new QWidget;
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(16);
        h->addStretch(1);
        for (QPushButton *b : buttons) {
            b->setParent(w);
            h->addWidget(b);
        }
        h->addStretch(1);
        m_judgePages->addWidget(w);
    };
    judgePage({});
    judgePage({m_rightButton, m_wrongButton});
    judgePage({m_nextButton});
    m_recallPlayButton = playButton("sSpeedButton11", page);
    bottom->addWidget(m_judgePages, 1);
    bottom->addWidget(m_recallPlayButton);
    v->addLayout(bottom);
    return page;
}

// The two side choices share a button group, so only one can be checked. The prompt box starts
// checked, so showPrompt shows the prompt until the learner unchecks it.
QWidget *ReviewFrame::buildChoosePage()
{
    auto *page = named(new QWidget, "sTabSheet2");
    m_choosePage = page;
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);

    auto *top = new QHBoxLayout;
    auto *group = new QButtonGroup(page);
    m_chooseMeaning = named(new QRadioButton(QStringLiteral("选择词意"), page), "sRadioButton1");
    m_chooseWord = named(new QRadioButton(QStringLiteral("选择单词"), page), "sRadioButton2");
    m_showPromptBox = named(new QCheckBox(QStringLiteral("提示内容"), page), "sCheckBox3");
    m_showPromptBox->setChecked(true);
    // The casts give the initializer list one element type.
    for (QAbstractButton *b :
         {static_cast<QAbstractButton *>(m_chooseMeaning), static_cast<QAbstractButton *>(m_chooseWord),
          static_cast<QAbstractButton *>(m_showPromptBox)}) {
        b->setFont(chineseFont(11));
        top->addWidget(b);
    }
    group->addButton(m_chooseMeaning);
    group->addButton(m_chooseWord);
    top->addStretch(1);
    m_chooseDone = countPanel("TXuan_JSLabel", QStringLiteral("完成:"), page);
    m_chooseTotal = countPanel("TXuan_RecCount_Label", QStringLiteral("总共:"), page);
    top->addWidget(m_chooseDone);
    top->addWidget(m_chooseTotal);
    v->addLayout(top);

    // Prompt panel and four option panels share the height equally.
    auto *prompt = named(panel(page), "sPanel_DispTS_Panel");
    auto *ph = new QHBoxLayout(prompt);
    ph->setContentsMargins(10, 2, 10, 2);
    m_promptCaption = named(new QLabel(QStringLiteral("单词:"), prompt), "sPanel_DispTS");
    m_promptCaption->setFont(chineseFont(13, true));
    m_promptCaption->setFixedWidth(60);
    // The first font fits the meaning side, where the prompt is a word; onChoiceChanged changes it
    // to match the side chosen.
    m_promptText = shownLabel("sLabel_TS", japaneseFont(20, true), prompt);
    m_promptText->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    m_promptCaption->setBuddy(m_promptText);
    ph->addWidget(m_promptCaption);
    ph->addWidget(m_promptText, 1);
    m_promptPanel = prompt;
    v->addWidget(prompt, 1);

    const char *buttonNames[] = {"sSpeedButton_A", "sSpeedButton_B", "sSpeedButton_C", "sSpeedButton_D"};
    const char *textNames[] = {"sLabel_A", "sLabel_B", "sLabel_C", "sLabel_D"};
    const char *markNames[] = {"Image_A", "Image_B", "Image_C", "Image_D"};
    const QString letters[] = {QStringLiteral("A."), QStringLiteral("B."), QStringLiteral("C."),
                               QStringLiteral("D.")};
    // The four lists filled here run in step, so one place index reaches an option's panel,
    // button, text and mark.
    for (int i = 0; i < ChoiceQuestion::Places; ++i) {
        auto *option = panel(page);
        option->setObjectName(QStringLiteral("OptionPanel_%1").arg(QChar('A' + i)));
        auto *oh = new QHBoxLayout(option);
        oh->setContentsMargins(10, 2, 10, 2);
        auto *button = textButton(buttonNames[i], letters[i], 13, option);
        button->setMinimumSize(64, 36);
        button->setAccessibleName(letters[i]);
        auto *text = shownLabel(textNames[i], chineseFont(15), option);
        text->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
        auto *mark = named(new QLabel(option), markNames[i]);
        // The fixed 44×44 size holds the 40 px marks, so showing or hiding one does not move the
        // option text.
        mark->setFixedSize(44, 44);
        mark->setAlignment(Qt::AlignCenter);
        oh->addWidget(button, 0, Qt::AlignVCenter);
        oh->addWidget(text, 1);
        oh->addWidget(mark, 0, Qt::AlignVCenter);
        m_optionPanels << option;
        m_optionButtons << button;
        m_optionTexts << text;
        m_optionMarks << mark;
        v->addWidget(option, 1);
    }

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 4, 0, 0);
    // The counts start at "0"; showChoiceCounts sets their text and accessible names later.
    m_rightCount = named(new QLabel(QStringLiteral("0"), page), "sLabel_JS_ZQ");
    m_wrongCount = named(new QLabel(QStringLiteral("0"), page), "sLabel_JS_CW");
    auto *rightCaption = caption(QStringLiteral("正确："), page);
    auto *wrongCaption = caption(QStringLiteral("错误："), page);
    rightCaption->setBuddy(m_rightCount);
    wrongCaption->setBuddy(m_wrongCount);
    for (QLabel *l : {rightCaption, wrongCaption, m_rightCount, m_wrongCount})
        l->setFont(chineseFont(12));
    m_rightCount->setMinimumWidth(36);
    m_wrongCount->setMinimumWidth(36);
    m_choosePlayButton = playButton("sSpeedButton4", page);
    bottom->addWidget(rightCaption);
    bottom->addWidget(m_rightCount);
    bottom->addWidget(wrongCaption);
    bottom->addWidget(m_wrongCount);
    bottom->addStretch(1);
    bottom->addWidget(m_choosePlayButton);
    v->addLayout(bottom);
    return page;
}

// The level buttons are added in order, so button i is level i+1 for applyDictationLevel. None is
// checked here, and while none is checked applyDictationLevel leaves the labels as they are.
QWidget *ReviewFrame::buildDictationPage()
{
    auto *page = named(new QWidget, "sTabSheet3");
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);

    auto *top = new QHBoxLayout;
    auto *group = new QButtonGroup(page);
    const char *levelNames[] = {"TXie_sRadioButton1", "TXie_sRadioButton2", "TXie_sRadioButton3"};
    const QString levelCaptions[] = {QStringLiteral("音标词意"), QStringLiteral("纯 词 意"),
                                     QStringLiteral("纯 听 力")};
    for (int i = 0; i < 3; ++i) {
        auto *b = named(new QRadioButton(levelCaptions[i], page), levelNames[i]);
        b->setFont(chineseFont(11));
        group->addButton(b);
        top->addWidget(b);
        m_levelButtons << b;
    }
    top->addStretch(1);
    m_dictDone = countPanel("TXie_JSLabel", QStringLiteral("完成:"), page);
    m_dictTotal = countPanel("TXie_RecCount_Label", QStringLiteral("总共:"), page);
    top->addWidget(m_dictDone);
    top->addWidget(m_dictTotal);
    v->addLayout(top);

    // These are plain labels, not cover places: dictation shows or hides them by level and has
    // nothing to click to uncover.
    m_dictWord = shownLabel("TXie_DispLabel", wordFont(), page);
    m_dictRoma = shownLabel("TXie_RomanLabel", romaFont(), page);
    m_dictMeaning = shownLabel("TXie_ChineseLabel", meaningFont(), page);
    v->addWidget(wordArea(page, m_dictWord, m_dictRoma, m_dictMeaning), 1);

    auto *answer = new QHBoxLayout;
    answer->setSpacing(10);
    auto *prompt = caption(QStringLiteral("请输入单词："), page);
    prompt->setFont(chineseFont(12));
    m_answerBox = named(new QLineEdit(page), "sEdit1");
    m_answerBox->setFont(japaneseFont(20));
    m_answerBox->setMinimumHeight(44);
    // Room between the typed answer and the box's edge, in keeping with its large type.
    m_answerBox->setTextMargins(8, 0, 8, 0);
    m_answerBox->setAccessibleName(QStringLiteral("请输入单词"));
    prompt->setBuddy(m_answerBox);
    // With this filter the frame's eventFilter sees the answer box's events.
    m_answerBox->installEventFilter(this);
    m_resultPicture = named(new QLabel(page), "Image2");
    // The fixed 48×48 size holds a 40 px mark, so setting or clearing the result does not move the
    // answer box.
    m_resultPicture->setFixedSize(48, 48);
    m_resultPicture->setAlignment(Qt::AlignCenter);
    m_dictPlayButton = playButton("sSpeedButton12", page);
    answer->addWidget(prompt);
    answer->addWidget(m_answerBox, 1);
    answer->addWidget(m_resultPicture);
    answer->addWidget(m_dictPlayButton);
    v->addLayout(answer);
    return page;
}

} // namespace hoshi::words
