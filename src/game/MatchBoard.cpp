/*
 * Holds one round's fourteen cells and decides each click. deal fills word row k-1 and a chosen
 * meaning row with pair number k; click keeps at most one selected cell, and a click on the other
 * side joins the two when their pair numbers agree or otherwise cancels the selection.
 * RoundCountdown counts a round's seconds for the frame's one-second timer.
 */
#include "game/MatchBoard.h"

namespace hoshi::game {

void MatchBoard::clear()
{
    for (int row = 0; row < RowsPerSide; ++row) {
        m_words[row] = {};
        m_meanings[row] = {};
    }
    m_pairCount = 0;
    m_joins.clear();
    m_selection.reset();
    m_started = false;
}

void MatchBoard::deal(const QList<RoundWord> &words, const QList<int> &meaningRows, const QList<int> &icons)
{
    clear();
    // Words beyond seven are not dealt; n becomes the pair count that complete compares the joins
    // against.
    const int n = qMin(int(words.size()), RowsPerSide);
    for (int k = 0; k < n; ++k) {
        const int icon = k < icons.size() ? icons[k] : 0;
        // Missing entries fall back to the word's own row and to icon 0. With meaningRows [3,1,2],
        // pair 1's meaning lands in row 2, pair 2's in row 0, pair 3's in row 1.
        const int meaningRow = k < meaningRows.size() ? meaningRows[k] - 1 : k;
        m_words[k] = {words[k].display, k + 1, icon, false, words[k].soundCode};
        m_meanings[meaningRow] = {words[k].meaning, k + 1, icon, false, words[k].soundCode};
    }
    m_pairCount = n;
}

MatchBoard::Cell &MatchBoard::at(CellRef ref)
{
    return ref.side == Side::Word ? m_words[ref.row] : m_meanings[ref.row];
}

const MatchBoard::Cell &MatchBoard::cell(CellRef ref) const
{
    return ref.side == Side::Word ? m_words[ref.row] : m_meanings[ref.row];
}

MatchBoard::CellState MatchBoard::state(CellRef ref) const
{
    const Cell &c = cell(ref);
    if (c.matched)
        return CellState::Matched;
    if (c.text.isEmpty())
        return CellState::Empty;
    return m_selection == ref ? CellState::Selected : CellState::Idle;
}

MatchBoard::ClickResult MatchBoard::click(CellRef ref)
{
    ClickResult result;
    // Rows outside 0..6 and clicks on empty or matched cells return Ignored without starting the
    // countdown.
    if (ref.row < 0 || ref.row >= RowsPerSide)
        return result;
    Cell &clicked = at(ref);
    if (clicked.matched || clicked.text.isEmpty())
        return result;

    if (!m_started) {
        m_started = true;
        result.startsCountdown = true;
    }
    // Only a word cell has something to speak; a meaning click gives an empty spokenCode.
    const QString spoken = ref.side == Side::Word ? clicked.soundCode : QString();

    if (!m_selection) {
        m_selection = ref;
        result.kind = ClickResult::Kind::Selected;
        result.spokenCode = spoken;
        return result;
    }

    const CellRef first = *m_selection;
    m_selection.reset();
    Cell &partner = at(first);
    // The same cell twice, two cells on one side, or different pair numbers cancel the selection.
    // judgedCode is set only when the sides differ, so only a word clicked against a meaning
    // counts as a wrong answer.
    if (first == ref || first.side == ref.side || partner.pair != clicked.pair) {
        result.kind = ClickResult::Kind::Cancelled;
        if (first.side != ref.side)
            result.judgedCode = (first.side == Side::Word ? partner : clicked).soundCode;
        return result;
    }
    partner.matched = true;
    clicked.matched = true;
    const CellRef wordCell = first.side == Side::Word ? first : ref;
    const CellRef meaningCell = first.side == Side::Word ? ref : first;
    m_joins.append({wordCell.row, meaningCell.row});
    result.kind = ClickResult::Kind::Joined;
    result.spokenCode = spoken;
    // judgedCode is always the word cell's code, whichever side was clicked first.
    result.judgedCode = at(wordCell).soundCode;
    return result;
}

RoundCountdown::Tick RoundCountdown::tick(bool unlimited)
{
    if (unlimited)
        return Tick::Frozen;
    // After reset(2) the ticks give Counted (1 left), Counted (0 left), then TimedOut; a 60-second
    // round times out on the 61st tick.
    if (m_left > 0) {
        --m_left;
        return Tick::Counted;
    }
    return Tick::TimedOut;
}

} // namespace hoshi::game
