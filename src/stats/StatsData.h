#pragma once
// What the statistics page draws, computed from the review log apart from any widget: answers
// and accuracy per day for the last 30 days, the words of each lesson by state, study time per
// day and the due words of the next 14 days.

#include "stats/ReviewLog.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QStringList>

namespace hoshi::stats {

inline constexpr int HistoryDays = 30;
inline constexpr int ForecastDays = 14;

struct DayAnswers
{
    QDate day;
    int answers = 0;
    int right = 0;
    // Percentage of right answers; 0 on a day without answers.
    double accuracy() const { return answers ? 100.0 * right / answers : 0.0; }
};

struct LessonWords
{
    int lesson = 0; // 1..20
    int fresh = 0;  // never answered
    int learning = 0;
    int known = 0; // stability of at least KnownStability days
};

struct StatsData
{
    QList<DayAnswers> days;     // HistoryDays entries, the oldest first, the last is today
    QList<LessonWords> lessons; // lessons of the course words, in lesson order
    QList<int> studySeconds;    // HistoryDays entries, aligned with `days`
    QList<int> forecast;        // ForecastDays entries: due today (overdue included), tomorrow, ...
    int dueToday() const { return forecast.isEmpty() ? 0 : forecast.first(); }
};

// The lesson number in a word's sound code ("KZ1D0701012" -> 7); 0 when it has none.
int lessonOfSoundCode(const QString &code);

// `courseWords` are the sound codes of every word of the course.
StatsData computeStats(const QList<Answer> &answers, const QMap<QDate, int> &studySeconds,
                       const QStringList &courseWords, const QDate &today);

} // namespace hoshi::stats
