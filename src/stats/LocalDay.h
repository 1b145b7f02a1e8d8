#pragma once
// Local calendar date of a time in milliseconds since the epoch. Logged times come mostly in
// order, so the bounds of the last day seen are kept and most look-ups skip the time-zone
// conversion.

#include <QDate>
#include <QDateTime>

namespace hoshi::stats {

class LocalDay
{
public:
    QDate of(qint64 ms)
    {
        if (ms < m_start || ms >= m_end) {
            m_day = QDateTime::fromMSecsSinceEpoch(ms).date();
            m_start = QDateTime(m_day, QTime(0, 0)).toMSecsSinceEpoch();
            m_end = QDateTime(m_day.addDays(1), QTime(0, 0)).toMSecsSinceEpoch();
        }
        return m_day;
    }

private:
    QDate m_day;
    qint64 m_start = 0;
    qint64 m_end = 0;
};

} // namespace hoshi::stats
