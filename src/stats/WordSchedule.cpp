/*
 * Replays logged answers in time order into one card per word, advancing the model's memory state
 * and due date, then lists and orders the words due on a given day.
 */
#include "stats/WordSchedule.h"

#include <algorithm>

namespace hoshi::stats {

WordSchedule::WordSchedule(Fsrs model) : m_model(model) {}

void WordSchedule::apply(const Answer &answer)
{
    if (!isWordDrill(answer.drill) || answer.item.isEmpty())
        return;
    const QDate day = m_days.of(answer.timeMs);
    const Grade grade = answer.right ? Grade::Good : Grade::Again;
    // operator[] creates a zero-review card on a word's first answer.
    WordCard &card = m_cards[answer.item];
    if (card.reviews == 0)
        card.memory = m_model.first(grade);
    else
        card.memory = m_model.next(card.memory, int(std::max<qint64>(0, card.lastReview.daysTo(day))), grade);
    ++card.reviews;
    card.lastReview = day;
    card.due = day.addDays(m_model.interval(card.memory.stability));
}

void WordSchedule::applyAll(const QList<Answer> &answers)
{
    m_cards.reserve(m_cards.size() + 1024);
    for (const Answer &a : answers)
        apply(a);
}

QStringList WordSchedule::dueOn(const QDate &today) const
{
    struct Due
    {
        // Pointers into the hash stay valid because nothing changes m_cards while they are sorted
        // and read.
        const QString *code;
        const WordCard *card;
    };
    std::vector<Due> due;
    for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it)
        if (it->due <= today)
            due.push_back({&it.key(), &it.value()});
    std::sort(due.begin(), due.end(), [](const Due &a, const Due &b) {
        if (a.card->due != b.card->due)
            return a.card->due < b.card->due;
        if (a.card->memory.stability != b.card->memory.stability)
            return a.card->memory.stability < b.card->memory.stability;
        return *a.code < *b.code;
    });
    QStringList out;
    out.reserve(int(due.size()));
    for (const Due &d : due)
        out << *d.code;
    return out;
}

} // namespace hoshi::stats
