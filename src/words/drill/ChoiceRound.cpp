/*
 * Runs one listen-and-choose round over row numbers kept as strings. start copies the rows into
 * both the pending list and the pool. nextQuestion builds a question from the head of the pending
 * list, with wrong options drawn from the pool through the given random source. answer scores a
 * question: a right answer drops the head, and a wrong one moves it to the back. Only nextQuestion
 * opens a question for answering, so it must come before each answer.
 */
#include "words/drill/ChoiceRound.h"

namespace hoshi::words {

QStringList withoutRow(const QStringList &rows, int row)
{
    QStringList out = rows;
    // Only the first matching entry is removed; nextQuestion removes any other copies itself.
    const qsizetype at = out.indexOf(QString::number(row));
    if (at >= 0)
        out.removeAt(at);
    return out;
}

int takeRandomRow(QStringList &pool, const RandomSource &random)
{
    // `random(n)` must return a value in 0..n-1, because takeAt needs a valid index.
    const int at = random(int(pool.size()));
    return pool.takeAt(at).toInt();
}

QStringList validRows(const QStringList &lines, int rowCount)
{
    QStringList out;
    for (const QString &line : lines) {
        bool ok = false;
        // Lines are trimmed and re-formatted, so " 012 " keeps as "12", while "0", a number above
        // rowCount or text is dropped.
        const int row = line.trimmed().toInt(&ok);
        if (ok && row >= 1 && row <= rowCount)
            out << QString::number(row);
    }
    return out;
}

int ChoiceQuestion::optionCount() const
{
    int n = 0;
    for (int row : options)
        n += row != 0 ? 1 : 0;
    return n;
}

void ChoiceRound::start(const QStringList &rows)
{
    m_pending = rows;
    m_all = rows;
    m_question = {};
    m_accepting = false;
    m_right = 0;
    m_wrong = 0;
}

const ChoiceQuestion &ChoiceRound::nextQuestion(const RandomSource &random)
{
    // Clearing first means a finished round returns an empty question with row 0, which answer
    // then ignores.
    m_question = {};
    m_accepting = false;
    if (m_pending.isEmpty())
        return m_question;
    m_question.row = m_pending.first().toInt();

    // Distinct rows of the round other than the question's, at most three.
    QStringList pool = withoutRow(m_all, m_question.row);
    pool.removeDuplicates();
    pool.removeAll(QString::number(m_question.row));
    QList<int> wrong;
    // At most three wrong rows are drawn; in a round of rows 3, 5, 8, 9 and 11, asking row 3
    // leaves a pool of four, and three are taken.
    while (wrong.size() < ChoiceQuestion::Places - 1 && !pool.isEmpty())
        wrong << takeRandomRow(pool, random);

    // With two rows in the round, filled is 2, so the right row goes at place 0 or 1 and places 2
    // and 3 stay 0.
    const int filled = int(wrong.size()) + 1;
    m_question.rightPlace = random(filled);
    for (int place = 0, w = 0; place < filled; ++place)
        m_question.options[place] = place == m_question.rightPlace ? m_question.row : wrong[w++];
    m_accepting = true;
    return m_question;
}

std::optional<bool> ChoiceRound::answer(int place)
{
    if (!m_accepting || place < 0 || place >= ChoiceQuestion::Places || m_question.options[place] == 0)
        return std::nullopt;
    // Acceptance closes before scoring, so a second click on the same question is ignored.
    m_accepting = false;
    const bool right = place == m_question.rightPlace;
    const QString first = m_pending.takeFirst();
    if (right) {
        ++m_right;
    } else {
        ++m_wrong;
        // A wrong question goes back to the end of the list, so done() grows only on right
        // answers.
        m_pending.append(first);
    }
    return right;
}

} // namespace hoshi::words
