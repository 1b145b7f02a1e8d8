#pragma once
// The game board: a column of seven word cells, a strip where joined pairs are drawn as
// lines, and a column of seven meaning cells. It shows a MatchBoard and reports clicks;
// the rules stay in MatchBoard and the frame.

#include "game/MatchBoard.h"

#include <QAbstractButton>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QPixmap>
#include <QWidget>

class QFrame;
class QLabel;

namespace hoshi::game {

// One cell: an icon at its left and a centred, word-wrapped text that shrinks until it fits.
// A button, so that mouse, keyboard and accessibility "press" all reach the same handler.
class MatchCell : public QAbstractButton
{
    Q_OBJECT
public:
    MatchCell(CellRef ref, const QFont &font, QWidget *parent);

    CellRef ref() const { return m_ref; }
    void display(const QString &text, const QPixmap &icon, MatchBoard::CellState state);
    void setIconShown(bool shown);
    MatchBoard::CellState state() const { return m_state; }
    QString dealtText() const { return m_plainText; }
    QLabel *textLabel() const { return m_text; }
    QLabel *iconLabel() const { return m_icon; }
    // Whether the text fits its label without being cut.
    bool textFits() const;

    QSize sizeHint() const override { return {120, 40}; }
    QSize minimumSizeHint() const override { return {60, 24}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fitText();

    CellRef m_ref;
    QFont m_font;
    QString m_plainText; // the text as dealt (the label may show it broken before the kana)
    QLabel *m_icon;
    QLabel *m_text;
    QPixmap m_picture;
    MatchBoard::CellState m_state = MatchBoard::CellState::Empty;
};

// The strip between the columns: one smooth line per joined pair, from the word cell's
// centre row to the meaning cell's centre row, recomputed from the cells at every paint.
class LineStrip : public QWidget
{
    Q_OBJECT
public:
    explicit LineStrip(QWidget *parent);
    void setPairs(const QList<QPair<QWidget *, QWidget *>> &pairs);
    // The lines in the strip's coordinates.
    QList<QLineF> lines() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QPair<QWidget *, QWidget *>> m_pairs;
};

class GameBoard : public QWidget
{
    Q_OBJECT
public:
    explicit GameBoard(QWidget *parent);

    // Shows every cell and line of `board`; icons[i] is icon number i+1.
    void showBoard(const MatchBoard &board, const QList<QPixmap> &icons);
    void setIconsShown(bool shown);
    MatchCell *cell(CellRef ref) const;
    LineStrip *strip() const { return m_strip; }

signals:
    void cellClicked(hoshi::game::CellRef ref);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QFrame *buildColumn(Side side, const char *name);

    QList<MatchCell *> m_words;
    QList<MatchCell *> m_meanings;
    LineStrip *m_strip;
};

} // namespace hoshi::game
