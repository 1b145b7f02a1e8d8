/*
 * Builds the controls that the word pages share. Small factory functions give each control its
 * font, object name, minimum size and focus. Two builders gather composite groups: the
 * options-panel controls come back as a StudyOptions struct, and the word area comes back as a
 * WordArea. Every widget is created with a Qt parent, which owns it; the structs only hold
 * pointers. Only buildWordArea lays widgets out, and its private frame subclass resets its two
 * panels' heights on every resize. currentWordTexts reads the word, romanisation and meaning of a
 * TableCursor's current row.
 */
#include "words/WordPageParts.h"
#include "words/WordFrameArt.h"
#include "words/drill/WordList.h"

#include "content/TableCursor.h"
#include "widgets/Fonts.h"
#include "widgets/LessonLabel.h"
#include "widgets/TempoSlider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace hoshi::words {

namespace {

// The word area gives its word panel and its meaning panel 0.35 of its height each.
class WordAreaFrame : public QFrame
{
public:
    using QFrame::QFrame;
    // buildWordArea sets both panels right after creating the frame; resizeEvent uses them
    // unchecked, so both must be set before the first resize event.
    QWidget *wordPanel = nullptr;
    QWidget *meaningPanel = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QFrame::resizeEvent(event);
        // Each panel is fixed at 0.35 of the frame's new height, e.g. 400 pixels gives 140 each;
        // the rest of the height stays with the frame's layout.
        const int h = qRound(0.35 * event->size().height());
        wordPanel->setFixedHeight(h);
        meaningPanel->setFixedHeight(h);
    }
};

} // namespace

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setFont(chineseFont(10));
    return l;
}

FittedLabel *wordLabel(const char *name, int pointSize, QWidget *parent)
{
    // The second value is half the point size, but never below 9: a size of 30 gives 15, and 14
    // gives 9.
    auto *l = named(new FittedLabel(japaneseFont(pointSize, true), qMax(9, pointSize / 2), parent), name);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    // Unlike meaningLabel, the word cannot be selected or clicked into.
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

FittedLabel *meaningLabel(const char *name, int pointSize, QWidget *parent)
{
    auto *l = named(new FittedLabel(chineseFont(pointSize), qMax(9, pointSize / 2), parent), name);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

QLabel *countPanel(const char *name, const QString &text, QWidget *parent)
{
    auto *l = named(new QLabel(text, parent), name);
    l->setFont(chineseFont(11));
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignCenter);
    // The 96-pixel minimum stops a short count from shrinking the panel.
    l->setMinimumWidth(96);
    l->setContentsMargins(6, 2, 6, 2);
    return l;
}

QPushButton *textButton(const char *name, const QString &text, QWidget *parent)
{
    auto *b = named(new QPushButton(text, parent), name);
    b->setFont(chineseFont(11));
    b->setMinimumSize(88, 34);
    // Turning autoDefault off keeps the button from becoming one that Enter presses inside a
    // dialog.
    b->setAutoDefault(false);
    return b;
}

QToolButton *answerButton(const char *name, const QString &text, QWidget *parent)
{
    auto *b = named(new QToolButton(parent), name);
    b->setText(text);
    b->setFont(chineseFont(13, true));
    b->setMinimumSize(132, 44);
    // StrongFocus lets an answer be reached by Tab or click, so it can be given from the keyboard.
    b->setFocusPolicy(Qt::StrongFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

QToolButton *pictureButton(const char *name, const QIcon &icon, const QString &hint, QWidget *parent)
{
    auto *b = named(new QToolButton(parent), name);
    b->setIcon(icon);
    b->setIconSize(QSize(28, 28));
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setMinimumSize(44, 40);
    b->setFocusPolicy(Qt::StrongFocus);
    // autoRaise keeps the button flat until the pointer is over it.
    b->setAutoRaise(true);
    return b;
}

QFrame *panel(QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

StudyOptions buildStudyOptions(QWidget *panel, QObject *lessonFilter)
{
    // Every control is parented to `panel`, so the panel owns them; the returned struct only
    // points at them.
    StudyOptions o;
    o.speakTimes = named(new QSpinBox(panel), "sSpinEdit1");
    o.speakTimes->setRange(1, 99);
    o.speakTimes->setMinimumWidth(60);
    o.speakTimes->setAccessibleName(QStringLiteral("发音次数"));
    o.pause = named(new QSpinBox(panel), "sSpinEdit2");
    o.pause->setRange(1, 9);
    o.pause->setMinimumWidth(60);
    o.pause->setAccessibleName(QStringLiteral("间隔时间"));
    o.tempo = makeTempoSlider(panel);
    o.mute = named(new QCheckBox(QStringLiteral("关闭声音"), panel), "sCheckBox2");
    o.randomOrder = named(new QCheckBox(QStringLiteral("随机顺序"), panel), "sCheckBox1");
    o.lesson = new LessonLabel(panel);
    o.lesson->setFont(chineseFont(11, true));
    o.lesson->installEventFilter(lessonFilter);
    o.part = named(new QComboBox(panel), "sComboBox1");
    o.part->setMinimumWidth(110);
    o.part->setAccessibleName(QStringLiteral("学习内容"));
    return o;
}

WordArea buildWordArea(QWidget *page, const char *areaName, const char *wordName, const char *romaName,
                       const char *meaningName)
{
    // The frame's panel pointers are set before any layout work, because its resizeEvent reads
    // them.
    auto *frame = named(new WordAreaFrame(page), areaName);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *v = new QVBoxLayout(frame);
    v->setContentsMargins(12, 8, 12, 8);
    frame->wordPanel = new QWidget(frame);
    auto *wp = new QVBoxLayout(frame->wordPanel);
    wp->setContentsMargins(0, 0, 0, 0);
    WordArea a;
    a.area = frame;
    a.wordPanel = frame->wordPanel;
    a.word = wordLabel(wordName, 30, frame->wordPanel);
    a.roma = meaningLabel(romaName, 14, frame->wordPanel);
    // An Ignored width with a fixed 30-pixel height keeps a long romanisation from widening or
    // growing the area.
    a.roma->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    a.roma->setFixedHeight(30);
    // The stretch of 1 gives the word all of the word panel's height that the 30-pixel
    // romanisation leaves.
    wp->addWidget(a.word, 1);
    wp->addWidget(a.roma);
    frame->meaningPanel = new QWidget(frame);
    auto *mp = new QVBoxLayout(frame->meaningPanel);
    mp->setContentsMargins(0, 0, 0, 0);
    a.meaning = meaningLabel(meaningName, 18, frame->meaningPanel);
    mp->addWidget(a.meaning);
    // The word panel goes above the meaning panel, and the frame's resizeEvent gives each of them
    // 0.35 of its height.
    v->addWidget(frame->wordPanel);
    v->addWidget(frame->meaningPanel);
    return a;
}

WordTexts currentWordTexts(const TableCursor &t, bool resumed)
{
    // An empty cursor yields three empty strings.
    if (t.isEmpty())
        return {};
    // `resumed` changes only the word text; the romanisation and the meaning are read the same way
    // in both cases.
    return {resumed ? resumedWordText(t) : wordText(t), romaText(t), meaningText(t)};
}

} // namespace hoshi::words
