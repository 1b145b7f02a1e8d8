// Construction of the text reader's controls; behaviour lives in TextReaderFrame.cpp.
#include "reading/TextReaderFrame.h"
#include "widgets/Fonts.h"
#include "widgets/LessonLabel.h"

#include "content/CourseSchema.h"
#include "content/TableCursor.h"
#include "widgets/BalloonHint.h"
#include "widgets/TempoSlider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace hoshi::reading {

namespace {

// Sets the object name and returns the same pointer, so a widget can be created, named and stored
// in one expression.
template <class T> T *named(T *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLabel *caption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    // The buddy links the caption to the control it names, so keyboard focus taken through the
    // label goes to that control.
    l->setBuddy(buddy);
    return l;
}

QPushButton *commandButton(const char *name, const QString &text, QWidget *parent)
{
    auto *b = named(new QPushButton(text, parent), name);
    b->setFont(chineseFont(11));
    b->setMinimumSize(84, 34);
    // Keeps these buttons from becoming the default button that Enter presses when the frame sits
    // inside a dialog.
    b->setAutoDefault(false);
    return b;
}

// Draws one column of the sentence list in its own font.
class ColumnFontDelegate : public QStyledItemDelegate
{
public:
    ColumnFontDelegate(const QFont &font, QObject *parent) : QStyledItemDelegate(parent), m_font(font) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class fills in text and colours from the model first. The font and its metrics
        // are then replaced, so drawing and size hints both use this column's font rather than any
        // font the model supplies.
        QStyledItemDelegate::initStyleOption(option, index);
        option->font = m_font;
        option->fontMetrics = QFontMetrics(m_font);
    }

private:
    QFont m_font;
};

} // namespace

void TextReaderFrame::buildControls()
{
    setFont(chineseFont(10));
    // A 1 ms single-shot timer. Once started, it runs its slot a single time from the event loop,
    // right after the current work finishes.
    m_loadTimer = named(new QTimer(this), "Timer1");
    m_loadTimer->setSingleShot(true);
    m_loadTimer->setInterval(1);
    // No interval is set here, so whatever starts the step timer has to supply one.
    m_stepTimer = named(new QTimer(this), "Timer_AutoSpeak");
    m_stepTimer->setSingleShot(true);
    m_hintTimer = named(new QTimer(this), "Timer_Hint");
    m_hintTimer->setSingleShot(true);
    m_hintTimer->setInterval(2000);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(8);
    // buildOptions stores the panel in m_optionsPanel instead of returning it, so it must run
    // before the panel is added. The same holds for buildSentenceList and m_sentenceList below.
    buildOptions();
    root->addWidget(m_optionsPanel);
    root->addWidget(buildSentenceArea());
    root->addWidget(buildButtons());
    buildSentenceList();
    // Stretch factor 1 gives the sentence list all the spare height, while the panels above keep
    // their size hints.
    root->addWidget(m_sentenceList, 1);

    m_hint = named(new BalloonHint(this), "CnHintWindow1");
}

void TextReaderFrame::buildOptions()
{
    auto *panel = named(new QFrame(this), "sPanel1");
    panel->setFrameShape(QFrame::StyledPanel);
    m_optionsPanel = panel;
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(10, 6, 5, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);

    lessonMenuLabel = new LessonLabel(panel);
    lessonMenuLabel->setFont(chineseFont(11, true));
    // Routes the lesson label's events through TextReaderFrame::eventFilter.
    lessonMenuLabel->installEventFilter(this);
    m_partCombo = named(new QComboBox(panel), "sComboBox1");
    m_partCombo->setMinimumWidth(110);
    m_partCombo->setAccessibleName(QStringLiteral("学习内容"));
    m_readingsSpin = named(new QSpinBox(panel), "sSpinEdit1");
    // These spin ranges match the clamps in textsettings (1..99 readings and 1..9 seconds), so a
    // value read from the settings always fits its spin box.
    m_readingsSpin->setRange(1, 99);
    m_readingsSpin->setAccessibleName(QStringLiteral("发音次数"));
    m_pauseSpin = named(new QSpinBox(panel), "sSpinEdit2");
    m_pauseSpin->setRange(1, 9);
    m_pauseSpin->setSuffix(QStringLiteral(" 秒"));
    m_pauseSpin->setAccessibleName(QStringLiteral("间隔时间"));
    m_loopCheck = named(new QCheckBox(QStringLiteral("循环播放"), panel), "sCheckBox1");
    m_muteCheck = named(new QCheckBox(QStringLiteral("关闭声音"), panel), "sCheckBox2");
    m_tempoSlider = makeTempoSlider(panel);
    m_tempoSlider->setMinimumWidth(160);

    grid->addWidget(new QLabel(QStringLiteral("学习课程:"), panel), 0, 0);
    grid->addWidget(lessonMenuLabel, 0, 1);
    grid->addWidget(caption(QStringLiteral("学习内容:"), m_partCombo, panel), 0, 2);
    grid->addWidget(m_partCombo, 0, 3);
    grid->addWidget(caption(QStringLiteral("发音次数:"), m_readingsSpin, panel), 0, 4);
    grid->addWidget(m_readingsSpin, 0, 5);
    grid->addWidget(caption(QStringLiteral("间隔时间:"), m_pauseSpin, panel), 0, 6);
    grid->addWidget(m_pauseSpin, 0, 7);
    // In row 1 the two check boxes take two columns each, and the tempo slider spans columns 5..7
    // beneath the readings and pause spins.
    grid->addWidget(m_loopCheck, 1, 0, 1, 2);
    grid->addWidget(m_muteCheck, 1, 2, 1, 2);
    grid->addWidget(caption(QStringLiteral("朗读速度"), m_tempoSlider, panel), 1, 4);
    grid->addWidget(m_tempoSlider, 1, 5, 1, 3);
    // Column 1 holds the lesson label, which takes all the extra width.
    grid->setColumnStretch(1, 1);
}

