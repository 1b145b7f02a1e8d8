/*
 * Widgets for the matching game. GameBoard builds two columns of MatchCell buttons with a
 * LineStrip between them. showBoard() copies each MatchBoard cell's text, icon and state into its
 * MatchCell, and turns the board's joins into pairs of cell widgets for the strip. Each MatchCell
 * restyles itself in display() and then shrinks its font in fitText() until the text fits; it fits
 * again on every resize. Cell clicks are sent on as GameBoard::cellClicked with the cell's
 * CellRef, so the board widget itself holds no game rules.
 */
#include "game/GameBoard.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace hoshi::game {

namespace {

constexpr int IconWidth = 42;
constexpr int SmallestPointSize = 9;
// Example: a 19-point word is first tried at 19, 18, 17, 16 and 15 points on a single line before
// wrapping is allowed.
constexpr int OneLineShrink = 4; // points a text may lose to stay on one line
const QColor JoinBlue(0, 0, 255);

// Only Selected and Matched get an accessible description; an Idle or Empty cell is announced by
// its text alone.
QString stateText(MatchBoard::CellState state)
{
    switch (state) {
    case MatchBoard::CellState::Selected:
        return QStringLiteral("已选中");
    case MatchBoard::CellState::Matched:
        return QStringLiteral("已连线");
    default:
        return {};
    }
}

} // namespace

MatchCell::MatchCell(CellRef ref, const QFont &font, QWidget *parent)
    : QAbstractButton(parent), m_ref(ref), m_font(font), m_icon(new QLabel(this)), m_text(new QLabel(this))
{
    // Words take numbers 1 to RowsPerSide and meanings follow them, so the object names are unique
    // across both columns; word row 2 becomes "03".
    const int number = ref.row + 1 + (ref.side == Side::Meaning ? RowsPerSide : 0);
    const QString nn = QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    setObjectName(QStringLiteral("Select_sPanel") + nn);
    m_icon->setObjectName(QStringLiteral("Image_") + nn);
    m_text->setObjectName(QStringLiteral("LabText_") + nn);
    m_icon->setFixedWidth(IconWidth);
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setAttribute(Qt::WA_TranslucentBackground);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setFont(m_font);
    // Ignored size policies keep a long text from widening the cell or the column; fitText shrinks
    // the font instead.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setAttribute(Qt::WA_Hover); // idle cells light up under the mouse

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 6, 2);
    row->setSpacing(2);
    row->addWidget(m_icon);
    row->addWidget(m_text, 1);
    display({}, {}, MatchBoard::CellState::Empty);
}

