#pragma once
// The listen-and-choose round of the review frame: the pending questions (working-table row
// numbers, the first one is asked), the pool of the round that wrong options are drawn from,
// the building of a question with its right option at a random place among A..D, and the
// bookkeeping of an answer. The frame owns the labels, marks and timers.

#include "words/drill/WordList.h"

#include <QStringList>

#include <array>
#include <optional>

namespace hoshi::words {

// A copy of `rows` less the first entry equal to `row`.
QStringList withoutRow(const QStringList &rows, int row);
// Removes a random entry of `pool` (not empty) and returns its number.
int takeRandomRow(QStringList &pool, const RandomSource &random);
// The entries of `lines` that are row numbers 1..rowCount, in their order (a damaged
// pending-question file loses only its bad lines).
QStringList validRows(const QStringList &lines, int rowCount);

struct ChoiceQuestion
{
    static constexpr int Places = 4;   // A..D
    int row = 0;                       // working-table row (1-based) asked
    std::array<int, Places> options{}; // row shown at each place; 0: the place stays empty
    int rightPlace = 0;                // place of `row`
    int optionCount() const;           // filled places (A.. onwards)
};

class ChoiceRound
{
public:
    // A new round: every entry of `rows` is pending and is also the pool of wrong options.
    void start(const QStringList &rows);
    // Builds the question of the first pending entry: up to three distinct wrong rows drawn
    // from the pool less the question's row, the right one at a random place among the filled
    // ones. With fewer than four words in the round the last places stay empty.
    const ChoiceQuestion &nextQuestion(const RandomSource &random);

    // An answer at `place` (0..3) while the question accepts one: right removes the question,
    // wrong sends it to the end of the pending list. Returns whether it was right, or nothing
    // when the answer is ignored (answered already, no question, or an empty place).
    std::optional<bool> answer(int place);

    const ChoiceQuestion &question() const { return m_question; }
    bool accepting() const { return m_accepting; }
    const QStringList &pending() const { return m_pending; }
    int total() const { return int(m_all.size()); }
    int done() const { return total() - int(m_pending.size()); }
    bool finished() const { return m_pending.isEmpty(); }
    int rightCount() const { return m_right; }
    int wrongCount() const { return m_wrong; }

private:
    QStringList m_pending; // the first entry is the current question
    QStringList m_all;     // every question of the round
    ChoiceQuestion m_question;
    bool m_accepting = false;
    int m_right = 0;
    int m_wrong = 0;
};

} // namespace hoshi::words
