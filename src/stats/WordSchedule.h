#pragma once
// The due date of every word from its answers in the review log: each judged answer is a review
// of the FSRS model (right: Good, wrong: Again), days counted by local calendar date. Words with
// no answer are new and have no due date. Kana quiz answers are not word reviews.

#include "stats/Fsrs.h"
#include "stats/LocalDay.h"
#include "stats/ReviewLog.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace hoshi::stats {

struct WordCard
{
    MemoryState memory;
    QDate lastReview;
    QDate due;
    int reviews = 0;
};

// Stability from which a word counts as known (in days).
inline constexpr double KnownStability = 21.0;

class WordSchedule
{
public:
    explicit WordSchedule(Fsrs model = Fsrs());

    // Whether answers of this drill count as reviews of a word (also of a drill no tool
    // describes, as of every drill but the kana quiz).
    static bool isWordDrill(Drill drill)
    {
        const DrillInfo *info = drillInfo(drill);
        return !info || info->wordItems;
    }

    // Applies one answer (answers must come in time order).
    void apply(const Answer &answer);
    void applyAll(const QList<Answer> &answers);

    const QHash<QString, WordCard> &cards() const { return m_cards; }
    // Words due on or before `today`, the most overdue first (then the lowest stability, then code).
    QStringList dueOn(const QDate &today) const;

private:
    Fsrs m_model;
    LocalDay m_days;
    QHash<QString, WordCard> m_cards;
};

} // namespace hoshi::stats
