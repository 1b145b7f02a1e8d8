/*
 * Builds StatsData from the log in one pass over the answers. Each answer is replayed into a
 * WordSchedule and counted on its local day if that day is in the window. Each course word is then
 * classed by its card, and every card's due date is counted into the forecast.
 */
#include "stats/StatsData.h"

#include "stats/LocalDay.h"
#include "stats/WordSchedule.h"

#include <QMap>

namespace hoshi::stats {

int lessonOfSoundCode(const QString &code)
{
    // A code shorter than 6 characters or without the KZ1D prefix has no lesson. For KZ1D0701012
    // the characters at positions 4 and 5 are 07, which gives 7. Non-digits there give 0.
    if (code.size() < 6 || !code.startsWith(QLatin1String("KZ1D")))
        return 0;
    bool ok = false;
    const int lesson = QStringView(code).mid(4, 2).toInt(&ok);
    return ok ? lesson : 0;
}

StatsData computeStats(const QList<Answer> &answers, const QMap<QDate, int> &studySeconds,
                       const QStringList &courseWords, const QDate &today)
{
    StatsData data;
    // With HistoryDays at 30, the window runs from today minus 29 through today, and index 0 is
    // the oldest day.
    const QDate first = today.addDays(-(HistoryDays - 1));
    for (int i = 0; i < HistoryDays; ++i) {
        data.days.append({first.addDays(i), 0, 0});
        data.studySeconds.append(studySeconds.value(first.addDays(i), 0));
    }

    WordSchedule schedule;
    LocalDay days;
    for (const Answer &a : answers) {
        schedule.apply(a);
        // Answers outside the window still update the schedule but add to no day. LocalDay reuses
        // its day bounds while the times arrive in order.
        const qint64 index = first.daysTo(days.of(a.timeMs));
        if (index >= 0 && index < HistoryDays) {
            DayAnswers &d = data.days[int(index)];
            ++d.answers;
            d.right += a.right ? 1 : 0;
        }
    }

    QMap<int, LessonWords> lessons;
    for (const QString &code : courseWords) {
        const int lesson = lessonOfSoundCode(code);
        if (lesson == 0)
            continue;
        LessonWords &l = lessons[lesson];
        l.lesson = lesson;
        const auto card = schedule.cards().constFind(code);
        if (card == schedule.cards().cend())
            ++l.fresh;
        else if (card->memory.stability >= KnownStability)
            ++l.known;
        else
            ++l.learning;
    }
    data.lessons = lessons.values();

    data.forecast = QList<int>(ForecastDays, 0);
    for (const WordCard &card : schedule.cards()) {
        // Overdue cards, due before today, are clamped to index 0. Cards due 14 or more days ahead
        // are left out.
        const qint64 index = std::max<qint64>(0, today.daysTo(card.due));
        if (index < ForecastDays)
            ++data.forecast[int(index)];
    }
    return data;
}

} // namespace hoshi::stats
