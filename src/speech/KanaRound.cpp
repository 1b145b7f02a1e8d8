/*
 * Holds the round logic of the kana quiz over record numbers kept as strings. Every random choice
 * goes through a Draw, so a test can feed a fixed sequence. roundOrder builds the order a
 * KanaQueue starts with, drawChoices picks the distractors with removeRecord and takeRandomRecord,
 * and isRightWritten and choiceHint judge and label answers.
 */
#include "speech/KanaRound.h"

#include <QRandomGenerator>

namespace hoshi::speech {

Draw randomDraw()
{
    // A bound of 0 or less returns 0 without calling bounded, which needs a positive bound.
    return [](int bound) { return bound > 0 ? int(QRandomGenerator::global()->bounded(bound)) : 0; };
}

QStringList roundOrder(int n, bool random, const Draw &draw)
{
    QStringList numbers;
    for (int i = 1; i <= n; ++i)
        numbers << QString::number(i);
    if (!random)
        return numbers;
    QStringList order;
    while (!numbers.isEmpty()) {
        // Draws at or above the remaining count are thrown away and drawn again; e.g. with n = 3
        // and one item left, only a 0 moves it.
        const int r = draw(n);
        if (r < numbers.size())
            order << numbers.takeAt(r);
    }
    return order;
}

void KanaQueue::start(const QStringList &order)
{
    m_all = order;
    m_pending = order;
}

void KanaQueue::answered(bool right)
{
    if (m_pending.isEmpty())
        return;
    // A wrong answer goes to the back, so done() rises only on right answers and the queue empties
    // once every item has been answered right.
    const QString head = m_pending.takeFirst();
    if (!right)
        m_pending << head;
}

QString KanaQueue::progress() const
{
    return QStringLiteral("%1/%2").arg(done()).arg(total());
}

QStringList removeRecord(const QStringList &list, int record)
{
    QStringList out = list;
    for (qsizetype i = 0; i < out.size(); ++i)
        if (out.at(i).toInt() == record) {
            out.removeAt(i);
            break;
        }
    return out;
}

int takeRandomRecord(QStringList &list, const Draw &draw)
{
    if (list.isEmpty())
        return 0;
    // draw must return 0 … size − 1; takeAt removes the item, so repeated calls never return the
    // same record twice.
    return list.takeAt(draw(int(list.size()))).toInt();
}

KanaChoices drawChoices(int question, const QStringList &round,
                        const std::function<bool(int, int)> &soundsLike, const Draw &draw)
{
    QStringList candidates = removeRecord(round, question);
    if (soundsLike)
        candidates.removeIf([&](const QString &item) { return soundsLike(question, item.toInt()); });
    std::array<int, 3> wrong{};
    for (int &w : wrong)
        w = takeRandomRecord(candidates, draw);

    KanaChoices choices;
    // Example: rightPosition 2 gives records {wrong0, wrong1, question, wrong2}.
    choices.rightPosition = draw(4);
    int next = 0;
    for (int p = 0; p < 4; ++p)
        choices.records[size_t(p)] = p == choices.rightPosition ? question : wrong[size_t(next++)];
    return choices;
}

bool isRightWritten(const QString &typed, const QString &expected, const QStringList &alike)
{
    return !typed.isEmpty() && (typed == expected || alike.contains(typed));
}

QString choiceHint(const QString &otherScript, const QString &roman, bool showScript, bool showRoman)
{
    if (showScript && showRoman)
        return otherScript + QStringLiteral("  [") + roman + QStringLiteral("]");
    if (showScript)
        return otherScript;
    if (showRoman)
        return roman;
    return {};
}

} // namespace hoshi::speech