QWidget *TextReaderFrame::buildSentenceArea()
{
    auto *area = named(new QFrame(this), "SentenceArea");
    area->setFrameShape(QFrame::StyledPanel);
    area->setToolTip(QStringLiteral("双击全屏模式"));
    // The filter is installed on this frame and on both labels below, so a double-click on any of
    // them reaches eventFilter, as the tooltip (double-click for full screen) announces.
    area->installEventFilter(this);
    m_sentenceArea = area;
    auto *box = new QVBoxLayout(area);
    box->setContentsMargins(12, 8, 12, 8);
    box->setSpacing(6);
    m_japaneseLabel = named(new QLabel(area), "LL_DispLabel");
    m_japaneseLabel->setFont(japaneseFont(24));
    m_chineseLabel = named(new QLabel(area), "LL_ChineseLabel");
    m_chineseLabel->setFont(chineseSongFont(24, true));
    for (QLabel *l : {m_japaneseLabel, m_chineseLabel}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->setToolTip(QStringLiteral("双击全屏模式"));
        l->installEventFilter(this);
        // Room for two lines, the longest sentence of the course at the smallest window.
        l->setMinimumHeight(2 * l->fontMetrics().lineSpacing() + 4);
        box->addWidget(l);
    }
    return area;
}

QWidget *TextReaderFrame::buildButtons()
{
    auto *row = new QWidget(this);
    auto *box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(8);
    m_positionPanel = named(new QLabel(row), "LL_JSPanel");
    m_positionPanel->setFont(QFont(QStringLiteral("Arial"), 19));
    m_positionPanel->setFrameShape(QFrame::StyledPanel);
    m_positionPanel->setAlignment(Qt::AlignCenter);
    m_positionPanel->setMinimumWidth(110);
    m_startButton = commandButton("sBitBtn1", QStringLiteral("播 放"), row);
    m_pauseButton = commandButton("sBitBtn2", QStringLiteral("暂 停"), row);
    m_stopButton = commandButton("sBitBtn3", QStringLiteral("停 止"), row);
    m_previousButton = commandButton("sBitBtn4", QStringLiteral("上一个"), row);
    m_nextButton = commandButton("sBitBtn5", QStringLiteral("下一个"), row);
    m_fullScreenButton = named(new QToolButton(row), "sSpeedButton5");
    m_fullScreenButton->setText(QStringLiteral("全屏"));
    m_fullScreenButton->setFont(chineseFont(11));
    m_fullScreenButton->setMinimumSize(72, 34);
    m_fullScreenButton->setFocusPolicy(Qt::StrongFocus);
    m_fullScreenButton->setToolTip(QStringLiteral("全屏显示 (Esc 返回)"));
    box->addWidget(m_positionPanel);
    box->addStretch(1);
    // The casts give the initializer list a single element type, because QPushButton* and
    // QToolButton* mixed together would not deduce one.
    for (QWidget *w : {static_cast<QWidget *>(m_startButton), static_cast<QWidget *>(m_pauseButton),
                       static_cast<QWidget *>(m_stopButton), static_cast<QWidget *>(m_previousButton),
                       static_cast<QWidget *>(m_nextButton), static_cast<QWidget *>(m_fullScreenButton)})
        box->addWidget(w);
    // The pause button is hidden from the start, and a hidden widget takes no room in the row.
    m_pauseButton->hide();
    return row;
}

void TextReaderFrame::buildSentenceList()
{
    m_sentenceList = named(new QTableView(this), "DBGridEh1");
    // The model receives m_cursor as it stands at this call, so the cursor has to be set before
    // buildControls runs. Column 0 shows the JuZi field under 日文 and column 1 shows the JuYi field
    // under 中文.
    m_model = new TableCursorModel(
        m_cursor,
        {{schema::TextTemp::JuZi, QStringLiteral("日文")}, {schema::TextTemp::JuYi, QStringLiteral("中文")}},
        this);
    m_sentenceList->setModel(m_model);
    m_sentenceList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_sentenceList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_sentenceList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sentenceList->setWordWrap(true);
    // The delegates are parented to the list, so they are deleted with it. Their column indices
    // follow the field order given to the model above.
    m_sentenceList->setItemDelegateForColumn(0, new ColumnFontDelegate(japaneseFont(12), m_sentenceList));
    m_sentenceList->setItemDelegateForColumn(1, new ColumnFontDelegate(chineseFont(11), m_sentenceList));
    m_sentenceList->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // With word wrap on, each row grows to the height of its wrapped text.
    m_sentenceList->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_sentenceList->setAccessibleName(QStringLiteral("课文句子"));
    m_sentenceList->installEventFilter(this);
    // Mouse presses on cells arrive at the viewport rather than the view, so both need the filter:
    // the view for its own events and the viewport for clicks on rows.
    m_sentenceList->viewport()->installEventFilter(this);
}

} // namespace hoshi::reading
