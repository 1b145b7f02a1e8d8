/*
 * Shows the count of due words, read from the study service. The count is read again on each
 * recorded answer, each show, and from a single-shot timer that refresh() itself re-arms for just
 * past the next local midnight.
 */
#include "stats/DueTodayLabel.h"

#include "stats/StudyService.h"

#include <QDateTime>
#include <QTimer>

namespace hoshi::stats {

DueTodayLabel::DueTodayLabel(StudyService &service, QWidget *parent) : LinkLabel(parent), m_service(service)
{
    setObjectName(QStringLiteral("DueTodayLabel"));
    setAlignment(Qt::AlignCenter);
    setToolTip(QStringLiteral("点击这里，复习今天到期的单词"));
    QFont f = font();
    f.setPixelSize(16);
    setFont(f);
    m_midnight = new QTimer(this);
    m_midnight->setObjectName(QStringLiteral("midnightRefresh"));
    m_midnight->setSingleShot(true);
    m_midnight->setTimerType(Qt::VeryCoarseTimer);
    connect(m_midnight, &QTimer::timeout, this, &DueTodayLabel::refresh);
    connect(&service, &StudyService::answerRecorded, this, &DueTodayLabel::refresh);
    refresh();
}

void DueTodayLabel::refresh()
{
    const QString text = QStringLiteral("今日待复习单词: %1 个").arg(m_service.dueCount());
    setText(text);
    setAccessibleName(text);
    // A second after the next local midnight.
    const QDateTime now = QDateTime::currentDateTime();
    // For example, at 23:59:00 the timer is set to 60 000 + 1000 = 61 000 ms. The cap of one day
    // (86 400 000 ms) keeps the value within int, and each refresh restarts the single-shot timer.
    m_midnight->start(
        int(qMin<qint64>(now.msecsTo(now.date().addDays(1).startOfDay()) + 1000, 24 * 3600 * 1000)));
}

void DueTodayLabel::showEvent(QShowEvent *event)
{
    // The count is read before the base class shows the label, so a stale number is never seen.
    refresh();
    LinkLabel::showEvent(event);
}

} // namespace hoshi::stats