void MatchCell::display(const QString &text, const QPixmap &icon, MatchBoard::CellState state)
{
    m_state = state;
    m_picture = icon;
    m_plainText = text;
    m_text->setText(text);
    const bool marked = state == MatchBoard::CellState::Selected || state == MatchBoard::CellState::Matched;
    QFont f = m_font;
    f.setBold(marked);
    m_text->setFont(f);
    m_text->setStyleSheet(marked ? QStringLiteral("QLabel { color: #0000ff; }")
                                 : QStringLiteral("QLabel { color: black; }"));

    // The icon side follows the cell height but stays between 16 and IconWidth - 2 = 40 pixels.
    // Example: height 30 gives 22, height 60 gives 40, and height 20 gives 16.
    const int side = qMax(16, qMin(IconWidth - 2, height() - 8));
    m_icon->setPixmap(icon.isNull() ? QPixmap()
                                    : icon.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    // Empty and Matched cells drop out of the tab chain and lose the hand cursor.
    const bool playable = state == MatchBoard::CellState::Idle || state == MatchBoard::CellState::Selected;
    setFocusPolicy(playable ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(playable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAccessibleName(text);
    m_text->setAccessibleName(text);
    setAccessibleDescription(stateText(state));
    // The font was just reset to the dealt size and weight, so any earlier shrink is gone and the
    // text has to be fitted again; bold text can also be wider.
    fitText();
    update();
}

void MatchCell::setIconShown(bool shown)
{
    m_icon->setVisible(shown);
    fitText();
}

bool MatchCell::textFits() const
{
    // A text fits only if all three tests pass: the wrapped bounding rect's height, its width, and
    // the label's own height for its width.
    const QRect box = m_text->contentsRect();
    if (m_text->text().isEmpty())
        return true;
    const QFontMetrics fm(m_text->font());
    const QRect need = fm.boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, m_text->text());
    return need.height() <= box.height() && need.width() <= box.width()
           && m_text->heightForWidth(box.width()) <= box.height();
}

void MatchCell::fitText()
{
    // Nothing to fit before the label has been laid out; resizeEvent calls this again once it has
    // a width.
    if (m_plainText.isEmpty() || m_text->width() <= 0)
        return;
    QFont f = m_text->font();
    const qreal largest = m_font.pointSizeF();
    // On one line while a slightly smaller font allows it; then a word breaks before its
    // kana ("written" / "『kana』") rather than inside it; then anywhere.
    m_text->setText(m_plainText);
    // First pass: single-line test. The text counts as one line when its wrapped height is under
    // two line heights.
    for (qreal size = largest; size >= largest - OneLineShrink; size -= 1) {
        f.setPointSizeF(size);
        m_text->setFont(f);
        const bool oneLine =
            m_text->heightForWidth(m_text->contentsRect().width()) < 2 * QFontMetrics(f).height();
        if (oneLine && textFits())
            return;
    }
    // Second pass: the space before 『 becomes a line break, so the kana starts its own line. Sizes
    // then go down to 9 points; if none fits, the text stays at 9 points, the last size tried.
    const QString kanaBreak = QStringLiteral(" 『");
    if (m_plainText.contains(kanaBreak))
        m_text->setText(QString(m_plainText).replace(kanaBreak, QStringLiteral("\n『")));
    for (qreal size = largest; size >= SmallestPointSize; size -= 1) {
        f.setPointSizeF(size);
        m_text->setFont(f);
        if (textFits())
            return;
    }
}

void MatchCell::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    // Layout of the children first, so that the text is fitted to its new box.
    if (layout())
        layout()->activate();
    // Scaled from the stored original, not from the label's pixmap, so a cell that grows again
    // does not enlarge an already reduced copy.
    if (!m_picture.isNull()) {
        const int side = qMax(16, qMin(IconWidth - 2, height() - 8));
        m_icon->setPixmap(m_picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    fitText();
}

void MatchCell::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter press the cell like a click; any other key, Space among them, is handled by
    // QAbstractButton.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void MatchCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill(Qt::white);
    QColor border(0xb8, 0xc4, 0xd6);
    switch (m_state) {
    case MatchBoard::CellState::Empty:
        fill = QColor(0xf2, 0xf3, 0xf5);
        border = QColor(0xdd, 0xe0, 0xe5);
        break;
    case MatchBoard::CellState::Idle:
        // The hover fill needs the WA_Hover attribute set in the constructor, so that entering and
        // leaving the cell repaints it.
        if (underMouse())
            fill = QColor(0xf4, 0xf8, 0xff);
        break;
    case MatchBoard::CellState::Selected:
        fill = QColor(0xdc, 0xe9, 0xff);
        border = JoinBlue;
        break;
    case MatchBoard::CellState::Matched:
        fill = QColor(0xe4, 0xf5, 0xe4);
        border = QColor(0x7c, 0xb3, 0x7c);
        break;
    }
    // Inset by 1.5 pixels so the 2-pixel border of a selected cell is not clipped at the widget
    // edge.
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(QPen(border, m_state == MatchBoard::CellState::Selected ? 2.0 : 1.0));
    p.setBrush(fill);
    p.drawRoundedRect(r, 6, 6);
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1.5, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(3, 3, -3, -3), 4, 4);
    }
}

