#pragma once
// The rules of one round of the matching game, apart from any widget: fourteen cells (seven
// words on the left, seven meanings on the right), the selection, the joined pairs, and the
// countdown of a round.

#include <QList>
#include <QString>

#include <optional>

namespace hoshi::game {

inline constexpr int RowsPerSide = 7;

enum class Side { Word, Meaning };

struct CellRef
{
    Side side = Side::Word;
    int row = 0; // 0..6 from the top
    bool operator==(const CellRef &) const = default;
};

// A word dealt into a round: what its left cell shows, what its right cell shows, and its
// sound code, the key its recording and its answers are found by.
struct RoundWord
{
    QString display;
    QString meaning;
    QString soundCode;
};

// A joined pair: the word's row and the meaning's row.
struct Join
{
    int wordRow = 0;
    int meaningRow = 0;
    bool operator==(const Join &) const = default;
};

class MatchBoard
{
public:
    enum class CellState { Empty, Idle, Selected, Matched };

    struct Cell
    {
        QString text;
        int pair = 0; // 1..7 the pair in play, 0 empty
        int icon = 0; // icon number (1-based), 0 none
        bool matched = false;
        QString soundCode; // the pair's word (both cells of a pair carry it)
    };

    // What a click did.
    struct ClickResult
    {
        enum class Kind { Ignored, Selected, Cancelled, Joined };
        Kind kind = Kind::Ignored;
        bool startsCountdown = false; // the first valid click of the round
        QString spokenCode;           // sound code of the word to speak (a word cell was clicked)
        // A word and a meaning were paired: the word's sound code, and whether they belong
        // together (Joined) or not (Cancelled). Empty when the click judged nothing.
        QString judgedCode;
    };

    // Empties every cell and forgets the selection, the pairs and the start of the round.
    void clear();
    // Deals a round: pair k (1-based) goes to word row k-1 and to meaning row
    // meaningRows[k-1]-1; both of its cells show icon icons[k-1]. meaningRows is a
    // permutation of 1..n, icons has n entries.
    void deal(const QList<RoundWord> &words, const QList<int> &meaningRows, const QList<int> &icons);

    ClickResult click(CellRef ref);

    const Cell &cell(CellRef ref) const;
    CellState state(CellRef ref) const;
    int pairCount() const { return m_pairCount; }
    const QList<Join> &joins() const { return m_joins; }
    bool complete() const { return m_pairCount > 0 && m_joins.size() == m_pairCount; }
    bool started() const { return m_started; }
    std::optional<CellRef> selection() const { return m_selection; }

private:
    Cell &at(CellRef ref);

    Cell m_words[RowsPerSide];
    Cell m_meanings[RowsPerSide];
    int m_pairCount = 0;
    QList<Join> m_joins;
    std::optional<CellRef> m_selection;
    bool m_started = false;
};

// Seconds left in a round. A tick with time left counts one down; the tick after the last
// second times out; a tick while the time is unlimited changes nothing.
class RoundCountdown
{
public:
    enum class Tick { Counted, Frozen, TimedOut };

    void reset(int seconds) { m_left = seconds; }
    int left() const { return m_left; }
    Tick tick(bool unlimited);

private:
    int m_left = 0;
};

} // namespace hoshi::game