LineStrip::LineStrip(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Image1"));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // Safe to mark opaque because paintEvent fills the whole rect with white before drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LineStrip::setPairs(const QList<QPair<QWidget *, QWidget *>> &pairs)
{
    m_pairs = pairs;
    update();
}

QList<QLineF> LineStrip::lines() const
{
    QList<QLineF> lines;
    for (const auto &[word, meaning] : m_pairs) {
        // Cells sit in sibling columns, so their centres are mapped through global coordinates.
        // Only y is kept: each line runs from the strip's left edge to its right edge.
        const QPoint left = mapFromGlobal(word->mapToGlobal(word->rect().center()));
        const QPoint right = mapFromGlobal(meaning->mapToGlobal(meaning->rect().center()));
        lines.append(QLineF(0, left.y(), width(), right.y()));
    }
    return lines;
}

void LineStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(JoinBlue, 2, Qt::SolidLine, Qt::RoundCap));
    for (const QLineF &line : lines()) {
        p.drawLine(line);
        p.setBrush(JoinBlue);
        p.drawEllipse(line.p1(), 3, 3);
        p.drawEllipse(line.p2(), 3, 3);
    }
}

GameBoard::GameBoard(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GameBoard"));
    auto *columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    m_strip = new LineStrip(this);
    // Stretch factors 38:24:38 give the strip about a quarter of the board's width.
    columns->addWidget(buildColumn(Side::Word, "DanCi_sPanel"), 38);
    columns->addWidget(m_strip, 24);
    columns->addWidget(buildColumn(Side::Meaning, "CiYi_sPanel"), 38);
    // Keyboard order: the words from the top, then the meanings.
    QWidget *previous = nullptr;
    // Tab order follows the list order: word rows top to bottom, then meaning rows top to bottom.
    for (MatchCell *c : m_words + m_meanings) {
        if (previous)
            setTabOrder(previous, c);
        previous = c;
    }
}

QFrame *GameBoard::buildColumn(Side side, const char *name)
{
    auto *column = new QFrame(this);
    column->setObjectName(QString::fromLatin1(name));
    column->setFrameShape(QFrame::StyledPanel);
    column->setFrameShadow(QFrame::Raised);
    column->setLineWidth(1);
    column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(5, 5, 5, 5);
    rows->setSpacing(4);
    // These sizes, 19 points for words and 16 for meanings, are the largest that fitText starts
    // from.
    QFont font(side == Side::Word ? QStringLiteral("Noto Sans CJK JP") : QStringLiteral("Noto Sans CJK SC"),
               side == Side::Word ? 19 : 16);
    for (int row = 0; row < RowsPerSide; ++row) {
        auto *cell = new MatchCell({side, row}, font, column);
        rows->addWidget(cell, 1);
        (side == Side::Word ? m_words : m_meanings).append(cell);
        // The cell is captured so each click reports that cell's own CellRef.
        connect(cell, &QAbstractButton::clicked, this, [this, cell] { emit cellClicked(cell->ref()); });
    }
    return column;
}

MatchCell *GameBoard::cell(CellRef ref) const
{
    // QList::value returns nullptr for a row out of range instead of failing.
    return (ref.side == Side::Word ? m_words : m_meanings).value(ref.row);
}

void GameBoard::showBoard(const MatchBoard &board, const QList<QPixmap> &icons)
{
    QList<QPair<QWidget *, QWidget *>> pairs;
    for (const Side side : {Side::Word, Side::Meaning}) {
        for (int row = 0; row < RowsPerSide; ++row) {
            const CellRef ref{side, row};
            const MatchBoard::Cell &c = board.cell(ref);
            // Icon numbers start at 1. Icon 0, or a number beyond the list, looks up a missing
            // index and gets a null pixmap, so the cell shows no icon.
            cell(ref)->display(c.text, icons.value(c.icon - 1), board.state(ref));
        }
    }
    for (const Join &j : board.joins())
        pairs.append(qMakePair<QWidget *, QWidget *>(m_words[j.wordRow], m_meanings[j.meaningRow]));
    // setPairs schedules a repaint; the line positions are worked out from the cells only when the
    // strip paints.
    m_strip->setPairs(pairs);
}

void GameBoard::setIconsShown(bool shown)
{
    for (MatchCell *c : m_words + m_meanings)
        c->setIconShown(shown);
}

void GameBoard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The lines follow the cells' current positions, so the strip is repainted after every board
    // resize.
    m_strip->update();
}

} // namespace hoshi::game
